// The multipart reader against the form's own pairs: the input is split
// into name/value pairs, written as the engine writes a multipart/form-data
// body (a quote, CR and LF in a name as %22, %0D and %0A; values as they
// are), and the URL-encoded result must give back exactly those pairs.
// Names hold no "%" (the engine does not escape it, so "%22" in a name is
// read as a quote) and no part holds the boundary. Any other input, read as
// a body as it is, must give a URL-encoded text: only letters, digits,
// "*-._+%=&", and "%" before two hexadecimal digits.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "ui/submissions/request_body.h"

using namespace formsnare;

namespace {

constexpr char Boundary[] = "----FormsnareFuzzBoundary7MA4YWxk";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsUrlEncoded(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        std::string("*-._+=&").find(c) != std::string::npos)
      continue;
    if (c != '%' || i + 2 >= text.size() || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0) return false;
    i += 2;
  }
  return true;
}

std::string Decoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%') {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> Pairs(const std::string& encoded) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (encoded.empty()) return pairs;
  size_t start = 0;
  for (;;) {
    const size_t end = encoded.find('&', start);
    const std::string pair = encoded.substr(start, end - start);
    const size_t equals = pair.find('=');
    pairs.emplace_back(Decoded(pair.substr(0, equals)),
                       equals == std::string::npos ? std::string() : Decoded(pair.substr(equals + 1)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return pairs;
}

std::string EngineName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '"')
      out += "%22";
    else if (c == '\r')
      out += "%0D";
    else if (c == '\n')
      out += "%0A";
    else
      out += c;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string type = std::string("multipart/form-data; boundary=") + Boundary;

  const std::string asIs = UrlEncodedBody(type, input);
  FUZZ_CHECK(IsUrlEncoded(asIs));

  // Pairs: "\x01" ends a name, "\x02" a value.
  std::vector<std::pair<std::string, std::string>> sent;
  std::string current, name;
  bool inName = true;
  for (char c : input) {
    if (inName && c == '\x01') {
      name = current;
      current.clear();
      inName = false;
    } else if (!inName && c == '\x02') {
      sent.emplace_back(name, current);
      current.clear();
      inName = true;
    } else {
      current += c;
    }
  }
  std::string body;
  for (const auto& [sentName, value] : sent) {
    if (sentName.find('%') != std::string::npos || sentName.find(Boundary) != std::string::npos ||
        value.find(Boundary) != std::string::npos)
      return 0;
    body += std::string("--") + Boundary + "\r\nContent-Disposition: form-data; name=\"" + EngineName(sentName) +
            "\"\r\n\r\n" + value + "\r\n";
  }
  body += std::string("--") + Boundary + "--\r\n";
  const std::string encoded = UrlEncodedBody(type, body);
  FUZZ_CHECK(IsUrlEncoded(encoded));
  FUZZ_CHECK(Pairs(encoded) == sent);
  return 0;
}
