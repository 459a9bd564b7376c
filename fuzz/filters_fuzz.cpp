// ValidName and MacroQuote on arbitrary bytes.
#include <cstdint>
#include <string>

#include "common/nrstr.h"
#include "fuzz_check.h"
#include "output/formats.h"

using namespace formsnare;

namespace {

bool IsNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);

  // ValidName: a valid macro-variable name, the same length or one longer,
  // every name character kept where it was.
  if (!text.empty()) {
    std::string name = Filtered(ValidName, text);
    FUZZ_CHECK(IsNameStart(static_cast<unsigned char>(name[0])));
    for (char c : name) FUZZ_CHECK(IsNameChar(static_cast<unsigned char>(c)));
    size_t shift = name.size() - text.size();
    FUZZ_CHECK(shift == 0 || shift == 1);
    FUZZ_CHECK(shift == (IsNameStart(static_cast<unsigned char>(text[0])) ? 0u : 1u));
    for (size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      FUZZ_CHECK(name[i + shift] == (IsNameChar(static_cast<unsigned char>(c)) ? c : '_'));
    }
  }

  // MacroQuote: %nrstr gives back exactly the value (with the "*" of each
  // "/*" as %2A, so that no comment opens), and the call closes.
  std::string quoted = Filtered(MacroQuote, text);
  auto decoded = DecodeNrstr(quoted);
  FUZZ_CHECK(decoded.has_value());
  std::string expected;
  for (size_t i = 0; i < text.size(); ++i)
    expected += (text[i] == '*' && i > 0 && text[i - 1] == '/') ? std::string("%2A") : std::string(1, text[i]);
  FUZZ_CHECK(*decoded == expected);
  FUZZ_CHECK(quoted.find("/*") == std::string::npos);
  return 0;
}
