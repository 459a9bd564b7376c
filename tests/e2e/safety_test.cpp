// What a caller relies on whatever the page's names or the moment it is
// told to end: nothing is sent, no value is lost, every run ends with a
// result, and the page runs in the engine's sandbox.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/fixture.h"
#include "e2e/harness.h"

namespace {

using namespace std::chrono_literals;

struct CollisionCase {
  const char* name;
  std::string fields;  // the page's fields, in order: name=value&...
  std::string expected;
};

class CollidingNames : public EndToEnd, public testing::WithParamInterface<CollisionCase> {};

TEST_P(CollidingNames, KeepEveryValueAndSendNothing) {
  std::string fields;
  for (char c : GetParam().fields)
    fields += c == '&' ? std::string("%26") : c == '=' ? std::string("%3D") : std::string(1, c);
  RunResult result = Run(DefaultGeometry(server_->Url("/collide.html?fields=" + fields), {"4"}));
  EXPECT_EQ(result.output, GetParam().expected);
  EXPECT_FALSE(server_->Received("/collide"));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CollidingNames,
    testing::Values(CollisionCase{"count_entry_that_is_no_number", "phone0=home&phone=111&phone=222",
                                  "phone0=home\nphone=111\nphone_0=2\nphone_1=111\nphone_2=222\n" + Identification},
                    CollisionCase{"count_entry_that_is_a_number", "a0=7&a=x&a=y",
                                  "a0=7\na=x\na_0=2\na_1=x\na_2=y\n" + Identification},
                    CollisionCase{"numbered_entry_sent_by_the_page", "a=x&a1=w&a=z",
                                  "a=x\na1=w\na_0=2\na_1=x\na_2=z\n" + Identification},
                    CollisionCase{"identification_names_sent_by_the_page", "_PROGRAM_=p&_PROGRAM_0=q",
                                  "_PROGRAM_=p\n_PROGRAM_0=q\n_PROGRAM__0=2\n_PROGRAM__1=p\n_PROGRAM__2=Formsnare\n"
                                  "_AUTHOR_=Vandrel\n_WEBSITE_=formsnare.example\n"},
                    CollisionCase{"no_collision_is_numbered_as_always", "a=x&a=y&b=1",
                                  "a=x\na0=2\na1=x\na2=y\nb=1\n" + Identification}),
    [](const testing::TestParamInfo<CollisionCase>& info) { return std::string(info.param.name); });

// `timeout` and a terminal's Ctrl-C signal the whole process group: the
// engine's helpers die of the same signal, which must not turn the run into
// a failed page.
TEST_F(EndToEnd, SignalToTheWholeProcessGroupAlwaysGivesTheWarning) {
  for (int run = 0; run < 8; ++run) {
    int ready = ReadyPages();
    RunResult result = Run(DefaultGeometry(server_->Url("/wait.html"), {"4"}), [ready](pid_t pid) {
      ASSERT_TRUE(WaitForReadyPage(ready));
      kill(-pid, SIGTERM);
    });
    EXPECT_EQ(result.output, Warning + Identification) << "run " << run;
  }
}

TEST_F(EndToEnd, SignalBeforeTheWindowExistsGivesTheWarning) {
  RunResult result = Run(DefaultGeometry(server_->Url("/wait.html"), {"4"}), [](pid_t pid) {
    // As soon as the program has started: its first line catches the signal.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!Catches(pid, SIGTERM) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    kill(pid, SIGTERM);
  });
  EXPECT_EQ(result.output, Warning + Identification);
}

struct EndCase {
  const char* name;
  std::string page;
  std::string expected;  // empty: the error result for the start page
};

class EveryRunEnds : public EndToEnd, public testing::WithParamInterface<EndCase> {};

TEST_P(EveryRunEnds, WithAResultAndNothingSent) {
  std::string url = GetParam().page.rfind("http", 0) == 0 ? GetParam().page : server_->Url(GetParam().page);
  RunResult result = Run(DefaultGeometry(url, {"4"}));
  EXPECT_EQ(result.output, GetParam().expected.empty() ? ErrorResult(url) : GetParam().expected);
  for (const char* never : {"/printed", "/links", "/pinged", "/followed?k=v"})
    EXPECT_FALSE(server_->Received(never)) << never;
}

INSTANTIATE_TEST_SUITE_P(Pages, EveryRunEnds,
                         testing::Values(
                             // The engine refuses to connect to some ports (9 is "discard").
                             EndCase{"port_the_engine_refuses", "http://127.0.0.1:9/", ""},
                             EndCase{"page_that_prints", "/print.html", "after=print\n" + Identification},
                             // In-page links move within the page: no navigation that counts.
                             EndCase{"links_within_the_page_do_not_count", "/links.html", "rows=2\n" + Identification},
                             // The followed link is captured, and its ping never sent.
                             EndCase{"link_with_a_ping", "/ping.html", "k=v\n" + Identification},
                             EndCase{"middle_click_on_a_link_with_a_ping", "/ping-middle-click.html",
                                     "k=v\n" + Identification},
                             EndCase{"ping_put_back_by_the_page", "/ping-readded.html", "k=v\n" + Identification}),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// A page from a local file reads its own folder and the folders below it,
// nothing else: no script from elsewhere runs, and whether a file exists
// cannot be told. A page on standard input stands in the current directory.
TEST_F(EndToEnd, LocalPageReadsOnlyItsOwnFolder) {
  Folder folder;
  std::filesystem::create_directories(folder.Path() + "/page/below");
  std::filesystem::create_directories(folder.Path() + "/outside");
  folder.Write("page/below/in.js", "window.inside = 'ran';\n");
  folder.Write("outside/out.js", "window.outside = 'ran';\n");
  const std::string page =
      "<!doctype html><meta charset=\"utf-8\"><form method=\"post\" action=\"done\">"
      "<input name=\"inside\" value=\"no\"><input name=\"outside\" value=\"no\"><input name=\"existing\"></form>\n"
      "<script src=\"below/in.js\"></script><script src=\"../outside/out.js\"></script>\n"
      "<script>\n"
      "const form = document.forms[0];\n"
      "addEventListener('load', () => {\n"
      "  form.inside.value = window.inside || 'no';\n"
      "  form.outside.value = window.outside || 'no';\n"
      "  const probe = document.createElement('script');\n"
      "  probe.src = 'file:///etc/hostname';\n"
      "  probe.onload = () => { form.existing.value = 'told'; form.requestSubmit(); };\n"
      "  probe.onerror = () => { form.existing.value = 'not told'; form.requestSubmit(); };\n"
      "  document.body.append(probe);\n"
      "});\n"
      "</script>\n";
  folder.Write("page/form.html", page);
  const std::string expected = "inside=ran\noutside=no\nexisting=not+told\n" + Identification;
  EXPECT_EQ(Run(DefaultGeometry(folder.Path() + "/page/form.html", {"4"})).output, expected);
  RunOptions fromInput;
  fromInput.input = page;
  fromInput.workingDirectory = folder.Path() + "/page";
  EXPECT_EQ(Run(DefaultGeometry("-", {"4"}), nullptr, fromInput).output, expected);
}

// The ways out of a local page's folder that a check on the address's text
// misses: escaped slashes and dots, a link inside the folder that leads out,
// style sheets and images as well as scripts. Each loads nothing (its
// element reports an error, as for a missing file), and a file that exists
// elsewhere cannot be told from one that does not; what lies below the
// folder still loads.
TEST_F(EndToEnd, LocalPageCannotLeaveItsFolderByAnyPath) {
  Folder folder;
  std::filesystem::create_directories(folder.Path() + "/page/below");
  std::filesystem::create_directories(folder.Path() + "/outside");
  folder.Write("page/below/in.js", "window.inside = 'ran';\n");
  const std::string gif(
      "GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xff\xff\xff!\xf9\x04\x01\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02D\x01\0;", 43);
  folder.Write("page/below/in.gif", gif);
  folder.Write("outside/out.js", "window.outside = 'ran';\n");
  folder.Write("outside/out.css", "body { color: red }\n");
  folder.Write("outside/out.gif", gif);
  std::filesystem::create_directory_symlink("../outside", folder.Path() + "/page/link");
  // As far up as the root, then down to a file every machine has.
  std::string toRoot;
  for (const auto& part : std::filesystem::path(folder.Path() + "/page"))
    if (part != "/") toRoot += "..%2f";
  struct Probe {
    const char *name, *tag, *address;
  };
  const std::string etc = toRoot + "etc%2fhostname", missing = toRoot + "etc%2fno-such-file";
  const std::vector<Probe> probes = {
      {"below", "script", "below/in.js"},
      {"below_image", "img", "below/in.gif"},
      {"escaped_slash", "script", "..%2foutside/out.js"},
      {"escaped_dots", "script", "%2e%2e%2foutside/out.js"},
      {"down_then_up", "script", "below/..%2f..%2foutside/out.js"},
      {"through_a_link", "script", "link/out.js"},
      {"style_sheet", "link", "..%2foutside/out.css"},
      {"image", "img", "..%2foutside/out.gif"},
      {"existing_file", "script", etc.c_str()},
      {"missing_file", "script", missing.c_str()},
      {"plain_parent", "script", "../outside/out.js"},
  };
  std::string page =
      "<!doctype html><meta charset=\"utf-8\"><form method=\"post\" action=\"done\"></form>\n<script>\n"
      "const form = document.forms[0];\nconst probes = [\n";
  std::string expected;
  for (const Probe& probe : probes) {
    page += std::string("  ['") + probe.name + "', '" + probe.tag + "', '" + probe.address + "'],\n";
    expected +=
        std::string(probe.name) + "=" + (std::string(probe.name).rfind("below", 0) == 0 ? "load" : "error") + "\n";
  }
  page +=
      "];\n"
      "function next(at) {\n"
      "  if (at === probes.length) { form.requestSubmit(); return; }\n"
      "  const [name, tag, address] = probes[at];\n"
      "  const element = document.createElement(tag);\n"
      "  const field = document.createElement('input');\n"
      "  field.name = name;\n"
      "  form.append(field);\n"
      "  element.onload = () => { field.value = 'load'; next(at + 1); };\n"
      "  element.onerror = () => { field.value = 'error'; next(at + 1); };\n"
      "  if (tag === 'link') { element.rel = 'stylesheet'; element.href = address; } else element.src = address;\n"
      "  document.body.append(element);\n"
      "}\n"
      "addEventListener('load', () => next(0));\n"
      "</script>\n";
  folder.Write("page/form.html", page);
  expected += Identification;
  EXPECT_EQ(Run(DefaultGeometry(folder.Path() + "/page/form.html", {"4"})).output, expected);
  RunOptions fromInput;
  fromInput.input = page;
  fromInput.workingDirectory = folder.Path() + "/page";
  EXPECT_EQ(Run(DefaultGeometry("-", {"4"}), nullptr, fromInput).output, expected);
}

// What the README (docs/behaviour.md) says a page's own scripts can still send does reach the
// server, each way of it; the ways the program closes do not.
TEST_F(EndToEnd, PageScriptsSendOnlyWhatTheReadmeSays) {
  const std::vector<std::string> sent = {
      "fetch",          "xhr",       "beacon",      "image",           "preload", "modulepreload.js",
      "stylesheet.css", "websocket", "eventsource", "serviceworker.js"};
  auto received = [&](const std::string& name) {
    for (const auto& request : server_->Requests()) {
      const std::string path = request.substr(request.find(' ') + 1);
      if (path.rfind("/own/" + name, 0) == 0 &&
          (path.size() == 5 + name.size() || path[5 + name.size()] == '?' || path[5 + name.size()] == ' '))
        return true;
    }
    return false;
  };
  Run(DefaultGeometry(server_->Url("/own-requests.html"), {"4"}), [&](pid_t pid) {
    WaitUntil([&] { return std::all_of(sent.begin(), sent.end(), received); }, 15s);
    kill(pid, SIGTERM);
  });
  for (const std::string& name : sent) EXPECT_TRUE(received(name)) << name;
  EXPECT_FALSE(received("prefetch"));
  EXPECT_FALSE(server_->Received("/submitted"));
}

// The page's own requests to the submission's target, while the submission
// is on its way, are the page's: the submission is what is captured, and it
// never goes out.
TEST_F(EndToEnd, PageRequestsToTheSameTargetAreNotTheSubmission) {
  const int before = server_->PostCount();
  RunResult result = Run(DefaultGeometry(server_->Url("/submit-and-fetch.html"), {"4"}));
  EXPECT_EQ(result.output, "secret=form\n" + Identification);
  for (int n = before + 1; n <= server_->PostCount(); ++n)
    EXPECT_EQ(server_->PostBody(n).find("secret"), std::string::npos) << server_->PostBody(n);
}

// A loopback port that accepts connections without answering them: a
// connection opened to it waits in its queue.
class SilentListener {
 public:
  SilentListener() : socket_(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(socket_, 8) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "no listener";
    port_ = std::to_string(ntohs(address.sin_port));
  }
  ~SilentListener() { close(socket_); }
  const std::string& Port() const { return port_; }
  bool WasConnected() const { return accept(socket_, nullptr, nullptr) >= 0 || errno != EAGAIN; }

 private:
  int socket_;
  std::string port_;
};

// A followed link is captured before any connection to its server opens
// (the engine's early connection and name lookup are off).
TEST_F(EndToEnd, FollowedLinkOpensNoConnection) {
  SilentListener listener;
  RunResult result = Run(DefaultGeometry(server_->Url("/link-elsewhere.html?port=" + listener.Port()), {"4"}));
  EXPECT_EQ(result.output, "k=v\n" + Identification);
  EXPECT_FALSE(listener.WasConnected());
}

// Nor does a submission, whatever window it targets: a new window without
// an opener is one the browser would load itself, connecting first.
struct ElsewhereCase {
  const char* name;
  const char* query;
};

class SubmissionElsewhere : public EndToEnd, public testing::WithParamInterface<ElsewhereCase> {};

TEST_P(SubmissionElsewhere, OpensNoConnection) {
  SilentListener listener;
  RunResult result = Run(
      DefaultGeometry(server_->Url("/submit-elsewhere.html?port=" + listener.Port() + "&" + GetParam().query), {"4"}));
  EXPECT_EQ(result.output, "k=v\n" + Identification);
  EXPECT_FALSE(listener.WasConnected());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SubmissionElsewhere,
    testing::Values(ElsewhereCase{"post_same_window", "method=post"},
                    ElsewhereCase{"post_blank", "method=post&target=_blank"},
                    ElsewhereCase{"post_blank_noopener", "method=post&target=_blank&rel=noopener"},
                    ElsewhereCase{"post_blank_noreferrer", "method=post&target=_blank&rel=noreferrer%20external"},
                    ElsewhereCase{"post_named_window", "method=post&target=other"},
                    ElsewhereCase{"get_blank", "method=get&target=_blank"}),
    [](const testing::TestParamInfo<ElsewhereCase>& info) { return std::string(info.param.name); });

std::string StatusField(pid_t pid, const std::string& field) {
  std::istringstream status(ReadWholeFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) {
      std::istringstream value(line.substr(field.size() + 1));
      std::string word;
      value >> word;
      return word;
    }
  return "";
}

TEST_F(EndToEnd, PageRunsUnderBubblewrapWithSeccomp) {
  int ready = ReadyPages();
  std::string seccomp;
  size_t bubblewraps = 0;
  Run(DefaultGeometry(server_->Url("/wait.html"), {"4"}), [&](pid_t pid) {
    ASSERT_TRUE(WaitForReadyPage(ready));
    auto pages = RunProcessesNamed(pid, "WebKitWebProcess");
    ASSERT_EQ(pages.size(), 1u);
    seccomp = StatusField(pages[0], "Seccomp");
    bubblewraps = RunProcessesNamed(pid, "bwrap").size();
    kill(pid, SIGTERM);
  });
  EXPECT_EQ(seccomp, "2") << "2: a seccomp filter is in force";
  EXPECT_GE(bubblewraps, 1u);
}

// A command that runs the program in a private mount namespace whose root
// holds what the machine's does (its folders bound, its links made again)
// and a file /.flatpak-info, as if inside Flatpak; the machine's own root is
// left as it is.
std::vector<std::string> UnderAFlatpakMarker(const std::string& marker, const std::vector<std::string>& parameters) {
  std::vector<std::string> command = {"bwrap", "--tmpfs", "/"};
  for (const auto& entry : std::filesystem::directory_iterator("/")) {
    const std::string path = entry.path().string();
    if (entry.is_symlink()) {
      command.insert(command.end(), {"--symlink", std::filesystem::read_symlink(entry.path()).string(), path});
    } else if (entry.is_directory()) {
      command.insert(command.end(), {"--dev-bind", path, path});
    }
  }
  command.insert(command.end(), {"--ro-bind", marker, "/.flatpak-info", "--", FormsnarePath()});
  command.insert(command.end(), parameters.begin(), parameters.end());
  return command;
}

// A page is shown only in the engine's sandbox. Where the engine would run
// it without one, the run ends with the reason: a Flatpak marker outside
// Flatpak (the engine then leaves the sandbox to Flatpak), no bwrap, or the
// engine's sandbox switched off. Under the marker, nothing is written to
// the home folder (GLib would switch to its settings file there).
TEST_F(EndToEnd, PageThatCannotBeSandboxedIsNotShown) {
  Folder home, marker;
  marker.Write("flatpak-info", "[Application]\nname=org.example.Fake\n");
  RunOptions options;
  options.display = display_->Name();
  options.environment = {"HOME=" + home.Path(), "XDG_CONFIG_HOME=" + home.Path() + "/.config"};
  const std::string url = server_->Url("/wait.html");
  if (geteuid() == 0) {
    RunResult flatpak = RunCommand(UnderAFlatpakMarker(marker.Path() + "/flatpak-info", {"--json", url}), options);
    EXPECT_EQ(flatpak.exitCode, 1);
    EXPECT_NE(flatpak.output.find("\"detail\": \"the page cannot be sandboxed: /.flatpak-info exists, but this "
                                  "program does not run in Flatpak\""),
              std::string::npos)
        << flatpak.output;
    EXPECT_EQ(home.Contents(), std::vector<std::string>{});
  }
  RunOptions noBubblewrap = options;
  noBubblewrap.environment.push_back("PATH=/nonexistent");
  RunResult withoutBwrap = RunFormsnare(DefaultGeometry(url, {"4"}), noBubblewrap);
  EXPECT_EQ(withoutBwrap.exitCode, 1);
  EXPECT_EQ(withoutBwrap.output, "formsnare: the page cannot be sandboxed: bwrap (bubblewrap) is not installed\n");
  RunOptions switchedOff = options;
  switchedOff.environment.push_back("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1");
  RunResult unsandboxed = Run(DefaultGeometry(url, {"4"}), nullptr, switchedOff);
  EXPECT_EQ(unsandboxed.output,
            "_ACTION_=_ERROR_\n_ERROR_=_URL_NOT_FOUND_\n_ERROR_DETAIL_=" + url + "\n" + Identification);
}

}  // namespace

namespace {

// The window's context menu offers nothing on a link (no "Open Link", no
// download): a right click shows no menu, so the Return that follows reaches
// the page, whose form is then captured.
TEST_F(EndToEnd, ContextMenuOffersNoBrowserEntries) {
  int ready = ReadyPages();
  int menus = Reports("/context-menu");
  RunResult result = Run({server_->Url("/context-menu.html"), "400", "300", "-", "-", "4"}, [&](pid_t) {
    unsigned long window = WaitForWindow(display_->Name(), Title, 10s);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitForReadyPage(ready));
    ClickInPage(window, 3);
    ASSERT_TRUE(WaitForReport("/context-menu", menus));
    Xdotool(display_->Name(), "key Return");
  });
  EXPECT_EQ(result.output, "menu=none\n" + Identification);
  EXPECT_FALSE(server_->Received("/link-from-menu?via=menu"));
}

}  // namespace

