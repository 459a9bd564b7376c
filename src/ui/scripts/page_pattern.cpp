#include "ui/scripts/page_pattern.h"

#include <algorithm>
#include <string_view>

#include <jsc/jsc.h>

namespace formsnare {

namespace {

// What the engine does with a pattern attribute: the pattern must compile
// alone and anchored, with the "v" flag; an empty value is not checked.
constexpr const char* CompileAsThePageDoes = R"((function(pattern, value) {
  let whole;
  try {
    new RegExp(pattern, 'v');
    whole = new RegExp('^(?:' + pattern + ')$', 'v');
  } catch (error) {
    return 'unreadable:' + error.message;
  }
  return value === '' || whole.test(value) ? 'matches' : 'does-not-match';
}))";

}  // namespace

PatternCheck CheckPagePattern(const std::string& pattern, const std::optional<std::string>& value) {
  g_autoptr(JSCContext) context = jsc_context_new();
  g_autoptr(JSCValue) check = jsc_context_evaluate(context, CompileAsThePageDoes, -1);
  g_autoptr(JSCValue) answer = jsc_value_function_call(check, G_TYPE_STRING, pattern.c_str(), G_TYPE_STRING,
                                                       value ? value->c_str() : "", G_TYPE_NONE);
  g_autofree char* text = answer ? jsc_value_to_string(answer) : nullptr;
  const std::string said = text ? text : "unreadable:";
  if (said == "matches") return {};
  if (said == "does-not-match") return {PatternVerdict::DoesNotMatch, {}};
  constexpr std::string_view prefix = "unreadable:";
  return {PatternVerdict::Unreadable, said.substr(std::min(said.size(), prefix.size()))};
}

}  // namespace formsnare
