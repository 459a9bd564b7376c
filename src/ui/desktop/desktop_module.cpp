// The module's entry point: the GTK window and the WebKitGTK view in it.
#include "ui/desktop/desktop_module.h"

#include <stdexcept>

#include <glib/gi18n.h>

#include "ui/host/page_sandbox.h"
#include "ui/host/run_traces.h"
#include "ui/host/toolkit_start.h"
#include "ui/host/user_folders.h"
#include "ui/scripts/page_pattern.h"
#include "ui/scripts/schema_pattern_search.h"
#include "ui/view/warm_engine.h"
#include "ui/view/webkit_view.h"
#include "ui/window/gtk_window.h"

namespace formsnare {}  // namespace formsnare

// What a spare process of the resident engine starts before its run: what
// the run leaves is recorded from here, the toolkit is up, the page engine
// is starting.
struct formsnare::WarmDesktop {
  std::unique_ptr<RunTraces> traces;
  std::unique_ptr<WarmEngine> engine;
};

namespace formsnare {

namespace {

// Before anything of the toolkit starts: a page that cannot be sandboxed
// is not shown at all. What the run leaves is recorded before GTK writes
// any of it.
std::unique_ptr<RunTraces> StartDesktop(const char* pageFolder) {
  if (const std::string why = WhyTheUserFoldersCannotBeUsed(); !why.empty()) throw std::runtime_error(why);
  if (const std::string why = WhyThePageCannotBeSandboxed(); !why.empty()) throw std::runtime_error(why);
  auto traces = std::make_unique<RunTraces>(pageFolder);
  StartToolkit();
  return traces;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) WarmDesktop* formsnare_warm_desktop(std::string* why) {
  try {
    auto warm = std::make_unique<WarmDesktop>();
    warm->traces = StartDesktop("");
    warm->engine = std::make_unique<WarmEngine>();
    return warm.release();
  } catch (const std::exception& error) {
    *why = error.what();
    return nullptr;
  }
}

extern "C" __attribute__((visibility("default"))) void formsnare_open_desktop(CaptureEvents* events,
                                                                              int endSignalDescriptor,
                                                                              const char* pageFolder, WarmDesktop* warm,
                                                                              Window** window, WebView** view) {
  const std::unique_ptr<WarmDesktop> warmed(warm);
  std::unique_ptr<RunTraces> traces = warmed ? std::move(warmed->traces) : StartDesktop(pageFolder);
  auto opened = std::make_unique<GtkCaptureWindow>(std::move(traces), *events, endSignalDescriptor);
  *view =
      new WebKitView(opened->Layout(), *events, opened->KeysTypedAhead(), warmed ? std::move(warmed->engine) : nullptr);
  *window = opened.release();
}

extern "C" __attribute__((visibility("default"))) void formsnare_check_pattern(const char* pattern, const char* value,
                                                                               bool* readable, bool* matches,
                                                                               std::string* why) {
  const PatternCheck check = CheckPagePattern(pattern, std::string(value));
  *readable = check.verdict != PatternVerdict::Unreadable;
  *matches = check.verdict == PatternVerdict::Matches;
  *why = check.why;
}

extern "C" __attribute__((visibility("default"))) int formsnare_search_schema_pattern(const std::string* pattern,
                                                                                      const std::string* text) {
  static SchemaPatternSearch search;
  const std::optional<bool> found = search(*pattern, *text);
  return found ? int{*found} : -1;
}

}  // namespace formsnare
