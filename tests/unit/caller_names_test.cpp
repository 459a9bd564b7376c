// The rules of the caller's language: names that the page keeps apart stay
// apart for the caller, every name is valid there, and long values are read
// whole or named as cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>

#include <glib.h>

#include "common/nrstr.h"
#include "common/results_text.h"
#include "output/caller_names.h"
#include "output/result.h"

namespace formsnare {

namespace {

std::string Rendered(const std::string& body, Format format) {
  return RenderResult(SubmissionOutcome("http://h/f", body, Methods::BodyOnly, "UTF-8"), format);
}

struct NameCase {
  const char* name;
  std::string body;
  Format format;
  std::string expected;  // before the identification entries
};

class CallerNamesTest : public testing::TestWithParam<NameCase> {};

TEST_P(CallerNamesTest, KeepApartWhatThePageSentApart) {
  const std::string identification =
      GetParam().format == Format::Sas
          ? "%let _PROGRAM_ = %nrstr(Formsnare);\n%let _AUTHOR_ = %nrstr(Vandrel);\n"
            "%let _WEBSITE_ = %nrstr(formsnare.example);\n"
          : "SET _PROGRAM_=Formsnare\nSET _AUTHOR_=Vandrel\nSET _WEBSITE_=formsnare.example\n";
  EXPECT_EQ(Rendered(GetParam().body, GetParam().format), GetParam().expected + identification);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CallerNamesTest,
    testing::Values(
        // Names that one filter makes alike are numbered as repeated names are.
        NameCase{"sas_filter_collision", "a-b=1&a_b=2&a+b=3", Format::Sas,
                 "%let a_b = %nrstr(1);\n%let a_b0 = %nrstr(3);\n%let a_b1 = %nrstr(1);\n%let a_b2 = %nrstr(2);\n"
                 "%let a_b3 = %nrstr(3);\n"},
        NameCase{"sas_case", "Region=N&region=S", Format::Sas,
                 "%let Region = %nrstr(N);\n%let Region0 = %nrstr(2);\n%let Region1 = %nrstr(N);\n"
                 "%let Region2 = %nrstr(S);\n"},
        // The numbering keeps clear of a page's name in another case too.
        NameCase{"sas_numbering_clear_of_another_case", "a=1&a=2&A1=x", Format::Sas,
                 "%let a = %nrstr(1);\n%let a_0 = %nrstr(2);\n%let a_1 = %nrstr(1);\n%let a_2 = %nrstr(2);\n"
                 "%let A1 = %nrstr(x);\n"},
        NameCase{"sas_automatic_variables", "sysdate=d&SYSLAST=l&System=s&asys=a", Format::Sas,
                 "%let _sysdate = %nrstr(d);\n%let _SYSLAST = %nrstr(l);\n%let _System = %nrstr(s);\n"
                 "%let asys = %nrstr(a);\n"},
        NameCase{"sas_prefix_meets_a_page_name", "sysdate=d&_sysdate=e", Format::Sas,
                 "%let _sysdate = %nrstr(d);\n%let _sysdate0 = %nrstr(2);\n%let _sysdate1 = %nrstr(d);\n"
                 "%let _sysdate2 = %nrstr(e);\n"},
        NameCase{
            "sas_long_names", "abcdefghijklmnopqrstuvwxyz0123456789ABCDEF=1&abcdefghijklmnopqrstuvwxyz0123456789XYZ=2",
            Format::Sas,
            "%let abcdefghijklmnopqrstuvwxyz0123_1 = %nrstr(1);\n%let abcdefghijklmnopqrstuvwxyz0123_2 = %nrstr(2);\n"},
        NameCase{"sas_repeated_names_unchanged", "a=1&a=2&b=3", Format::Sas,
                 "%let a = %nrstr(1);\n%let a0 = %nrstr(2);\n%let a1 = %nrstr(1);\n%let a2 = %nrstr(2);\n"
                 "%let b = %nrstr(3);\n"},
        NameCase{"batch_case", "Name=1&name=2&NAME=3", Format::Batch,
                 "SET Name=1\nSET Name0=3\nSET Name1=1\nSET Name2=2\nSET Name3=3\n"},
        NameCase{"batch_filter_keeps_names_apart", "a%7Cb=1&a|b=2", Format::Batch,
                 "SET a%7Cb=1\nSET a%7Cb0=2\nSET a%7Cb1=1\nSET a%7Cb2=2\n"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(CallerNamesTest, PlainAndXmlKeepNamesAsSent) {
  EXPECT_EQ(Rendered("Name=1&name=2&a-b=3&a_b=4", Format::Plain), "Name=1\nname=2\na-b=3\na_b=4\n" + Identification);
}

// A SAS name: a letter or "_", then letters, digits and "_", at most 32.
bool IsSasName(const std::string& name) {
  static const std::regex valid("[A-Za-z_][A-Za-z0-9_]{0,31}");
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  return std::regex_match(name, valid) && upper.rfind("SYS", 0) != 0;
}

// The SAS statements of the page: eight names, eight variables.
TEST(CallerNamesTest, EightNamesGiveEightSasVariables) {
  const std::string body =
      "a-b=1&a_b=2&a+b=3&Region=4&region=5&abcdefghijklmnopqrstuvwxyz0123456789ABCDEF=6&sysdate=7&SYSLAST=8";
  auto entries = ReadMacroStatements(Rendered(body, Format::Sas));
  ASSERT_TRUE(entries);
  std::set<std::string> names, values;
  for (const auto& [name, value] : *entries) {
    EXPECT_TRUE(IsSasName(name)) << name;
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    EXPECT_TRUE(names.insert(upper).second) << name << " twice";
    values.insert(value);
  }
  for (const char* value : {"1", "2", "3", "4", "5", "6", "7", "8"}) EXPECT_TRUE(values.count(value)) << value;
}

// A value longer than one line holds is built up over several statements;
// one longer than a macro variable holds is cut, and named as cut.
TEST(LongValuesTest, SasReadsAValueOfSeventyFiveThousandCharactersWhole) {
  std::string value(75000 / 3, 'x');
  for (size_t i = 0; i < value.size(); i += 7) value[i] = '\'';  // quoted as two characters each
  const std::string text = Rendered("t=" + value + "&u=short", Format::Sas);
  size_t longestLine = 0;
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    longestLine = std::max(longestLine, end - at);
  }
  EXPECT_LE(longestLine, SasLongestLine);
  auto entries = ReadMacroStatements(text);
  ASSERT_TRUE(entries);
  ASSERT_GE(entries->size(), 2u);
  EXPECT_EQ((*entries)[0], (std::pair<std::string, std::string>{"t", value}));
  EXPECT_EQ((*entries)[1], (std::pair<std::string, std::string>{"u", "short"}));
  EXPECT_EQ(text.find("_TRUNCATED_"), std::string::npos);
}

// A part ends before a "/" whose "*" would begin the next part: the "*" is
// written %2A there too, as in every "/*".
TEST(LongValuesTest, SasPartsKeepASlashWithItsStar) {
  constexpr size_t Part = (SasLongestLine - 2 * SasLongestName - 32) / 2;
  const std::string value = std::string(Part - 1, 'x') + "/*" + std::string(20000, 'y');
  const std::string text = Rendered("t=" + value, Format::Sas);
  EXPECT_EQ(text.find("/*"), std::string::npos);
  auto entries = ReadMacroStatements(text);
  ASSERT_TRUE(entries);
  EXPECT_EQ((*entries)[0].second, std::string(Part - 1, 'x') + "/%2A" + std::string(20000, 'y'));
}

TEST(LongValuesTest, SasValueBeyondWhatAMacroVariableHoldsIsCutAndNamed) {
  const std::string value(70000, 'v');
  auto entries = ReadMacroStatements(Rendered("big=" + value + "&small=1", Format::Sas));
  ASSERT_TRUE(entries);
  EXPECT_EQ((*entries)[0], (std::pair<std::string, std::string>{"big", value.substr(0, SasLongestValue)}));
  EXPECT_EQ(entries->back(), (std::pair<std::string, std::string>{"_TRUNCATED_", "big"}));
}

TEST(LongValuesTest, BatchLineBeyondWhatCmdReadsIsCutAndNamed) {
  const std::string value(9000, 'v');
  const std::string text = Rendered("big=" + value + "&b%26=" + std::string(9000, '|'), Format::Batch);
  EXPECT_EQ(text.substr(0, 8192), "SET big=" + value.substr(0, 8191 - 8) + "\n");
  const size_t second = text.find("SET b%26=");
  ASSERT_NE(second, std::string::npos);
  const size_t end = text.find('\n', second);
  EXPECT_LE(end - second, BatchLongestLine);
  EXPECT_GT(end - second, BatchLongestLine - 3);  // cut at a whole %7C
  EXPECT_NE(text.find("SET _TRUNCATED_=big b%26\n"), std::string::npos) << text.substr(text.size() - 200);
}

// Whether a URL-encoded text decodes to whole UTF-8 characters: no escape
// cut short, no sequence cut short.
bool DecodesToWholeText(std::string_view encoded) {
  std::string bytes;
  for (size_t at = 0; at < encoded.size(); ++at) {
    if (encoded[at] != '%') {
      bytes += encoded[at] == '+' ? ' ' : encoded[at];
      continue;
    }
    if (at + 2 >= encoded.size() || !std::isxdigit(static_cast<unsigned char>(encoded[at + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(encoded[at + 2])))
      return false;
    bytes += static_cast<char>(std::stoi(std::string(encoded.substr(at + 1, 2)), nullptr, 16));
    at += 2;
  }
  return g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
}

// A value cut where the caller's language ends falls between whole
// characters, wherever in a character (of two, three or four bytes) the
// limit comes, and keeps as much as fits.
struct CutCase {
  const char* name;
  Format format;
  const char* character;  // URL-encoded
  size_t room;            // what the language holds of the value
};

class CutBetweenCharacters : public testing::TestWithParam<CutCase> {};

TEST_P(CutBetweenCharacters, AtEveryPlaceInACharacter) {
  const std::string character = GetParam().character;
  for (size_t offset = 0; offset < character.size(); ++offset) {
    // The limit falls `offset` bytes into a character.
    std::string value(GetParam().room - offset, 'x');
    for (int i = 0; i < 4; ++i) value += character;
    const size_t kept = KeptValueLength(GetParam().format, "v", value);
    EXPECT_TRUE(DecodesToWholeText(value.substr(0, kept))) << "offset " << offset;
    EXPECT_TRUE(DecodesToWholeText(value.substr(kept))) << "offset " << offset;
    EXPECT_LE(kept, GetParam().room) << "offset " << offset;
    EXPECT_GT(kept + character.size(), GetParam().room) << "offset " << offset << ": not all that fits";
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, CutBetweenCharacters,
                         testing::Values(CutCase{"sas_two_bytes", Format::Sas, "%C3%A9", SasLongestValue},
                                         CutCase{"sas_three_bytes", Format::Sas, "%E2%82%AC", SasLongestValue},
                                         CutCase{"sas_four_bytes", Format::Sas, "%F0%9F%98%80", SasLongestValue},
                                         CutCase{"sas_escaped_ascii", Format::Sas, "%3D", SasLongestValue},
                                         // "SET v=" takes 6 of cmd's 8,191 characters.
                                         CutCase{"batch_two_bytes", Format::Batch, "%C3%A9", BatchLongestLine - 6},
                                         CutCase{"batch_three_bytes", Format::Batch, "%E2%82%AC", BatchLongestLine - 6},
                                         CutCase{"batch_four_bytes", Format::Batch, "%F0%9F%98%80",
                                                 BatchLongestLine - 6}),
                         [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// SAS's limit counts what it stores: the "*" of every "/*" as %2A.
TEST(LongValuesTest, SasLimitCountsTheRewrittenStars) {
  std::string value;
  for (int i = 0; i < 30000; ++i) value += "/*";
  const std::string text = Rendered("t=" + value, Format::Sas);
  auto entries = ReadMacroStatements(text);
  ASSERT_TRUE(entries);
  EXPECT_LE((*entries)[0].second.size(), SasLongestValue);
  EXPECT_GT((*entries)[0].second.size(), SasLongestValue - 4);
  EXPECT_EQ(entries->back(), (std::pair<std::string, std::string>{"_TRUNCATED_", "t"}));
}

// The statements a long SAS value is built up over each end between whole
// characters too.
TEST(LongValuesTest, SasPartsEndBetweenWholeCharacters) {
  for (const std::string character : {"%C3%A9", "%E2%82%AC", "%F0%9F%98%80"}) {
    for (size_t lead = 0; lead < character.size(); ++lead) {
      std::string value(lead, 'x');
      while (value.size() < 40000) value += character;
      const std::string text = Rendered("t=" + value, Format::Sas);
      auto entries = ReadMacroStatements(text);
      ASSERT_TRUE(entries);
      EXPECT_EQ((*entries)[0].second, value);
      for (size_t at = text.find("%nrstr("); at != std::string::npos; at = text.find("%nrstr(", at + 1)) {
        const size_t end = text.find(");\n", at);
        EXPECT_TRUE(DecodesToWholeText(text.substr(at + 7, end - at - 7))) << character << " after " << lead;
      }
    }
  }
}

// --prefix: before every name, the entries of the result included, with
// the language's rules applied to the whole name (SAS's SYS and its 32
// characters, the batch filter), so that one pass by prefix clears a run.
struct PrefixCase {
  const char* name;
  std::string body;
  Format format;
  std::string prefix;
  std::string expected;
};

class PrefixTest : public testing::TestWithParam<PrefixCase> {};

TEST_P(PrefixTest, GoesBeforeEveryName) {
  EXPECT_EQ(RenderResult(SubmissionOutcome("http://h/f", GetParam().body, Methods::BodyOnly, "UTF-8"),
                         GetParam().format, GetParam().prefix),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefixTest,
    testing::Values(
        PrefixCase{"sas_numbered_and_identification", "a=1&A=2", Format::Sas, "FS_",
                   "%let FS_a = %nrstr(1);\n%let FS_a0 = %nrstr(2);\n%let FS_a1 = %nrstr(1);\n"
                   "%let FS_a2 = %nrstr(2);\n%let FS__PROGRAM_ = %nrstr(Formsnare);\n"
                   "%let FS__AUTHOR_ = %nrstr(Vandrel);\n%let FS__WEBSITE_ = %nrstr(formsnare.example);\n"},
        PrefixCase{"sas_prefix_beginning_with_sys", "x=1", Format::Sas, "sys",
                   "%let _sysx = %nrstr(1);\n%let _sys_PROGRAM_ = %nrstr(Formsnare);\n"
                   "%let _sys_AUTHOR_ = %nrstr(Vandrel);\n%let _sys_WEBSITE_ = %nrstr(formsnare.example);\n"},
        PrefixCase{"sas_32_characters_with_the_prefix", "abcdefghijklmnopqrstuvwxyz0123=4", Format::Sas, "FS_",
                   "%let FS_abcdefghijklmnopqrstuvwxyz0_1 = %nrstr(4);\n%let FS__PROGRAM_ = %nrstr(Formsnare);\n"
                   "%let FS__AUTHOR_ = %nrstr(Vandrel);\n%let FS__WEBSITE_ = %nrstr(formsnare.example);\n"},
        PrefixCase{"sas_cancel_entry", "_ACTION_=cancel&x=1", Format::Sas, "FS_",
                   "%let FS__ACTION_ = %nrstr(cancel);\n"},
        PrefixCase{"batch_numbered", "a=1&A=2", Format::Batch, "FS_",
                   "SET FS_a=1\nSET FS_a0=2\nSET FS_a1=1\nSET FS_a2=2\nSET FS__PROGRAM_=Formsnare\n"
                   "SET FS__AUTHOR_=Vandrel\nSET FS__WEBSITE_=formsnare.example\n"},
        PrefixCase{"batch_filter_applies_to_the_prefix", "x=1", Format::Batch, "a|b ",
                   "SET a%7Cb x=1\nSET a%7Cb _PROGRAM_=Formsnare\nSET a%7Cb _AUTHOR_=Vandrel\n"
                   "SET a%7Cb _WEBSITE_=formsnare.example\n"},
        PrefixCase{"batch_truncated_entry", "big=" + std::string(9000, 'v'), Format::Batch, "FS_",
                   "SET FS_big=" + std::string(8191 - 11, 'v') +
                       "\nSET FS__PROGRAM_=Formsnare\n"
                       "SET FS__AUTHOR_=Vandrel\nSET FS__WEBSITE_=formsnare.example\nSET FS__TRUNCATED_=FS_big\n"},
        PrefixCase{"plain", "x=1", Format::Plain, "p.",
                   "p.x=1\np._PROGRAM_=Formsnare\np._AUTHOR_=Vandrel\np._WEBSITE_=formsnare.example\n"},
        PrefixCase{"no_prefix_as_before", "x=1", Format::Plain, "",
                   "x=1\n_PROGRAM_=Formsnare\n_AUTHOR_=Vandrel\n_WEBSITE_=formsnare.example\n"}),
    [](const testing::TestParamInfo<PrefixCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace formsnare
