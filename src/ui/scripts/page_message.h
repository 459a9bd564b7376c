// A message of the page scripts, as the window reads it.
#pragma once

#include <string>

#include <webkit2/webkit2.h>

namespace formsnare {

// The page scripts post objects with a "kind" and its properties: "ready",
// "close-key-seen", "page" (encoding), "size" (width, height), "unfilled"
// (name), "form" (number, method, encoding, target), "files-emptied"
// (number). A property that is missing or of another type reads as empty.
class PageMessage {
 public:
  // Borrows the message for as long as it is read.
  explicit PageMessage(JSCValue* message) : message_(message) {}
  // Whether it is an object at all.
  bool IsObject() const { return jsc_value_is_object(message_); }
  // A property as text (empty when it has none).
  std::string Text(const char* name) const;
  // A property as a number (0 when it has none).
  int Number(const char* name) const;

 private:
  JSCValue* message_;
};

}  // namespace formsnare
