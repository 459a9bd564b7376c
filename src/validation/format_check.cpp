/*
 * Tests a text against one of a fixed set of string formats and supplies a sample text for each.
 * FormatHolds compares the format's name with those it knows and hands the text to one predicate;
 * "date-time" is cut in two for the date and time checks, and an e-mail's domain goes on to the
 * host name or address checks. Where a pattern cannot decide, arithmetic, libidn2, GLib or
 * inet_pton does. Compiled expressions are kept between calls, per thread in Matches and once for
 * the process in IsDuration. Only "regex" is judged by the caller's callback.
 */
#include "validation/format_check.h"

#include <arpa/inet.h>

#include <array>
#include <cctype>
#include <regex>
#include <utility>
#include <vector>

#include <glib.h>
#include <idn2.h>

namespace formsnare {

namespace {

// (ECMAScript's grammar; ASCII only, as these formats are. The library's
// matcher recurses by character: each caller bounds the length first.)
bool Matches(const std::string& text, const char* pattern) {
  // Entries are found by the pattern's address, not its characters, so a pattern must be a string
  // literal or something else that outlives the thread; a temporary buffer could be mistaken for
  // an older entry at the same address. Being per thread, the list needs no lock.
  static thread_local std::vector<std::pair<const char*, std::regex>> compiled;
  for (const auto& [source, expression] : compiled)
    if (source == pattern) return std::regex_match(text, expression);
  compiled.emplace_back(pattern, std::regex(pattern, std::regex::ECMAScript));
  return std::regex_match(text, compiled.back().second);
}

// The cast matters where char is signed: the byte 0xC3 would be negative there and never reach
// 0x80.
bool Ascii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// std::stoi throws when it finds no digits, so callers match the text's shape first. It reads base
// ten, so "09" gives 9.
int Number(const std::string& text, size_t at, size_t length) { return std::stoi(text.substr(at, length)); }

// 2024 and 2000 are leap years, 1900 is not.
bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// RFC 3339's full-date: YYYY-MM-DD, a day the month has.
bool IsDate(const std::string& text) {
  if (text.size() != 10 || !Matches(text, R"(\d{4}-\d\d-\d\d)")) return false;
  const int year = Number(text, 0, 4), month = Number(text, 5, 2), day = Number(text, 8, 2);
  // February has 29 days here and the last line takes the 29th back in common years: 2023-02-29
  // passes the table and fails there. The month is tested before it is used as an index.
  static constexpr std::array<int, 12> Days{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > Days[static_cast<size_t>(month - 1)]) return false;
  return !(month == 2 && day == 29 && !LeapYear(year));
}

// RFC 3339's full-time: HH:MM:SS, a fraction, Z or an offset; a leap
// second only at 23:59:60 in UTC.
bool IsTime(const std::string& text) {
  // Nine characters is the shortest form, "09:30:00Z"; the upper bound limits the fraction, whose
  // digits the pattern does not count.
  if (text.size() < 9 || text.size() > 64 || !Matches(text, R"(\d\d:\d\d:\d\d(\.\d+)?([zZ]|[+-]\d\d:\d\d))"))
    return false;
  const int hour = Number(text, 0, 2), minute = Number(text, 3, 2), second = Number(text, 6, 2);
  if (hour > 23 || minute > 59 || second > 60) return false;
  // The search starts just after the seconds. The pattern has already required a zone, so one is
  // found, and a fraction holds none of these characters.
  const size_t zone = text.find_first_of("zZ+-", 8);
  int offsetMinutes = 0;
  if (text[zone] == '+' || text[zone] == '-') {
    const int offsetHour = Number(text, zone + 1, 2), offsetMinute = Number(text, zone + 4, 2);
    if (offsetHour > 23 || offsetMinute > 59) return false;
    offsetMinutes = (text[zone] == '+' ? 1 : -1) * (offsetHour * 60 + offsetMinute);
  }
  if (second == 60) {
    // An offset is local time minus UTC, so it is subtracted. For 00:59:60+01:00 that gives 59 -
    // 60 = -1; since % keeps the sign in C++, 1440 is added before the second %, giving 1439,
    // which is 23:59.
    const int utc = ((hour * 60 + minute - offsetMinutes) % 1440 + 1440) % 1440;
    return utc == 23 * 60 + 59;
  }
  return true;
}

// A label of RFC 5891's (IDNA 2008) A-label form, "xn--" and Punycode:
// what it encodes must be a U-label the standard allows (libidn2's
// check), and RFC 5892's rules of context (CONTEXTO) must hold, which
// that library leaves out.
bool IsALabel(const std::string& label) {
  char* decoded = nullptr;
  if (idn2_to_unicode_8z8z(label.c_str(), &decoded, 0) != IDN2_OK) return false;
  // The copy lets g_autofree release the text with g_free, while libidn2's own buffer goes back
  // through idn2_free.
  g_autofree char* unicode = g_strdup(decoded);
  idn2_free(decoded);
  uint8_t* encoded = nullptr;
  // The decoded text is encoded again without the TR46 mapping and must give the same label,
  // letter case aside. A label that decodes but is not the form its own text encodes to fails
  // here.
  const int found = idn2_lookup_u8(reinterpret_cast<const uint8_t*>(unicode), &encoded, IDN2_NFC_INPUT | IDN2_NO_TR46);
  const bool same = found == IDN2_OK && g_ascii_strcasecmp(reinterpret_cast<const char*>(encoded), label.c_str()) == 0;
  idn2_free(encoded);
  if (!same) return false;
  glong count = 0;
  g_autofree gunichar* points = g_utf8_to_ucs4_fast(unicode, -1, &count);
  // A neighbour outside the label has an invalid script, so the rules below that need one fail at
  // either end without a bounds check of their own.
  const auto script = [&](glong i) {
    return i >= 0 && i < count ? g_unichar_get_script(points[i]) : G_UNICODE_SCRIPT_INVALID_CODE;
  };
  bool arabicIndic = false, extendedArabicIndic = false, japanese = false, katakanaDot = false;
  for (glong i = 0; i < count; ++i) {
    const gunichar c = points[i];
    // A middle dot stands only between two "l"; the two rules below need a Greek character after
    // the sign and a Hebrew one before it.
    if (c == 0x00B7 && !(i > 0 && points[i - 1] == 'l' && i + 1 < count && points[i + 1] == 'l')) return false;
    if (c == 0x0375 && script(i + 1) != G_UNICODE_SCRIPT_GREEK) return false;
    if ((c == 0x05F3 || c == 0x05F4) && script(i - 1) != G_UNICODE_SCRIPT_HEBREW) return false;
    arabicIndic = arabicIndic || (c >= 0x0660 && c <= 0x0669);
    extendedArabicIndic = extendedArabicIndic || (c >= 0x06F0 && c <= 0x06F9);
    // The katakana middle dot does not count as Japanese itself: the label needs another character
    // that is Hiragana, Katakana or Han, before or after it, so the answer waits for the end of
    // the loop.
    if (c == 0x30FB) {
      katakanaDot = true;
    } else {
      const GUnicodeScript own = script(i);
      japanese = japanese || own == G_UNICODE_SCRIPT_HIRAGANA || own == G_UNICODE_SCRIPT_KATAKANA ||
                 own == G_UNICODE_SCRIPT_HAN;
    }
  }
  return !(arabicIndic && extendedArabicIndic) && !(katakanaDot && !japanese);
}

bool IsHostname(const std::string& text) {
  if (text.empty() || text.size() > 253) return false;
  size_t start = 0;
  while (true) {
    // Without a further dot, npos is cut down to the text's size and this is the last label. "a.b"
    // yields "a", then "b"; "a." yields "a", then an empty label, which the pattern refuses.
    const size_t end = std::min(text.find('.', start), text.size());
    const std::string label = text.substr(start, end - start);
    if (label.size() > 63 || !Matches(label, R"([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)")) return false;
    // A label with "--" third and fourth is an A-label's "xn--" only.
    if (label.size() >= 4 && label.substr(2, 2) == "--" && g_ascii_strncasecmp(label.c_str(), "xn", 2) != 0)
      return false;
    if (g_ascii_strncasecmp(label.c_str(), "xn--", 4) == 0 && !IsALabel(label)) return false;
    if (end == text.size()) return true;
    start = end + 1;
  }
}

bool IsIpv4(const std::string& text) {
  return text.size() <= 15 &&
         Matches(text, R"((25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)(\.(25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)){3})");
}

bool IsIpv6(const std::string& text) {
  // inet_pton reads up to the first zero byte; the pattern admits none, so what it judges is the
  // whole text.
  if (text.empty() || text.size() > 45 || !Matches(text, R"([0-9A-Fa-f:.]+)")) return false;
  in6_addr address;
  return inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

// RFC 5321's Mailbox: a dot-atom or a quoted local part, and a domain or
// an address literal.
bool IsEmail(const std::string& text) {
  // The last "@" divides the parts, as a quoted local part may hold one itself: "a@b"@example.org
  // has the domain example.org.
  const size_t at = text.rfind('@');
  if (at == std::string::npos || at == 0 || at + 1 == text.size() || !Ascii(text)) return false;
  const std::string local = text.substr(0, at), domain = text.substr(at + 1);
  // (RFC 5321's limits of the two parts' lengths.)
  if (local.size() > 64 || domain.size() > 255) return false;
  const bool dotAtom = Matches(local, R"([A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*)");
  const bool quoted = Matches(local, R"("([\x20\x21\x23-\x5b\x5d-\x7e]|\\[\x20-\x7e])*")");
  if (!dotAtom && !quoted) return false;
  // The domain is not empty here, and a lone bracket cannot be both ends, so at least two
  // characters are there to strip.
  if (domain.front() == '[' && domain.back() == ']') {
    const std::string literal = domain.substr(1, domain.size() - 2);
    if (literal.starts_with("IPv6:")) return IsIpv6(literal.substr(5));
    return IsIpv4(literal);
  }
  return IsHostname(domain);
}

// RFC 3986's URI: a scheme, and only the characters and escapes it allows.
bool IsUri(const std::string& text) {
  static constexpr std::string_view Allowed = "-._~:/?#[]@!$&'()*+,;=";
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (size_t i = 0; i < colon; ++i)
    if (!std::isalnum(static_cast<unsigned char>(text[i])) && text[i] != '+' && text[i] != '-' && text[i] != '.')
      return false;
  for (size_t i = colon + 1; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      // Both hex digits must be within the text: "%4" at the end fails.
      if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
          !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
        return false;
      i += 2;
    } else if (c >= 0x80 || !(std::isalnum(c) || Allowed.find(static_cast<char>(c)) != std::string_view::npos)) {
      return false;
    }
  }
  // Brackets only around an IP literal: the authority's host.
  const bool authority = text.compare(colon + 1, 2, "//") == 0;
  const size_t hostStart = authority ? colon + 3 : colon + 1;
  const size_t hostEnd = authority ? std::min(text.find_first_of("/?#", hostStart), text.size()) : hostStart;
  const std::string inside = text.substr(hostStart, hostEnd - hostStart);
  const size_t at = inside.rfind('@');
  const std::string userinfo = at == std::string::npos ? "" : inside.substr(0, at);
  const std::string host = at == std::string::npos ? inside : inside.substr(at + 1);
  if (userinfo.find_first_of("[]") != std::string::npos) return false;
  // (An IP literal, its port and all, is a few dozen characters.)
  if (host.find_first_of("[]") != std::string::npos &&
      (host.size() > 128 || !Matches(host, R"(\[[0-9A-Fa-f:.vV]+\](:\d*)?)")))
    return false;
  if (text.find_first_of("[]", hostEnd) != std::string::npos || text.find_first_of("[]", colon) < hostStart)
    return false;
  return g_uri_is_valid(text.c_str(), G_URI_FLAGS_NONE, nullptr);
}

bool IsUuid(const std::string& text) {
  return text.size() == 36 &&
         Matches(text, R"([0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12})");
}

// RFC 3339's duration (appendix A): weeks alone, or dates then times,
// each part's units in order and none left out between.
bool IsDuration(const std::string& text) {
  // The nesting keeps units in order without gaps: "PT1H5M" matches, "PT1H5S" does not.
  const std::string time = R"(T(\d+H(\d+M(\d+S)?)?|\d+M(\d+S)?|\d+S))";
  const std::string date = R"((\d+D|\d+M(\d+D)?|\d+Y(\d+M(\d+D)?)?))";
  // This pattern is put together at run time, so it has no literal address for Matches to find it
  // by and is kept in a static of its own.
  static const std::regex duration("P(" + date + "(" + time + ")?|" + time + "|\\d+W)", std::regex::ECMAScript);
  return text.size() <= 128 && std::regex_match(text, duration);
}

}  // namespace

std::optional<bool> FormatHolds(std::string_view format, const std::string& text, const RegexCompiles& compiles) {
  if (format == "date") return IsDate(text);
  if (format == "time") return IsTime(text);
  if (format == "date-time") {
    // A full-date holds no letters, so the first "t" or "T" is the separator.
    const size_t t = text.find_first_of("tT");
    return t != std::string::npos && IsDate(text.substr(0, t)) && IsTime(text.substr(t + 1));
  }
  if (format == "email") return IsEmail(text);
  if (format == "uri") return IsUri(text);
  if (format == "hostname") return IsHostname(text);
  if (format == "ipv4") return IsIpv4(text);
  if (format == "ipv6") return IsIpv6(text);
  if (format == "uuid") return IsUuid(text);
  if (format == "duration") return IsDuration(text);
  // Without a callback nothing can judge an expression, and the format counts as not checked.
  if (format == "regex") return compiles ? std::optional<bool>(compiles(text)) : std::nullopt;
  return std::nullopt;
}

std::string FormatExample(std::string_view format) {
  // The array's size is fixed, so a new entry needs the count raised. A format missing here is
  // answered with its own name.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> Examples{{
      {"date", "2027-01-04"},
      {"time", "09:30:00+01:00"},
      {"date-time", "2027-01-04T09:30:00+01:00"},
      {"email", "ada@example.org"},
      {"uri", "https://example.org/"},
      {"hostname", "host.example.org"},
      {"ipv4", "192.0.2.1"},
      {"ipv6", "2001:db8::1"},
      {"uuid", "123e4567-e89b-12d3-a456-426614174000"},
      {"duration", "P1DT12H"},
      {"regex", "^[a-z]+$"},
  }};
  for (const auto& [name, example] : Examples)
    if (name == format) return std::string(example);
  return std::string(format);
}

}  // namespace formsnare
