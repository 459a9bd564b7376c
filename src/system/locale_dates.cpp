#include "system/locale_dates.h"

#include <langinfo.h>
#include <locale.h>

#include <glib.h>

namespace formsnare {

namespace {

// A locale's text in UTF-8 (a Latin-1 locale's month names would not be).
std::string InUtf8(const char* text, const char* codeset) {
  if (!text) return "";
  if (g_utf8_validate(text, -1, nullptr)) return text;
  g_autofree char* converted = g_convert(text, -1, "UTF-8", codeset, nullptr, nullptr, nullptr);
  return converted ? converted : "";
}

}  // namespace

LocaleDateFormats ReadLocaleDateFormats() {
  LocaleDateFormats formats;
  locale_t user = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return formats;
  const char* codeset = nl_langinfo_l(CODESET, user);
  formats.date = InUtf8(nl_langinfo_l(D_FMT, user), codeset);
  formats.time = InUtf8(nl_langinfo_l(T_FMT, user), codeset);
  formats.timeTwelveHour = InUtf8(nl_langinfo_l(T_FMT_AMPM, user), codeset);
  formats.am = InUtf8(nl_langinfo_l(AM_STR, user), codeset);
  formats.pm = InUtf8(nl_langinfo_l(PM_STR, user), codeset);
  freelocale(user);
  return formats;
}

}  // namespace formsnare
