#include "e2e/served_mode.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "e2e/harness.h"

ResidentEngine::ResidentEngine(const std::string& display, const std::string& runtime)
    : ResidentEngine(std::vector<std::string>{"DISPLAY=" + display, "WAYLAND_DISPLAY"}, runtime) {}

ResidentEngine::ResidentEngine(const std::vector<std::string>& desktop, const std::string& runtime) {
  notifyPath_ = runtime + "/notify";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (notifyPath_.size() >= sizeof address.sun_path)
    throw std::runtime_error("runtime folder path too long: " + runtime);
  std::strcpy(address.sun_path, notifyPath_.c_str());
  notify_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (notify_ < 0 || bind(notify_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    const std::string why = std::strerror(errno);
    if (notify_ >= 0) close(notify_);
    throw std::runtime_error("cannot listen on " + notifyPath_ + ": " + why);
  }
  const std::string& path = notifyPath_;
  std::vector<std::string> environment = desktop;
  environment.insert(environment.end(), {"XDG_RUNTIME_DIR=" + runtime, "NOTIFY_SOCKET=" + path});
  engine_ = std::make_unique<BackgroundProcess>(std::vector<std::string>{FormsnarePath(), "--serve"}, environment);
}

ResidentEngine::~ResidentEngine() {
  engine_.reset();
  close(notify_);
  unlink(notifyPath_.c_str());
}

bool ResidentEngine::AwaitReadySpare(std::chrono::milliseconds timeout) {
  pollfd entry{notify_, POLLIN, 0};
  if (poll(&entry, 1, static_cast<int>(timeout.count())) != 1) return false;
  char message[64];
  const ssize_t got = recv(notify_, message, sizeof message, 0);
  return got > 0 && std::string(message, static_cast<size_t>(got)) == "READY=1";
}

std::string ResidentEngine::Log() const { return engine_->Log(); }
pid_t ResidentEngine::Pid() const { return engine_->Pid(); }

namespace {

struct ProcessEntry {
  pid_t parent = 0;
  bool zombie = false;
};

// Every process of the machine, with its parent.
std::map<pid_t, ProcessEntry> ProcessTable() {
  std::map<pid_t, ProcessEntry> table;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadWholeFile("/proc/" + name + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    char state = 0;
    ProcessEntry process;
    rest >> state >> process.parent;
    process.zombie = state == 'Z' || state == 'X';
    table[std::stoi(name)] = process;
  }
  return table;
}

std::set<pid_t> Below(const std::map<pid_t, ProcessEntry>& table, pid_t pid) {
  std::set<pid_t> below{pid};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [child, process] : table)
      if (below.contains(process.parent) && below.insert(child).second) grew = true;
  }
  below.erase(pid);
  return below;
}

// What a process's descriptor refers to ("/dev/null", "pipe:[123]"), or
// empty when it has none or is gone.
std::string DescriptorTarget(pid_t pid, int fd) {
  std::error_code error;
  const auto target =
      std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), error);
  return error ? std::string() : target.string();
}

bool EnvironmentHolds(pid_t pid, const std::string& variable) {
  const std::string environment = ReadWholeFile("/proc/" + std::to_string(pid) + "/environ");
  for (size_t at = 0; at < environment.size();) {
    const size_t end = environment.find('\0', at);
    if (environment.compare(at, end == std::string::npos ? std::string::npos : end - at, variable) == 0) return true;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return false;
}

}  // namespace

std::set<pid_t> Descendants(pid_t pid) { return Below(ProcessTable(), pid); }

bool ServedMode() {
  const char* served = std::getenv("FORMSNARE_E2E_ENGINE");
  return served && std::string(served) == "1";
}

// A desktop of the tests' own: what says which it is, and the runtime
// folder its engine shares (none: the engine gets one of its own).
struct TestDesktop {
  std::vector<std::string> variables;
  std::string runtime;
};

struct ServedEngine {
  explicit ServedEngine(const TestDesktop& desktop) : runtime(desktop.runtime) {
    if (runtime.empty()) {
      char folder[] = "/tmp/formsnare-engine-XXXXXX";
      if (!mkdtemp(folder)) throw std::runtime_error("mkdtemp failed");
      runtime = ownRuntime = folder;
    }
    process = std::make_unique<ResidentEngine>(desktop.variables, runtime);
  }
  ~ServedEngine() {
    process.reset();
    std::error_code ignored;
    if (!ownRuntime.empty()) std::filesystem::remove_all(ownRuntime, ignored);
  }
  // The spare that is ready and holds no run: the engine's child whose
  // standard error is still the engine's own.
  std::optional<pid_t> IdleSpare() const {
    const auto table = ProcessTable();
    const std::string ownError = DescriptorTarget(process->Pid(), 2);
    for (const auto& [pid, entry] : table)
      if (entry.parent == process->Pid() && !entry.zombie && DescriptorTarget(pid, 2) == ownError) return pid;
    return std::nullopt;
  }

  std::string runtime, ownRuntime;
  std::unique_ptr<ResidentEngine> process;
  bool spareReady = false;  // a ready spare that no run has taken since
  bool held = false;
};

