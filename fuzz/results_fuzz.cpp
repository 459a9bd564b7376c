// A submission of arbitrary bytes (body and URL), parsed and composed in
// each format and methods mode. The result must be exactly the format's
// opening, one entry per stored key in the store's order (or the one cancel
// entry), and its closing; names and values inside the XML table never hold
// a raw "&", "<" or ">"; the %let values give back the stored values. In
// the batch and SAS formats, the names the caller sees are distinct without
// regard to case, SAS names are valid SAS names, and every submitted value
// is there.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/nrstr.h"
#include "fuzz_check.h"
#include "output/result.h"
#include "unit/store_contents.h"

using namespace formsnare;

namespace {

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

// The entries the result must show: all, or the cancel entry alone (the
// first name _ACTION_, in any case, whose first value is CANCEL).
Pairs ShownPairs(const Pairs& stored, const std::vector<SentPair>& sent) {
  std::set<std::string> seen;
  for (const auto& [name, value] : sent) {
    if (!seen.insert(std::string(name)).second) continue;
    if (Upper(std::string(name)) == "_ACTION_" && Upper(std::string(value)) == "CANCEL")
      return {{std::string(name), std::string(value)}};
  }
  return stored;
}

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
  return out;
}

// The batch format writes the language's separators and redirections as
// %XX; nothing else changes.
std::string BatchWritten(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '|':
        out += "%7C";
        break;
      case '&':
        out += "%26";
        break;
      case '<':
        out += "%3C";
        break;
      case '>':
        out += "%3E";
        break;
      case '^':
        out += "%5E";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void CheckPlainOrBatch(const std::string& result, const Pairs& shown, const std::string& prefix) {
  const bool batch = !prefix.empty();
  std::string expected;
  for (const auto& [name, value] : shown)
    expected += prefix + (batch ? BatchWritten(name) : name) + "=" + (batch ? BatchWritten(value) : value) + "\n";
  FUZZ_CHECK(result == expected);
  if (batch) FUZZ_CHECK(result.find_first_of("|&<>^") == std::string::npos);
}

// A macro value reads back as the value with the "*" of each "/*" as %2A.
std::string WithoutCommentStarts(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i)
    out += (value[i] == '*' && i > 0 && value[i - 1] == '/') ? std::string("%2A") : std::string(1, value[i]);
  return out;
}

void CheckMacro(const std::string& result, const Pairs& shown) {
  size_t at = 0;
  for (const auto& [name, value] : shown) {
    std::string head = "%let " + name + " = ";
    FUZZ_CHECK(result.compare(at, head.size(), head) == 0);
    at += head.size();
    std::string quoted = Filtered(MacroQuote, value);
    FUZZ_CHECK(result.compare(at, quoted.size(), quoted) == 0);
    FUZZ_CHECK(DecodeNrstr(quoted) == WithoutCommentStarts(value));
    FUZZ_CHECK(quoted.find("/*") == std::string::npos);
    at += quoted.size();
    FUZZ_CHECK(result.compare(at, 2, ";\n") == 0);
    at += 2;
  }
  FUZZ_CHECK(at == result.size());
}

void CheckXml(const std::string& result, const Pairs& shown) {
  const std::string open = "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n<table>\n";
  FUZZ_CHECK(result.compare(0, open.size(), open) == 0);
  size_t at = open.size();
  for (const auto& [name, value] : shown) {
    const std::string before = "\t<submit>\n\t\t<name> ";
    FUZZ_CHECK(result.compare(at, before.size(), before) == 0);
    at += before.size();
    std::string escapedName = XmlEscaped(name), escapedValue = XmlEscaped(value);
    std::string element = escapedName + " </name>\n\t\t<value> " + escapedValue + " </value>\n\t</submit>\n";
    FUZZ_CHECK(result.compare(at, element.size(), element) == 0);
    // No markup character inside the name's or the value's text.
    for (const std::string* text : {&escapedName, &escapedValue})
      for (size_t i = 0; i < text->size(); ++i) {
        FUZZ_CHECK((*text)[i] != '<' && (*text)[i] != '>');
        if ((*text)[i] == '&')
          FUZZ_CHECK(text->compare(i, 5, "&amp;") == 0 || text->compare(i, 4, "&lt;") == 0 ||
                     text->compare(i, 4, "&gt;") == 0);
      }
    at += element.size();
  }
  FUZZ_CHECK(result.substr(at) == "</table>\n");
}

bool IsSasName(const std::string& name) {
  if (name.empty() || name.size() > 32 || Upper(name).rfind("SYS", 0) == 0) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

// The caller's names are distinct without regard to case (and valid SAS
// names in format 2), and every submitted value is among the values.
void CheckCallerNames(const Pairs& shown, const std::vector<SentPair>& sent, bool sas) {
  std::set<std::string> names;
  std::multiset<std::string> values;
  for (const auto& [name, value] : shown) {
    FUZZ_CHECK(names.insert(Upper(name)).second);
    if (sas) FUZZ_CHECK(IsSasName(name));
    values.insert(value);
  }
  if (shown.size() == 1 && Upper(shown[0].first) == "_ACTION_") return;  // the cancel entry alone
  for (const auto& [name, value] : sent) FUZZ_CHECK(values.count(std::string(value)) > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  int format = input.ConsumeIntegralInRange(1, 4);
  int methods = input.ConsumeIntegralInRange(0, 3);
  std::string body = input.ConsumeRandomLengthString(4096);
  std::string url = input.ConsumeRemainingBytesAsString();

  // No page's names can make a capture fail: an error here ends the run.
  const Outcome outcome = SubmissionOutcome(url, body, static_cast<Methods>(methods), "UTF-8");
  std::string result = RenderResult(outcome, static_cast<Format>(format));
  // The stored entries under the names the caller sees.
  const NumberedFields fields = ResultFields(outcome, static_cast<Format>(format));
  const auto shortened = ShortenedNames(fields.Store(), static_cast<Format>(format));
  Pairs stored = StoreContents(fields.Store());
  for (const auto& [index, name] : shortened) stored[index].first = name;
  Pairs shown = ShownPairs(stored, outcome.Pairs());
  switch (format) {
    case 1:
      CheckPlainOrBatch(result, shown, "SET ");
      CheckCallerNames(shown, outcome.Pairs(), false);
      break;
    case 2:
      CheckMacro(result, shown);
      CheckCallerNames(shown, outcome.Pairs(), true);
      break;
    case 3:
      CheckXml(result, shown);
      break;
    default:
      CheckPlainOrBatch(result, shown, "");
      break;
  }
  return 0;
}
