#include "serve/engine_socket.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <glib.h>
#include <glib/gi18n.h>

#include "system/text_format.h"

namespace formsnare {

namespace {

// A display's name as part of a file's name: letters, digits, "." and "-"
// as they are, any other byte %XX, so that two displays never share one.
std::string FileNamePart(const std::string& display) {
  std::string part;
  for (const char byte : display) {
    if (g_ascii_isalnum(byte) || byte == '.' || byte == '-') {
      part += byte;
    } else {
      part += Printf("%%%02X", static_cast<unsigned>(static_cast<unsigned char>(byte)));
    }
  }
  return part;
}

std::optional<sockaddr_un> AddressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

}  // namespace

std::optional<std::string> EngineSocketPath() {
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  if (!runtime || runtime[0] != '/') return std::nullopt;
  std::string display;
  if (const char* x11 = g_getenv("DISPLAY"); x11 && *x11) {
    display = std::string("x11-") + x11;
  } else if (const char* wayland = g_getenv("WAYLAND_DISPLAY"); wayland && *wayland) {
    display = std::string("wayland-") + wayland;
  } else {
    return std::nullopt;
  }
  const std::string path = std::string(runtime) + "/formsnare/engine-" + FileNamePart(display);
  if (!AddressOf(path)) return std::nullopt;
  return path;
}

std::vector<std::string> EngineSocketPaths() {
  std::vector<std::string> paths;
  if (auto own = EngineSocketPath()) {
    paths.push_back(*own);
    paths.push_back(std::string(g_getenv("XDG_RUNTIME_DIR")) + "/formsnare/engine");
  }
  return paths;
}

bool PeerIsThisUser(int socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

OwnedDescriptor ConnectToEngine(const std::string& path) {
  const auto address = AddressOf(path);
  if (!address) return {};
  OwnedDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket) return {};
  // Non-blocking: a listener whose queue is full does not hold the run.
  if (connect(socket.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) return {};
  const int flags = fcntl(socket.Get(), F_GETFL);
  if (flags < 0 || fcntl(socket.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return {};
  if (!PeerIsThisUser(socket.Get())) return {};
  return socket;
}

OwnedDescriptor ListenAsEngine(const std::string& path) {
  g_autofree char* folder = g_path_get_dirname(path.c_str());
  if (mkdir(folder, 0700) != 0 && errno != EEXIST)
    throw std::runtime_error(Printf(_("cannot make %s: %s"), folder, std::strerror(errno)));
  struct stat state {};
  if (lstat(folder, &state) != 0 || !S_ISDIR(state.st_mode) || state.st_uid != geteuid() || (state.st_mode & 077) != 0)
    throw std::runtime_error(Printf(_("%s is not a folder of this user's alone"), folder));
  if (ConnectToEngine(path))
    throw std::runtime_error(Printf(_("an engine already serves this display at %s"), path.c_str()));
  unlink(path.c_str());  // one whose engine is gone
  const auto address = AddressOf(path);
  OwnedDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket || !address || bind(socket.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      listen(socket.Get(), 16) != 0)
    throw std::runtime_error(Printf(_("cannot listen at %s: %s"), path.c_str(), std::strerror(errno)));
  return socket;
}

}  // namespace formsnare
