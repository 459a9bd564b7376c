// How the user's locale (LC_TIME) writes a date and a time, as the C
// library has it: strftime formats and the names of the two halves of a
// twelve-hour day, in UTF-8. Read without touching the program's own
// locale, which keeps numbers as the command line writes them.
#pragma once

#include <string>

namespace formsnare {

struct LocaleDateFormats {
  std::string date = "%m/%d/%y";               // D_FMT
  std::string time = "%H:%M:%S";               // T_FMT
  std::string timeTwelveHour = "%I:%M:%S %p";  // T_FMT_AMPM
  std::string am = "AM", pm = "PM";
};

// The C locale's formats when the user's locale cannot be loaded.
LocaleDateFormats ReadLocaleDateFormats();

}  // namespace formsnare
