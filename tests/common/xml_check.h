#pragma once

#include <string>

// True when xmllint reads the text as well-formed XML.
bool IsWellFormedXml(const std::string& text);

// True when Python's json module reads the text as one JSON document (RFC
// 8259: UTF-8, nothing after the document but blanks).
bool IsValidJson(const std::string& text);
