#pragma once

#include <functional>
#include <string>
#include <vector>

#include <webkit2/webkit2.h>

namespace formsnare {

// Runs the chooser of a page's file input. GTK's chooser adds the chosen
// files to the user's list of recently used files; this takes them out again
// (those that were not on the list before), so that a run leaves no trace
// there. (Turning GTK's recent files off instead would empty the user's
// whole list.) For WebKitWebView's "run-file-chooser" signal.
gboolean RunFileChooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer);

// What a file or folder field of the program's own form asks to choose.
struct PathRequest {
  std::string mode;     // the field's type: "file", "files", "folder", "folders", "save" or "newfolder"
  std::string accept;   // as HTML's accept: ".pdf,image/*" (empty: anything)
  std::string current;  // the path the field holds, preselected
  std::string title;
};

// Runs the chooser for such a field; `chosen` gets the full paths the user
// chose (valid UTF-8 only: the page holds nothing else), or none when the
// user cancelled. As above, the list of recent files keeps no trace.
void RunPathChooser(GtkWindow* parent, const PathRequest& request,
                    std::function<void(std::vector<std::string>)> chosen);

}  // namespace formsnare
