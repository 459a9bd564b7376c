// The program's lines on standard error: "formsnare: " and one sentence.
// What the caller handed over (an address, a field's name) may hold any
// bytes; a terminal or a log reading the line gets valid UTF-8, with every
// byte that is not written as %XX.
#pragma once

#include <string>
#include <string_view>

// The text with every byte that is not part of valid UTF-8 written %XX.
std::string WithInvalidBytesEscaped(std::string_view text);

// Writes "formsnare: MESSAGE" and a line feed on standard error.
void Warn(std::string_view message);
