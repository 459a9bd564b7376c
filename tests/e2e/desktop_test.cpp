// The window on the desktops users have: a bare X server, one with a window
// manager, several monitors (Xorg's dummy driver), small and high-resolution
// screens, and a Wayland compositor natively, through XWayland and nested in
// an X window (for a keyboard). Each set-up is started here for real; the
// window's geometry is read from the X server, the page's own size from the
// page, and each run ends with a capture.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "e2e/fixture.h"
#include "e2e/harness.h"
#include "e2e/served_mode.h"

namespace {

using namespace std::chrono_literals;

// NestedWayland: weston in a window of its own on Xvfb, which gives it a
// keyboard (xdotool types into weston's window; weston hands the keys on).
enum class Backend { X11, Wayland, XWayland, NestedWayland };

// One monitor of an X server with several (Xorg's dummy driver, laid out
// with xrandr).
struct Monitor {
  int width, height, left, top;
  bool primary = false;
};

struct DesktopSetup {
  const char* name;
  Backend backend = Backend::X11;
  int width = 1920, height = 1080;  // the X screen (Xvfb) or the compositor's output
  bool windowManager = false;
  std::string scale;                    // GDK_SCALE
  std::vector<std::string> geometry;    // parameters 2 to 5
  std::optional<WindowGeometry> frame;  // where the window with its frame must be
  bool typeIntoThePage = false;
  std::string xResources;              // merged with xrdb (Xft.dpi)
  int pageZoom = 1;                    // the engine's zoom for that text resolution
  std::vector<Monitor> monitors = {};  // several monitors, in place of the X screen above
};

// The title of the window weston's x11 backend shows its output in.
const std::string WestonWindowTitle = "Weston Compositor - screen0";

// Whether the window's centre pixel is anything but black.
bool ShowsAnything(const std::string& displayName, unsigned long window) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return false;
  XWindowAttributes attributes;
  bool shows = false;
  if (XGetWindowAttributes(display, window, &attributes)) {
    if (XImage* image =
            XGetImage(display, window, attributes.width / 2, attributes.height / 2, 1, 1, AllPlanes, ZPixmap)) {
      shows = XGetPixel(image, 0, 0) != 0;
      XDestroyImage(image);
    }
  }
  XCloseDisplay(display);
  return shows;
}

