#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <webkit2/webkit2.h>

#include "capture/toolkit.h"
#include "ui/glue/gobject_ref.h"

namespace formsnare {

// Decodes a submission's URL-encoded texts with the engine's own decoder
// (the page's TextDecoder, in a script world page scripts cannot reach):
// the web's Encoding Standard, in every encoding the engine sends.
class PageTextDecoder {
 public:
  PageTextDecoder() = default;
  ~PageTextDecoder();  // no answer comes after this
  PageTextDecoder(const PageTextDecoder&) = delete;
  PageTextDecoder& operator=(const PageTextDecoder&) = delete;

  // `done` gets the texts decoded, in order; or nothing when the page's
  // process has not answered within two seconds (a page that keeps it busy).
  void Decode(WebKitWebView* view, const char* world,
              const std::vector<std::pair<std::string, std::string>>& sentAndEncoding, WebView::DecodedTexts done);

 private:
  struct Decoding;
  static void OnDecoded(GObject* view, GAsyncResult* result, gpointer data);
  static gboolean OnLate(gpointer data);

  GObjectRef<GCancellable> cancellable_{g_cancellable_new()};
  std::set<Decoding*> pending_;  // until the page's process answers
};

}  // namespace formsnare
