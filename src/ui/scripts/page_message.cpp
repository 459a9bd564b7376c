#include "ui/scripts/page_message.h"

namespace formsnare {

std::string PageMessage::Text(const char* name) const {
  g_autoptr(JSCValue) value = jsc_value_object_get_property(message_, name);
  if (!value || !jsc_value_is_string(value)) return {};
  g_autofree char* text = jsc_value_to_string(value);
  return text ? text : "";
}

int PageMessage::Number(const char* name) const {
  g_autoptr(JSCValue) value = jsc_value_object_get_property(message_, name);
  return value && jsc_value_is_number(value) ? jsc_value_to_int32(value) : 0;
}

}  // namespace formsnare