// The desktop of one set-up, for the life of the object.
class Desktop {
 public:
  explicit Desktop(const DesktopSetup& setup) {
    if (setup.backend == Backend::X11) {
      xserver_ = setup.monitors.empty() ? std::make_unique<VirtualDisplay>(setup.width, setup.height)
                                        : StartMonitors(setup.monitors);
      display_ = xserver_->Name();
      if (!setup.xResources.empty()) {
        EXPECT_EQ(std::system(("echo '" + setup.xResources + "' | DISPLAY=" + display_ + " xrdb -merge").c_str()), 0);
      }
      if (setup.windowManager) {
        windowManager_ = std::make_unique<BackgroundProcess>(std::vector<std::string>{"openbox"},
                                                             std::vector<std::string>{"DISPLAY=" + display_});
        EXPECT_TRUE(WaitUntil([this] { return WindowManagerRuns(display_); })) << "openbox did not start";
      }
      return;
    }
    runtime_ = std::filesystem::temp_directory_path() / ("formsnare-xdg-" + std::to_string(getpid()));
    std::filesystem::create_directories(runtime_);
    std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
    socket_ = "formsnare-wayland";
    std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + runtime_.string()};
    std::string backend = "headless-backend.so";
    if (setup.backend == Backend::NestedWayland) {
      xserver_ = std::make_unique<VirtualDisplay>(setup.width, setup.height);
      keyboardDisplay_ = xserver_->Name();
      environment.push_back("DISPLAY=" + keyboardDisplay_);
      backend = "x11-backend.so";
    }
    std::vector<std::string> command = {"weston",
                                        "--backend=" + backend,
                                        "--use-pixman",
                                        "--socket=" + socket_,
                                        "--width=" + std::to_string(setup.width),
                                        "--height=" + std::to_string(setup.height)};
    if (setup.backend == Backend::XWayland) command.push_back("--xwayland");
    compositor_ = std::make_unique<BackgroundProcess>(command, environment);
    EXPECT_TRUE(WaitUntil([this] { return std::filesystem::exists(runtime_ / socket_); })) << compositor_->Log();
    if (setup.backend == Backend::NestedWayland) {
      // As on a user's desktop, the compositor is ready, and has the
      // keyboard, before the program starts: weston activates a new window
      // only once its shell client has started (on a busy machine, well
      // after the socket is there; until then its output stays black), and
      // a window it activated before its own X window had the focus did not
      // always get the keys once it had (2 runs in 10 on a busy machine).
      unsigned long output = WaitForWindow(keyboardDisplay_, WestonWindowTitle, 10s);
      EXPECT_NE(output, 0u) << compositor_->Log();
      EXPECT_TRUE(WaitUntil([&] { return ShowsAnything(keyboardDisplay_, output); })) << compositor_->Log();
      EXPECT_EQ(Xdotool(keyboardDisplay_, "windowfocus --sync " + std::to_string(output)), 0);
    }
    // (XWayland's runs go to weston's X display, which has no engine.)
    if (setup.backend != Backend::XWayland) AddTestCompositor(runtime_.string(), socket_);
    if (setup.backend == Backend::XWayland) {
      // Weston says which X display its XWayland serves.
      EXPECT_TRUE(WaitUntil([this] {
        std::string log = compositor_->Log();
        size_t at = log.find("xserver listening on display ");
        if (at == std::string::npos) return false;
        display_ = log.substr(at + 29, log.find_first_of("\n ", at + 29) - at - 29);
        return true;
      })) << compositor_->Log();
    }
  }
  // The X display that takes the keyboard: the program's own, or the one
  // weston's window is on.
  const std::string& KeyboardDisplay() const { return keyboardDisplay_.empty() ? display_ : keyboardDisplay_; }
  ~Desktop() {
    if (!socket_.empty()) ForgetTestCompositor(runtime_.string(), socket_);
    windowManager_.reset();
    compositor_.reset();
    xserver_.reset();
    if (!runtime_.empty()) std::filesystem::remove_all(runtime_);
  }

  // The program's environment on this desktop.
  RunOptions Options(const DesktopSetup& setup) const {
    RunOptions options;
    options.display = display_.empty() ? NoDisplay : display_;
    if (!runtime_.empty()) {
      options.environment.push_back("XDG_RUNTIME_DIR=" + runtime_.string());
      options.environment.push_back("WAYLAND_DISPLAY=" + socket_);
    }
    if (!setup.scale.empty()) options.environment.push_back("GDK_SCALE=" + setup.scale);
    return options;
  }
  const std::string& XDisplay() const { return display_; }
  std::string CompositorLog() const { return compositor_ ? compositor_->Log() : ""; }

 private:
  // Xorg with the dummy driver, whose outputs DUMMY0, DUMMY1, ... become
  // the monitors asked for.
  std::unique_ptr<VirtualDisplay> StartMonitors(const std::vector<Monitor>& monitors) {
    runtime_ = std::filesystem::temp_directory_path() / ("formsnare-xorg-" + std::to_string(getpid()));
    std::filesystem::create_directories(runtime_);
    const std::string config = (runtime_ / "xorg.conf").string();
    std::ofstream(config)
        << "Section \"Device\"\n Identifier \"dummy\"\n Driver \"dummy\"\n VideoRam 256000\nEndSection\n"
           "Section \"Monitor\"\n Identifier \"monitor\"\n HorizSync 5.0-1000.0\n"
           " VertRefresh 5.0-200.0\nEndSection\n"
           "Section \"Screen\"\n Identifier \"screen\"\n Device \"dummy\"\n Monitor \"monitor\"\n"
           " DefaultDepth 24\n SubSection \"Display\"\n  Depth 24\n  Virtual 4096 4096\n"
           " EndSubSection\nEndSection\n";
    auto server = std::make_unique<VirtualDisplay>(
        std::vector<std::string>{"Xorg", "-config", config, "-logfile", (runtime_ / "xorg.log").string(), "-noreset",
                                 "-nolisten", "tcp", "-novtswitch", "-sharevts"});
    const std::string xrandr = "DISPLAY=" + server->Name() + " xrandr";
    std::string layout;
    for (size_t i = 0; i < monitors.size(); ++i) {
      const Monitor& m = monitors[i];
      // A mode of exactly this size (60 Hz, blanking the driver accepts).
      const std::string mode = "fs" + std::to_string(i);
      const int htotal = m.width + 60, vtotal = m.height + 10;
      char modeline[160];
      std::snprintf(modeline, sizeof modeline, "%.2f %d %d %d %d %d %d %d %d", htotal * vtotal * 60 / 1e6, m.width,
                    m.width + 20, m.width + 40, htotal, m.height, m.height + 3, m.height + 6, vtotal);
      const std::string output = "DUMMY" + std::to_string(i);
      EXPECT_EQ(std::system((xrandr + " --newmode " + mode + " " + modeline).c_str()), 0);
      EXPECT_EQ(std::system((xrandr + " --addmode " + output + " " + mode).c_str()), 0);
      layout += " --output " + output + " --mode " + mode + " --pos " + std::to_string(m.left) + "x" +
                std::to_string(m.top) + (m.primary ? " --primary" : "");
    }
    EXPECT_EQ(std::system((xrandr + layout).c_str()), 0);
    // A query makes the driver probe its outputs again: only then does it
    // call the ones just given a mode connected, and only connected ones
    // are monitors to GTK.
    std::string query;
    if (FILE* pipe = popen((xrandr + " --query").c_str(), "r")) {
      char buffer[4096];
      for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) query.append(buffer, got);
      pclose(pipe);
    }
    for (size_t i = 0; i < monitors.size(); ++i)
      EXPECT_NE(query.find("DUMMY" + std::to_string(i) + " connected"), std::string::npos) << query;
    return server;
  }

  std::unique_ptr<VirtualDisplay> xserver_;
  std::unique_ptr<BackgroundProcess> windowManager_, compositor_;
  std::filesystem::path runtime_;
  std::string socket_, display_, keyboardDisplay_;
};

