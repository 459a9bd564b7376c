#include "ui/window/file_chooser.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "system/diagnostics.h"
#include "ui/glue/callback_guard.h"
#include "ui/glue/gobject_ref.h"

namespace formsnare {

namespace {

struct Choice {
  GObjectRef<GtkFileChooserNative> dialog;
  GObjectRef<WebKitFileChooserRequest> request;
  std::set<std::string> recentBefore;  // the user's list as it was
};

std::set<std::string> RecentFiles() {
  std::set<std::string> uris;
  g_autolist(GtkRecentInfo) items = gtk_recent_manager_get_items(gtk_recent_manager_get_default());
  for (GList* item = items; item; item = item->next)
    uris.insert(gtk_recent_info_get_uri(static_cast<GtkRecentInfo*>(item->data)));
  return uris;
}

// The files the chooser's answer holds, taken off the user's list of recent
// files unless they were on it before.
std::vector<std::string> ChosenFiles(GtkNativeDialog* dialog, const std::set<std::string>& recentBefore) {
  std::vector<std::string> names;
  GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
  GtkRecentManager* recent = gtk_recent_manager_get_default();
  for (GSList* file = files; file; file = file->next) {
    names.emplace_back(static_cast<char*>(file->data));
    g_autofree char* uri = g_filename_to_uri(static_cast<char*>(file->data), nullptr, nullptr);
    if (uri && !recentBefore.count(uri)) gtk_recent_manager_remove_item(recent, uri, nullptr);
  }
  g_slist_free_full(files, g_free);  // (GLib has no cleanup macro for a list of strings)
  return names;
}

void OnResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Ends with the answer: the dialog and the request with it.
  std::unique_ptr<Choice> choice(static_cast<Choice*>(data));
  if (response == GTK_RESPONSE_ACCEPT) {
    const std::vector<std::string> files = ChosenFiles(dialog, choice->recentBefore);
    std::vector<const char*> names;
    names.reserve(files.size() + 1);
    for (const std::string& file : files) names.push_back(file.c_str());
    names.push_back(nullptr);
    webkit_file_chooser_request_select_files(choice->request.get(), names.data());
  } else {
    webkit_file_chooser_request_cancel(choice->request.get());
  }
}

struct PathChoice {
  GObjectRef<GtkFileChooserNative> dialog;
  std::function<void(std::vector<std::string>)> chosen;
  std::set<std::string> recentBefore;
};

void OnPathResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<PathChoice> choice(static_cast<PathChoice*>(data));
  std::vector<std::string> paths;
  if (response == GTK_RESPONSE_ACCEPT) {
    for (std::string& path : ChosenFiles(dialog, choice->recentBefore)) {
      if (g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr))
        paths.push_back(std::move(path));
      else
        Warn("the chosen path is not valid UTF-8, which the form cannot hold: choose another");
    }
  }
  choice->chosen(std::move(paths));
}

// HTML's accept list as a filter: ".pdf" a file name's ending (in any case),
// "image/*" or "text/plain" a type.
GtkFileFilter* AcceptFilter(const std::string& accept) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, accept.c_str());
  g_auto(GStrv) items = g_strsplit(accept.c_str(), ",", -1);
  for (char** item = items; *item; ++item) {
    g_strstrip(*item);
    if (**item == '.') {
      // GTK's patterns match case-sensitively: "*.[pP][dD][fF]".
      std::string pattern = "*";
      for (const char* c = *item; *c; ++c) {
        if (g_ascii_isalpha(*c))
          pattern += std::string("[") + g_ascii_tolower(*c) + g_ascii_toupper(*c) + "]";
        else
          pattern += *c;
      }
      gtk_file_filter_add_pattern(filter, pattern.c_str());
    } else if (strchr(*item, '/')) {
      gtk_file_filter_add_mime_type(filter, *item);
    }
  }
  return filter;
}

// What the chooser does for each type of path field.
GtkFileChooserAction ChooserAction(const std::string& mode) {
  if (mode == "save") return GTK_FILE_CHOOSER_ACTION_SAVE;
  if (mode == "newfolder") return GTK_FILE_CHOOSER_ACTION_CREATE_FOLDER;
  if (mode == "folder" || mode == "folders") return GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
  return GTK_FILE_CHOOSER_ACTION_OPEN;
}

}  // namespace

void RunPathChooser(GtkWindow* parent, const PathRequest& request,
                    std::function<void(std::vector<std::string>)> chosen) {
  const bool folder = request.mode == "folder" || request.mode == "folders" || request.mode == "newfolder";
  const bool save = request.mode == "save";
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(request.title.c_str(), parent, ChooserAction(request.mode), nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, request.mode == "files" || request.mode == "folders");
  // A file to write that is there already: the chooser asks before it is taken.
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (!request.accept.empty() && !folder) gtk_file_chooser_set_filter(chooser, AcceptFilter(request.accept));
  // The path the field holds, else the current folder (where the form's own
  // relative paths resolve), rather than the chooser's list of recent files.
  if (!request.current.empty() && g_path_is_absolute(request.current.c_str())) {
    // A file to write or a folder to create need not be there yet: the
    // chooser opens in its folder, with its name typed in.
    if ((save || request.mode == "newfolder") && !g_file_test(request.current.c_str(), G_FILE_TEST_EXISTS)) {
      g_autofree char* in = g_path_get_dirname(request.current.c_str());
      g_autofree char* name = g_path_get_basename(request.current.c_str());
      gtk_file_chooser_set_current_folder(chooser, in);
      gtk_file_chooser_set_current_name(chooser, name);
    } else {
      gtk_file_chooser_set_filename(chooser, request.current.c_str());
    }
  } else {
    g_autofree char* here = g_get_current_dir();
    gtk_file_chooser_set_current_folder(chooser, here);
  }
  auto* choice = new PathChoice{GObjectRef<GtkFileChooserNative>(dialog), std::move(chosen), RecentFiles()};
  g_signal_connect(dialog, "response", G_CALLBACK((Guarded<OnPathResponse>)), choice);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

gboolean RunFileChooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new("Select File", gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr,
                                  GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, webkit_file_chooser_request_get_select_multiple(request));
  if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request))
    gtk_file_chooser_set_filter(chooser, filter);
  auto* choice = new Choice{GObjectRef<GtkFileChooserNative>(dialog),
                            GObjectRef<WebKitFileChooserRequest>::Share(request), RecentFiles()};
  g_signal_connect(dialog, "response", G_CALLBACK((Guarded<OnResponse>)), choice);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  return TRUE;
}

}  // namespace formsnare
