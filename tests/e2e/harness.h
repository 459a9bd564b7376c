// What the end-to-end tests need around the real program: a virtual X
// display, the loopback test server, and a way to run the program and read
// its standard output to the end.
#pragma once

#include <sys/types.h>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A virtual X server, for the life of the object.
class VirtualDisplay {
 public:
  VirtualDisplay(int width, int height);  // Xvfb, one screen of that size
  // Any X server that takes -displayfd: this command and its arguments.
  explicit VirtualDisplay(std::vector<std::string> server);
  ~VirtualDisplay();
  const std::string& Name() const { return name_; }  // for DISPLAY, e.g. ":12"

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// A helper program of the tests (a window manager, a compositor) that
// runs for the life of the object; its output goes to a log file.
class BackgroundProcess {
 public:
  BackgroundProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment);
  ~BackgroundProcess();
  std::string Log() const;  // what it has printed so far
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string log_;
};

// tests/e2e/server.py on 127.0.0.1, logging every request it receives.
class TestServer {
 public:
  TestServer();
  ~TestServer();
  std::string Url(const std::string& path) const;
  // The same pages over HTTPS, with a self-signed certificate no browser trusts.
  std::string SecureUrl(const std::string& path) const;
  int Port() const { return port_; }
  // How many POST requests have arrived, and the n-th one's body (from 1).
  int PostCount() const;
  std::string PostBody(int n) const;
  // Every request line received so far: "METHOD /path?query body-length".
  std::vector<std::string> Requests() const;
  // True when a request for this path (query included) has arrived.
  bool Received(const std::string& pathAndQuery) const;
  // Lets a page that waits on /flag/NAME go on.
  void RaiseFlag(const std::string& name) const;

 private:
  pid_t pid_ = -1;
  int port_ = 0, securePort_ = 0;
  std::string log_, folder_;
};

struct RunResult {
  std::string output;  // standard output, every byte
  int exitCode = -1;   // -1: killed by a signal or timed out
  bool timedOut = false;
  int helpersLeft = 0;    // processes of the run still alive after the wait
  bool served = false;    // shown by a resident engine of the tests (served mode)
  long peakMemoryKb = 0;  // the program's own peak resident memory
  double seconds = 0;     // from start to exit
};

// Where the program's standard output goes.
enum class OutputTo {
  Pipe,
  FullDevice,
  Nowhere,          // descriptor 1 closed
  PipeNobodyReads,  // a pipe whose reading end the caller has closed
  PipeNotRead       // a pipe the caller keeps open but reads only once the program has ended
};

// RunOptions::display for a run without any X display.
inline const std::string NoDisplay = "none";

struct RunOptions {
  std::string display;  // empty or NoDisplay: no DISPLAY at all (the tests' Run: its own display unless NoDisplay)
  std::chrono::milliseconds timeout{20000};
  // Runs once the program has started, with its process id (for closing the
  // window or sending signals); the output is read in the meantime.
  std::function<void(pid_t)> whileRunning;
  // Further environment variables, NAME=value.
  std::vector<std::string> environment;
  OutputTo output = OutputTo::Pipe;
  int expectedExitCode = 0;          // checked by the tests' Run
  std::string standardErrorFile;     // where the program's standard error goes; empty: nowhere
  std::optional<std::string> input;  // written to the program's standard input through a pipe
  bool inputIsTerminal = false;      // standard input is a pseudo-terminal instead
  bool inputClosed = false;          // or descriptor 0 is closed
  bool inputStaysOpen = false;       // the input pipe is closed only once the program has ended
  // PipeNotRead: runs once the pipe is full (the program's writes wait),
  // with the program's process id.
  std::function<void(pid_t)> whenOutputFull;
  std::string workingDirectory;  // empty: the tests' own
};

// Runs the built program in a session of its own, reads its standard output
// to end-of-file, and waits until every process of that session (WebKit's
// helpers) is gone.
RunResult RunFormsnare(const std::vector<std::string>& arguments, const RunOptions& options);
// The same for any command (a caller's script), with FORMSNARE set to the
// built program.
RunResult RunCommand(const std::vector<std::string>& command, const RunOptions& options);

// Processes of the run, other than the program itself (the client and, in
// served mode, the engine's process that took the run), that hold the
// program's standard output (the test's pipe) open.
std::vector<pid_t> HelpersHoldingOutput(pid_t program);

// The run's processes with this name (as the kernel keeps it, 15 characters
// at most), e.g. WebKit's "WebKitWebProces".
std::vector<pid_t> RunProcessesNamed(pid_t program, const std::string& name);

// Whether a window manager has said it manages the display.
bool WindowManagerRuns(const std::string& display);

// Runs xdotool on the display with these arguments; gives its exit status.
int Xdotool(const std::string& display, const std::string& arguments);

// The X window with this title on the display, waiting up to `timeout`; 0 if none.
unsigned long WaitForWindow(const std::string& display, const std::string& title, std::chrono::milliseconds timeout);
// Waits until a drop-down menu (a <select>'s open list) is shown, or until
// none is; whether that came within the time.
bool WaitForDropDownMenu(const std::string& display, bool shown, std::chrono::milliseconds timeout);
struct WindowGeometry {
  int left, top, width, height;
};
WindowGeometry GetWindowGeometry(const std::string& display, unsigned long window);
// The geometry of the window's frame: the child of the root window that
// holds it (the window itself when no window manager reparents it).
WindowGeometry GetFrameGeometry(const std::string& display, unsigned long window);
// Sends WM_DELETE_WINDOW, as a window manager does when the user closes a window.
void RequestWindowClose(const std::string& display, unsigned long window);

// A loopback port on which nothing listens.
int ClosedPort();

// A file of /proc (or any file) read whole; empty when it cannot be read,
// as when the process is gone by then.
std::string ReadWholeFile(const std::string& path);

std::string FormsnarePath();
// Pages written by others, kept unchanged in tests/e2e/real-forms.
std::string RealFormsDir();
