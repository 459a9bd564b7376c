#include "form/date_style.h"

#include <algorithm>
#include <optional>

namespace formsnare {

namespace {

// The format with the C library's shorthands written out and every part
// in the one spelling the page reads; nothing when it holds a part no
// field shows (a weekday, a month's name, a time zone).
std::optional<std::string> Plain(std::string_view format, const LocaleDateFormats& locale, int depth = 0) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (++i == format.size()) return std::nullopt;
    // The alternative numerals (%E, %O) and glibc's padding flags.
    while (i < format.size() && std::string_view("EO_-0^#").find(format[i]) != std::string_view::npos) ++i;
    if (i == format.size()) return std::nullopt;
    std::optional<std::string> inner;
    switch (format[i]) {
      case 'd':
      case 'e':
        out += "%d";
        break;
      case 'm':
        out += "%m";
        break;
      case 'y':  // a year of four digits, always
      case 'Y':
      case 'G':
        out += "%Y";
        break;
      case 'C':  // the century before %y
        break;
      case 'H':
      case 'k':
        out += "%H";
        break;
      case 'I':
      case 'l':
        out += "%I";
        break;
      case 'M':
        out += "%M";
        break;
      case 'S':
        out += "%S";
        break;
      case 'p':
      case 'P':
        out += "%p";
        break;
      case 'n':
      case 't':
        out += ' ';
        break;
      case 'D':
        out += "%m/%d/%Y";
        break;
      case 'F':
        out += "%Y-%m-%d";
        break;
      case 'R':
        out += "%H:%M";
        break;
      case 'T':
        out += "%H:%M:%S";
        break;
      case 'r':
        if (depth > 0) return std::nullopt;
        inner = Plain(locale.timeTwelveHour.empty() ? "%I:%M:%S %p" : locale.timeTwelveHour, locale, depth + 1);
        if (!inner) return std::nullopt;
        out += *inner;
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

size_t Count(const std::string& format, std::string_view part) {
  size_t count = 0;
  for (size_t at = format.find(part); at != std::string::npos; at = format.find(part, at + 1)) ++count;
  return count;
}

bool ReadableDate(const std::string& format) {
  return Count(format, "%d") == 1 && Count(format, "%m") == 1 && Count(format, "%Y") == 1 && Count(format, "%") == 3;
}

bool ReadableTime(const std::string& format) {
  const size_t twelve = Count(format, "%I"), day = Count(format, "%H");
  return twelve + day == 1 && Count(format, "%M") == 1 && Count(format, "%S") == 1 && Count(format, "%p") == twelve &&
         Count(format, "%") == 3 + twelve && format.find("%M") > format.find(twelve ? "%I" : "%H") &&
         format.find("%S") > format.find("%M");
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The time without its seconds: "%H:%M:%S" as "%H:%M", "%H時%M分%S秒" as
// "%H時%M分" (the minutes keep their own mark, the seconds lose theirs).
std::string WithoutSeconds(const std::string& format) {
  const size_t hour = format.find(format.find("%I") != std::string::npos ? "%I" : "%H");
  const size_t minute = format.find("%M"), second = format.find("%S");
  const std::string betweenHourAndMinute = format.substr(hour + 2, minute - hour - 2);
  const std::string beforeSeconds = format.substr(minute + 2, second - minute - 2);
  const size_t next = format.find('%', second + 2);
  std::string out = format.substr(0, minute + 2);
  if (beforeSeconds != betweenHourAndMinute) out += beforeSeconds;
  if (next != std::string::npos) out += format.substr(second + 2);
  return Trimmed(out);
}

}  // namespace

DateStyle DateStyleOf(const LocaleDateFormats& locale) {
  DateStyle style;
  const auto date = Plain(locale.date, locale);
  style.date = date && ReadableDate(*date) ? *date : "%Y-%m-%d";
  auto time = Plain(locale.time, locale);
  // A time written with no seconds gets them after its minutes.
  if (time && Count(*time, "%S") == 0 && Count(*time, "%M") == 1) time->insert(time->find("%M") + 2, ":%S");
  const bool readable = time && ReadableTime(*time);
  style.timeWithSeconds = readable ? *time : "%H:%M:%S";
  style.time = WithoutSeconds(style.timeWithSeconds);
  if (readable && Count(*time, "%p") == 1) {
    style.am = locale.am.empty() ? "AM" : locale.am;
    style.pm = locale.pm.empty() ? "PM" : locale.pm;
  }
  return style;
}

}  // namespace formsnare
