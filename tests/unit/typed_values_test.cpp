// The typed values of a form the program built: each field's value as its
// kind says, from what the form sent.
#include <gtest/gtest.h>

#include "cli/options.h"
#include "form/field_values.h"
#include "output/json_result.h"
#include "output/typed_values.h"

namespace formsnare {

namespace {

// The address has no query, so the pairs come from the body alone and the mode makes no difference
// to them.
Outcome Sent(const std::string& body) {
  return SubmissionOutcome("file:///here/", body, Methods::BodyThenQuery, "UTF-8");
}

TEST(TypedValuesTest, EachFieldAsItsKindSays) {
  // The name "größe" is split into two literals because a hex escape takes in every hex digit that
  // follows, and the "e" would become part of \x9F.
  const std::vector<ExpectedValue> expected = {{"name", ValueKind::Text},
                                               {"age", ValueKind::Number},
                                               {"weight", ValueKind::Number},
                                               {"agree", ValueKind::Boolean},
                                               {"spam", ValueKind::Boolean},
                                               {"pick", ValueKind::List},
                                               {"none", ValueKind::List},
                                               {"note", ValueKind::Text},
                                               {"intro", ValueKind::Nothing},
                                               {"gr\xC3\xB6\xC3\x9F"
                                                "e",
                                                ValueKind::Text}};
  const auto values =
      TypedValues(Sent("name=Ada+L&age=42&weight=-2.5&agree=on&pick=a&pick=b&note=&gr%C3%B6%C3%9Fe=1"), expected);
  // Keys follow the order of the expected list, not of the body. A checkbox that was not sent is
  // false, but a list that was not sent, a text sent empty and a field of kind Nothing are left
  // out, so none, note and intro have no key.
  EXPECT_EQ(values.dump(),
            "{\"name\":\"Ada L\",\"age\":42,\"weight\":-2.5,\"agree\":true,\"spam\":false,"
            "\"pick\":[\"a\",\"b\"],\"gr\xC3\xB6\xC3\x9F"
            "e\":\"1\"}");
}

// An alternative's values count only while every switch around it is on
// it; switched away from what the document had, that goes.
TEST(TypedValuesTest, OnlyTheChosenAlternativesValuesCount) {
  const std::vector<ExpectedValue> expected = {
      {.name = "pet.choice", .kind = ValueKind::Nothing, .path = {"pet"}},
      {.name = "pet.bark", .kind = ValueKind::Boolean, .path = {"pet", "bark"}, .when = {{"pet.choice", "1"}}},
      {.name = "pet.if.then", .kind = ValueKind::Nothing, .path = {"pet"}, .when = {{"pet.choice", "1"}}},
      {.name = "pet.leash",
       .kind = ValueKind::Boolean,
       .path = {"pet", "leash"},
       .when = {{"pet.choice", "1"}, {"pet.if.then", "on"}}},
      {.name = "pet.meow", .kind = ValueKind::Boolean, .path = {"pet", "meow"}, .when = {{"pet.choice", "2"}}},
      {.name = "pet.if.then", .kind = ValueKind::Nothing, .path = {"pet"}, .when = {{"pet.choice", "2"}}},
      {.name = "pet.litter",
       .kind = ValueKind::Boolean,
       .path = {"pet", "litter"},
       .when = {{"pet.choice", "2"}, {"pet.if.then", "on"}}},
  };
  // The first alternative's condition holds: the second's check box, which
  // shares the condition's name, is not there.
  EXPECT_EQ(TypedValues(Sent("pet.choice=1&pet.bark=on&pet.if.then=on&pet.leash=on"), expected).dump(),
            R"({"pet":{"bark":true,"leash":true}})");
  const nlohmann::ordered_json document = nlohmann::ordered_json::parse(R"({"pet": {"bark": true, "tag": 7}})");
  EXPECT_EQ(TypedValues(Sent("pet.choice=2&pet.meow=on"), expected, &document).dump(),
            R"({"pet":{"tag":7,"meow":true}})");
}

// Whole results print without a fraction or exponent while they fit 64 bits: "1e3" gives 1000.
// 12345678901234567891 is too big for a signed integer but fits an unsigned one, so its digits
// stay exact; 99999999999999999999 fits neither and becomes the floating-point 1e+20. Text that is
// no finite number stays a string, including "1e400", which overflows, whereas "1e-400" underflows
// to 0.
TEST(TypedValuesTest, NumbersAsSent) {
  EXPECT_EQ(NumberValue("42").dump(), "42");
  EXPECT_EQ(NumberValue("-0").dump(), "0");
  EXPECT_EQ(NumberValue("1e3").dump(), "1000");
  EXPECT_EQ(NumberValue("1.0").dump(), "1");
  EXPECT_EQ(NumberValue("-2.50").dump(), "-2.5");
  EXPECT_EQ(NumberValue("0.1").dump(), "0.1");
  EXPECT_EQ(NumberValue("-9223372036854775808").dump(), "-9223372036854775808");
  EXPECT_EQ(NumberValue("12345678901234567891").dump(), "12345678901234567891");
  EXPECT_EQ(NumberValue("99999999999999999999").dump(), "1e+20");
  EXPECT_EQ(NumberValue("12abc").dump(), "\"12abc\"");
  EXPECT_EQ(NumberValue("inf").dump(), "\"inf\"");
  EXPECT_EQ(NumberValue("1e-400").dump(), "0");
  EXPECT_EQ(NumberValue("1e400").dump(), "\"1e400\"");
}

// Each type of field gives the kind of value its type says.
TEST(TypedValuesTest, FieldTypesGiveTheirKinds) {
  const Options options = ReadOptions({"--field=t", "--field=n:number", "--field=i:integer", "--field=r:range",
                                       "--field=c:checkbox", "--field=g:checks", "--option=x", "--field=s:select",
                                       "--option=x", "--field=m:select", "--multiple", "--option=x", "--field=fs:files",
                                       "--field=f:file", "--field=d:date", "--field=l:label", "--field=h:hidden"});
  std::string kinds;
  for (const ExpectedValue& value : ExpectedValues(options.fields))
    kinds += value.name + "=" + "TNBbLOJX"[static_cast<int>(value.kind)] + " ";
  EXPECT_EQ(kinds, "t=T n=N i=N r=N c=B g=L s=T m=L fs=L f=T d=T l=X h=T ");
}

// A schema's form: nested objects at their path (there even when none of
// their members was given), choices among numbers or true/false as those.
TEST(TypedValuesTest, SchemaValuesAtTheirPaths) {
  // Each entry gives a name, a kind, the kind of a list's items and a path of keys. The path
  // decides the nesting, not the dots in the name: "a.b" has a single key and stays at the top
  // level. Without a path, as for yes, the name is the key.
  const std::vector<ExpectedValue> expected = {{"home", ValueKind::Object, ValueKind::Text, {"home"}},
                                               {"home.path", ValueKind::Text, ValueKind::Text, {"home", "path"}},
                                               {"home.size", ValueKind::Number, ValueKind::Text, {"home", "size"}},
                                               {"a.b", ValueKind::Truth, ValueKind::Text, {"a.b"}},
                                               {"nums", ValueKind::List, ValueKind::Number, {"nums"}},
                                               {"empty", ValueKind::Object, ValueKind::Text, {"empty"}},
                                               {"yes", ValueKind::Truth}};
  // An empty number is left out, so home has no size. "maybe" is neither true nor false and stays
  // a string, and empty appears as {} although nothing was sent for it.
  EXPECT_EQ(TypedValues(Sent("home.path=%2Fh&home.size=&a.b=false&nums=1&nums=2.5&yes=maybe"), expected).dump(),
            R"({"home":{"path":"/h"},"a.b":false,"nums":[1,2.5],"empty":{},"yes":"maybe"})");
  // A line break is one LF, as the user typed it and a schema counts it.
  EXPECT_EQ(TypedValues(Sent("home.path=a%0D%0Ab"), expected)["home"]["path"], "a\nb");
}

// The document gains "values" for a submission only, after "fields".
TEST(TypedValuesTest, InTheJsonDocument) {
  const std::vector<ExpectedValue> expected = {{"n", ValueKind::Number}, {"l", ValueKind::List}};
  // The same submission shows both forms: fields keeps the sent text "1", while values holds the
  // number 1 and wraps the single x in a list.
  EXPECT_EQ(RenderJson(Sent("n=1&l=x"), expected),
            "{\n  \"status\": \"submitted\",\n  \"url\": \"file:///here/\",\n  \"fields\": [\n"
            "    {\"name\": \"n\", \"value\": \"1\"},\n    {\"name\": \"l\", \"value\": \"x\"}\n  ],\n"
            "  \"values\": {\n    \"n\": 1,\n    \"l\": [\n      \"x\"\n    ]\n  },\n"
            "  \"program\": \"Formsnare\"\n}\n");
  // The _ACTION_ pair turns the outcome into a cancellation, which gets no values even though
  // expected kinds are passed.
  const std::string cancelled = RenderJson(Sent("_ACTION_=cancel"), expected);
  EXPECT_EQ(cancelled.find("values"), std::string::npos) << cancelled;
  // Without a list of expected values, a submission has no values either.
  EXPECT_EQ(RenderJson(Sent("n=1")).find("values"), std::string::npos);
}

}  // namespace

}  // namespace formsnare
