// The character encoding a page on standard input declares for itself.
#include <gtest/gtest.h>

#include "capture/start_page.h"

namespace formsnare {

namespace {

struct EncodingCase {
  std::string html, encoding;
};

class DeclaredEncodingTest : public testing::TestWithParam<EncodingCase> {};

// The result is compared as an exact string, so the cases also fix the spelling: a declared
// "Windows-1252" has to come back in lower case.
TEST_P(DeclaredEncodingTest, FindsWhatThePageDeclares) {
  EXPECT_EQ(DeclaredEncoding(GetParam().html), GetParam().encoding);
}

// UTF-8 is the answer when no declaration counts. The 1100 spaces push the meta beyond the 1024
// bytes that the prescan covers, and a byte order mark wins over the meta after it. Two names are
// replaced as the standard says: utf-16le by UTF-8, since a meta readable as ASCII cannot stand in
// UTF-16 text, and x-user-defined by windows-1252. "<!-->" is already a whole comment, so the meta
// behind it counts. A slash separates attributes as a space does, but "metadata" is a different
// tag.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeclaredEncodingTest,
    testing::Values(
        EncodingCase{"<p>none", "UTF-8"},
        EncodingCase{"<!doctype html><META CharSet=\"Windows-1252\"><p>", "windows-1252"},
        EncodingCase{"<meta charset=shift_jis>", "shift_jis"},
        EncodingCase{"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">", "iso-8859-2"},
        EncodingCase{"\xEF\xBB\xBF<meta charset=\"windows-1252\">", "UTF-8"},
        EncodingCase{"<meta name=\"x\"><meta charset='koi8-r'>", "koi8-r"},
        EncodingCase{std::string(1100, ' ') + "<meta charset=\"windows-1252\">", "UTF-8"},
        // As the HTML standard's prescan reads a page: comments,
        // other tags' attribute values and metas without the
        // pragma do not count.
        EncodingCase{"<!-- <meta charset=\"koi8-r\"> --><meta charset=\"iso-8859-2\">", "iso-8859-2"},
        EncodingCase{"<!--><meta charset=\"koi8-r\">", "koi8-r"},
        EncodingCase{"<meta name=\"description\" content=\"text/html; charset=koi8-r\">", "UTF-8"},
        EncodingCase{"<div title=\"<meta charset=koi8-r>\"></div>", "UTF-8"},
        EncodingCase{"<meta content=\"text/html;charset= 'koi8-r'\" http-equiv=\"CONTENT-TYPE\">", "koi8-r"},
        EncodingCase{"<meta charset=\"utf-16le\">", "UTF-8"},
        EncodingCase{"<meta charset=\"x-user-defined\">", "windows-1252"},
        EncodingCase{"<metadata charset=\"koi8-r\"><meta/charset=big5>", "big5"}));

// A start address that can show no page ends the run at once; one that can
// is loaded.
struct AddressCase {
  // Becomes the suffix of the test's name, so it has to be unique among the cases and made of
  // letters, digits and underscores.
  const char* name;
  std::string address;
  bool loadable;
};

class UnloadableAddressTest : public testing::TestWithParam<AddressCase> {};

// The function returns a reason for a refused address and an empty optional for a loadable one,
// hence the negation. The reason is printed if the expectation fails.
TEST_P(UnloadableAddressTest, IsRefusedWithAReason) {
  const auto problem = UnloadableAddress(GetParam().address);
  EXPECT_EQ(!problem.has_value(), GetParam().loadable) << problem.value_or("");
}

// The scheme is matched without regard to case, and an address without one can still be loadable,
// as the relative path shows. The last case has no scheme either, but its \xff byte is not valid
// UTF-8 and it names no existing file.
INSTANTIATE_TEST_SUITE_P(Cases, UnloadableAddressTest,
                         testing::Values(AddressCase{"http", "http://127.0.0.1/form.html", true},
                                         AddressCase{"https_upper_case", "HTTPS://example.org/", true},
                                         AddressCase{"file", "file:///tmp/form.html", true},
                                         AddressCase{"data", "data:text/html,<form>", true},
                                         AddressCase{"about_blank", "about:blank", true},
                                         AddressCase{"relative_path", "forms/form.html", true},
                                         AddressCase{"javascript", "javascript:alert(1)", false},
                                         AddressCase{"capture_scheme", "formsnare-capture:submission/x", false},
                                         AddressCase{"mailto", "mailto:someone@example.org", false},
                                         AddressCase{"ftp", "ftp://example.org/form.html", false},
                                         AddressCase{"view_source", "view-source:http://example.org/", false},
                                         AddressCase{"not_utf8_and_no_file", "/tmp/no-such-\xff.html", false}),
                         [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace formsnare
