#include "ui/scripts/script_call.h"

#include "ui/scripts/page_message.h"

namespace formsnare {

std::string ScriptCalledWith(const char* script, const nlohmann::json& argument) {
  // JSON text is a JavaScript expression of the same value.
  return std::string(script) + "(" + argument.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ");";
}

nlohmann::json PageChannels() {
  nlohmann::json channels = nlohmann::json::object();
  for (const PageMessageHandler& message : PageMessageHandlers) channels[message.key] = message.handler;
  return channels;
}

}  // namespace formsnare
