// How the window calls its page scripts: with values, never with the
// caller's texts spliced into script source.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace formsnare {

// A user script's source: the script (a function expression) called with
// one argument, a JSON object written by the JSON library. Texts that are
// not UTF-8 have U+FFFD in place of their invalid bytes.
std::string ScriptCalledWith(const char* script, const nlohmann::json& argument);

// The window's message handlers by the scripts' names for them
// ({"ready": "formsnareReady", ...}), handed to every script that posts.
nlohmann::json PageChannels();

}  // namespace formsnare
