#pragma once

#include <string>

// True when xmllint reads the text as well-formed XML.
bool IsWellFormedXml(const std::string& text);
