/*
 * Parses one line of JSON, checks each member by its name and, once all have passed, writes the
 * parsed value out again. Members that map field names to values go through ByName with a test for
 * the value. A mismatch leaves through Wrong, so the caller gets a whole update or an exception.
 */
#include "capture/form_update.h"

#include <stdexcept>

#include <glib/gi18n.h>
#include <nlohmann/json.hpp>

#include "system/text_format.h"

namespace formsnare {

namespace {

using nlohmann::json;

[[noreturn]] void Wrong(const std::string& why) { throw std::invalid_argument(why); }

// An object of field names, each with a value `fits` takes.
template <class Fits>
void ByName(const json& update, const char* member, Fits fits, const char* what) {
  const json& names = update.at(member);
  // Needed before the loop: items() would walk an array too, giving its indexes as names.
  if (!names.is_object()) Wrong(Printf(_("\"%s\" is an object of field names"), member));
  for (const auto& [name, value] : names.items())
    if (!fits(value)) Wrong(Printf(_("\"%s\": %s needs %s"), member, name.c_str(), what));
}

// ["a", "A"] passes; ["a"] and ["a", 1] do not. The size is tested before the unchecked indexing.
bool IsChoice(const json& choice) {
  return choice.is_string() ||
         (choice.is_array() && choice.size() == 2 && choice[0].is_string() && choice[1].is_string());
}

}  // namespace

std::string ReadFormUpdate(std::string_view line) {
  // With exceptions off, bad syntax yields a discarded value, which becomes the same
  // std::invalid_argument as other mistakes.
  const json update = json::parse(line, nullptr, false);
  if (update.is_discarded()) Wrong(_("not JSON"));
  if (!update.is_object() || update.empty())
    Wrong(_("not an object of \"set\", \"choices\", \"message\", \"enable\", \"end\""));
  for (const auto& [member, value] : update.items()) {
    if (member == "set" || member == "message") {
      ByName(
          update, member.c_str(), [](const json& text) { return text.is_string(); }, _("a text"));
    } else if (member == "choices") {
      ByName(
          update, "choices",
          [](const json& list) {
            if (!list.is_array()) return false;
            for (const json& choice : list)
              if (!IsChoice(choice)) return false;
            return true;
          },
          _("a list of texts or [value, label] pairs"));
    } else if (member == "enable") {
      ByName(
          update, "enable", [](const json& on) { return on.is_boolean(); }, _("true or false"));
    } else if (member == "end") {
      // A value that is not a string compares unequal to both, so 1 is refused here too.
      if (value != "ok" && value != "cancel") Wrong(_("\"end\" is \"ok\" or \"cancel\""));
    } else {
      Wrong(Printf(_("\"%s\" is not one of \"set\", \"choices\", \"message\", \"enable\", \"end\""), member.c_str()));
    }
  }
  return update.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace formsnare
