/*
 * Checks how UrlEncodedBody turns a request body into the text a URL-encoded form would send. The
 * content type picks the reading: URL-encoded bodies and those without a type stay as they are,
 * while multipart and plain text bodies are taken apart and encoded again. Part builds the
 * multipart bodies piece by piece, and the rows add the closing delimiter.
 */
#include "ui/submissions/request_body.h"

#include <gtest/gtest.h>

namespace formsnare {

namespace {

struct BodyCase {
  const char* name;
  std::string contentType;
  std::string body;
  std::string expected;
};

class RequestBody : public testing::TestWithParam<BodyCase> {};

TEST_P(RequestBody, ReadsAsTheUrlEncodedFormWouldSendIt) {
  EXPECT_EQ(UrlEncodedBody(GetParam().contentType, GetParam().body), GetParam().expected);
}

const std::string Multipart = "multipart/form-data; boundary=----WebKitFormBoundaryAbC";
// In a body each boundary is preceded by two dashes, so the four of the header's value become six
// here.
const std::string Delimiter = "------WebKitFormBoundaryAbC";

std::string Part(const std::string& disposition, const std::string& content, const std::string& type = "") {
  return Delimiter + "\r\nContent-Disposition: form-data; " + disposition + "\r\n" +
         (type.empty() ? "" : "Content-Type: " + type + "\r\n") + "\r\n" + content + "\r\n";
}

// A space turns into + and ~ into %7E, while the characters * - . _ stay. The %22 in a multipart
// name is an escaped quote and is decoded first; encoded as it stands it would come out as %2522.
// The part cut short has no delimiter behind it, so b is dropped and a=1 remains. In plain text a
// line without = continues the value before it: one and two become one%0D%0Atwo.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestBody,
    testing::Values(
        BodyCase{"urlencoded_kept_byte_for_byte", "application/x-www-form-urlencoded",
                 "a=%E9+x&=e&b=", "a=%E9+x&=e&b="},
        BodyCase{"no_type_kept", "", "a=1", "a=1"},
        BodyCase{"multipart_fields_in_order", Multipart,
                 Part("name=\"a\"", "1") + Part("name=\"b c\"", "two words\r\nand a line") +
                     Part("name=\"a\"", "\xE9*-._~!") + Delimiter + "--\r\n",
                 "a=1&b+c=two+words%0D%0Aand+a+line&a=%E9*-._%7E%21"},
        BodyCase{"multipart_file_gives_its_name", Multipart,
                 Part("name=\"up\"; filename=\"report 1.pdf\"", "%PDF binary\r\n--x", "application/pdf") +
                     Part("name=\"none\"; filename=\"\"", "", "application/octet-stream") + Delimiter + "--\r\n",
                 "up=report+1.pdf&none="},
        BodyCase{"multipart_escaped_quote_and_line_break_in_a_name", Multipart,
                 Part("name=\"say %22hi%22%0D%0A\"", "v") + Delimiter + "--\r\n", "say+%22hi%22%0D%0A=v"},
        BodyCase{"multipart_empty_name_and_value", Multipart, Part("name=\"\"", "") + Delimiter + "--\r\n", "="},
        BodyCase{"multipart_boundary_in_quotes", "multipart/form-data; boundary=\"q\"",
                 "--q\r\nContent-Disposition: form-data; name=\"k\"\r\n\r\nv\r\n--q--\r\n", "k=v"},
        BodyCase{"multipart_cut_short_keeps_what_is_whole", Multipart,
                 Part("name=\"a\"", "1") + Delimiter + "\r\nContent-Disposition: form-data; name=\"b\"\r\n\r\nhalf",
                 "a=1"},
        BodyCase{"multipart_without_boundary_gives_nothing", "multipart/form-data", "anything", ""},
        BodyCase{"text_plain_lines", "text/plain", "a=1\r\nb=x=y\r\nempty=\r\n", "a=1&b=x%3Dy&empty="},
        BodyCase{"text_plain_value_with_a_line_break", "text/plain", "note=one\r\ntwo\r\nk=v\r\n",
                 "note=one%0D%0Atwo&k=v"},
        BodyCase{"text_plain_type_in_capitals_with_charset", "Text/Plain; charset=UTF-8", "a=\xC3\xA9\r\n",
                 "a=%C3%A9"}),
    [](const testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace formsnare
