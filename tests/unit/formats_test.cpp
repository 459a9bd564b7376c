/*
 * Checks the four output formats and the text filters they rest on. Filter tables run one string
 * through ValidName, MacroQuote or XmlEscape and compare the result; MacroQuote is also undone
 * with DecodeNrstr to show that nothing is lost. The entry tests pick a format by its mode number
 * through FormatOf and let AppendEntry add one name and value to an empty string.
 */
#include <gtest/gtest.h>

#include "common/nrstr.h"
#include "output/formats.h"

namespace formsnare {

namespace {

struct FilterCase {
  std::string input;
  std::string expected;
};

class ValidNameTest : public testing::TestWithParam<FilterCase> {};

TEST_P(ValidNameTest, MakesAMacroVariableName) {
  EXPECT_EQ(Filtered(ValidName, GetParam().input), GetParam().expected);
}

// A first byte that is neither a letter nor an underscore gets an underscore put before it, and
// bytes unfit for a name are then replaced one for one: E9 t E9 becomes the added underscore plus
// _t_. Length is not cut, so 9 and 39 letters give 41 characters, and an empty name still yields a
// usable one.
INSTANTIATE_TEST_SUITE_P(Cases, ValidNameTest,
                         testing::Values(FilterCase{"2nd-name", "_2nd_name"}, FilterCase{"first+name", "first_name"},
                                         FilterCase{"x.y", "x_y"}, FilterCase{"_x", "_x"}, FilterCase{"City", "City"},
                                         FilterCase{"1", "_1"}, FilterCase{"\xe9t\xe9", "__t_"},
                                         FilterCase{std::string(40, 'a'), std::string(40, 'a')},
                                         FilterCase{"9" + std::string(39, 'b'), "_9" + std::string(39, 'b')},
                                         FilterCase{"", "_"}));

class MacroQuoteTest : public testing::TestWithParam<FilterCase> {};

TEST_P(MacroQuoteTest, QuotesForNrstr) { EXPECT_EQ(Filtered(MacroQuote, GetParam().input), GetParam().expected); }

// Quotes and parentheses get a percent sign before them. A percent sign is doubled where it would
// otherwise join with what follows: before a quote, a parenthesis, another percent sign or the
// end. Elsewhere it stays single, as in a%20b. So %( becomes %%%(, two for the percent sign and
// one for the parenthesis.
INSTANTIATE_TEST_SUITE_P(Cases, MacroQuoteTest,
                         testing::Values(FilterCase{"", "%nrstr()"},
                                         FilterCase{"O'Brien (Jr.)", "%nrstr(O%'Brien %(Jr.%))"},
                                         FilterCase{"a\"b(x)'y%z&w;v", "%nrstr(a%\"b%(x%)%'y%z&w;v)"},
                                         FilterCase{"50%", "%nrstr(50%%)"}, FilterCase{"%(", "%nrstr(%%%()"},
                                         FilterCase{"a%20b", "%nrstr(a%20b)"}, FilterCase{"%%", "%nrstr(%%%%)"},
                                         FilterCase{"%);%put hello;", "%nrstr(%%%);%put hello;)"}));

TEST(MacroQuoteTest, DecodesBackToEveryValue) {
  // The values mix lone and doubled percent signs, unpaired quotes and parentheses, and texts that
  // would close the %nrstr call early if they were left unquoted.
  for (std::string value : {"",
                            "plain",
                            "50%",
                            "%",
                            "%%",
                            "%%%",
                            "a%",
                            "%(",
                            "%)",
                            "%'",
                            "%\"",
                            ")",
                            "(",
                            "'",
                            "\"",
                            "%);%put hello;",
                            "x%2",
                            "a%20b%",
                            "%nrstr(x)",
                            "&amp;%&",
                            "); %let a=b; %put (",
                            "line\nbreak%"}) {
    auto decoded = DecodeNrstr(Filtered(MacroQuote, value));
    // Stops here when the quoted text cannot be decoded, since the next line reads the optional's
    // value.
    ASSERT_TRUE(decoded.has_value()) << "value [" << value << "] quoted as " << Filtered(MacroQuote, value);
    EXPECT_EQ(*decoded, value);
  }
}

TEST(XmlEscapeTest, EscapesMarkupOnly) {
  EXPECT_EQ(Filtered(XmlEscape, "a&b<c>d\"e'f\n"), "a&amp;b&lt;c&gt;d\"e'f\n");
  // Escaping does not look for entities already present: the ampersand of &amp; is escaped again,
  // so a reader gets back exactly the five characters that went in.
  EXPECT_EQ(Filtered(XmlEscape, "&amp;"), "&amp;amp;");
}

struct EntryCase {
  int mode;
  std::string expected;
};

class EntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryTest, RendersOneEntry) {
  std::string out;
  AppendEntry(out, FormatOf(Format(GetParam().mode)), "city", "New+York");
  EXPECT_EQ(out, GetParam().expected);
}

// The plus sign stays in all four modes: a value is written in the encoded form it has and is not
// decoded on the way out.
INSTANTIATE_TEST_SUITE_P(
    Formats, EntryTest,
    testing::Values(EntryCase{1, "SET city=New+York\n"}, EntryCase{2, "%let city = %nrstr(New+York);\n"},
                    EntryCase{3, "\t<submit>\n\t\t<name> city </name>\n\t\t<value> New+York </value>\n\t</submit>\n"},
                    EntryCase{4, "city=New+York\n"}));

TEST(FormatTableTest, OpeningAndClosingTexts) {
  EXPECT_EQ(FormatOf(Format(3)).opening, "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n<table>\n");
  // The declaration takes 46 characters, the table tag 7 and the two line breaks one each.
  EXPECT_EQ(FormatOf(Format(3)).opening.size(), 55u);
  EXPECT_EQ(FormatOf(Format(3)).closing, "</table>\n");
  for (int mode : {1, 2, 4}) {
    EXPECT_EQ(FormatOf(Format(mode)).opening, "");
    EXPECT_EQ(FormatOf(Format(mode)).closing, "");
  }
}

TEST(FormatTableTest, PlainFormatPassesMarkupUnchanged) {
  std::string out;
  AppendEntry(out, FormatOf(Format(4)), "<a&>", "\"q\"\n<&>");
  EXPECT_EQ(out, "<a&>=\"q\"\n<&>\n");
}

// Characters that a script language would read as its own, in a value that
// a followed link's query string can hold raw.
struct EscapeCase {
  int mode;
  std::string name, value, entry;
};

class EscapingTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapingTest, KeepsTheCallersLanguageIntact) {
  std::string out;
  AppendEntry(out, FormatOf(Format(GetParam().mode)), GetParam().name, GetParam().value);
  EXPECT_EQ(out, GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(Cases, EscapingTest,
                         testing::Values(EscapeCase{1, "a", "x|y&z<w>v^u", "SET a=x%7Cy%26z%3Cw%3Ev%5Eu\n"},
                                         EscapeCase{1, "a&b", "1", "SET a%26b=1\n"},
                                         EscapeCase{1, "a", "ada%40example.org+(x)!", "SET a=ada%40example.org+(x)!\n"},
                                         EscapeCase{2, "a", "x/*y*/z", "%let a = %nrstr(x/%2Ay*/z);\n"},
                                         EscapeCase{2, "a", "//**", "%let a = %nrstr(//%2A*);\n"},
                                         EscapeCase{2, "a", "a/b*c", "%let a = %nrstr(a/b*c);\n"},
                                         EscapeCase{4, "a", "x|y/*z", "a=x|y/*z\n"}));

}  // namespace

}  // namespace formsnare
