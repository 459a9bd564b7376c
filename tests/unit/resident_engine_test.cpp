// The resident engine's pieces that need no display: the frames a run and
// the engine exchange (descriptors handed over with them), the run's
// request, which environments a warm spare may take, and the socket's
// check of the user at its other end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "serve/engine_socket.h"
#include "serve/handoff_channel.h"
#include "serve/run_request.h"

namespace formsnare {
namespace {

// Exercises frames over connected socket pairs, round trips of encoded run requests, the comparing
// and taking over of environments, and real listening sockets in temporary folders. SocketPair
// holds both ends in one process, so a frame test sends first and receives afterwards in the same
// thread. The environment and socket path tests change the variables of the process itself, which
// later tests in that process would see, so they finish by resetting or unsetting the ones they
// set.
struct SocketPair {
  SocketPair() {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    one.Reset(fds[0]);
    other.Reset(fds[1]);
  }
  OwnedDescriptor one, other;
};

TEST(HandoffChannel, AFrameArrivesWholeWithItsDescriptors) {
  SocketPair pair;
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // The explicit length 3 keeps the zero byte, which would otherwise end the text after "a". With
  // the 100000 that follow, the payload is 100003 bytes.
  const std::string payload = std::string("a\0b", 3) + std::string(100000, 'x');
  ASSERT_TRUE(SendFrame(pair.one.Get(), 'R', payload, {pipeEnds[1]}));
  // The frame carries its own reference to the pipe's writing end, so closing this copy must not
  // affect the one received.
  close(pipeEnds[1]);
  auto frame = ReceiveFrame(pair.other.Get(), std::chrono::milliseconds(1000));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->kind, 'R');
  EXPECT_EQ(frame->payload, payload);
  ASSERT_EQ(frame->descriptors.size(), 1u);
  // The descriptor received is the pipe's writing end: what goes in comes out.
  EXPECT_EQ(write(frame->descriptors[0].Get(), "ok", 2), 2);
  char read_[2];
  EXPECT_EQ(read(pipeEnds[0], read_, 2), 2);
  EXPECT_EQ(std::string(read_, 2), "ok");
  // pipe() does not set close-on-exec, and the flag belongs to each descriptor, so it has to come
  // from the receiving side.
  EXPECT_NE(fcntl(frame->descriptors[0].Get(), F_GETFD) & FD_CLOEXEC, 0) << "a helper would inherit it";
  close(pipeEnds[0]);
}

TEST(HandoffChannel, NoFrameFromAClosedOrCutOrSilentPeer) {
  {
    SocketPair pair;
    pair.one.Reset();
    EXPECT_FALSE(ReceiveFrame(pair.other.Get(), std::chrono::milliseconds(1000)));
  }
  {
    SocketPair pair;  // a length that promises more than comes
    // Kind 'E', then the length low byte first: 8, 0, 0, 0 is 8, yet only 2 bytes of payload
    // follow.
    const char cut[] = {'E', 8, 0, 0, 0, 1, 2};
    ASSERT_EQ(write(pair.one.Get(), cut, sizeof cut), static_cast<ssize_t>(sizeof cut));
    // Closing makes the reader meet the end of the stream in mid-frame, not a pause it would have
    // to wait out.
    pair.one.Reset();
    EXPECT_FALSE(ReceiveFrame(pair.other.Get(), std::chrono::milliseconds(1000)));
  }
  {
    SocketPair pair;
    // Both ends stay open and nothing is written, so only the limit of 10 ms can end this call.
    EXPECT_FALSE(ReceiveFrame(pair.other.Get(), std::chrono::milliseconds(10)));
  }
  {
    SocketPair pair;
    pair.other.Reset();
    // Writing to a closed peer raises SIGPIPE by default, which would end the whole test program;
    // the failure must come back as false instead.
    EXPECT_FALSE(SendFrame(pair.one.Get(), 'G')) << "a peer that is gone";
  }
}

TEST(RunRequest, ComesBackAsItWentWithAnyBytes) {
  // The empty argument must keep its place, and the third holds a byte that is not valid UTF-8 and
  // a zero byte, so neither may end or alter a text.
  const RunRequest request{{"--field=a", "", std::string("\xff\0z", 3), "-"}, "/tmp/a folder", {"A=1", "LANG=de_DE"}};
  const auto decoded = DecodeRunRequest(EncodeRunRequest(request));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->arguments, request.arguments);
  EXPECT_EQ(decoded->folder, request.folder);
  EXPECT_EQ(decoded->environment, request.environment);
  const RunRequest none{{}, "/", {}};
  ASSERT_TRUE(DecodeRunRequest(EncodeRunRequest(none)));
  EXPECT_TRUE(DecodeRunRequest(EncodeRunRequest(none))->arguments.empty());
}

