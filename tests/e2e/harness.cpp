/*
 * Starts the X servers, helper programs and page server of the end-to-end tests, runs the program
 * under test, and looks at its windows through Xlib. Every child process comes from Spawn, which
 * can put it in a session of its own; a run's processes are found later by that session in /proc,
 * and in served mode also through the hold kept in `holds`. RunCommand registers the hold and the
 * output pipe's name before its hook thread starts, because the hook may call RunProcessesNamed or
 * HelpersHoldingOutput, which depend on them. The window functions each open their own display
 * connection and close it again.
 */
#include "e2e/harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "e2e/served_mode.h"

namespace {

using Clock = std::chrono::steady_clock;

// "pipe:[inode]" of the running program's standard output.
std::string outputPipe;

// Reads byte by byte so that nothing after the newline is taken from the pipe. End-of-file or an
// error ends the line too, so a process that dies without printing gives an empty string, which
// the callers take as a failed start.
std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// Whether the process has ended (it stays a zombie for the wait below).
bool HasExited(pid_t pid) {
  // Zeroed because waitid also returns 0 when WNOHANG finds nothing to report; si_pid then stays 0
  // and differs from pid. WNOWAIT leaves the exit status for wait4 in RunCommand.
  siginfo_t info{};
  return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Forks and runs the command, with inChild called between fork and exec. A negative stdoutFd keeps
// the tests' own standard output. A command that cannot be executed raises no exception here: the
// child ends with status 127, which the caller sees when it waits.
pid_t Spawn(const std::vector<std::string>& command, int stdoutFd, bool newSession,
            const std::function<void()>& inChild = nullptr) {
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The child becomes leader of a new session and process group, both numbered with its pid.
    // Signals to -pid and the search in SessionMembers rely on this.
    if (newSession) setsid();
    if (stdoutFd >= 0) dup2(stdoutFd, STDOUT_FILENO);
    // Standard error is dropped unless the variable is set, even to an empty value.
    if (!getenv("FORMSNARE_E2E_STDERR")) {
      int devNull = open("/dev/null", O_WRONLY);
      dup2(devNull, STDERR_FILENO);
    }
    // Comes after the redirections above, so that the hook can replace them, as BackgroundProcess
    // does for standard error.
    if (inChild) inChild();
    std::vector<char*> argv;
    for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // _exit skips the exit handlers and the buffered output that the child copied from the test
    // process; exit would run and print them a second time.
    _exit(127);
  }
  return pid;
}

// Ends a helper of the tests (the display, the server, the window
// manager): asked to end, it has ten seconds; one that is still there is
// killed, and named, so that a run that would hang at its end says why.
void Stop(pid_t pid, bool group = false) {
  // A pid of -1 means nothing was started; passed to kill, it would signal every process the user
  // may signal.
  if (pid <= 0) return;
  // A group can be addressed only if Spawn was given newSession, since the group has the child's
  // pid as its number only then.
  kill(group ? -pid : pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Zero means still running. Any other answer ends the loop: the pid when the process has just
  // been reaped, or -1 when there is no such child.
  while (waitpid(pid, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::ifstream name("/proc/" + std::to_string(pid) + "/comm");
      std::string command;
      std::getline(name, command);
      std::cerr << "test helper " << pid << " (" << command << ") did not end on SIGTERM: killed\n";
      kill(group ? -pid : pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Processes whose session is `session` (the run's own session).
std::vector<pid_t> SessionMembers(pid_t session) {
  std::vector<pid_t> members;
  DIR* proc = opendir("/proc");
  if (!proc) return members;
  while (dirent* entry = readdir(proc)) {
    // atoi gives 0 for entries that are no process, such as "self" or "meminfo".
    pid_t pid = static_cast<pid_t>(atoi(entry->d_name));
    if (pid <= 0) continue;
    std::string text = ReadWholeFile("/proc/" + std::string(entry->d_name) + "/stat");
    // The command name stands in parentheses and may itself hold spaces or parentheses, so the
    // fields are counted from the last one. "42 (a) b) S 1 40 40" leaves "S 1 40 40": state S,
    // parent 1, group 40, session 40.
    size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 2));
    std::string state;
    long parent = 0, group = 0, sid = 0;
    fields >> state >> parent >> group >> sid;
    // A zombie has already ended and only waits for its parent; counting it would keep RunCommand
    // waiting for nothing.
    if (sid == session && state != "Z") members.push_back(pid);
  }
  closedir(proc);
  return members;
}

// The served mode's hold on the engine's spare, of each run that has one.
std::mutex holdsLock;
// Keyed by the pid that Spawn returned. RunCommand adds and removes the entries while the hook
// thread may be reading them, hence the lock. The mutex is not recursive: RunMembers and
// IsTheRunsProgram take it themselves and must not be called with it held.
std::map<pid_t, std::unique_ptr<SpareHold>> holds;

// The run's processes: its session's, and in served mode the engine's
// process that took it with everything that process started.
std::vector<pid_t> RunMembers(pid_t program) {
  std::vector<pid_t> members = SessionMembers(program);
  std::lock_guard lock(holdsLock);
  if (auto found = holds.find(program); found != holds.end()) {
    // The set drops a process that both the session search and the hold report.
    std::set<pid_t> all(members.begin(), members.end());
    for (pid_t process : found->second->Processes()) all.insert(process);
    members.assign(all.begin(), all.end());
  }
  return members;
}

// The process that is the program: the run itself, or the engine's process
// that took it.
bool IsTheRunsProgram(pid_t program, pid_t process) {
  if (process == program) return true;
  std::lock_guard lock(holdsLock);
  auto found = holds.find(program);
  return found != holds.end() && found->second->Program() == process;
}

// A window may go away between finding it and using it (the program ended
// by itself): that is no reason to end the tests.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

Display* OpenDisplay(const std::string& name) {
  // Xlib has one error handler for the whole process, and its default ends the program, so it is
  // replaced before any window is touched.
  XSetErrorHandler(IgnoreXError);
  Display* display = XOpenDisplay(name.c_str());
  if (!display) throw std::runtime_error("cannot open display " + name);
  return display;
}

// A window's title: its _NET_WM_NAME (all that weston sets), else its WM_NAME.
std::string WindowTitle(Display* display, Window window) {
  Atom type;
  int format = 0;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  std::string title;
  // The length counts 32-bit units, so 1024 reads at most 4096 bytes of title. A property of
  // another type than UTF8_STRING gives no items, and the title then comes from WM_NAME.
  XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                     XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after, &data);
  if (data && format == 8) title.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  if (!title.empty()) return title;
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

// Searches depth first, the window itself before its children, for exactly this title. Gives 0
// when nothing matches or when the window has gone before its children could be listed.
Window FindByTitle(Display* display, Window window, const std::string& title) {
  if (WindowTitle(display, window) == title) return window;
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) found = FindByTitle(display, children[i], title);
  if (children) XFree(children);
  return found;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  std::string text;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  // Reads until nothing more comes instead of asking for the size, because files in /proc report a
  // size of 0.
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  close(fd);
  return text;
}

std::string FormsnarePath() { return FORMSNARE_BINARY; }
std::string RealFormsDir() { return FORMSNARE_REAL_FORMS; }

// The keys xdotool types are pressed and released by a process that a busy
// machine may hold between the two: the server's autorepeat would then type
// the key again ("::1" became "::111"). A user's own keys are no such case.
VirtualDisplay::VirtualDisplay(int width, int height)
    : VirtualDisplay({"Xvfb", "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                      "tcp", "-noreset"}) {
  // The other constructor has finished by now, so name_ is set and the server takes connections.
  // If this throws, the destructor still runs and stops the server.
  Display* display = OpenDisplay(name_);
  XAutoRepeatOff(display);
  XSync(display, False);
  // This may be the server's only client. Without -noreset in the command above, the server would
  // reset when it leaves and autorepeat would be on again.
  XCloseDisplay(display);
}

VirtualDisplay::VirtualDisplay(std::vector<std::string> server) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  // The server picks a free display number itself and writes it, with a newline, to this
  // descriptor once it is ready. The pipe is therefore made without close-on-exec: the descriptor
  // must survive into the server.
  server.insert(server.end(), {"-displayfd", std::to_string(fds[1])});
  pid_ = Spawn(server, -1, true);
  // While this process held a writing end, ReadLine would wait forever for a server that ended
  // without a word.
  close(fds[1]);
  std::string number = ReadLine(fds[0]);
  close(fds[0]);
  if (number.empty()) throw std::runtime_error(server[0] + " did not start");
  name_ = ":" + number;
  AddTestDisplay(name_);
}

VirtualDisplay::~VirtualDisplay() {
  ForgetTestDisplay(name_);
  Stop(pid_);
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& command,
                                     const std::vector<std::string>& environment) {
  char log[] = "/tmp/formsnare-helper-XXXXXX";
  int fd = mkstemp(log);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  log_ = log;
  pid_ = Spawn(command, fd, true, [fd, &environment] {
    // Replaces the /dev/null that Spawn has just put there, so that both output streams go to the
    // log.
    dup2(fd, STDERR_FILENO);
    for (const auto& variable : environment) putenv(const_cast<char*>(variable.c_str()));
  });
  close(fd);
}

BackgroundProcess::~BackgroundProcess() {
  // The helper leads its own group, so processes it started there get the signal too; only the
  // helper itself is waited for.
  Stop(pid_, true);
  unlink(log_.c_str());
}

std::string BackgroundProcess::Log() const {
  std::ifstream log(log_);
  return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
}

TestServer::TestServer() {
  char folder[] = "/tmp/formsnare-server-XXXXXX";
  if (!mkdtemp(folder)) throw std::runtime_error("mkdtemp failed");
  folder_ = folder;
  log_ = folder_ + "/requests.log";
  std::string cert = folder_ + "/cert.pem", key = folder_ + "/key.pem";
  std::string makeCertificate = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key +
                                " -out " + cert + " >/dev/null 2>&1";
  if (std::system(makeCertificate.c_str()) != 0) throw std::runtime_error("openssl failed");
  int fds[2];
  // Close-on-exec keeps the pipe out of other programs started meanwhile; the server gets only the
  // copy that dup2 makes as descriptor 1.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = Spawn(
      {FORMSNARE_PYTHON, FORMSNARE_E2E_DIR "/server.py", FORMSNARE_E2E_DIR "/pages", RealFormsDir(), log_, cert, key},
      fds[1], true);
  close(fds[1]);
  // The server prints its two ports on one line, plain HTTP first, once it has started. If it
  // fails, the line is empty, both numbers stay 0 and the check below throws.
  std::istringstream ports(ReadLine(fds[0]));
  close(fds[0]);
  ports >> port_ >> securePort_;
  if (port_ <= 0 || securePort_ <= 0) throw std::runtime_error("test server did not start");
}

TestServer::~TestServer() {
  Stop(pid_);
  std::filesystem::remove_all(folder_);
}

// A flag is an empty file in the server's folder; raising it again leaves the same file.
void TestServer::RaiseFlag(const std::string& name) const {
  std::filesystem::create_directories(folder_ + "/flags");
  std::ofstream(folder_ + "/flags/" + name) << "";
}

std::string TestServer::SecureUrl(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(securePort_) + path;
}

// Reads the log afresh on each call, so the number is that of the moment and can be compared
// before and after a run.
int TestServer::PostCount() const {
  int count = 0;
  for (const auto& line : Requests())
    if (line.rfind("POST ", 0) == 0) ++count;
  return count;
}

// Bodies lie beside the log, the second one in "requests.log.body.2". A missing file gives an
// empty string, just like an empty body.
std::string TestServer::PostBody(int n) const {
  std::ifstream body(log_ + ".body." + std::to_string(n), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(body)), std::istreambuf_iterator<char>());
}

std::string TestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> TestServer::Requests() const {
  std::vector<std::string> lines;
  std::ifstream log(log_);
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

bool TestServer::Received(const std::string& pathAndQuery) const {
  for (const auto& line : Requests()) {
    size_t space = line.find(' ');
    // Takes what lies between the first and the last space. In "GET /a?b=1 0" these are at 3 and
    // 10, so 6 characters from position 4 give "/a?b=1".
    if (line.substr(space + 1, line.rfind(' ') - space - 1) == pathAndQuery) return true;
  }
  return false;
}

RunResult RunFormsnare(const std::vector<std::string>& arguments, const RunOptions& options) {
  std::vector<std::string> command = {FormsnarePath()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunCommand(command, options);
}

// Spawns the command, feeds its input, reads its output to end-of-file, reaps it, then waits for
// its remaining processes. One deadline, counted from `started`, covers everything up to the exit;
// the remaining processes get five more seconds of their own.
RunResult RunCommand(const std::vector<std::string>& command, const RunOptions& options) {
  // A program that ends before reading all its input gives EPIPE, not death.
  signal(SIGPIPE, SIG_IGN);
  auto started = Clock::now();
  // Close-on-exec: only the program's descriptor 1 (made by dup2) reaches it.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  int stdoutFd = fds[1];
  // Every write to /dev/full fails for lack of space. The pipe then has no writer left and the
  // read loop below meets end-of-file at once.
  if (options.output == OutputTo::FullDevice) stdoutFd = open("/dev/full", O_WRONLY | O_CLOEXEC);
  // Standard input: a pipe the page is written to, or a pseudo-terminal.
  int inputFds[2] = {-1, -1};
  int terminal = -1;
  std::string terminalName;
  if (options.input && pipe2(inputFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (options.inputIsTerminal) {
    // O_NOCTTY keeps this from becoming the controlling terminal of the tests themselves.
    terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0)
      throw std::runtime_error("no pseudo-terminal");
    terminalName = ptsname(terminal);
  }
  std::unique_ptr<SpareHold> hold = SpareHold::Take(options.display, options.environment);
  // Copied now because the hold moves into `holds` after the spawn; empty when the run has no
  // hold.
  const std::vector<std::string> servedEnvironment = hold ? hold->Environment() : std::vector<std::string>{};
  pid_t pid = Spawn(command, stdoutFd, true, [&options, &inputFds, &terminalName, &servedEnvironment] {
    // dup2 clears close-on-exec on descriptor 0 alone. The pipe's writing end does not reach the
    // program, which would otherwise keep its own input open and wait forever for its end.
    if (inputFds[0] >= 0) dup2(inputFds[0], STDIN_FILENO);
    if (options.inputClosed) close(STDIN_FILENO);
    if (!terminalName.empty()) {
      // The child leads a session that has no terminal yet, so on Linux this open, without
      // O_NOCTTY, also makes it the controlling terminal.
      int slave = open(terminalName.c_str(), O_RDWR);
      dup2(slave, STDIN_FILENO);
      close(slave);
    }
    // Status 126 tells a missing working directory from a command that could not be executed, 127.
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
    if (options.output == OutputTo::Nowhere) close(STDOUT_FILENO);
    if (!options.standardErrorFile.empty()) {
      int file = open(options.standardErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(file, STDERR_FILENO);
      // With descriptor 1 closed above, open may have returned 1 itself; closing it after dup2
      // leaves it closed for the program, as the Nowhere case wants.
      close(file);
    }
    // Otherwise the program could open its window in the Wayland session of whoever runs the tests
    // instead of on the X display being watched.
    unsetenv("WAYLAND_DISPLAY");
    if (options.display.empty() || options.display == NoDisplay)
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", options.display.c_str(), 1);
    setenv("FORMSNARE", FormsnarePath().c_str(), 1);
    // putenv keeps the pointer and copies nothing; the strings live in the child's copy of memory
    // until exec. Later settings win, so these override the ones above, and the served mode's
    // override these.
    for (const auto& variable : options.environment) putenv(const_cast<char*>(variable.c_str()));
    for (const auto& variable : servedEnvironment) putenv(const_cast<char*>(variable.c_str()));
  });
  if (hold) {
    std::lock_guard lock(holdsLock);
    holds[pid] = std::move(hold);
  }
  // (However the wait ends, the spare is the next run's again.)
  struct HoldEnd {
    pid_t pid;
    // Runs on return and on an exception alike. On return, result.served has been read by then,
    // while the entry was still there.
    ~HoldEnd() {
      std::lock_guard lock(holdsLock);
      holds.erase(pid);
    }
  } holdEnd{pid};
  // End-of-file comes only when every copy of the writing end is closed, this one included.
  close(fds[1]);
  if (stdoutFd != fds[1]) close(stdoutFd);
  std::thread inputWriter;
  if (inputFds[0] >= 0) {
    close(inputFds[0]);
    // A thread of its own, because a pipe holds only so much: with a large input, this side would
    // block on writing while the program blocks on output nobody reads. The text is borrowed from
    // options, which outlive the join below.
    inputWriter = std::thread([fd = inputFds[1], &text = *options.input, close = !options.inputStaysOpen] {
      for (size_t written = 0; written < text.size();) {
        ssize_t got = write(fd, text.data() + written, text.size() - written);
        if (got <= 0) break;
        written += static_cast<size_t>(got);
      }
      if (close) ::close(fd);
    });
  }
  if (options.output == OutputTo::PipeNobodyReads) {
    // The caller gives up on the output: its end of the pipe is closed.
    close(fds[0]);
    // Reading /dev/null ends at once. The program inherits the ignored SIGPIPE through exec, so
    // unless it changes that, its writes fail with EPIPE instead of ending it.
    fds[0] = open("/dev/null", O_RDONLY | O_CLOEXEC);
  }
  struct stat pipeStat;
  fstat(fds[0], &pipeStat);
  // The same text that /proc shows for a descriptor on this pipe; HelpersHoldingOutput compares
  // with it. There is one value for the whole test process, so it describes the latest run.
  outputPipe = "pipe:[" + std::to_string(pipeStat.st_ino) + "]";

  std::thread helper;
  if (options.whileRunning) helper = std::thread(options.whileRunning, pid);

  RunResult result;
  auto deadline = started + options.timeout;
  if (options.output == OutputTo::PipeNotRead) {
    // Nothing is read until the pipe is full and the hook has run, then
    // until the program has ended; what it wrote is read afterwards.
    const int capacity = fcntl(fds[0], F_GETPIPE_SZ);
    int queued = 0;
    while (Clock::now() < deadline && !HasExited(pid) && ioctl(fds[0], FIONREAD, &queued) == 0 && queued < capacity)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Skipped when the loop ended because the program exited or time ran out. It runs on this
    // thread, so the deadline is not looked at again until it returns.
    if (queued >= capacity && options.whenOutputFull) options.whenOutputFull(pid);
    while (Clock::now() < deadline && !HasExited(pid)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  char buffer[65536];
  for (;;) {
    // Cut to whole milliseconds, so 0.4 ms left counts as none and the run has timed out.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      // Reaches the program's process group. Members of the session that moved to another group
      // are found by RunMembers further down.
      kill(-pid, SIGKILL);
      break;
    }
    pollfd wait{fds[0], POLLIN, 0};
    int ready = poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // Nothing came in time, or poll failed: the next round works out the time left and ends the
    // run if there is none.
    if (ready <= 0) continue;
    ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;  // end-of-file: nothing holds the caller's pipe any more
    result.output.append(buffer, static_cast<size_t>(got));
  }
  close(fds[0]);
  int status = 0;
  rusage usage{};
  // With the output elsewhere, end-of-file came at once: wait for the exit.
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (Clock::now() > deadline) {
      result.timedOut = true;
      // The loop goes on after the kill until wait4 has reaped the process, so no zombie is left
      // behind.
      kill(-pid, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Taken before the wait for the helper processes, which therefore does not count as running
  // time.
  result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  result.peakMemoryKb = usage.ru_maxrss;
  if (helper.joinable()) helper.join();
  if (inputWriter.joinable()) inputWriter.join();
  // The writer thread closed the pipe itself in the other case; a second close could hit a
  // descriptor that has since been given to something else.
  if (options.inputStaysOpen && inputFds[1] >= 0) close(inputFds[1]);
  if (terminal >= 0) close(terminal);
  // A run that was killed or timed out keeps the exit code -1.
  if (WIFEXITED(status) && !result.timedOut) result.exitCode = WEXITSTATUS(status);

  // WebKit's helper processes outlive the program briefly; wait for them.
  auto helpersDeadline = Clock::now() + std::chrono::seconds(5);
  // Processes keep their session number after its leader has been reaped, so the search by pid
  // still finds them.
  std::vector<pid_t> left = RunMembers(pid);
  while (!left.empty() && Clock::now() < helpersDeadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    left = RunMembers(pid);
  }
  result.helpersLeft = static_cast<int>(left.size());
  // Those still alive have been counted in helpersLeft; they are ended so that they do not run on
  // into the next test.
  for (pid_t stray : left) kill(stray, SIGKILL);
  {
    std::lock_guard lock(holdsLock);
    auto found = holds.find(pid);
    result.served = found != holds.end() && found->second->Program().has_value();
  }
  return result;
}

std::vector<pid_t> RunProcessesNamed(pid_t program, const std::string& name) {
  std::vector<pid_t> named;
  for (pid_t member : RunMembers(program)) {
    std::string text = ReadWholeFile("/proc/" + std::to_string(member) + "/comm");
    text = text.substr(0, text.find('\n'));
    // The kernel keeps 15 characters of a name, so the wanted name is cut the same way:
    // "WebKitNetworkProcess" is compared as "WebKitNetworkPr".
    if (text == name.substr(0, 15)) named.push_back(member);
  }
  return named;
}

// Whether a window manager has said it manages the display.
bool WindowManagerRuns(const std::string& displayName) {
  // Opened directly rather than through OpenDisplay, so a display that cannot be reached gives
  // false instead of an exception.
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return false;
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                     &data);
  if (data) XFree(data);
  XCloseDisplay(display);
  // The property holds a single window id; without a window manager it is absent and no item comes
  // back.
  return count == 1;
}

int Xdotool(const std::string& display, const std::string& arguments) {
  // The arguments pass through the shell, so callers must quote text to be typed: an unquoted &
  // would split the command.
  std::string command = "DISPLAY=" + display + " xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

std::vector<pid_t> HelpersHoldingOutput(pid_t program) {
  std::vector<pid_t> holders;
  for (pid_t member : RunMembers(program)) {
    if (IsTheRunsProgram(program, member)) continue;
    std::string folder = "/proc/" + std::to_string(member) + "/fd";
    DIR* fds = opendir(folder.c_str());
    if (!fds) continue;
    while (dirent* entry = readdir(fds)) {
      char target[256];
      ssize_t length = readlink((folder + "/" + entry->d_name).c_str(), target, sizeof target - 1);
      // readlink adds no terminating zero, so the string is built from the returned length. One
      // match is enough: the break lists each process once.
      if (length > 0 && std::string(target, static_cast<size_t>(length)) == outputPipe) {
        holders.push_back(member);
        break;
      }
    }
    closedir(fds);
  }
  return holders;
}

unsigned long WaitForWindow(const std::string& displayName, const std::string& title,
                            std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  Display* display = OpenDisplay(displayName);
  Window found = 0;
  for (;;) {  // looks at least once, also with no time to wait
    found = FindByTitle(display, DefaultRootWindow(display), title);
    XWindowAttributes attributes;
    // Viewable means that the window and all its ancestors are mapped. A window that is not yet
    // shown, or has gone since it was found, counts as not found and the search goes on.
    if (found && (!XGetWindowAttributes(display, found, &attributes) || attributes.map_state != IsViewable)) found = 0;
    if (found || Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  XCloseDisplay(display);
  return found;
}

namespace {

// Whether a shown top-level window is a drop-down menu, by its type.
bool DropDownMenuShown(Display* display) {
  const Atom typeProperty = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  const Atom dropDown = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", False);
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
  bool shown = false;
  for (unsigned int i = 0; i < count && !shown; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    Atom type;
    int format = 0;
    unsigned long items = 0, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, children[i], typeProperty, 0, 16, False, XA_ATOM, &type, &format, &items, &after,
                       &data);
    // Xlib hands over items of format 32 as longs, whatever the size of a long, which is why they
    // can be read as Atoms. A window may list several types; one match will do.
    if (data && format == 32)
      for (unsigned long j = 0; j < items; ++j) shown = shown || reinterpret_cast<Atom*>(data)[j] == dropDown;
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return shown;
}

}  // namespace

bool WaitForDropDownMenu(const std::string& displayName, bool shown, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  Display* display = OpenDisplay(displayName);
  bool reached = false;
  for (;;) {
    // With shown false this waits for the menu to go, and succeeds at once when none is open.
    reached = DropDownMenuShown(display) == shown;
    if (reached || Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  XCloseDisplay(display);
  return reached;
}

WindowGeometry GetWindowGeometry(const std::string& displayName, unsigned long window) {
  Display* display = OpenDisplay(displayName);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  int left = 0, top = 0;
  Window child;
  // The attributes give a position relative to the parent, which may be a window manager's frame.
  // Translating the window's own origin gives the place on the screen: at 4,24 inside a frame at
  // 100,50 it is 104,74.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &child);
  XCloseDisplay(display);
  return {left, top, attributes.width, attributes.height};
}

WindowGeometry GetFrameGeometry(const std::string& displayName, unsigned long window) {
  Display* display = OpenDisplay(displayName);
  Window frame = window, root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  while (XQueryTree(display, frame, &root, &parent, &children, &count)) {
    if (children) XFree(children);
    // Climbs until the parent is the root window; a parent of 0 means that `frame` is the root
    // itself.
    if (parent == root || parent == 0) break;
    frame = parent;
  }
  XCloseDisplay(display);
  return GetWindowGeometry(displayName, frame);
}

void RequestWindowClose(const std::string& displayName, unsigned long window) {
  Display* display = OpenDisplay(displayName);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes straight to the client that created the window, so
  // this works without a window manager too.
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
}

int ClosedPort() {
  int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still 0 here, which lets the kernel choose a free one; getsockname then reads the
  // choice. The socket does not listen, and closing it gives the port back, so a connection
  // attempt should follow soon.
  bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  close(sock);
  return ntohs(address.sin_port);
}
