#include "ui/scripts/schema_pattern_search.h"

#include <array>

namespace formsnare {

namespace {

// 1: a match, 0: none, -1: no expression. Compiled expressions are kept,
// an unreadable one as null.
constexpr const char* Search = R"((function() {
  const compiled = new Map();
  return function(pattern, text) {
    let expression = compiled.get(pattern);
    if (expression === undefined) {
      try {
        expression = new RegExp(pattern, 'u');
      } catch (error) {
        expression = null;
      }
      compiled.set(pattern, expression);
    }
    if (expression === null) return -1;
    return expression.test(text) ? 1 : 0;
  };
})())";

// A JavaScript string of UTF-8 text that may hold U+0000.
JSCValue* StringValue(JSCContext* context, const std::string& text) {
  g_autoptr(GBytes) bytes = g_bytes_new(text.data(), text.size());
  return jsc_value_new_string_from_bytes(context, bytes);
}

}  // namespace

SchemaPatternSearch::SchemaPatternSearch()
    : context_(jsc_context_new()), search_(jsc_context_evaluate(context_.get(), Search, -1)) {}

std::optional<bool> SchemaPatternSearch::operator()(const std::string& pattern, const std::string& text) {
  g_autoptr(JSCValue) expression = StringValue(context_.get(), pattern);
  g_autoptr(JSCValue) subject = StringValue(context_.get(), text);
  std::array<JSCValue*, 2> arguments{expression, subject};
  g_autoptr(JSCValue) answer = jsc_value_function_callv(search_.get(), arguments.size(), arguments.data());
  const int said = answer && jsc_value_is_number(answer) ? jsc_value_to_int32(answer) : -1;
  if (said < 0) return std::nullopt;
  return said == 1;
}

}  // namespace formsnare