class Desktops : public EndToEnd, public testing::WithParamInterface<DesktopSetup> {
 protected:
  // The keyboard focus starts in the page's field: the first key that
  // reaches the window lands there (keys sent while the window manager is
  // still handing the focus over reach nothing, in any program; a key is
  // sent until one lands), the rest follow, and Tab moves within the page.
  static void TypeIntoThePage(const std::string& display, unsigned long window, const std::string& id) {
    Xdotool(display, "windowfocus --sync " + std::to_string(window));
    std::string landed;
    for (int key = 0; key < 50 && landed.empty(); ++key) {
      Xdotool(display, "type a");
      landed = WaitForRequest("GET /typed?id=" + id + "&value=", 300ms);
    }
    ASSERT_FALSE(landed.empty()) << "no key reached the page; its field "
                                 << (WaitForRequest("GET /focused?id=" + id, 0ms).empty() ? "never had" : "had")
                                 << " the focus";
    Xdotool(display, "type --delay 20 'bc'");
    Xdotool(display, "key Tab shift+Tab End");  // focus by keys selects the text
    Xdotool(display, "type --delay 20 'd'");
  }

  // The first request whose line starts with `start`, once it has come.
  static std::string WaitForRequest(const std::string& start, std::chrono::milliseconds timeout = 15s) {
    std::string found;
    WaitUntil(
        [&] {
          for (const auto& line : server_->Requests())
            if (line.rfind(start, 0) == 0) found = line;
          return !found.empty();
        },
        timeout);
    return found;
  }
};