TEST(RunRequest, WhatIsNoRequestIsRefused) {
  std::string encoded = EncodeRunRequest({{"a", "b"}, "/", {}});
  EXPECT_FALSE(DecodeRunRequest(encoded.substr(0, encoded.size() - 1)));
  EXPECT_FALSE(DecodeRunRequest(PackTexts({"/", "3", "a", "b"}))) << "more arguments counted than given";
  // A count below zero is refused as well, and the next line gives no count at all.
  EXPECT_FALSE(DecodeRunRequest(PackTexts({"/", "-1"})));
  EXPECT_FALSE(DecodeRunRequest(PackTexts({"/"})));
}

TEST(StartingEnvironment, OnlyWhatTheStartReadsMustMatch) {
  const std::vector<std::string> engine{"DISPLAY=:5", "LANG=en_GB.UTF-8", "HOME=/root", "PATH=/usr/bin", "SHLVL=1"};
  struct Case {
    std::vector<std::string> run;
    bool same;
  };
  // Apart from SHLVL, which the second case shows does not matter, each refused case changes or
  // adds just one variable, so a failure points at that one. Additions such as TZ count too:
  // looking only at the engine's own variables would miss them. XDG_SESSION_ID passes while
  // XDG_DATA_DIRS does not, so the prefix alone cannot decide.
  const Case cases[] = {
      {{"PATH=/usr/bin", "HOME=/root", "LANG=en_GB.UTF-8", "DISPLAY=:5"}, true},  // order is no difference
      {{"DISPLAY=:5", "LANG=en_GB.UTF-8", "HOME=/root", "PATH=/usr/bin", "NAME=Ada", "SHLVL=3", "_=/bin/sh"}, true},
      {{"DISPLAY=:5", "LANG=de_DE.UTF-8", "HOME=/root", "PATH=/usr/bin"}, false},
      {{"DISPLAY=:5", "LANG=en_GB.UTF-8", "LANGUAGE=de", "HOME=/root", "PATH=/usr/bin"}, false},
      {{"DISPLAY=:5", "LANG=en_GB.UTF-8", "HOME=/root", "PATH=/usr/bin", "TZ=Asia/Tokyo"}, false},
      {{"DISPLAY=:5", "LANG=en_GB.UTF-8", "HOME=/root", "PATH=/usr/bin", "LC_TIME=de_DE.UTF-8"}, false},
      {{"DISPLAY=:6", "LANG=en_GB.UTF-8", "HOME=/root", "PATH=/usr/bin"}, false},
      {{"DISPLAY=:5", "LANG=en_GB.UTF-8", "HOME=/home/ada", "PATH=/usr/bin"}, false},
      {{"DISPLAY=:5", "LANG=en_GB.UTF-8", "HOME=/root"}, true},  // the search path is the run's own
      {{"DISPLAY=:5", "LANG=en_GB.UTF-8", "HOME=/root", "PATH=/usr/bin", "XDG_SESSION_ID=4"}, true},
      {{"DISPLAY=:5", "LANG=en_GB.UTF-8", "HOME=/root", "PATH=/usr/bin", "XDG_DATA_DIRS=/opt/share"}, false},
      {{"DISPLAY=:5", "LANG=en_GB.UTF-8", "HOME=/root", "PATH=/usr/bin", "DBUS_SESSION_BUS_ADDRESS=unix:path=/b"},
       false},
      {{"DISPLAY=:5", "LANG=en_GB.UTF-8", "HOME=/root", "PATH=/usr/bin", "GTK_THEME=Adwaita:dark"}, false},
      {{"DISPLAY=:5", "LANG=en_GB.UTF-8", "HOME=/root", "PATH=/usr/bin", "WEBKIT_DISABLE_SANDBOX=1"}, false},
  };
  for (const Case& test : cases) {
    std::string shown;
    for (const std::string& variable : test.run) shown += variable + " ";
    EXPECT_EQ(SameStartingEnvironment(engine, test.run), test.same) << shown;
  }
}

