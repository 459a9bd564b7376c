// What the page is told when the values break the schema: each problem at
// the field the value came from, what no field holds above them all.
#include <gtest/gtest.h>

#include "output/values_check.h"
#include "system/answering_process.h"

namespace formsnare {
namespace {

using Json = nlohmann::ordered_json;

TEST(ViolationsUpdate, TellsEachProblemAtItsField) {
  const std::vector<ExpectedValue> expected{
      {.name = "name"},
      {.name = "street", .path = {"address", "street"}},
      {.name = "tags", .kind = ValueKind::Json},
      {.name = "note", .kind = ValueKind::Nothing},
  };
  const std::vector<SchemaViolation> found{
      {"/address/street", "minLength", 3}, {"/address/street", "pattern", "^[A-Z]"},
      {"/tags/0/id", "type", "integer"},  // inside a field's JSON text
      {"/address", "required", "zip"},    // an object the form shows no field for
      {"", "not", Json::object()},         {"/name", "required", "name"},
  };
  EXPECT_EQ(ViolationsUpdate(found, expected).value_or("none"), Json::parse(R"({"invalid": {
              "name": "Fill this in.",
              "street": "Use at least 3 characters. Use the requested format.",
              "tags": "/0/id: Use a value of the kind the schema asks for."},
              "problems": ["/address: Fill this in.", "This does not fit the schema (not)."]})")
                                                                    .dump());
  EXPECT_FALSE(ViolationsUpdate({}, expected));
}

// A value no alternative takes is said at the switch; what one alternative's
// own check finds, at that alternative's field (named as the property).
TEST(ViolationsUpdate, TellsASwitchWhatFitsNoAlternative) {
  const std::vector<ExpectedValue> expected{
      {.name = "pet.choice", .kind = ValueKind::Nothing, .path = {"pet"}},
      {.name = "pet", .kind = ValueKind::Object, .path = {"pet"}, .when = {{"pet.choice", "1"}}},
      {.name = "port.choice", .kind = ValueKind::Nothing, .path = {"port"}},
      {.name = "port", .kind = ValueKind::Number, .path = {"port"}, .when = {{"port.choice", "1"}}},
  };
  EXPECT_EQ(
      ViolationsUpdate({{"/pet", "oneOf", Json::array()}, {"/port", "not", Json::object()}}, expected).value_or("none"),
      R"({"invalid":{"pet.choice":"This does not fit the schema (oneOf).","port":"This does not fit the schema (not)."},"problems":[]})");
}

TEST(ViolationsUpdate, PutsADocumentsProblemsAtItsOneField) {
  const std::vector<ExpectedValue> expected{{.name = "_DOCUMENT_", .kind = ValueKind::Json, .whole = true}};
  EXPECT_EQ(ViolationsUpdate({{"", "anyOf", Json::array()}, {"/a", "maximum", 2.5}}, expected).value_or("none"),
            R"({"invalid":{"_DOCUMENT_":"This does not fit the schema (anyOf). /a: Use 2.5 or less."},"problems":[]})");
}

// A field checks its own format as the user types: only JSON text typed by
// the user (and no member a field does not show) has its formats said here.
TEST(ViolationsUpdate, SaysFormatsOnlyInsideJsonText) {
  const std::vector<ExpectedValue> expected{
      {.name = "mail"},
      {.name = "hosts", .kind = ValueKind::Json, .typedAsJson = true},
      {.name = "list", .kind = ValueKind::Json},  // a list of objects: its entries' fields check
  };
  EXPECT_EQ(ViolationsUpdate({{"/mail", "format", "email"},
                              {"/hosts/0/1", "format", "ipv4"},
                              {"/list/0/at", "format", "date"},
                              {"/kept", "format", "uuid"}},
                             expected)
                .value_or("none"),
            R"({"invalid":{"hosts":"/0/1: Write it in the form 192.0.2.1."},"problems":[]})");
  // What only a field's own check would say holds nothing back.
  EXPECT_FALSE(ViolationsUpdate({{"/mail", "format", "email"}}, expected));
}

TEST(AnsweringProcess, AnswersEachQuestionInTurn) {
  AnsweringProcess process(
      [] { return [](const std::string& question) { return question + std::string(question.size(), '!'); }; });
  EXPECT_EQ(process.Ask("a", 10000).value_or("none"), "a!");
  const std::string large(1 << 20, 'x');  // more than a socket holds at once
  EXPECT_EQ(process.Ask(large, 10000).value_or("none").size(), large.size() * 2);
}

TEST(AnsweringProcess, ThatCannotAnswerSaysNothing) {
  AnsweringProcess process([]() -> AnsweringProcess::Answer { throw std::runtime_error("no module"); });
  EXPECT_FALSE(process.Ask("a", 10000));
  EXPECT_FALSE(process.Ask("b", 10000));  // and is asked nothing more
}

}  // namespace
}  // namespace formsnare
