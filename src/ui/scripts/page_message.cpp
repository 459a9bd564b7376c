/*
 * Each reader checks a property's JavaScript type before converting it, so a wrong type throws
 * through Missing instead of being coerced.
 */
#include "ui/scripts/page_message.h"

#include <stdexcept>

namespace formsnare {

void PageMessage::Missing(const char* name, const char* type) const {
  const char* handler = "?";
  // For kind Size and a missing width this gives: page message formsnareSize has no number
  // "width".
  for (const PageMessageHandler& known : PageMessageHandlers)
    if (known.kind == kind_) handler = known.handler;
  throw std::runtime_error(std::string("page message ") + handler + " has no " + type + " \"" + name + "\"");
}

std::string PageMessage::Text(const char* name) const {
  // A message that is no object gives null, and so fails like a missing property.
  g_autoptr(JSCValue) value = jsc_value_is_object(message_) ? jsc_value_object_get_property(message_, name) : nullptr;
  if (!value || !jsc_value_is_string(value)) Missing(name, "text");
  g_autofree char* text = jsc_value_to_string(value);
  return text ? text : "";
}

int PageMessage::Number(const char* name) const {
  g_autoptr(JSCValue) value = jsc_value_is_object(message_) ? jsc_value_object_get_property(message_, name) : nullptr;
  if (!value || !jsc_value_is_number(value)) Missing(name, "number");
  // Fractions are cut off: 2.7 reads as 2.
  return jsc_value_to_int32(value);
}

}  // namespace formsnare