TEST_P(Desktops, WindowFitsThePageAndCaptures) {
  const DesktopSetup& setup = GetParam();
  Desktop desktop(setup);
  static int runs = 0;
  const std::string id = std::string(setup.name) + std::to_string(++runs);
  std::vector<std::string> parameters = {server_->Url("/desktop.html?id=" + id)};
  parameters.insert(parameters.end(), setup.geometry.begin(), setup.geometry.end());
  parameters.resize(std::max<size_t>(parameters.size(), 5), "-");
  parameters.push_back("4");

  WindowGeometry frame{}, client{};
  const bool onX = setup.backend == Backend::X11 || setup.backend == Backend::XWayland;
  RunResult result = Run(
      parameters,
      [&](pid_t) {
        WaitForRequest("GET /size?id=" + id + "&");
        if (setup.typeIntoThePage) {
          // Keys go to the program's window, or to weston's, which hands them on.
          unsigned long window = WaitForWindow(desktop.KeyboardDisplay(), onX ? Title : WestonWindowTitle, 10s);
          ASSERT_NE(window, 0u) << desktop.CompositorLog();
          TypeIntoThePage(desktop.KeyboardDisplay(), window, id);
        }
        if (onX) {
          unsigned long window = WaitForWindow(desktop.XDisplay(), Title, 10s);
          EXPECT_NE(window, 0u);
          frame = GetFrameGeometry(desktop.XDisplay(), window);
          client = GetWindowGeometry(desktop.XDisplay(), window);
          // The page takes the client area less the web view's 8 pixel inset
          // (in logical pixels), once the engine has laid it out again.
          int scale = setup.scale.empty() ? 1 : std::stoi(setup.scale);
          const int zoom = setup.pageZoom;
          EXPECT_NE(WaitForRequest("GET /size?id=" + id + "&w=" + std::to_string((client.width / scale - 8) / zoom) +
                                   "&h=" + std::to_string((client.height / scale - 8) / zoom) + " "),
                    "")
              << "the page never took the client area " << client.width << "x" << client.height;
          // Where the window has come to rest, now that the page is laid out.
          frame = GetFrameGeometry(desktop.XDisplay(), window);
        }
        server_->RaiseFlag(id);
      },
      desktop.Options(setup));

  // The page's size when it was submitted, after the geometry was read.
  std::string typed = "typed=";
  if (setup.typeIntoThePage) {
    ASSERT_EQ(result.output.rfind(typed + "a", 0), 0u) << result.output;
    typed = result.output.substr(0, result.output.find('\n'));
    EXPECT_EQ(typed.substr(typed.size() - 3), "bcd") << result.output;  // after the a's that landed
  }
  typed += "\nsize=";
  ASSERT_EQ(result.output.rfind(typed, 0), 0u) << result.output;
  size_t cross = result.output.find('x', typed.size());
  ASSERT_NE(cross, std::string::npos) << result.output;
  int innerWidth = std::stoi(result.output.substr(typed.size()));
  int innerHeight = std::stoi(result.output.substr(cross + 1));
  EXPECT_NE(result.output.find("\n" + Identification), std::string::npos) << result.output;
  if (onX) {
    // The page fills the client area less the web view's 8 pixel inset (in
    // logical pixels).
    int scale = setup.scale.empty() ? 1 : std::stoi(setup.scale);
    EXPECT_EQ(innerWidth, (client.width / scale - 8) / setup.pageZoom) << result.output;
    EXPECT_EQ(innerHeight, (client.height / scale - 8) / setup.pageZoom) << result.output;
    if (setup.frame) {
      EXPECT_EQ(frame.left, setup.frame->left);
      EXPECT_EQ(frame.top, setup.frame->top);
      EXPECT_EQ(frame.width, setup.frame->width);
      EXPECT_EQ(frame.height, setup.frame->height);
    }
  } else {
    // No positions on Wayland; the page must fit in the window asked for.
    int width = setup.geometry.empty() ? 250 : std::stoi(setup.geometry[0]);
    int height = setup.geometry.size() < 2 ? 330 : std::stoi(setup.geometry[1]);
    EXPECT_EQ(innerWidth, width - 8) << result.output;
    EXPECT_GT(innerHeight, height / 2) << result.output;
    EXPECT_LE(innerHeight, height - 8) << result.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    SetUps, Desktops,
    testing::Values(
        DesktopSetup{"xvfb",
                     Backend::X11,
                     1920,
                     1080,
                     false,
                     "",
                     {"400", "300", "100", "50"},
                     WindowGeometry{100, 50, 400, 300},
                     false,
                     "",
                     1},
        DesktopSetup{"xvfb_default_place",
                     Backend::X11,
                     1920,
                     1080,
                     false,
                     "",
                     {},
                     WindowGeometry{835, 23, 250, 330},
                     false,
                     "",
                     1},
        DesktopSetup{"openbox",
                     Backend::X11,
                     1920,
                     1080,
                     true,
                     "",
                     {"400", "300", "100", "50"},
                     WindowGeometry{100, 50, 400, 300},
                     true,
                     "",
                     1},
        DesktopSetup{
            "screen_800x600", Backend::X11, 800, 600, false, "", {}, WindowGeometry{275, 0, 250, 330}, false, "", 1},
        DesktopSetup{"screen_1024x768_with_openbox",
                     Backend::X11,
                     1024,
                     768,
                     true,
                     "",
                     {},
                     WindowGeometry{387, 0, 250, 330},
                     false,
                     "",
                     1},
        DesktopSetup{"gdk_scale_2",
                     Backend::X11,
                     1920,
                     1080,
                     false,
                     "2",
                     {"400", "300", "100", "50"},
                     WindowGeometry{200, 100, 800, 600},
                     false,
                     "",
                     1},
        // Text drawn twice as large: the default window grows with it.
        DesktopSetup{"font_dpi_192",
                     Backend::X11,
                     1920,
                     1080,
                     false,
                     "",
                     {},
                     WindowGeometry{710, 0, 500, 660},
                     false,
                     "Xft.dpi: 192",
                     2},
        // Several monitors: the window opens on the primary one, wherever it is.
        DesktopSetup{"monitors_primary_on_the_right",
                     Backend::X11,
                     0,
                     0,
                     false,
                     "",
                     {},
                     WindowGeometry{1795, 9, 250, 330},
                     false,
                     "",
                     1,
                     {{1280, 1024, 0, 0}, {1280, 1024, 1280, 0, true}}},
        DesktopSetup{"monitors_landscape_below_portrait_top",
                     Backend::X11,
                     0,
                     0,
                     false,
                     "",
                     {},
                     WindowGeometry{1915, 863, 250, 330},
                     false,
                     "",
                     1,
                     {{1080, 1920, 0, 0}, {1920, 1080, 1080, 840, true}}},
        DesktopSetup{"monitors_primary_below",
                     Backend::X11,
                     0,
                     0,
                     false,
                     "",
                     {},
                     WindowGeometry{515, 1089, 250, 330},
                     false,
                     "",
                     1,
                     {{1920, 1080, 0, 0}, {1280, 1024, 0, 1080, true}}},
        DesktopSetup{"monitors_explicit_place",
                     Backend::X11,
                     0,
                     0,
                     false,
                     "",
                     {"400", "300", "100", "50"},
                     WindowGeometry{100, 50, 400, 300},
                     false,
                     "",
                     1,
                     {{1280, 1024, 0, 0}, {1280, 1024, 1280, 0, true}}},
        DesktopSetup{
            "weston_wayland", Backend::Wayland, 1280, 800, false, "", {"400", "300"}, std::nullopt, false, "", 1},
        DesktopSetup{"weston_nested_typing",
                     Backend::NestedWayland,
                     1024,
                     768,
                     false,
                     "",
                     {"400", "300"},
                     std::nullopt,
                     true,
                     "",
                     1},
        DesktopSetup{"weston_xwayland",
                     Backend::XWayland,
                     1280,
                     800,
                     false,
                     "",
                     {"400", "300", "100", "50"},
                     std::nullopt,
                     false,
                     "",
                     1}),
    [](const testing::TestParamInfo<DesktopSetup>& info) { return std::string(info.param.name); });

// Keys typed while the window is shown but its page is still loading land
// whole and in order once the page is ready, as a dialog tool's do.
class TypingAhead : public Desktops {};

TEST_P(TypingAhead, KeysTypedBeforeThePageIsReadyLandWhole) {
  const DesktopSetup& setup = GetParam();
  Desktop desktop(setup);
  static int runs = 0;
  const std::string id = "ahead-" + std::string(setup.name) + std::to_string(++runs);
  const bool onX = setup.backend == Backend::X11;
  RunResult result = Run(
      {server_->Url("/type-ahead.html?id=" + id), "400", "300", "-", "-", "4"},
      [&](pid_t) {
        unsigned long window = WaitForWindow(desktop.KeyboardDisplay(), onX ? Title : WestonWindowTitle, 10s);
        ASSERT_NE(window, 0u) << desktop.CompositorLog();
        // On X the keys come the moment the window has the keyboard; weston
        // hands them on once its window is the program's.
        if (onX)
          Xdotool(desktop.KeyboardDisplay(), "windowfocus --sync " + std::to_string(window));
        else
          ASSERT_NE(WaitForRequest("GET /started?id=" + id), "");
        Xdotool(desktop.KeyboardDisplay(), "type --delay 10 Ada");
        Xdotool(desktop.KeyboardDisplay(), "key Tab");
        Xdotool(desktop.KeyboardDisplay(), "type --delay 10 Byron");
        Xdotool(desktop.KeyboardDisplay(), "key Return");
        server_->RaiseFlag(id);
      },
      desktop.Options(setup));
  EXPECT_EQ(result.output, "one=Ada\ntwo=Byron\ngo=1\n" + Identification);
}

INSTANTIATE_TEST_SUITE_P(
    SetUps, TypingAhead,
    testing::Values(DesktopSetup{"openbox", Backend::X11, 1920, 1080, true, "", {}, std::nullopt, false, "", 1},
                    DesktopSetup{"xvfb_alone", Backend::X11, 1920, 1080, false, "", {}, std::nullopt, false, "", 1},
                    DesktopSetup{
                        "weston_nested", Backend::NestedWayland, 1024, 768, false, "", {}, std::nullopt, false, "", 1}),
    [](const testing::TestParamInfo<DesktopSetup>& info) { return std::string(info.param.name); });

}  // namespace
