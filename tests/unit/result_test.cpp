/*
 * Renders the outcomes of a run in four formats and compares the text. Submission lets
 * SubmissionOutcome decide between a submit and a cancel, while Unsubmitted sets the other kinds
 * by hand; RenderResult then turns either into text. One table, Scenarios, holds the plain text
 * for each outcome, and the tests of the other formats derive what they expect from it. A new
 * scenario is therefore checked in all four formats.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/nrstr.h"
#include "common/results_text.h"
#include "common/xml_check.h"
#include "output/result.h"
#include "unit/store_contents.h"

namespace formsnare {

namespace {

// The default URL has no query, so a test that passes only a body gets entries from the body
// alone.
Outcome Submission(const std::string& body, const std::string& url = "http://h/f") {
  return SubmissionOutcome(url, body, Methods::BodyThenQuery, "UTF-8");
}

// Sets only the kind and the URL; the other members keep their defaults, as no form data exists
// for these kinds.
Outcome Unsubmitted(Outcome::Kind kind, const std::string& url = "http://h/f") {
  Outcome outcome;
  outcome.kind = kind;
  outcome.url = url;
  return outcome;
}

TEST(ComposeResultTest, CaptureInEachFormat) {
  // The index is the format's number, so slot 0 stays empty and the loop starts at 1. The escape
  // %26 is carried as sent in each format, and the macro format puts a percent sign before the
  // lone quote in O'Neil, which %nrstr needs to find its closing bracket.
  const std::string expected[5] = {
      "",
      "SET city=Paris\nSET who=O'Neil+%26+Co\nSET _PROGRAM_=Formsnare\nSET _AUTHOR_=Vandrel\n"
      "SET _WEBSITE_=formsnare.example\n",
      "%let city = %nrstr(Paris);\n%let who = %nrstr(O%'Neil+%26+Co);\n"
      "%let _PROGRAM_ = %nrstr(Formsnare);\n%let _AUTHOR_ = %nrstr(Vandrel);\n"
      "%let _WEBSITE_ = %nrstr(formsnare.example);\n",
      "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n<table>\n"
      "\t<submit>\n\t\t<name> city </name>\n\t\t<value> Paris </value>\n\t</submit>\n"
      "\t<submit>\n\t\t<name> who </name>\n\t\t<value> O'Neil+%26+Co </value>\n\t</submit>\n"
      "\t<submit>\n\t\t<name> _PROGRAM_ </name>\n\t\t<value> Formsnare </value>\n\t</submit>\n"
      "\t<submit>\n\t\t<name> _AUTHOR_ </name>\n\t\t<value> Vandrel </value>\n\t</submit>\n"
      "\t<submit>\n\t\t<name> _WEBSITE_ </name>\n\t\t<value> formsnare.example </value>\n\t</submit>\n"
      "</table>\n",
      "city=Paris\nwho=O'Neil+%26+Co\n_PROGRAM_=Formsnare\n_AUTHOR_=Vandrel\n_WEBSITE_=formsnare.example\n",
  };
  for (int mode = 1; mode <= 4; ++mode)
    EXPECT_EQ(RenderResult(Submission("city=Paris&who=O'Neil+%26+Co", "http://h/form"), Format(mode)), expected[mode])
        << "format " << mode;
}

// Format 4 spells out the entries plainly; the other formats are read back
// below and must carry the very same entries.
struct Scenario {
  const char* name;
  Outcome outcome;
  std::string plain;
};

Outcome Capture(const std::string& body) { return Submission(body); }

const std::vector<Scenario>& Scenarios() {
  // A cancel leaves one line, in the spelling sent, without the other pairs or the identification.
  // Only the first value under a spelling decides: cancel then go is a cancel, go then cancel is
  // not. When the form itself sent _PROGRAM_=v, the program's own entry becomes the second value:
  // _PROGRAM_0=2, _PROGRAM_1=v, _PROGRAM_2=Formsnare.
  static const std::vector<Scenario> scenarios = {
      {"no pairs", Capture(""), Identification},
      {"cancel, lower case", Capture("city=Paris&_action_=cancel&b=1"), "_action_=cancel\n"},
      {"cancel, mixed case", Capture("_Action_=Cancel"), "_Action_=Cancel\n"},
      {"cancel, upper case", Capture("x=1&_ACTION_=CANCEL"), "_ACTION_=CANCEL\n"},
      {"not cancel: trailing blank", Capture("_ACTION_=CANCEL%20"), "_ACTION_=CANCEL%20\n" + Identification},
      {"not cancel: numbered key", Capture("_ACTION_=go&_ACTION_=cancel"),
       "_ACTION_=go\n_ACTION_0=2\n_ACTION_1=go\n_ACTION_2=cancel\n" + Identification},
      {"cancel: first of repeated values", Capture("a=1&_ACTION_=cancel&_ACTION_=go"), "_ACTION_=cancel\n"},
      // The same in every format, also where the format reads the two
      // names as one.
      {"cancel: another spelling's first value", Capture("_action_=x&_ACTION_=CANCEL"), "_ACTION_=CANCEL\n"},
      {"not cancel: a name the SAS filter makes _ACTION_", Capture("_ACTION:=cancel"),
       "_ACTION:=cancel\n" + Identification},
      {"error result", Unsubmitted(Outcome::Kind::LoadFailed, "http://127.0.0.1:9/f?a=1&b=<2>"),
       "_ACTION_=_ERROR_\n_ERROR_=_URL_NOT_FOUND_\n_ERROR_DETAIL_=http://127.0.0.1:9/f?a=1&b=<2>\n" + Identification},
      {"warning result", Unsubmitted(Outcome::Kind::Closed),
       "_ACTION_=_WARNING_\n_WARNING_=_WINDOW_CLOSED_\n"
       "_WARNING_DETAIL_=The window was closed before a form was submitted.\n" +
           Identification},
      {"signal", Unsubmitted(Outcome::Kind::Signalled), Warning + Identification},
      {"timeout", Unsubmitted(Outcome::Kind::TimedOut),
       "_ACTION_=_WARNING_\n_WARNING_=_TIMEOUT_\n"
       "_WARNING_DETAIL_=No form was submitted within the time allowed.\n" +
           Identification},
      {"control bytes in a failed URL", Unsubmitted(Outcome::Kind::LoadFailed, "file:///tmp/\xC5\x81\x01"),
       "_ACTION_=_ERROR_\n_ERROR_=_URL_NOT_FOUND_\n_ERROR_DETAIL_=file:///tmp/%C5%81%01\n" + Identification},
      {"submission held _PROGRAM_", Capture("_PROGRAM_=v"),
       "_PROGRAM_=v\n_PROGRAM_0=2\n_PROGRAM_1=v\n_PROGRAM_2=Formsnare\n"
       "_AUTHOR_=Vandrel\n_WEBSITE_=formsnare.example\n"},
      {"awkward values", Capture("p=50%&q=%);%put hi;&r=a%26b&s=<x>&t=\"'()\"&2nd=x"),
       "p=50%\nq=%);%put hi;\nr=a%26b\ns=<x>\nt=\"'()\"\n2nd=x\n" + Identification},
  };
  return scenarios;
}

TEST(ComposeResultTest, ScenariosInPlainFormat) {
  for (const auto& scenario : Scenarios()) {
    EXPECT_EQ(RenderResult(scenario.outcome, Format::Plain), scenario.plain) << scenario.name;
  }
}

TEST(ComposeResultTest, MacroFormatDecodesToTheSameEntries) {
  for (const auto& scenario : Scenarios()) {
    std::string text = RenderResult(scenario.outcome, Format::Sas);
    Pairs expected;
    // Only the names are filtered here, since the macro format may have to change a name to make
    // it valid, as with _ACTION: in the table. The values must come back exactly as in the plain
    // text.
    for (auto [name, value] : ReadPlainLines(scenario.plain)) expected.emplace_back(Filtered(ValidName, name), value);
    auto decoded = ReadMacroStatements(text);
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(decoded) << scenario.name << "\n" << text;
    EXPECT_EQ(*decoded, expected) << scenario.name;
  }
}

std::string XmlUnescape(std::string text) {
  // The ampersand comes last: &amp;lt; must turn into the text &lt;, and with the ampersand first
  // it would go on to become a bare less-than sign.
  for (auto [entity, plain] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
    // The search resumes one past the character just put in, so an ampersand made from &amp;amp;
    // does not join what follows and get decoded a second time.
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::string(entity).size(), plain);
  }
  return text;
}

TEST(ComposeResultTest, XmlFormatIsWellFormedWithTheSameEntries) {
  const std::string open = "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n<table>\n";
  for (const auto& scenario : Scenarios()) {
    std::string text = RenderResult(scenario.outcome, Format::Xml);
    EXPECT_TRUE(IsWellFormedXml(text)) << scenario.name << "\n" << text;
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    // It must hold, because the walk below begins right behind it.
    ASSERT_EQ(text.rfind(open, 0), 0u);
    ASSERT_TRUE(text.ends_with("</table>\n"));
    Pairs read;
    const std::string nameOpen = "\t<submit>\n\t\t<name> ", nameClose = " </name>\n\t\t<value> ",
                      valueClose = " </value>\n\t</submit>\n";
    size_t at = open.size();
    // Each pass reads one entry and moves behind its closing tag. The walk ends at the first text
    // that does not open an entry, and the check after the loop requires that to be the table's
    // end.
    while (text.compare(at, nameOpen.size(), nameOpen) == 0) {
      size_t nameEnd = text.find(nameClose, at);
      size_t valueEnd = text.find(valueClose, nameEnd);
      // The blanks beside the tags are part of the markers, so a value's own blanks survive.
      // Unescaping waits until the piece is cut out, so that a value such as <x> cannot be taken
      // for a tag while searching.
      read.emplace_back(XmlUnescape(text.substr(at + nameOpen.size(), nameEnd - at - nameOpen.size())),
                        XmlUnescape(text.substr(nameEnd + nameClose.size(), valueEnd - nameEnd - nameClose.size())));
      at = valueEnd + valueClose.size();
    }
    EXPECT_EQ(text.substr(at), "</table>\n") << scenario.name;
    EXPECT_EQ(read, ReadPlainLines(scenario.plain)) << scenario.name;
  }
}

TEST(ComposeResultTest, BatchFormatIsThePlainOneWithSet) {
  for (const auto& scenario : Scenarios()) {
    std::string expected;
    // BatchSafe is applied to name and value separately, so the expected line keeps its own SET
    // and equals sign whatever the filter does to either side.
    for (auto [name, value] : ReadPlainLines(scenario.plain))
      expected += "SET " + Filtered(BatchSafe, name) + "=" + Filtered(BatchSafe, value) + "\n";
    EXPECT_EQ(RenderResult(scenario.outcome, Format::Batch), expected) << scenario.name;
  }
}

// Names that come later in the body, or in the query, already keep the
// numbering of a repeated name clear of them: every value stays.
TEST(ResultFieldsTest, NumberingKeepsClearOfNamesLaterInTheSubmission) {
  // The names a0 and a1 are taken, one by the body and one by the query, so the repeated a is
  // numbered with an underscore. The identification entries follow the submitted ones.
  EXPECT_EQ(StoreContents(ResultFields(Submission("a=x&a=y&a0=q&b=1", "http://h/p?a1=w&c=2"), Format::Plain).Store()),
            (Pairs{{"a", "x"},
                   {"a_0", "2"},
                   {"a_1", "x"},
                   {"a_2", "y"},
                   {"a0", "q"},
                   {"b", "1"},
                   {"a1", "w"},
                   {"c", "2"},
                   {"_PROGRAM_", "Formsnare"},
                   {"_AUTHOR_", "Vandrel"},
                   {"_WEBSITE_", "formsnare.example"}}));
}

TEST(SubmissionOutcomeTest, CancelEntryAnywhereMakesItACancel) {
  EXPECT_EQ(Submission("a=1&_Action_=cancel").kind, Outcome::Kind::Cancelled);
  // The query counts as well as the body.
  EXPECT_EQ(Submission("a=1", "http://h/f?_ACTION_=CANCEL").kind, Outcome::Kind::Cancelled);
  // The value must be cancel as a whole; a word that starts with it is still a submission.
  EXPECT_EQ(Submission("_ACTION_=cancel+x").kind, Outcome::Kind::Submitted);
  // The length 19 counts the zero byte. The cancel entry stands behind it, where the body has
  // already ended.
  EXPECT_EQ(Submission(std::string("a=1\0_ACTION_=cancel", 19)).kind, Outcome::Kind::Submitted);
}

// The result is a function of the outcome alone: rendering it again, or in
// another format first, changes nothing.
TEST(RenderResultTest, RenderingTwiceGivesTheSameText) {
  // The submitted _PROGRAM_ makes a leftover visible: if a rendering added its own entries to the
  // outcome, the next text would count three values under _PROGRAM_0 instead of two.
  const Outcome outcome = Submission("a=1&a=2&_PROGRAM_=x");
  EXPECT_EQ(outcome.kind, Outcome::Kind::Submitted);
  const std::string first = RenderResult(outcome, Format::Plain);
  RenderResult(outcome, Format::Sas);
  EXPECT_EQ(RenderResult(outcome, Format::Plain), first);
  EXPECT_EQ(first,
            "a=1\na0=2\na1=1\na2=2\n_PROGRAM_=x\n_PROGRAM_0=2\n_PROGRAM_1=x\n_PROGRAM_2=Formsnare\n"
            "_AUTHOR_=Vandrel\n_WEBSITE_=formsnare.example\n");
}

}  // namespace

}  // namespace formsnare
