// How the built form writes and reads a date and a time: the user's
// locale's own order and separators, cut down to what a form field shows
// (day, month, a year of four digits; hour, minute, seconds when a value
// has them; AM and PM in a locale with a twelve-hour clock). A format is
// strftime's, with only %d, %m, %Y, %H, %I, %M, %S and %p left; one the
// page could not read back is replaced by ISO 8601's.
#pragma once

#include <string>

#include "system/locale_dates.h"

namespace formsnare {

struct DateStyle {
  std::string date = "%m/%d/%Y";
  std::string time = "%H:%M";  // a time without its seconds
  std::string timeWithSeconds = "%H:%M:%S";
  std::string am = "AM", pm = "PM";
};

DateStyle DateStyleOf(const LocaleDateFormats& locale);

}  // namespace formsnare
