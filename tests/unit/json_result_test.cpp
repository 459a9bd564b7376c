// The JSON result: decoding in the page's encoding, escaping, and the
// document's shape.
#include <gtest/gtest.h>

#include "output/decoded_text.h"
#include "output/json_result.h"

namespace formsnare {

namespace {

// The text as it was sent, the UTF-8 expected from it, and whether the decoding was exact. An
// unknown encoding counts as inexact even where the text comes out unchanged, as for "x".
struct DecodeCase {
  std::string sent, encoding, text;
  bool exact;
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesInTheEncoding) {
  DecodedText decoded = DecodeFormText(GetParam().sent, GetParam().encoding);
  EXPECT_EQ(decoded.text, GetParam().text);
  EXPECT_EQ(decoded.exact, GetParam().exact);
}

// In windows-1252 the byte 80 is the euro sign, three bytes in UTF-8, while 81 stands for nothing.
// A percent sign without two hex digits after it stays as it is. E2 82 is a three-byte sequence
// cut short, so it gives one U+FFFD and the A after it survives; ED A0 80 gives three, because A0
// may not follow ED and each byte fails alone. Some literals are split so that a following "b" or
// "A" is not read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTest,
    testing::Values(DecodeCase{"two+words%21", "UTF-8", "two words!", true},
                    DecodeCase{"caf%C3%A9", "UTF-8", "caf\xC3\xA9", true},
                    DecodeCase{"caf%E9", "windows-1252", "caf\xC3\xA9", true},
                    DecodeCase{"%80", "windows-1252", "\xE2\x82\xAC", true},
                    DecodeCase{"%93%FA%96%7B", "Shift_JIS", "\xE6\x97\xA5\xE6\x9C\xAC", true},
                    DecodeCase{"50%", "UTF-8", "50%", true}, DecodeCase{"%zz%4", "UTF-8", "%zz%4", true},
                    // Bytes the encoding does not have read as U+FFFD.
                    DecodeCase{"caf%E9", "UTF-8", "caf\xEF\xBF\xBD", false},
                    DecodeCase{"a%81b", "windows-1252",
                               "a\xEF\xBF\xBD"
                               "b",
                               false},
                    DecodeCase{"x", "no-such-encoding", "x", false},
                    // Every blank is kept; a zero byte is a character.
                    DecodeCase{"two++", "UTF-8", "two  ", true},
                    DecodeCase{"a%00b", "UTF-8", std::string("a\0b", 3), true},
                    // One U+FFFD for each cut-short sequence, as the web decodes UTF-8.
                    DecodeCase{"%E2%82A%F0%9F%98", "UTF-8",
                               "\xEF\xBF\xBD"
                               "A\xEF\xBF\xBD",
                               false},
                    DecodeCase{"%ED%A0%80", "UTF-8", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false}));

TEST(JsonStringTest, EscapesWhatJsonMust) {
  EXPECT_EQ(JsonString("a\"b\\c\nd\re\tf\x01g/\xC3\xA9"), "\"a\\\"b\\\\c\\nd\\re\\tf\\u0001g/\xC3\xA9\"");
  // The library's short forms for backspace and form feed.
  EXPECT_EQ(JsonString("\b\f\x1f\x7f"), "\"\\b\\f\\u001f\x7f\"");
  // A text that is not UTF-8 still gives valid JSON.
  EXPECT_EQ(JsonString("a\xFF"
                       "b"),
            "\"a\xEF\xBF\xBD"
            "b\"");
}

// Puts the body's entries before those of the address, and leaves the last parameter of
// SubmissionOutcome, the encoding of the address's query, to its default.
Outcome Submitted(const std::string& url, const std::string& body, const std::string& encoding) {
  return SubmissionOutcome(url, body, Methods::BodyThenQuery, encoding);
}

TEST(JsonResultTest, FieldsInOrderRepeatedNamesKept) {
  // The body gives a, b and a, then the address gives q. The second a is listed as its own entry,
  // neither merged with the first nor renamed.
  std::string json = RenderJson(Submitted("http://h/p?q=1", "a=1&b=x+y&a=caf%E9", "windows-1252"));
  EXPECT_EQ(json,
            "{\n  \"status\": \"submitted\",\n  \"url\": \"http://h/p?q=1\",\n  \"fields\": [\n"
            "    {\"name\": \"a\", \"value\": \"1\"},\n"
            "    {\"name\": \"b\", \"value\": \"x y\"},\n"
            "    {\"name\": \"a\", \"value\": \"caf\xC3\xA9\"},\n"
            "    {\"name\": \"q\", \"value\": \"1\"}\n"
            "  ],\n  \"program\": \"Formsnare\"\n}\n");
}

// The empty pieces between and after the closing ampersands give no entry, but "=empty+name" gives
// one with an empty name and "flag" one with an empty value. The byte FC is a letter only in the
// page's windows-1252; read as UTF-8, the form's encoding, it would become U+FFFD.
TEST(JsonResultTest, EveryEntryAsTheWebReadsIt) {
  // Empty names and trailing blanks are kept, a zero byte is escaped; the
  // body is decoded in the form's encoding, the target's query in the page's.
  Outcome outcome = SubmissionOutcome("http://h/p?city=M%FCnchen&flag", "=empty+name&two=a++&z=%00&&",
                                      Methods::BodyThenQuery, "UTF-8", "windows-1252");
  EXPECT_EQ(RenderJson(outcome),
            "{\n  \"status\": \"submitted\",\n  \"url\": \"http://h/p?city=M%FCnchen&flag\",\n  \"fields\": [\n"
            "    {\"name\": \"\", \"value\": \"empty name\"},\n"
            "    {\"name\": \"two\", \"value\": \"a  \"},\n"
            "    {\"name\": \"z\", \"value\": \"\\u0000\"},\n"
            "    {\"name\": \"city\", \"value\": \"M\xC3\xBCnchen\"},\n"
            "    {\"name\": \"flag\", \"value\": \"\"}\n"
            "  ],\n  \"program\": \"Formsnare\"\n}\n");
  // The order is settled when the result is rendered, so changing methods on the finished outcome
  // is enough to move city ahead of two.
  outcome.methods = Methods::QueryThenBody;
  const std::string json = RenderJson(outcome);
  EXPECT_LT(json.find("\"city\""), json.find("\"two\"")) << json;
}

TEST(JsonResultTest, UndecodableValueKeepsWhatWasSent) {
  std::string json = RenderJson(Submitted("http://h/\xFF", "a=%FF", "UTF-8"));
  EXPECT_NE(json.find("\"url\": \"http://h/\xEF\xBF\xBD\""), std::string::npos) << json;
  // U+FFFD no longer tells which byte was sent, so the raw text is added as value_sent. Values
  // that decode exactly, as in the tests above, go without it.
  EXPECT_NE(json.find("{\"name\": \"a\", \"value\": \"\xEF\xBF\xBD\", \"value_sent\": \"%FF\"}"), std::string::npos)
      << json;
}

struct StatusCase {
  Outcome::Kind kind;
  std::string status, detail;
};

class JsonStatusTest : public testing::TestWithParam<StatusCase> {};

// A default outcome needs only its kind and address here. The detail line stands between url and
// fields, and the empty list is written on one line.
TEST_P(JsonStatusTest, RunsWithoutASubmission) {
  Outcome outcome;
  outcome.kind = GetParam().kind;
  outcome.url = "http://h/";
  EXPECT_EQ(RenderJson(outcome), "{\n  \"status\": \"" + GetParam().status +
                                     "\",\n  \"url\": \"http://h/\",\n"
                                     "  \"detail\": \"" +
                                     GetParam().detail +
                                     "\",\n"
                                     "  \"fields\": [],\n  \"program\": \"Formsnare\"\n}\n");
}

// Closed and Signalled give the same status and detail, so a reader of the JSON cannot tell them
// apart.
INSTANTIATE_TEST_SUITE_P(
    Kinds, JsonStatusTest,
    testing::Values(StatusCase{Outcome::Kind::TimedOut, "timeout", "No form was submitted within the time allowed."},
                    StatusCase{Outcome::Kind::Closed, "closed", "The window was closed before a form was submitted."},
                    StatusCase{Outcome::Kind::Signalled, "closed",
                               "The window was closed before a form was submitted."},
                    StatusCase{Outcome::Kind::LoadFailed, "error", "The page could not be loaded."}));

TEST(JsonResultTest, CancelledSubmission) {
  // The cancelling comes from the _ACTION_ entry in the body; the test sets no kind itself.
  Outcome outcome = Submitted("http://h/p", "_ACTION_=cancel", "UTF-8");
  // Searching backwards from position 0 can match only at the very start, so this compares the
  // beginning of the text.
  EXPECT_EQ(RenderJson(outcome).rfind("{\n  \"status\": \"cancelled\",\n", 0), 0u);
}

}  // namespace

}  // namespace formsnare