namespace {

// The addresses a recently-used list holds.
std::vector<std::string> RecentAddresses(const std::string& list) {
  std::vector<std::string> addresses;
  for (size_t at = list.find("href=\""); at != std::string::npos; at = list.find("href=\"", at + 1))
    addresses.push_back(list.substr(at + 6, list.find('"', at + 6) - at - 6));
  return addresses;
}

// A file chosen for a file input is not added to the user's recently used
// files, and the entries already there stay.
TEST_F(EndToEnd, ChosenFileIsNotAddedToRecentlyUsedFiles) {
  std::filesystem::path home = std::filesystem::path("/tmp") / ("fsrecent" + std::to_string(getpid()));
  std::filesystem::create_directories(home / "data");
  const std::filesystem::path list = home / "data" / "recently-used.xbel";
  // Used today: GTK itself drops entries older than a month.
  char today[32];
  time_t now = time(nullptr);
  strftime(today, sizeof today, "%Y-%m-%dT00:00:00Z", gmtime(&now));
  auto when = [&today](const std::string& text) {
    std::string out = text;
    for (size_t at; (at = out.find("WHEN")) != std::string::npos;) out.replace(at, 4, today);
    return out;
  };
  std::ofstream(list) << when(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\""
      " xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "<bookmark href=\"file:///etc/hosts\" added=\"WHEN\""
      " modified=\"WHEN\" visited=\"WHEN\"><info>"
      "<metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"text/plain\"/>"
      "<bookmark:applications><bookmark:application name=\"editor\" exec=\"editor %u\""
      " modified=\"WHEN\" count=\"1\"/></bookmark:applications></metadata>"
      "</info></bookmark>\n</xbel>\n");
  const std::filesystem::path chosen = home / "chosen.txt";
  std::ofstream(chosen) << "chosen\n";

  RunOptions options;
  options.environment = {"HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "data").string()};
  int ready = ReadyPages();
  int chosenBefore = Reports("/chosen");
  RunResult result = Run(
      {server_->Url("/file-input.html"), "400", "300", "-", "-", "4"},
      [&](pid_t) {
        unsigned long window = WaitForWindow(display_->Name(), Title, 10s);
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitForReadyPage(ready));
        ClickInPage(window, 1);
        unsigned long chooser = WaitForWindow(display_->Name(), "Select File", 10s);
        ASSERT_NE(chooser, 0u);
        // Keys that reach the chooser before its location entry exists are
        // lost: type the file's path until the page says a file was chosen.
        for (int attempt = 0; attempt < 5 && WaitForWindow(display_->Name(), "Select File", 0ms); ++attempt) {
          Xdotool(display_->Name(), "windowfocus --sync " + std::to_string(chooser));
          Xdotool(display_->Name(), "key ctrl+l ctrl+a");
          Xdotool(display_->Name(), "type --delay 20 '" + chosen.string() + "'");
          Xdotool(display_->Name(), "key Return");
          if (WaitForReport("/chosen", chosenBefore, 3s)) break;
        }
      },
      options);
  EXPECT_EQ(result.output, "f=chosen.txt\n" + Identification);
  EXPECT_EQ(RecentAddresses(ReadWholeFile(list)), std::vector<std::string>{"file:///etc/hosts"});
  std::filesystem::remove_all(home);
}

}  // namespace
