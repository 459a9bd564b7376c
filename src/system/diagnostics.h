// The program's lines on standard error: "formsnare: " and one sentence.
// What the caller handed over (an address, a field's name) may hold any
// bytes; a terminal or a log reading the line gets valid UTF-8, with every
// byte that is not written as %XX.
#pragma once

#include <string>
#include <string_view>

namespace formsnare {

// The text with every byte that is not part of valid UTF-8 written %XX.
std::string WithInvalidBytesEscaped(std::string_view text);

// "formsnare: MESSAGE" and a line feed, the message's invalid bytes, line
// breaks and terminal controls escaped, and a message of more than 1000
// bytes cut with "…": the one form of every line the program writes about
// itself.
std::string DiagnosticLine(std::string_view message);

// Writes the message's diagnostic line on standard error.
void Warn(std::string_view message);

}  // namespace formsnare
