#include "form/date_style.h"

#include <ostream>

#include <gtest/gtest.h>

namespace formsnare {
namespace {

struct StyleCase {
  const char* name;
  LocaleDateFormats locale;
  DateStyle style;
};

void PrintTo(const StyleCase& test, std::ostream* out) { *out << test.name; }

class DateStyles : public testing::TestWithParam<StyleCase> {};

// The C library's formats, as real locales have them, cut down to what a
// field shows: years of four digits, the twelve-hour clock's halves only
// where the locale's time has them, ISO 8601 for what the page could not
// read back.
TEST_P(DateStyles, AreTheLocalesOwnCutDown) {
  const DateStyle style = DateStyleOf(GetParam().locale);
  EXPECT_EQ(style.date, GetParam().style.date);
  EXPECT_EQ(style.time, GetParam().style.time);
  EXPECT_EQ(style.timeWithSeconds, GetParam().style.timeWithSeconds);
  EXPECT_EQ(style.am, GetParam().style.am);
  EXPECT_EQ(style.pm, GetParam().style.pm);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, DateStyles,
    testing::Values(
        StyleCase{"c", {}, {"%m/%d/%Y", "%H:%M", "%H:%M:%S", "AM", "PM"}},
        StyleCase{"de_DE", {"%d.%m.%Y", "%T", "", "", ""}, {"%d.%m.%Y", "%H:%M", "%H:%M:%S", "AM", "PM"}},
        StyleCase{"en_US",
                  {"%m/%d/%Y", "%r", "%I:%M:%S %p", "AM", "PM"},
                  {"%m/%d/%Y", "%I:%M %p", "%I:%M:%S %p", "AM", "PM"}},
        StyleCase{
            "en_GB", {"%d/%m/%y", "%T", "%l:%M:%S %P %Z", "am", "pm"}, {"%d/%m/%Y", "%H:%M", "%H:%M:%S", "AM", "PM"}},
        StyleCase{"ja_JP",
                  {"%Y年%m月%d日", "%H時%M分%S秒", "%p%I時%M分%S秒", "午前", "午後"},
                  {"%Y年%m月%d日", "%H時%M分", "%H時%M分%S秒", "AM", "PM"}},
        StyleCase{"ko_KR",
                  {"%Y년 %m월 %d일", "%H시 %M분 %S초", "%p %I시 %M분 %S초", "오전", "오후"},
                  {"%Y년 %m월 %d일", "%H시 %M분", "%H시 %M분 %S초", "AM", "PM"}},
        StyleCase{"bg_BG", {"%e.%m.%Y", "%k:%M:%S", "", "", ""}, {"%d.%m.%Y", "%H:%M", "%H:%M:%S", "AM", "PM"}},
        StyleCase{"fi_FI", {"%d.%m.%Y", "%H.%M.%S", "", "", ""}, {"%d.%m.%Y", "%H.%M", "%H.%M.%S", "AM", "PM"}},
        StyleCase{"century_and_year", {"%C%y-%m-%d", "%R", "", "", ""}, {"%Y-%m-%d", "%H:%M", "%H:%M:%S", "AM", "PM"}},
        // A month's name or a weekday is no number the field reads back.
        StyleCase{"names_are_not_read",
                  {"%a %d %b %Y", "%H:%M:%S %Z", "", "", ""},
                  {"%Y-%m-%d", "%H:%M", "%H:%M:%S", "AM", "PM"}},
        StyleCase{"a_twelve_hour_clock_with_no_names",
                  {"%D", "%I:%M:%S %p", "", "", ""},
                  {"%m/%d/%Y", "%I:%M %p", "%I:%M:%S %p", "AM", "PM"}},
        StyleCase{
            "a_stray_percent", {"%d.%m.%Y%", "%H:%M:%", "", "", ""}, {"%Y-%m-%d", "%H:%M", "%H:%M:%S", "AM", "PM"}}),
    [](const testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace formsnare
