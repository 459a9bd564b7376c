#include "ui/view/page_chrome.h"

#include <algorithm>

#include "ui/glue/callback_guard.h"

namespace formsnare {

namespace {

gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  // Only what editing a form needs: no reload, history, link, download or
  // inspector entries.
  g_autoptr(GList) items = g_list_copy(webkit_context_menu_get_items(menu));
  for (GList* item = items; item; item = item->next) {
    auto* entry = static_cast<WebKitContextMenuItem*>(item->data);
    switch (webkit_context_menu_item_get_stock_action(entry)) {
      case WEBKIT_CONTEXT_MENU_ACTION_CUT:
      case WEBKIT_CONTEXT_MENU_ACTION_COPY:
      case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
      case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
      case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
      case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
      case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
      case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
      case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
      case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
      case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
      case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
        break;
      default:
        webkit_context_menu_remove(menu, entry);
    }
  }
  return webkit_context_menu_get_n_items(menu) == 0;  // nothing left: no menu
}

gboolean OnKeyThePageLeft(GtkWidget* widget, GdkEventKey* event, gpointer) {
  // Only keys the page did not take come here: zoom, as in a browser.
  if (!(event->state & GDK_CONTROL_MASK)) return FALSE;
  auto* view = WEBKIT_WEB_VIEW(widget);
  const double zoom = webkit_web_view_get_zoom_level(view);
  switch (event->keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
      webkit_web_view_set_zoom_level(view, std::min(zoom * 1.1, 5.0));
      return TRUE;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract:
      webkit_web_view_set_zoom_level(view, std::max(zoom / 1.1, 0.3));
      return TRUE;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
      webkit_web_view_set_zoom_level(view, 1.0);
      return TRUE;
    default:
      return FALSE;
  }
}

gboolean OnPrint(WebKitWebView*, WebKitPrintOperation*, gpointer) {
  return TRUE;  // a form window does not print (its dialog would block the run)
}

void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
  // Nothing the page offers is ever written to disk.
  webkit_download_cancel(download);
}

}  // namespace

void LimitPageChrome(WebKitWebView* view, WebKitWebContext* context) {
  g_signal_connect(view, "context-menu", G_CALLBACK((Guarded<OnContextMenu, TRUE>)), nullptr);
  g_signal_connect(view, "print", G_CALLBACK((Guarded<OnPrint, TRUE>)), nullptr);
  g_signal_connect_after(view, "key-press-event", G_CALLBACK((Guarded<OnKeyThePageLeft>)), nullptr);
  g_signal_connect(context, "download-started", G_CALLBACK((Guarded<OnDownloadStarted>)), nullptr);
}

}  // namespace formsnare
