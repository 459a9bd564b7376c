#pragma once

#include <webkit2/webkit2.h>

namespace formsnare {

// Runs the chooser of a page's file input. GTK's chooser adds the chosen
// files to the user's list of recently used files; this takes them out again
// (those that were not on the list before), so that a run leaves no trace
// there. (Turning GTK's recent files off instead would empty the user's
// whole list.) For WebKitWebView's "run-file-chooser" signal.
gboolean RunFileChooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer);

}  // namespace formsnare
