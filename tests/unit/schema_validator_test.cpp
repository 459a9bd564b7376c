// What the official suite does not ask of the validator but the form needs:
// numbers compared as the decimals they are written as, and each violation
// named where the form shows it.
#include <gtest/gtest.h>

#include "validation/exact_number.h"
#include "validation/format_check.h"
#include "validation/schema_validator.h"

namespace formsnare {
namespace {

using Json = nlohmann::ordered_json;

std::optional<bool> NoPatterns(const std::string&, const std::string&) { return std::nullopt; }

struct NumberCase {
  const char* schema;
  const char* value;
  bool valid;
  friend void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.schema << " with " << c.value; }
};

class ExactNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(ExactNumbers, AreComparedAsWritten) {
  SchemaValidator validator(Json::parse(GetParam().schema), "", NoPatterns);
  EXPECT_EQ(validator.IsValid(Json::parse(GetParam().value)), GetParam().valid)
      << GetParam().schema << " with " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Decimals, ExactNumbers,
    testing::Values(
        // A double's quotient would be 1998.9999999999998.
        NumberCase{R"({"multipleOf": 0.01})", "19.99", true}, NumberCase{R"({"multipleOf": 0.01})", "19.991", false},
        NumberCase{R"({"multipleOf": 0.1})", "0.3", true}, NumberCase{R"({"multipleOf": 3})", "-9", true},
        NumberCase{R"({"multipleOf": 1e-8})", "12391239123", true},
        NumberCase{R"({"multipleOf": 0.123456789})", "1e308", false},
        NumberCase{R"({"multipleOf": 1e300})", "3e300", true}, NumberCase{R"({"multipleOf": 2e300})", "3e300", false},
        // Beyond 2^53, where neighbouring integers share one double.
        NumberCase{R"({"maximum": 9007199254740992})", "9007199254740993", false},
        NumberCase{R"({"maximum": 9007199254740993})", "9007199254740993", true},
        NumberCase{R"({"exclusiveMinimum": 18446744073709551614})", "18446744073709551615", true},
        NumberCase{R"({"minimum": -9223372036854775808})", "-9223372036854775807", true},
        NumberCase{R"({"maximum": 0.3})", "0.30000000000000004", false}, NumberCase{R"({"const": 1})", "1.0", true},
        NumberCase{R"({"enum": [true]})", "1", false}, NumberCase{R"({"enum": [[0]]})", "[false]", false},
        NumberCase{R"({"type": "integer"})", "1e3", true}, NumberCase{R"({"type": "integer"})", "1.5", false},
        NumberCase{R"({"uniqueItems": true})", "[9007199254740993, 9007199254740992]", true},
        // Drafts 4 and before: a maximum made exclusive by a flag.
        NumberCase{R"({"$schema": "http://json-schema.org/draft-04/schema#", "maximum": 5, "exclusiveMaximum": true})",
                   "5", false},
        NumberCase{R"({"$schema": "http://json-schema.org/draft-04/schema#", "maximum": 5, "exclusiveMaximum": true})",
                   "4.99", true}));

// Keywords with values no sound schema has, or at the edges of what a
// count holds: a verdict, never an exception.
class OddSchemas : public testing::TestWithParam<NumberCase> {};

TEST_P(OddSchemas, GiveAVerdict) {
  SchemaValidator validator(Json::parse(GetParam().schema), "", NoPatterns);
  EXPECT_EQ(validator.IsValid(Json::parse(GetParam().value)), GetParam().valid)
      << GetParam().schema << " with " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, OddSchemas,
    testing::Values(
        // An "id" makes it draft 4's, whose exclusive bounds are flags; a number there is a later draft's.
        NumberCase{R"({"id": "http://x/y", "exclusiveMaximum": 10})", "5", true},
        NumberCase{R"({"id": "http://x/y", "exclusiveMaximum": 10})", "11", false},
        NumberCase{R"({"uniqueItems": "yes"})", "[1, 1]", true},
        NumberCase{R"({"items": {"$ref": "#/allOf/99999999999999999999"}})", "[1]", true},
        NumberCase{R"({"additionalItems": false})", "[1]", true},
        NumberCase{R"({"maxProperties": 1e20})", R"({"a": 1})", true},
        NumberCase{R"({"contains": {}, "maxContains": 1e20})", "[1]", true},
        NumberCase{R"({"minItems": 1e20})", "[1]", false}));

TEST(SchemaViolations, AreNamedWhereTheFormShowsThem) {
  SchemaValidator validator(Json::parse(R"({
    "properties": {"name": {"type": "string", "minLength": 2}, "size": {"$ref": "#/$defs/size"}},
    "required": ["name", "email"],
    "dependentRequired": {"size": ["unit"]},
    "additionalProperties": false,
    "$defs": {"size": {"type": "integer", "maximum": 10}}
  })"),
                            "", NoPatterns);
  const std::vector<SchemaViolation> found = validator.Check(Json::parse(R"({"name": "A", "size": 11, "x/y": 1})"));
  const std::vector<SchemaViolation> expected{
      {"/name", "minLength", 2},
      {"/size", "maximum", 10},
      {"/x~1y", "additionalProperties", false},
      {"/email", "required", "email"},
      {"/unit", "dependentRequired", "size"},
  };
  EXPECT_EQ(found, expected);
}

TEST(SchemaViolations, OfAnAlternativeAreTheAlternativesOwn) {
  SchemaValidator validator(
      Json::parse(R"({"properties": {"port": {"anyOf": [{"type": "integer"}, {"const": "auto"}]}}})"), "", NoPatterns);
  const std::vector<SchemaViolation> found = validator.Check(Json::parse(R"({"port": "eighty"})"));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].at, "/port");
  EXPECT_EQ(found[0].keyword, "anyOf");
}

TEST(SchemaViolations, NeedNothingFetched) {
  // The meta-schema is the program's own; an address it cannot read is not
  // followed, and what it names is not checked.
  SchemaValidator validator(Json::parse(R"({"properties": {
    "schema": {"$ref": "https://json-schema.org/draft/2020-12/schema"},
    "elsewhere": {"$ref": "https://example.invalid/other.json"}}})"),
                            "", NoPatterns);
  EXPECT_TRUE(validator.IsValid(Json::parse(R"({"schema": {"type": "string"}, "elsewhere": 5})")));
  EXPECT_FALSE(validator.IsValid(Json::parse(R"({"schema": {"type": 5}})")));
}

// Texts a user may paste: long ones end in a verdict, not in a matcher
// that recurses once a character (the validator's process would die).
TEST(FormatCheck, LongTextsGetAVerdict) {
  const std::string ones(100000, '1');
  EXPECT_EQ(FormatHolds("uri", "http://[" + ones + "]/", nullptr), false);
  EXPECT_EQ(FormatHolds("uri", "http://example.org/" + ones, nullptr), true);
  for (const char* format : {"email", "hostname", "ipv4", "ipv6", "uuid", "duration", "date", "time", "date-time"})
    EXPECT_EQ(FormatHolds(format, ones, nullptr), false) << format;
  EXPECT_EQ(FormatHolds("unknown", ones, nullptr), std::nullopt);
}

}  // namespace
}  // namespace formsnare
