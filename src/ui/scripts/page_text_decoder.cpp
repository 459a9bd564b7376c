#include "ui/scripts/page_text_decoder.h"

#include <memory>

#include "ui/glue/callback_guard.h"
#include "ui/scripts/decode_texts_script.h"

namespace formsnare {

namespace {

// How long the page's process may take to decode a submission's texts
// before they are decoded without it, in milliseconds.
constexpr guint DecodingWait = 2000;

// Valid UTF-8, as a script's string takes it.
GVariant* ScriptString(const std::string& text) {
  g_autofree char* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  return g_variant_new_string(valid);
}

// The texts as the script's argument: the engine passes numbers, strings
// and dictionaries, so the list is a dictionary keyed by position, each
// entry a dictionary of its text and encoding.
GVariant* TextsArgument(const std::vector<std::pair<std::string, std::string>>& sentAndEncoding) {
  GVariantBuilder texts;
  g_variant_builder_init(&texts, G_VARIANT_TYPE_VARDICT);
  for (size_t i = 0; i < sentAndEncoding.size(); ++i) {
    GVariantBuilder text;
    g_variant_builder_init(&text, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&text, "{sv}", "sent", ScriptString(sentAndEncoding[i].first));
    g_variant_builder_add(&text, "{sv}", "encoding", ScriptString(sentAndEncoding[i].second));
    g_variant_builder_add(&texts, "{sv}", std::to_string(i).c_str(), g_variant_builder_end(&text));
  }
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&arguments, "{sv}", "count", g_variant_new_int32(static_cast<gint32>(sentAndEncoding.size())));
  g_variant_builder_add(&arguments, "{sv}", "texts", g_variant_builder_end(&texts));
  return g_variant_builder_end(&arguments);
}

}  // namespace

// A decoding under way: the answer is given once, by the page's process or
// by the clock, whichever comes first.
struct PageTextDecoder::Decoding {
  WebView::DecodedTexts done;
  PageTextDecoder* owner;
  guint late = 0;
  bool answered = false;
};

PageTextDecoder::~PageTextDecoder() {
  // The answers still to come free their decodings; the clock gives none.
  for (Decoding* decoding : pending_) {
    if (decoding->late) g_source_remove(decoding->late);
    decoding->late = 0;
    decoding->answered = true;
    decoding->owner = nullptr;
  }
  g_cancellable_cancel(cancellable_.get());
}

void PageTextDecoder::Decode(WebKitWebView* view, const char* world,
                             const std::vector<std::pair<std::string, std::string>>& sentAndEncoding,
                             WebView::DecodedTexts done) {
  // The script is always the same text; the texts come as its argument.
  static const std::string body = std::string("return (") + DecodeTextsScript +
                                  ")(Array.from({length: count}, (_, i) => [texts[i].sent, texts[i].encoding]));";
  auto* decoding = new Decoding{std::move(done), this};
  pending_.insert(decoding);
  decoding->late = g_timeout_add(DecodingWait, Guarded<OnLate>, decoding);
  webkit_web_view_call_async_javascript_function(view, body.c_str(), static_cast<gssize>(body.size()),
                                                 TextsArgument(sentAndEncoding), world, nullptr, cancellable_.get(),
                                                 Guarded<OnDecoded>, decoding);
}

gboolean PageTextDecoder::OnLate(gpointer data) {
  auto* decoding = static_cast<Decoding*>(data);
  decoding->late = 0;
  decoding->answered = true;
  decoding->done({});  // the script's own answer, when it comes, frees the decoding
  return G_SOURCE_REMOVE;
}

void PageTextDecoder::OnDecoded(GObject* view, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Decoding> decoding(static_cast<Decoding*>(data));
  if (decoding->owner) decoding->owner->pending_.erase(decoding.get());
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (decoding->late) g_source_remove(decoding->late);
  // The view is gone, or the clock has answered already.
  if (decoding->answered || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  std::vector<EngineText> texts;
  if (value && jsc_value_is_array(value)) {
    g_autoptr(JSCValue) length = jsc_value_object_get_property(value, "length");
    const gint32 count = jsc_value_to_int32(length);
    for (gint32 i = 0; i < count; ++i) {
      g_autoptr(JSCValue) item = jsc_value_object_get_property_at_index(value, static_cast<guint>(i));
      g_autoptr(GBytes) bytes = jsc_value_to_string_as_bytes(item);
      gsize size = 0;
      const auto* text = static_cast<const char*>(g_bytes_get_data(bytes, &size));
      if (size == 0) break;  // not an answer of the script's
      texts.push_back({std::string(text + 1, size - 1), text[0] == '1'});
    }
  }
  decoding->done(std::move(texts));
}

}  // namespace formsnare