TEST(StartingEnvironment, TheRunsOwnVariablesAreTakenTheStartsKept) {
  // Copied into strings before anything is set, since the pointers getenv returns may not survive
  // later changes to the environment.
  const std::string home = getenv("HOME") ? getenv("HOME") : "/", path = getenv("PATH") ? getenv("PATH") : "";
  setenv("FORMSNARE_TEST_GONE", "1", 1);
  setenv("HOME", "/the/start", 1);
  // The run does not name FORMSNARE_TEST_GONE, so it must vanish; HOME keeps the start's value
  // although the run gives another, while PATH becomes the run's. The entry without "=" must do no
  // harm to those around it.
  TakeRunEnvironment({"FORMSNARE_TEST_NEW=two words", "HOME=/elsewhere", "NOEQUALS", "PATH=/run/bin"});
  EXPECT_EQ(getenv("FORMSNARE_TEST_GONE"), nullptr);
  ASSERT_NE(getenv("FORMSNARE_TEST_NEW"), nullptr);
  EXPECT_STREQ(getenv("FORMSNARE_TEST_NEW"), "two words");
  EXPECT_STREQ(getenv("HOME"), "/the/start");
  EXPECT_STREQ(getenv("PATH"), "/run/bin");
  setenv("PATH", path.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
  unsetenv("FORMSNARE_TEST_NEW");
}

// A listening socket in a folder anyone may enter; whether the engine's
// check takes a connection from a process of `uid`.
bool TakenFromUser(uid_t uid) {
  // The process id keeps test programs running at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("formsnare-peer-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  // Set separately because the umask limits the mode a new folder gets, and the child's user must
  // be able to pass through it.
  chmod(folder.c_str(), 0777);
  const std::string path = (folder / "socket").string();
  OwnedDescriptor listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  // bind fails if the path already exists, even when nothing listens there.
  unlink(path.c_str());
  EXPECT_EQ(bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Connecting to a Unix socket on Linux needs write permission on its file.
  chmod(path.c_str(), 0777);
  // Listening starts before the fork, so the child cannot connect too early; its connection waits
  // in the queue until accept.
  EXPECT_EQ(listen(listener.Get(), 1), 0);
  const pid_t child = fork();
  if (child == 0) {
    // The group goes first: once setuid has given up root, the process may no longer change it.
    // Each failure has its own exit status, and _exit keeps the child from running the test
    // program's exit handlers.
    if (setgid(uid) != 0 || setuid(uid) != 0) _exit(2);
    const int connection = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(3);
    char byte;
    // Keeps the child alive while its identity is checked. The parent's close ends the read with
    // 0, which gives exit status 0.
    const ssize_t ended = read(connection, &byte, 1);  // until the parent has looked
    _exit(ended < 0 ? 4 : 0);
  }
  OwnedDescriptor accepted(accept(listener.Get(), nullptr, nullptr));
  const bool taken = PeerIsThisUser(accepted.Get());
  // Must come before waitpid: the child is waiting for this close, and the parent would otherwise
  // wait for the child forever.
  accepted.Reset();
  int status = 0;
  waitpid(child, &status, 0);
  // Any other status means the child failed to switch user, connect or read, so the answer would
  // say nothing about the check.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::filesystem::remove_all(folder);
  return taken;
}

TEST(EngineSocket, RefusesAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "starting a process of another user needs root";
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  EXPECT_FALSE(TakenFromUser(nobody->pw_uid));
  // The same steps with the test's own user show that the refusal above is not simply a refusal of
  // everyone.
  EXPECT_TRUE(TakenFromUser(geteuid()));
}

TEST(EngineSocket, OneForEachDisplayInThePrivateRuntimeFolder) {
  const std::string runtime =
      std::filesystem::temp_directory_path() / ("formsnare-runtime-" + std::to_string(getpid()));
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("DISPLAY", ":12", 1);
  // The colon becomes %3A, its byte value in hexadecimal, so ":12" ends up as "%3A12".
  EXPECT_EQ(EngineSocketPath(), runtime + "/formsnare/engine-x11-%3A12");
  // The order counts: the display's own socket comes first, then the one without a display in its
  // name.
  EXPECT_EQ(EngineSocketPaths(),
            (std::vector<std::string>{runtime + "/formsnare/engine-x11-%3A12", runtime + "/formsnare/engine"}));
  setenv("DISPLAY", "_3A12", 1);
  EXPECT_NE(EngineSocketPath(), runtime + "/formsnare/engine-x11-%3A12") << "two displays, one socket";
  unsetenv("DISPLAY");
  setenv("WAYLAND_DISPLAY", "wayland-1", 1);
  EXPECT_EQ(EngineSocketPath(), runtime + "/formsnare/engine-wayland-wayland-1");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(EngineSocketPath()) << "no display, no engine";
  EXPECT_TRUE(EngineSocketPaths().empty());
  // A display is set again so that the absent runtime folder is the only reason left for having no
  // path.
  setenv("DISPLAY", ":12", 1);
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_FALSE(EngineSocketPath());

  // Listening makes the folder, private; a second engine is refused while
  // the first listens.
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  // Only the outer folder is made here; the inner one is left to ListenAsEngine, whose choice of
  // mode is checked below.
  std::filesystem::create_directories(runtime);
  const std::string path = *EngineSocketPath();
  {
    // The block's end closes this listener, but closing a Unix socket leaves its file behind,
    // which is the state the takeover below starts from.
    OwnedDescriptor first = ListenAsEngine(path);
    struct stat folder {};
    ASSERT_EQ(stat((runtime + "/formsnare").c_str(), &folder), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_TRUE(ConnectToEngine(path));
    EXPECT_THROW(ListenAsEngine(path), std::runtime_error);
  }
  // One whose engine is gone is taken over.
  EXPECT_FALSE(ConnectToEngine(path));
  // The returned descriptor is dropped at once, so no engine is listening when the next attempt is
  // made and the folder's mode alone must cause that refusal.
  EXPECT_NO_THROW(ListenAsEngine(path));
  chmod((runtime + "/formsnare").c_str(), 0755);
  EXPECT_THROW(ListenAsEngine(path), std::runtime_error) << "a folder others may read";
  std::filesystem::remove_all(runtime);
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("DISPLAY");
}

}  // namespace
}  // namespace formsnare
