// The window and the web view live in a module of their own (GTK and
// WebKitGTK), loaded only once the command line and standard input have been
// dealt with: the engine's two hundred libraries are not mapped for --help,
// --version, the usage line or a command-line error, and end signals are
// caught before any of them is loaded. This header is free of the module's
// toolkit headers.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "capture/toolkit.h"
#include "system/private_module.h"

namespace formsnare {

// The window module warmed up ahead of a run (see WarmUpDesktop); opaque here.
struct WarmDesktop;

struct Desktop {
  std::unique_ptr<Window> window;
  std::unique_ptr<WebView> view;  // declared last: goes before the window that holds it
};

// The module's one entry point (C linkage, so that it is found by name).
// `warm`: from formsnare_warm_desktop, or none; taken over.
extern "C" void formsnare_open_desktop(CaptureEvents* events, int endSignalDescriptor, const char* pageFolder,
                                       WarmDesktop* warm, Window** window, WebView** view);

// Starts the toolkit and a page engine for a run to come; nothing (and why)
// when they cannot be.
extern "C" WarmDesktop* formsnare_warm_desktop(std::string* why);

// How the page takes a field's pattern: whether the engine can compile it
// as the page does (`why` then holds the engine's words when not), and
// whether `value` matches it whole (an empty one always does).
extern "C" void formsnare_check_pattern(const char* pattern, const char* value, bool* readable, bool* matches,
                                        std::string* why);

struct PagePattern {
  bool readable = true, matches = true;
  std::string why;
};

// Loads the module (no window, no display) and asks it.
inline PagePattern ReadPatternAsThePageDoes(const std::string& pattern, const std::string& value) {
  auto check = reinterpret_cast<decltype(&formsnare_check_pattern)>(PrivateModuleSymbol("formsnare_check_pattern"));
  PagePattern read;
  check(pattern.c_str(), value.c_str(), &read.readable, &read.matches, &read.why);
  return read;
}

// Whether a schema's `pattern` finds a match in `text`, as the standard
// reads patterns (1 or 0), or -1 when it is no expression.
extern "C" int formsnare_search_schema_pattern(const std::string* pattern, const std::string* text);

// Loads the module (no window, no display) and asks it: only ever in a
// process of its own, which starts no window (see RunApart).
inline std::optional<bool> SearchSchemaPattern(const std::string& pattern, const std::string& text) {
  static auto search = reinterpret_cast<decltype(&formsnare_search_schema_pattern)>(
      PrivateModuleSymbol("formsnare_search_schema_pattern"));
  const int found = search(&pattern, &text);
  if (found < 0) return std::nullopt;
  return found == 1;
}

// Loads the module and opens a window with a web view in it, raising their
// events on `events`; `endSignalDescriptor` becomes readable when an end
// signal arrives; `pageFolder` is the local folder the page is shown from
// (LocalPageFolder), where the engine's own files must not go. Raises std::runtime_error when the module cannot be
// loaded or there is no display. Called by the program, compiled into it.
// `warm`: the module warmed up ahead (WarmUpDesktop), taken over; none to
// start everything now.
inline Desktop OpenDesktop(CaptureEvents& events, int endSignalDescriptor, const std::string& pageFolder,
                           WarmDesktop* warm = nullptr) {
  auto open = reinterpret_cast<decltype(&formsnare_open_desktop)>(PrivateModuleSymbol("formsnare_open_desktop"));
  Window* window = nullptr;
  WebView* view = nullptr;
  open(&events, endSignalDescriptor, pageFolder.c_str(), warm, &window, &view);
  Desktop desktop;
  desktop.window.reset(window);
  desktop.view.reset(view);
  return desktop;
}

// Loads the module, starts the toolkit on the display and a page engine
// whose page process starts as the main loop runs, for a run that shows no
// local page. Raises std::runtime_error when any of it cannot be (the
// sandbox, the display).
inline WarmDesktop* WarmUpDesktop() {
  auto warm = reinterpret_cast<decltype(&formsnare_warm_desktop)>(PrivateModuleSymbol("formsnare_warm_desktop"));
  std::string why;
  WarmDesktop* warmed = warm(&why);
  if (!warmed) throw std::runtime_error(why);
  return warmed;
}

}  // namespace formsnare
