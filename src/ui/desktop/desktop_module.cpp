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
#include "ui/view/webkit_view.h"
#include "ui/window/gtk_window.h"

namespace formsnare {

extern "C" __attribute__((visibility("default"))) void formsnare_open_desktop(CaptureEvents* events,
                                                                              int endSignalDescriptor,
                                                                              const char* pageFolder, Window** window,
                                                                              WebView** view) {
  // Before anything of the toolkit starts: a page that cannot be sandboxed
  // is not shown at all.
  if (const std::string why = WhyTheUserFoldersCannotBeUsed(); !why.empty()) throw std::runtime_error(why);
  if (const std::string why = WhyThePageCannotBeSandboxed(); !why.empty()) throw std::runtime_error(why);
  // What the run leaves is recorded before GTK writes any of it.
  auto traces = std::make_unique<RunTraces>(pageFolder);
  StartToolkit();
  auto opened = std::make_unique<GtkCaptureWindow>(std::move(traces), *events, endSignalDescriptor);
  *view = new WebKitView(opened->Layout(), *events, opened->KeysTypedAhead());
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
