#include "ui/file_chooser.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/gobject_ref.h"

namespace formsnare {

namespace {

// Lives from RunFileChooser until OnResponse; it holds the request because the answer comes after
// the signal handler has returned.
struct Choice {
  GObjectRef<GtkFileChooserNative> dialog;
  GObjectRef<WebKitFileChooserRequest> request;
  std::set<std::string> recentBefore;  // the user's list as it was
};

std::set<std::string> RecentFiles() {
  std::set<std::string> uris;
  g_autolist(GtkRecentInfo) items = gtk_recent_manager_get_items(gtk_recent_manager_get_default());
  // The URIs are copied into strings, as the list and its items are released on return.
  for (GList* item = items; item; item = item->next)
    uris.insert(gtk_recent_info_get_uri(static_cast<GtkRecentInfo*>(item->data)));
  return uris;
}

void OnResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Ends with the answer: the dialog and the request with it.
  std::unique_ptr<Choice> choice(static_cast<Choice*>(data));
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    std::vector<const char*> names;
    for (GSList* file = files; file; file = file->next) names.push_back(static_cast<char*>(file->data));
    names.push_back(nullptr);
    webkit_file_chooser_request_select_files(choice->request.get(), names.data());
    GtkRecentManager* recent = gtk_recent_manager_get_default();
    for (GSList* file = files; file; file = file->next) {
      g_autofree char* uri = g_filename_to_uri(static_cast<char*>(file->data), nullptr, nullptr);
      if (uri && !choice->recentBefore.count(uri)) gtk_recent_manager_remove_item(recent, uri, nullptr);
    }
    g_slist_free_full(files, g_free);  // (GLib has no cleanup macro for a list of strings)
  } else {
    webkit_file_chooser_request_cancel(choice->request.get());
  }
}

}  // namespace

gboolean RunFileChooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new("Select File", gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr,
                                  GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, webkit_file_chooser_request_get_select_multiple(request));
  if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request))
    gtk_file_chooser_set_filter(chooser, filter);
  // The dialog was created here and its reference is handed over, while the request came from
  // WebKit and is shared.
  auto* choice = new Choice{GObjectRef<GtkFileChooserNative>(dialog),
                            GObjectRef<WebKitFileChooserRequest>::Share(request), RecentFiles()};
  g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), choice);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  // Tells WebKit that the request is taken care of, so its default chooser does not run as well.
  return TRUE;
}

}  // namespace formsnare