namespace {

std::mutex servedLock;
std::map<std::string, TestDesktop> testDesktops;  // by display, or compositor's socket path
std::map<std::string, std::unique_ptr<ServedEngine>> engines;
std::atomic<int> holdsTaken{0};

void AddTestDesktop(const std::string& key, TestDesktop desktop) {
  std::lock_guard lock(servedLock);
  testDesktops[key] = std::move(desktop);
}

void ForgetTestDesktop(const std::string& key) {
  std::unique_ptr<ServedEngine> ending;  // ended once the lock is free
  std::lock_guard lock(servedLock);
  testDesktops.erase(key);
  if (auto found = engines.find(key); found != engines.end()) {
    ending = std::move(found->second);
    engines.erase(found);
  }
}

std::string CompositorKey(const std::string& runtime, const std::string& socket) { return runtime + "/" + socket; }

// The value of NAME in a list of NAME=value, or empty.
std::string ValueIn(const std::vector<std::string>& environment, const std::string& name) {
  std::string value;
  for (const auto& variable : environment)
    if (variable.rfind(name + "=", 0) == 0) value = variable.substr(name.size() + 1);
  return value;
}

}  // namespace

void AddTestDisplay(const std::string& display) {
  AddTestDesktop(display, {{"DISPLAY=" + display, "WAYLAND_DISPLAY"}, ""});
}
void ForgetTestDisplay(const std::string& display) { ForgetTestDesktop(display); }
void AddTestCompositor(const std::string& runtime, const std::string& socket) {
  AddTestDesktop(CompositorKey(runtime, socket), {{"WAYLAND_DISPLAY=" + socket, "DISPLAY"}, runtime});
}
void ForgetTestCompositor(const std::string& runtime, const std::string& socket) {
  ForgetTestDesktop(CompositorKey(runtime, socket));
}

std::unique_ptr<SpareHold> SpareHold::Take(const std::string& display, const std::vector<std::string>& environment) {
  if (!ServedMode()) return nullptr;
  const std::string runtime = ValueIn(environment, "XDG_RUNTIME_DIR"), socket = ValueIn(environment, "WAYLAND_DISPLAY");
  std::string key;
  if (!runtime.empty() && !socket.empty())
    key = CompositorKey(runtime, socket);
  else if (runtime.empty() && !display.empty() && display != NoDisplay)
    key = display;
  else
    return nullptr;
  std::lock_guard lock(servedLock);
  const auto desktop = testDesktops.find(key);
  if (desktop == testDesktops.end()) return nullptr;
  auto& engine = engines[key];
  if (!engine) engine = std::make_unique<ServedEngine>(desktop->second);
  if (engine->held) {
    // A run side by side with another starts cold, in a runtime folder
    // without the engine; a compositor's runs all have its own.
    if (!desktop->second.runtime.empty())
      throw std::runtime_error("served mode cannot keep two runs at once apart on the compositor " + key);
    return nullptr;
  }
  // A spare that took a run and gave it up before it began (its caller
  // ended first) may have ended since: then the next one is awaited.
  std::optional<pid_t> spare;
  for (int attempt = 0; attempt < 2 && !spare; ++attempt) {
    if (!engine->spareReady && !engine->process->AwaitReadySpare())
      throw std::runtime_error("the resident engine of " + key + " has no spare ready: " + engine->process->Log());
    engine->spareReady = true;
    spare = engine->IdleSpare();
    if (!spare) engine->spareReady = false;
  }
  if (!spare) throw std::runtime_error("the resident engine of " + key + " shows no idle spare");
  engine->held = true;
  return std::unique_ptr<SpareHold>(new SpareHold(*engine, *spare));
}

SpareHold::SpareHold(ServedEngine& engine, pid_t spare)
    : engine_(engine),
      spare_(spare),
      prestarted_(Descendants(spare)),
      mark_("FORMSNARE_E2E_RUN=" + std::to_string(getpid()) + "-" + std::to_string(holdsTaken++)) {
  prestarted_.insert(spare);
}

SpareHold::~SpareHold() {
  std::lock_guard lock(servedLock);
  if (Taken()) engine_.spareReady = false;
  engine_.held = false;
}

std::vector<std::string> SpareHold::Environment() const {
  if (engine_.ownRuntime.empty()) return {mark_};
  return {"XDG_RUNTIME_DIR=" + engine_.runtime, mark_};
}

// Taken: the spare has the caller's descriptors instead of the engine's,
// or has ended.
bool SpareHold::Taken() const {
  const std::string spareError = DescriptorTarget(spare_, 2);
  return spareError.empty() || spareError != DescriptorTarget(engine_.process->Pid(), 2);
}

std::optional<pid_t> SpareHold::Program() const {
  if (!Taken()) return std::nullopt;
  return spare_;
}

std::vector<pid_t> SpareHold::Processes() const {
  if (!Taken()) return {};
  const auto table = ProcessTable();
  std::set<pid_t> processes = prestarted_;
  processes.merge(Below(table, spare_));
  std::vector<pid_t> alive;
  for (const auto& [pid, entry] : table) {
    if (entry.zombie) continue;
    if (processes.contains(pid) || EnvironmentHolds(pid, mark_)) alive.push_back(pid);
  }
  return alive;
}
