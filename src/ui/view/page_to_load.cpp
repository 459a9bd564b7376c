/*
 * Turns an address or a given text into an engine load: by URI, by bytes, or by URI first and
 * bytes after. The setters decide whether `text_` is filled, and Start chooses by that. For text
 * at a file: address, TakeFirstStep marks the navigation to refuse, and a second Start hands over
 * the text.
 */
#include "ui/view/page_to_load.h"

#include <utility>

#include "capture/start_page.h"

namespace formsnare {

void PageToLoad::SetAddress(const std::string& address) {
  address_ = AddressToLoad(address);
  text_.reset();
  type_ = "text/html";
  encoding_.clear();
  g_autofree char* file = g_filename_from_uri(address_.c_str(), nullptr, nullptr);
  if (!file || g_utf8_validate(file, -1, nullptr)) return;
  g_autofree char* folder = g_path_get_dirname(file);
  g_autofree char* folderUri =
      g_utf8_validate(folder, -1, nullptr) ? g_filename_to_uri(folder, nullptr, nullptr) : nullptr;
  g_autofree gchar* contents = nullptr;
  gsize length = 0;
  if (!folderUri || !g_file_get_contents(file, &contents, &length, nullptr)) return;
  address_ = std::string(folderUri) + (g_str_has_suffix(folderUri, "/") ? "" : "/");
  text_ = std::string(contents, length);
  g_autofree char* type =
      g_content_type_guess(file, reinterpret_cast<const guchar*>(text_->data()), text_->size(), nullptr);
  g_autofree char* mime = g_content_type_get_mime_type(type);
  if (mime) type_ = mime;
  if (type_ == "text/html") encoding_ = DeclaredEncoding(*text_);
}

void PageToLoad::SetText(std::string html, std::string encoding, std::string baseAddress) {
  address_ = std::move(baseAddress);
  type_ = "text/html";
  encoding_ = std::move(encoding);
  text_ = std::move(html);
}

void PageToLoad::Start(WebKitWebView* view) {
  if (!text_) {
    webkit_web_view_load_uri(view, address_.c_str());
    return;
  }
  if (!asked_ && g_str_has_prefix(address_.c_str(), "file:")) {
    asked_ = true;
    firstStep_ = true;
    webkit_web_view_load_uri(view, address_.c_str());
    return;
  }
  // The text is handed over as it is, without a copy: the bytes own it.
  auto* text = new std::string(std::move(*text_));
  // Moving the string out leaves the optional engaged, so without this a later Start would hand
  // over a moved-from text.
  text_.reset();
  g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(
      text->data(), text->size(), [](gpointer owned) { delete static_cast<std::string*>(owned); }, text);
  webkit_web_view_load_bytes(view, bytes, type_.c_str(), encoding_.empty() ? nullptr : encoding_.c_str(),
                             address_.c_str());
}

bool PageToLoad::TakeFirstStep() {
  const bool firstStep = firstStep_;
  // Cleared on reading, so one decision is refused and the text's own load is not.
  firstStep_ = false;
  return firstStep;
}

}  // namespace formsnare
