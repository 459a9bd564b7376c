// Forms from a JSON Schema, filled in with real keys under a window manager.
// The official JSON Schema test suite's cases for the keywords a form
// checks, each typed into a field of its own, are sent exactly when the
// suite says they are valid, and each case it calls invalid keeps the form
// open with a message at that field. What a schema form sends as "values"
// is an instance of its schema, as a standard validator says.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <set>

#include <nlohmann/json.hpp>

#include "e2e/fixture.h"
#include "e2e/harness.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// Debian's json-schema-test-suite: draft 7 is the newest it has, and the
// keywords below mean the same in draft 2020-12.
const std::string SuiteFolder = "/usr/share/json-schema-test-suite/tests/draft7/";
// The project's copy of the newer draft 2020-12, whose formats' tests are
// fuller (leap seconds, the days of each month).
const std::string NewerSuiteFolder = FORMSNARE_SOURCE_DIR "/tests/data/json-schema-test-suite/tests/draft2020-12/";

struct SuiteCase {
  std::string description;
  Json data;
  bool valid = false;
  Json schema = nullptr;  // the field's, once the case is in a form
};

// One group of the suite: a schema and the values it is tried with, those
// a user can type into the field the schema makes.
struct SuiteGroup {
  std::string name;
  Json schema;
  std::vector<SuiteCase> cases;
};

// What the field needs besides the keyword: the suite's schemas leave the
// type open, a form's field has one.
enum class Kind { Text, Number, List };

Kind KindOf(const std::string& keyword) {
  if (keyword == "minLength" || keyword == "maxLength" || keyword == "pattern") return Kind::Text;
  if (keyword == "minItems" || keyword == "maxItems" || keyword == "uniqueItems") return Kind::List;
  return Kind::Number;
}

bool Typeable(const Json& data, Kind kind) {
  // (A text field holds no line break: the browser drops it.)
  if (kind == Kind::Text)
    return data.is_string() && data.get<std::string>().find_first_of("'\n\r") == std::string::npos;
  if (kind == Kind::Number) return data.is_number();
  // Check boxes: numbers, each checked once.
  if (!data.is_array()) return false;
  std::set<double> seen;
  for (const Json& item : data)
    if (!item.is_number() || !seen.insert(item.get<double>()).second) return false;
  return true;
}

std::string NameOf(std::string text) {
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

std::vector<SuiteGroup> SuiteGroups() {
  std::vector<SuiteGroup> groups;
  for (const std::string keyword :
       {"minLength", "maxLength", "pattern", "multipleOf", "minimum", "maximum", "exclusiveMinimum", "exclusiveMaximum",
        "minItems", "maxItems", "uniqueItems", "type"}) {
    std::ifstream file(SuiteFolder + keyword + ".json");
    if (!file) {
      groups.push_back({"missing_" + keyword, nullptr, {}});  // fails: the suite is not installed
      continue;
    }
    for (const Json& group : Json::parse(file)) {
      Json schema = group["schema"];
      // Of "type", the numbers' groups: a string field's text is always a string.
      if (keyword == "type" && schema["type"] != "integer" && schema["type"] != "number") continue;
      const Kind kind = keyword == "type" ? Kind::Number : KindOf(keyword);
      SuiteGroup made{NameOf(keyword + "_" + group["description"].get<std::string>()), schema, {}};
      for (const Json& test : group["tests"])
        if (Typeable(test["data"], kind))
          made.cases.push_back({test["description"], test["data"], test["valid"].get<bool>()});
      if (made.cases.empty()) continue;
      if (kind == Kind::Text) made.schema["type"] = "string";
      if (kind == Kind::Number && !made.schema.contains("type")) made.schema["type"] = "number";
      if (kind == Kind::List) {
        std::map<double, Json> choices;  // each number once, as the suite writes it
        for (const SuiteCase& test : made.cases)
          for (const Json& item : test.data) choices.emplace(item.get<double>(), item);
        Json list = Json::array();
        for (const auto& [unused, choice] : choices) list.push_back(choice);
        made.schema["type"] = "array";
        made.schema["items"] = {{"enum", list}};
      }
      groups.push_back(std::move(made));
    }
  }
  // The formats a form checks, of those this draft's suite has (as an
  // option: the standard lets an implementation leave formats unchecked).
  // (Dates and times in text fields, as ui:widget "text" makes them.)
  for (const std::string format : {"ipv4", "ipv6", "hostname", "regex", "date", "time", "date-time"}) {
    const bool dated = format == "date" || format == "time" || format == "date-time";
    std::ifstream file((dated ? NewerSuiteFolder : SuiteFolder) + "optional/format/" + format + ".json");
    if (!file) {
      groups.push_back({"missing_format_" + format, nullptr, {}});
      continue;
    }
    for (const Json& group : Json::parse(file)) {
      SuiteGroup made{NameOf("format_" + format + "_" + group["description"].get<std::string>()),
                      {{"type", "string"}, {"format", format}},
                      {}};
      for (const Json& test : group["tests"])
        if (Typeable(test["data"], Kind::Text))
          made.cases.push_back({test["description"], test["data"], test["valid"].get<bool>()});
      if (!made.cases.empty()) groups.push_back(std::move(made));
    }
  }
  // ... and those it does not have, as later drafts' suites write them.
  groups.push_back({"format_uuid",
                    {{"type", "string"}, {"format", "uuid"}},
                    {{"lower case", "2eb8aa08-aa98-11ea-b4aa-73b441d16380", true},
                     {"upper case", "2EB8AA08-AA98-11EA-B4AA-73B441D16380", true},
                     {"wrong length", "2eb8aa08-aa98-11ea-b4aa-73b441d1638", false},
                     {"no dashes", "2eb8aa08aa9811eab4aa73b441d16380", false}}});
  groups.push_back({"format_duration",
                    {{"type", "string"}, {"format", "duration"}},
                    {{"everything", "P4Y3M2DT1H5M6S", true},
                     {"weeks", "P2W", true},
                     {"no elements", "P", false},
                     {"no time elements", "P1DT", false},
                     {"days without months", "P1Y2D", false},
                     {"weeks and days", "P1W1D", false}}});
  // The cases a schema's reader gets wrong most often, which the suite of
  // this draft does not have.
  groups.push_back({"integer_takes_a_whole_float",
                    {{"type", "integer"}},
                    {{"1.0 is an integer", 1.0, true}, {"1.5 is not", 1.5, false}}});
  groups.push_back({"multipleOf_small_multiple_of_a_large_integer",
                    {{"type", "integer"}, {"multipleOf", 1e-8}},
                    {{"a large integer", 12391239123, true}, {"a fraction too small", 0.000000001, false}}});
  groups.push_back({"multipleOf_decimal_not_binary",
                    {{"type", "number"}, {"multipleOf", 0.1}},
                    {{"three times, which binary fractions miss", 0.3, true}, {"not", 0.35, false}}});
  // Not the suite's: a pattern the browser cannot read lets nothing through
  // (rather than everything).
  groups.push_back({"pattern_unreadable", {{"type", "string"}, {"pattern", "("}}, {{"anything", "x", false}}});
  groups.push_back({"pattern_in_characters",
                    {{"type", "string"}, {"pattern", "^.$"}},
                    {{"one character beyond 16 bits", "\U0001F600", true}, {"two", "ab", false}}});
  return groups;
}

// The groups' cases in three forms, one for each kind of field: texts,
// numbers and lists. A form with no schema: the suite is not installed.
std::vector<SuiteGroup> SuiteForms() {
  std::map<std::string, SuiteGroup> forms;
  for (const SuiteGroup& group : SuiteGroups()) {
    if (group.schema.is_null()) return {{"suite_not_installed", nullptr, {}}};
    const std::string format = group.schema.value("format", "");
    // (Dates and times, of many cases, a form of each format.)
    const std::string kind = format == "date" || format == "time" ? format + "s"
                             : format == "date-time"              ? "date_times"
                             : group.schema["type"] == "string"   ? "texts"
                             : group.schema["type"] == "array"    ? "lists"
                                                                  : "numbers";
    SuiteGroup& form = forms[kind];
    form.name = kind;
    form.schema = Json::object();
    for (SuiteCase test : group.cases) {
      test.description = group.name + ": " + test.description;
      test.schema = group.schema;
      form.cases.push_back(std::move(test));
    }
  }
  std::vector<SuiteGroup> list;
  for (auto& [unused, form] : forms) list.push_back(std::move(form));
  return list;
}

class SchemaForm : public UnderWindowManager {
 protected:
  // Runs the program on the schema and, once its window has the keyboard,
  // sends each xdotool command in turn; then `afterwards`.
  static RunResult RunSchema(const std::string& schema, const std::vector<std::string>& keys,
                             std::function<void(pid_t)> afterwards = nullptr, RunOptions options = {},
                             std::vector<std::string> arguments = {"--json"}, const std::string& title = FormTitle) {
    Folder folder;
    folder.Write("form.json", schema);
    arguments.push_back("--schema=" + folder.Path() + "/form.json");
    return Run(
        arguments,
        [&](pid_t pid) {
          if (TypeInto(title, keys) && afterwards) afterwards(pid);
        },
        options);
  }

  // Whether a standard validator takes the instance; `beside` are the
  // files of the documents the schema's references name.
  static std::string Validate(const std::string& schema, const Json& instance,
                              const std::vector<std::string>& beside = {}) {
    Folder folder;
    folder.Write("schema.json", schema);
    folder.Write("instance.json", instance.dump());
    std::vector<std::string> command = {FORMSNARE_PYTHON, FORMSNARE_E2E_DIR "/check_instance.py",
                                        folder.Path() + "/schema.json", folder.Path() + "/instance.json"};
    command.insert(command.end(), beside.begin(), beside.end());
    const RunResult checked = RunCommand(command, RunOptions{});
    return checked.exitCode == 0 ? "valid" : "not valid: " + checked.output;
  }
};

// The characters beyond the keyboard's that the cases type.
std::set<uint32_t> CharactersToMap(const std::vector<SuiteGroup>& groups) {
  std::set<uint32_t> found;
  for (const SuiteGroup& group : groups)
    for (const SuiteCase& test : group.cases) {
      if (!test.data.is_string()) continue;
      const std::string text = test.data.get<std::string>();
      for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        if (length > 1) {
          uint32_t code = byte & (0xFF >> (length + 1));
          for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
          found.insert(code);
        }
        i += length;
      }
    }
  return found;
}

class SuiteCases : public SchemaForm, public testing::WithParamInterface<SuiteGroup> {
 protected:
  // xdotool types a character the keyboard lacks by changing the keyboard
  // map just before the key, which the program may read too late: the
  // characters get keys of their own before any program starts.
  static void SetUpTestSuite() {
    SchemaForm::SetUpTestSuite();
    RunOptions options;
    options.display = display_->Name();
    std::istringstream keymap(RunCommand({"xmodmap", "-pke"}, options).output);
    std::vector<int> free;
    for (std::string line; std::getline(keymap, line);)
      if (int code = 0; std::sscanf(line.c_str(), "keycode %d =", &code) == 1 &&
                        line.find_first_not_of(' ', line.find('=') + 1) == std::string::npos)
        free.push_back(code);
    const std::set<uint32_t> characters = CharactersToMap(SuiteForms());
    ASSERT_GE(free.size(), characters.size());
    size_t next = 0;
    for (uint32_t code : characters) {
      char keysym[16];
      std::snprintf(keysym, sizeof keysym, "U%04X", code);
      RunCommand({"xmodmap", "-e", "keycode " + std::to_string(free[next++]) + " = " + keysym}, options);
    }
  }

  // A form with a field for each case ("c0", "c1", ...), the case's value
  // typed into it, and the keys that then press OK.
  // A date or a time is typed into a text field (ui:widget "text").
  static std::pair<std::string, std::vector<std::string>> FormFor(const std::vector<SuiteCase>& cases,
                                                                  Json* ui = nullptr) {
    Json properties = Json::object();
    std::vector<std::string> keys;
    for (size_t i = 0; i < cases.size(); ++i) {
      properties["c" + std::to_string(i)] = cases[i].schema;
      const std::string format = cases[i].schema.value("format", "");
      if (ui && (format == "date" || format == "time" || format == "date-time"))
        (*ui)["c" + std::to_string(i)] = {{"ui:widget", "text"}};
      const Json& data = cases[i].data;
      if (data.is_array()) {
        // A check box each, in the order of the choices: Space checks one.
        for (const Json& choice : cases[i].schema["items"]["enum"]) {
          const bool chosen = std::find(data.begin(), data.end(), choice) != data.end();
          keys.push_back(chosen ? "key space Tab" : "key Tab");
        }
        continue;
      }
      const std::string text = data.is_string() ? data.get<std::string>() : data.dump();
      if (!text.empty()) keys.push_back("type '" + text + "'");
      keys.push_back("key Tab");
    }
    keys.push_back("key Tab Return");  // past Cancel, on OK
    // Each field holds a value, as each case is one: an empty list is one
    // too, and its property is there.
    Json required = Json::array();
    for (const auto& [name, unused] : properties.items()) required.push_back(name);
    const Json schema = {{"type", "object"}, {"properties", properties}, {"required", required}};
    return {schema.dump(), keys};
  }
};

// The cases the suite calls valid, together: the form is sent, and its
// values are the cases' own, an instance of the schema.
TEST_P(SuiteCases, ValidValuesAreSent) {
  const SuiteGroup& group = GetParam();
  ASSERT_FALSE(group.schema.is_null()) << "the JSON Schema test suite is not installed: " << SuiteFolder;
  std::vector<SuiteCase> valid;
  for (const SuiteCase& test : group.cases)
    if (test.valid) valid.push_back(test);
  if (valid.empty()) GTEST_SKIP() << "the suite has no valid case a user can type here";
  Json ui = Json::object();
  const auto [schema, keys] = FormFor(valid, &ui);
  Folder folder;
  folder.Write("ui.json", ui.dump());
  const RunResult run = RunSchema(schema, keys, nullptr, {}, {"--json", "--ui-schema=" + folder.Path() + "/ui.json"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  const Json& values = result["values"];
  Json crossChecked = values;
  for (size_t i = 0; i < valid.size(); ++i) {
    const std::string name = "c" + std::to_string(i);
    const Json& data = valid[i].data;
    EXPECT_EQ(values.value(name, Json()), data) << valid[i].description;
    // (python3-jsonschema refuses a leap second, which the suite takes.)
    if (valid[i].description.find("leap second") != std::string::npos) crossChecked[name] = nullptr;
  }
  Json crossSchema = Json::parse(schema);
  for (const auto& [name, value] : crossChecked.items())
    if (value.is_null()) crossSchema["properties"][name] = Json::object();
  EXPECT_EQ(Validate(crossSchema.dump(), crossChecked), "valid") << values.dump();
}

// All the cases at once: OK keeps the form open, and exactly the fields of
// the cases the suite calls invalid show a message, which a screen reader
// reads with the field.
TEST_P(SuiteCases, InvalidValuesKeepTheFormOpen) {
  const SuiteGroup& group = GetParam();
  ASSERT_FALSE(group.schema.is_null()) << "the JSON Schema test suite is not installed: " << SuiteFolder;
  if (std::all_of(group.cases.begin(), group.cases.end(), [](const SuiteCase& test) { return test.valid; }))
    GTEST_SKIP() << "the suite has no invalid case a user can type here";
  Json ui = Json::object();
  const auto [schema, keys] = FormFor(group.cases, &ui);
  Folder folder;
  folder.Write("ui.json", ui.dump());
  SessionBus bus;
  RunOptions options;
  options.environment = {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address()};
  options.expectedExitCode = 1;
  options.timeout = 60s;  // (typing the dates' fifty cases takes a while)
  // The refusal is said too, with how many fields need mending.
  const auto invalid =
      std::count_if(group.cases.begin(), group.cases.end(), [](const SuiteCase& c) { return !c.valid; });
  const std::string said =
      invalid == 1 ? "1 field needs your attention." : std::to_string(invalid) + " fields need your attention.";
  std::map<std::string, std::string> lines;  // each field's, in the accessible tree
  std::string whole;
  RunSchema(
      schema, keys,
      [&](pid_t pid) {
        // Every message shows at once when OK is pressed: wait for one.
        const bool shown = WaitUntil([&] {
          lines.clear();
          whole = AccessibleTree(display_->Name(), bus);
          std::istringstream tree(whole);
          bool any = false;
          for (std::string line; std::getline(tree, line);)
            for (size_t i = 0; i < group.cases.size(); ++i)
              // (A required field's name says so; a list is there when empty.)
              if (const std::string name = "|c" + std::to_string(i);
                  line.find(name + "|") != std::string::npos || line.find(name + " (required)|") != std::string::npos) {
                lines[name] = line;
                any = any || line.find(" [") != std::string::npos;
              }
          return any && whole.find("|" + said) != std::string::npos;
        });
        EXPECT_TRUE(shown) << "no message after OK:\n" << whole;
        kill(pid, SIGTERM);
      },
      options, {"--json", "--ui-schema=" + folder.Path() + "/ui.json"});
  EXPECT_NE(whole.find("|" + said), std::string::npos) << said << "\n" << whole;
  for (size_t i = 0; i < group.cases.size(); ++i) {
    const std::string& line = lines["|c" + std::to_string(i)];
    // Invalid to a screen reader exactly where the message shows.
    EXPECT_EQ(line.find(" invalid") == std::string::npos, group.cases[i].valid) << line;
    EXPECT_EQ(line.find(" [") == std::string::npos, group.cases[i].valid)
        << group.cases[i].description << ": " << group.cases[i].data.dump() << "\n"
        << line;
  }
}

INSTANTIATE_TEST_SUITE_P(JsonSchemaTestSuite, SuiteCases, testing::ValuesIn(SuiteForms()),
                         [](const testing::TestParamInfo<SuiteGroup>& info) { return info.param.name; });

// The example account form: the first field has the focus (ui:autofocus),
// the order is the ui-schema's; a choice by its label sends its value, a
// nested object's fields go by their path.
const std::vector<std::string> AccountKeys = {"type ada",
                                              "key Tab",
                                              "type 'Ada Lovelace'",
                                              "key Tab",
                                              "type 's3cret pass'",
                                              "key Tab",
                                              "type 1001",
                                              "key Tab Tab",            // the shell keeps its default
                                              "key space Tab Tab Tab",  // audio
                                              "type /home/ada",
                                              "key Return"};

// As JSON: the values are an instance of the schema.
TEST_F(SchemaForm, ExampleValuesAreAnInstanceOfTheSchema) {
  const std::string schema = ReadWholeFile(FORMSNARE_SOURCE_DIR "/examples/new-account.schema.json");
  const RunResult run =
      RunSchema(schema, AccountKeys, nullptr, {},
                {"--json", "--ui-schema=" FORMSNARE_SOURCE_DIR "/examples/new-account.ui.json"}, "New account");
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(),
            R"({"login":"ada","name":"Ada Lovelace","password":"s3cret pass","uid":1001,"shell":"/bin/bash",)"
            R"("groups":["audio"],"home":{"path":"/home/ada","create":true}})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// As shell assignments, the default without a format: each sent pair, a
// nested property's name its path with "_" for ".".
TEST_F(SchemaForm, ExampleAsShellAssignments) {
  const std::string schema = ReadWholeFile(FORMSNARE_SOURCE_DIR "/examples/new-account.schema.json");
  EXPECT_EQ(RunSchema(schema, AccountKeys, nullptr, {},
                      {"--ui-schema=" FORMSNARE_SOURCE_DIR "/examples/new-account.ui.json"}, "New account")
                .output,
            "login='ada'\nname='Ada Lovelace'\npassword='s3cret pass'\nuid='1001'\nshell='/bin/bash'\n"
            "groups='audio'\nhome_path='/home/ada'\nhome_create='on'\nexpires=''\n");
}

// The example script prints the values, which jq reads as they are.
TEST_F(SchemaForm, ExampleScriptPrintsTheValues) {
  RunOptions options;
  options.display = display_->Name();
  options.whileRunning = [&](pid_t) { TypeInto("New account", AccountKeys); };
  const RunResult result = RunCommand({"bash", FORMSNARE_SOURCE_DIR "/examples/new-account.sh"}, options);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(Json::parse(result.output, nullptr, false).dump(),
            R"({"login":"ada","name":"Ada Lovelace","password":"s3cret pass","uid":1001,"shell":"/bin/bash",)"
            R"("groups":["audio"],"home":{"path":"/home/ada","create":true}})")
      << result.output;
}

// A schema's date-time and time carry the user's offset from UTC (here
// Tokyo's, which has no summer time), the local time shown in the control.
TEST_F(SchemaForm, TimesCarryTheUsersOffset) {
  const std::string schema = R"({"properties": {
      "when": {"type": "string", "format": "date-time", "default": "2026-12-18T09:30:00+09:00"},
      "at": {"type": "string", "format": "time", "default": "10:15:00+09:00"}}})";
  RunOptions options;
  options.environment = {"TZ=Asia/Tokyo"};
  const RunResult run = RunSchema(schema, {"key Return"}, nullptr, options);
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"when":"2026-12-18T09:30:00+09:00","at":"10:15:00+09:00"})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// A default given in another offset comes back as it went in: the control
// shows its time as written, and the page sends it with that offset.
TEST_F(SchemaForm, DefaultsKeepTheirOwnOffset) {
  const std::string schema = R"({"properties": {
      "when": {"type": "string", "format": "date-time", "default": "2026-12-18T09:30:00+05:30"},
      "summer": {"type": "string", "format": "date-time", "default": "2026-06-01T08:00:00-04:00"},
      "precise": {"type": "string", "format": "date-time", "default": "2026-12-18T09:30:00.123456+01:00"},
      "at": {"type": "string", "format": "time", "default": "10:15:00Z"}}})";
  RunOptions options;
  options.environment = {"TZ=Asia/Tokyo"};
  const RunResult run = RunSchema(schema, {"key Return"}, nullptr, options);
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"when":"2026-12-18T09:30:00+05:30","summer":"2026-06-01T08:00:00-04:00",)"
                                     R"("precise":"2026-12-18T09:30:00.123456+01:00","at":"10:15:00Z"})");
}

// What the ui-schema holds that the form does not read (another
// renderer's keyword, an entry naming no property) is one line each on
// standard error, and the form is shown; "ui:options" stands for the
// keywords it holds, and "ui:enumNames" labels the choices.
TEST_F(SchemaForm, UiEntriesNotReadAreReportedAndIgnored) {
  Folder folder;
  folder.Write("form.ui.json", R"({"a": {"ui:classNames": "big", "ui:options": {"title": "Colour", "widget": "radio"},
                                         "ui:enumNames": ["Red", "Green"]},
                                   "gone": {}})");
  RunOptions options;
  options.standardErrorFile = folder.Path() + "/stderr";
  const RunResult run =
      RunSchema(R"({"properties": {"a": {"enum": ["r", "g"], "default": "r"}}})", {"key Right", "key Return"}, nullptr,
                options, {"--ui-schema=" + folder.Path() + "/form.ui.json"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "a='g'\n");
  EXPECT_EQ(ReadWholeFile(options.standardErrorFile),
            "formsnare: --ui-schema: \"gone\" is no property of the schema (ignored) at #\n"
            "formsnare: --ui-schema: ui:classNames is not read by the form (ignored) at #/a\n");
}

// That renderer's widgets with real keys: true or false as two radio
// buttons, a text as an address field that the page checks as one.
TEST_F(SchemaForm, WidgetsOfThatRendererAreTypedInto) {
  Folder folder;
  folder.Write("form.ui.json", R"({"agree": {"ui:widget": "radio"}, "mail": {"ui:widget": "email"}})");
  const std::string schema = R"({"required": ["agree"], "properties": {"agree": {"type": "boolean"},
      "mail": {"type": "string"}}})";
  const RunResult run = RunSchema(
      schema,
      {"key space", "key Right", "key Tab", "type ada", "key ctrl+Return", "type @example.org", "key ctrl+Return"},
      nullptr, {}, {"--json", "--ui-schema=" + folder.Path() + "/form.ui.json"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"agree":false,"mail":"ada@example.org"})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// A part the form has no control for yet is typed as JSON text: text that
// is no JSON keeps the form open, and the values hold what was typed, as
// JSON, valid for the schema; one line on standard error says which parts
// and why.
TEST_F(SchemaForm, UnbuiltPartsAreTypedAsJson) {
  const std::string schema = R"({"properties": {
      "name": {"type": "string"},
      "grid": {"type": "array", "items": {"type": "array", "items": {"type": "integer"}}, "default": [[1]]},
      "port": {"propertyNames": {"maxLength": 3}}}})";
  Folder folder;
  RunOptions options;
  options.standardErrorFile = folder.Path() + "/stderr";
  const RunResult run = RunSchema(schema,
                                  {"type Ada", "key Tab", "key ctrl+a", "type '[[1, 2], [3]]'", "key Tab", "type 80x",
                                   "key ctrl+Return", "key BackSpace", "key ctrl+Return"},
                                  nullptr, options);
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"name":"Ada","grid":[[1,2],[3]],"port":80})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
  EXPECT_EQ(ReadWholeFile(options.standardErrorFile),
            "formsnare: --schema: the form has no control yet for a list of values that are not texts, numbers or "
            "choices at #/properties/grid/items; \"propertyNames\" at #/properties/port: asked for as JSON text\n");
}

// Inside JSON text, a format a form can check is checked too: a wrong
// address keeps the form open, said where it is, until mended.
TEST_F(SchemaForm, FormatsInsideJsonTextAreChecked) {
  const std::string schema = R"({"properties": {"hosts": {"type": "array",
      "items": {"type": "array", "items": {"type": "string", "format": "ipv4"}}}}})";
  const RunResult run = RunSchema(schema, {R"(type '[["10.0.0.1", "10.0.0.300"]]')", "key ctrl+Return", "key ctrl+a",
                                           R"(type '[["10.0.0.1"]]')", "key ctrl+Return"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"hosts":[["10.0.0.1"]]})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
  EXPECT_NE(Validate(schema, Json::parse(R"({"hosts": [["10.0.0.1", "10.0.0.300"]]})")), "valid");
}

// Before the values go they are checked against the whole schema: what no
// one field checks (a member that another asks for, what a part typed as
// JSON holds, a rule of the whole object) keeps the form open, said at its
// field and, for the whole, above the buttons; mended, the values are sent.
TEST_F(SchemaForm, WholeSchemaIsCheckedBeforeTheValuesGo) {
  const std::string schema = R"({"properties": {
      "name": {"type": "string"}, "unit": {"type": "string"}, "size": {"type": "integer"},
      "grid": {"type": "array", "items": {"type": "array", "items": {"type": "integer"}}}},
    "dependentRequired": {"size": ["unit"]},
    "not": {"properties": {"name": {"const": "root"}}, "required": ["name"]}})";
  SessionBus bus;
  RunOptions options;
  options.environment = {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address()};
  std::string tree;
  const RunResult run = RunSchema(
      schema, {"type root", "key Tab Tab", "type 5", "key Tab", "type '[[\"x\"]]'", "key ctrl+Return"},
      [&](pid_t) {
        const bool shown = WaitUntil([&] {
          tree = AccessibleTree(display_->Name(), bus);
          return tree.find("|unit| [Fill this in.]") != std::string::npos &&
                 tree.find("|grid|[[\"x\"]] [/0/0: Use a value of the kind the schema asks for.]") !=
                     std::string::npos &&
                 tree.find("|This does not fit the schema (not).") != std::string::npos;
        });
        EXPECT_TRUE(shown) << tree;
        // The focus is on the first field to mend.
        for (const char* keys : {"type cm", "key Tab Tab", "key ctrl+a", "type [[8080]]",
                                 "key shift+Tab shift+Tab shift+Tab", "key ctrl+a", "type ada", "key ctrl+Return"})
          Xdotool(display_->Name(), keys);
      },
      options);
  EXPECT_EQ(run.output.substr(run.output.find("\"values\"")),
            "\"values\": {\n    \"name\": \"ada\",\n    \"unit\": \"cm\",\n    \"size\": 5,\n    \"grid\": [\n      [\n"
            "        8080\n      ]\n    ]\n  },\n  \"program\": \"Formsnare\"\n}\n")
      << run.output;
  EXPECT_EQ(Validate(schema, Json::parse(run.output)["values"]), "valid");
}

// An anyOf is a switch among its alternatives' own fields: switched away
// and back, what was typed in each is still there, and only the chosen
// one's value is sent. (Were a switch not to change, the text would go
// into the number and hold the form back.)
TEST_F(SchemaForm, SwitchKeepsWhatEachAlternativeHolds) {
  const std::string schema = R"({"properties": {
      "port": {"title": "Port", "anyOf": [{"type": "integer", "title": "Number"}, {"type": "string", "title": "Name"}]}}})";
  const std::vector<std::string> typed = {"key Tab", "type 8080", "key shift+Tab", "key Down",
                                          "key Tab", "type http", "key shift+Tab", "key Up"};
  std::vector<std::string> back = typed, again = typed;
  back.push_back("key ctrl+Return");
  again.insert(again.end(), {"key Down", "key ctrl+Return"});
  const RunResult first = RunSchema(schema, back), second = RunSchema(schema, again);
  const auto sent = [](const std::string& output) {
    return output.substr(std::min(output.find("\"fields\""), output.size()));
  };
  EXPECT_EQ(sent(first.output), R"("fields": [
    {"name": "port.choice", "value": "1"},
    {"name": "port", "value": "8080"}
  ],
  "values": {
    "port": 8080
  },
  "program": "Formsnare"
}
)");
  EXPECT_EQ(sent(second.output), R"("fields": [
    {"name": "port.choice", "value": "2"},
    {"name": "port", "value": "http"}
  ],
  "values": {
    "port": "http"
  },
  "program": "Formsnare"
}
)");
  EXPECT_EQ(Validate(schema, Json::parse(second.output)["values"]), "valid");
}

// What the whole schema's check finds in a switch's value is said at the
// chosen alternative's field, not at the hidden one of the same name.
TEST_F(SchemaForm, SwitchSaysWhatIsWrongAtTheChosenAlternative) {
  const std::string schema = R"({"properties": {"port": {"anyOf": [{"type": "string"}, {"type": "integer"}]}},
    "allOf": [{"properties": {"port": {"not": {"const": 80}}}}]})";
  SessionBus bus;
  RunOptions options;
  options.environment = {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address()};
  std::string tree;
  const RunResult run = RunSchema(
      schema, {"key Down", "key Tab", "type 80", "key ctrl+Return"},
      [&](pid_t) {
        EXPECT_TRUE(WaitUntil([&] {
          tree = AccessibleTree(display_->Name(), bus);
          return tree.find("|80 [This does not fit the schema (not).] focused invalid") != std::string::npos;
        })) << tree;
        for (const char* keys : {"key BackSpace", "type 1", "key ctrl+Return"}) Xdotool(display_->Name(), keys);
      },
      options);
  EXPECT_EQ(Json::parse(run.output, nullptr, false).value("values", Json()).dump(), R"({"port":81})") << run.output;
}

// An "if" shows the field its "then" adds once the values make it hold,
// and the one its "else" adds while they do not: only the shown one's
// value is sent, and it is required as "then" says.
TEST_F(SchemaForm, ConditionShowsTheFieldItAdds) {
  const std::string schema = R"({"properties": {"kind": {"enum": ["home", "work"]}, "name": {"type": "string"}},
    "required": ["kind"],
    "if": {"properties": {"kind": {"const": "work"}}, "required": ["kind"]},
    "then": {"properties": {"company": {"type": "string"}}, "required": ["company"]},
    "else": {"properties": {"floor": {"type": "integer"}}}})";
  // "home" shows the floor, "work" the company in its place.
  const RunResult work =
      RunSchema(schema, {"key Down", "key Tab", "type Ada", "key Tab", "type 3", "key shift+Tab", "key shift+Tab",
                         "key Down", "key Tab", "key Tab", "type ACME", "key ctrl+Return"});
  EXPECT_EQ(Json::parse(work.output, nullptr, false).value("values", Json()).dump(),
            R"({"kind":"work","name":"Ada","company":"ACME"})")
      << work.output;
  const RunResult home = RunSchema(schema, {"key Down", "key Tab", "type Ada", "key Tab", "type 3", "key ctrl+Return"});
  EXPECT_EQ(Json::parse(home.output, nullptr, false).value("values", Json()).dump(),
            R"({"kind":"home","name":"Ada","floor":3})")
      << home.output;
  EXPECT_EQ(Validate(schema, Json::parse(work.output)["values"]), "valid");
  EXPECT_EQ(Validate(schema, Json::parse(home.output)["values"]), "valid");
}

// The "if" of each part of an "allOf" shows its own field.
TEST_F(SchemaForm, ConditionsOfAllOfPartsShowTheirFields) {
  const std::string schema = R"({"properties": {"kind": {"enum": ["a", "b"]}}, "allOf": [
      {"if": {"properties": {"kind": {"const": "a"}}, "required": ["kind"]}, "then": {"properties": {"x": {"type": "string"}}}},
      {"if": {"properties": {"kind": {"const": "b"}}, "required": ["kind"]}, "then": {"properties": {"y": {"type": "integer"}}}}]})";
  const RunResult a = RunSchema(schema, {"key Down", "key Tab", "type hi", "key ctrl+Return"});
  EXPECT_EQ(Json::parse(a.output, nullptr, false).value("values", Json()).dump(), R"({"kind":"a","x":"hi"})")
      << a.output;
  const RunResult b = RunSchema(schema, {"key Down", "key Down", "key Tab", "type 7", "key ctrl+Return"});
  EXPECT_EQ(Json::parse(b.output, nullptr, false).value("values", Json()).dump(), R"({"kind":"b","y":7})") << b.output;
  EXPECT_EQ(Validate(schema, Json::parse(b.output)["values"]), "valid");
}

// A "dependentSchemas" shows the field it adds once its property is
// filled in, and drops it again when that property is emptied.
TEST_F(SchemaForm, DependentSchemaShowsTheFieldItAdds) {
  const std::string schema = R"({"properties": {"card": {"type": "string"}, "name": {"type": "string"}},
    "dependentSchemas": {"card": {"properties": {"billing": {"type": "string"}}, "required": ["billing"]}}})";
  const RunResult paid =
      RunSchema(schema, {"type 4111", "key Tab", "type Ada", "key Tab", "type Main", "key ctrl+Return"});
  EXPECT_EQ(Json::parse(paid.output, nullptr, false).value("values", Json()).dump(),
            R"({"card":"4111","name":"Ada","billing":"Main"})")
      << paid.output;
  // Typed, then emptied: the billing field goes, and what it held is not sent.
  const RunResult unpaid = RunSchema(schema, {"type 4", "key Tab", "type Ada", "key Tab", "type x", "key shift+Tab",
                                              "key shift+Tab", "key BackSpace", "key ctrl+Return"});
  EXPECT_EQ(Json::parse(unpaid.output, nullptr, false).value("values", Json()).dump(), R"({"name":"Ada"})")
      << unpaid.output;
  EXPECT_EQ(Validate(schema, Json::parse(paid.output)["values"]), "valid");
  EXPECT_EQ(Validate(schema, Json::parse(unpaid.output)["values"]), "valid");
}

// The fields and the checks a document beside the schema gives (named
// through the folder of the schema's "$id"): what it says only the whole
// schema checks keeps the form open until mended.
TEST_F(SchemaForm, DocumentsBesideTheSchemaAreRead) {
  Folder folder;
  folder.Write("base.json", R"({"$id": "https://example.org/forms/base.json", "$defs": {
      "login": {"type": "string", "title": "Login", "not": {"const": "admin"}},
      "city": {"enum": ["Bonn", "Köln"]}}})");
  const std::string schema = R"({"$id": "https://example.org/forms/main.json", "required": ["login"],
      "properties": {"login": {"$ref": "base.json#/$defs/login"}, "city": {"$ref": "base.json#/$defs/city"}}})";
  folder.Write("main.json", schema);
  const RunResult run = Run({"--json", "--schema=" + folder.Path() + "/main.json"}, [&](pid_t) {
    TypeInto(FormTitle, {"type admin", "key Tab", "key Down", "key ctrl+Return", "key shift+Tab", "key ctrl+a",
                         "type ada", "key ctrl+Return"});
  });
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"login":"ada","city":"Bonn"})");
  EXPECT_EQ(Validate(schema, result["values"], {folder.Path() + "/base.json"}), "valid");
  EXPECT_NE(Validate(schema, Json{{"login", "admin"}}, {folder.Path() + "/base.json"}), "valid");
}

// A dependentSchemas keyed by true or false applies to either answer: "No"
// chosen is a member there, and shows the field the schema adds for it.
TEST_F(SchemaForm, DependentSchemaOfAnAnswerApplies) {
  Folder folder;
  folder.Write("form.ui.json", R"({"agree": {"ui:widget": "radio"}})");
  const std::string schema = R"({"required": ["agree"], "properties": {"agree": {"type": "boolean"}},
      "dependentSchemas": {"agree": {"properties": {"why": {"type": "string"}}, "required": ["why"]}}})";
  const RunResult run = RunSchema(schema, {"key space", "key Right", "key Tab", "type because", "key ctrl+Return"},
                                  nullptr, {}, {"--json", "--ui-schema=" + folder.Path() + "/form.ui.json"});
  EXPECT_EQ(Json::parse(run.output, nullptr, false).value("values", Json()).dump(),
            R"({"agree":false,"why":"because"})")
      << run.output;
  EXPECT_EQ(Validate(schema, Json::parse(run.output)["values"]), "valid");
}

// A list of texts or numbers is edited with real keys: an entry moved down,
// one removed, two added; a value that comes twice where each may come once
// keeps the form open, with the focus on the entry that repeats.
TEST_F(SchemaForm, ListsAreEditedEntryByEntry) {
  const std::string schema = R"({"required": ["ports"], "properties": {
      "tags": {"type": "array", "items": {"type": "string", "minLength": 2}, "uniqueItems": true,
               "default": ["ab", "cd"]},
      "ports": {"type": "array", "items": {"type": "integer", "minimum": 1}, "minItems": 1}}})";
  const RunResult run = RunSchema(schema, {// From the first entry to its Down button, then its Remove button.
                                           "key Tab Tab", "key Return", "key Tab", "key Return",
                                           // From the entry left to the list's Add button; a value it has.
                                           "key Tab Tab Tab Tab", "key Return", "type cd",
                                           // On to the next list's Add button.
                                           "key Tab Tab Tab Tab Tab", "key Return", "type 8080", "key ctrl+Return",
                                           // Refused: the focus is on the second "cd".
                                           "key ctrl+a", "type ef", "key Return"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"tags":["cd","ef"],"ports":[8080]})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// A document of the user's names is rows that are the values themselves:
// a row added with real keys; a document sent unchanged comes back whole.
TEST_F(SchemaForm, DocumentOfNamesIsEditedNameByName) {
  const std::string schema = R"({"type": "object", "additionalProperties": {"type": "integer"}})";
  const RunResult typed = RunSchema(schema, {"key space", "type a", "key Tab", "type 1", "key ctrl+Return"});
  EXPECT_EQ(Json::parse(typed.output, nullptr, false).value("values", Json()).dump(), R"({"a":1})") << typed.output;
  Folder folder;
  folder.Write("limits.json", R"({"x": 5, "y": 6})");
  const RunResult kept =
      RunSchema(schema, {"key ctrl+Return"}, nullptr, {}, {"--json", "--values=" + folder.Path() + "/limits.json"});
  const Json values = Json::parse(kept.output, nullptr, false).value("values", Json());
  EXPECT_EQ(values.dump(), R"({"x":5,"y":6})") << kept.output;
  EXPECT_EQ(Validate(schema, values), "valid");
}

// An object of the user's names is edited as name–value rows, with real
// keys: a row added to the default's; a name given twice, then one the
// names' pattern refuses, keeps the form open, with the focus on that name.
TEST_F(SchemaForm, RowsAreEditedNameByName) {
  const std::string schema = R"({"properties": {
      "env": {"type": "object", "additionalProperties": {"type": "string"}, "default": {"A": "1"}},
      "limits": {"type": "object", "additionalProperties": {"type": "integer"},
                 "propertyNames": {"pattern": "^[a-z]+$"}}}})";
  const RunResult run = RunSchema(schema, {// From the default row's name past its value and Remove to Add.
                                           "key Tab Tab Tab", "key space", "type A", "key Tab", "type 2",
                                           // On to the next rows' Add button.
                                           "key Tab Tab Tab", "key space", "type X", "key Tab", "type 5",
                                           // Refused: the second "A", then the "X".
                                           "key ctrl+Return", "key ctrl+a", "type B", "key ctrl+Return", "key ctrl+a",
                                           "type cpu", "key ctrl+Return"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"env":{"A":"1","B":"2"},"limits":{"cpu":5}})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// Rows of objects: each row a name and its object's fields; a row the
// document had keeps what no field shows, a new one is made by its name
// and the fields typed.
TEST_F(SchemaForm, RowsOfObjectsAreEditedFieldByField) {
  const std::string schema = R"({"properties": {"servers": {"type": "object", "additionalProperties": {
      "type": "object", "properties": {"host": {"type": "string"}, "port": {"type": "integer"}}}}}})";
  Folder folder;
  folder.Write("servers.json", R"({"servers": {"a": {"host": "h", "x": 1}}})");
  const RunResult run = RunSchema(
      schema,
      {// From the row's name to its port, then past Remove to Add.
       "key Tab Tab", "type 80", "key Tab Tab", "key space", "type b", "key Tab", "type g", "key ctrl+Return"},
      nullptr, {}, {"--json", "--values=" + folder.Path() + "/servers.json"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"servers":{"a":{"host":"h","x":1,"port":80},"b":{"host":"g"}}})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// A list of objects is edited entry by entry, a field for each property,
// with real keys: the default's entry keeps a member no field shows, a new
// entry's port below the minimum keeps the form open with the focus on it,
// and an optional check box left unticked adds no member.
TEST_F(SchemaForm, ListsOfObjectsAreEditedFieldByField) {
  const std::string schema = R"({"properties": {"hosts": {"type": "array", "uniqueItems": true,
      "items": {"type": "object", "required": ["name"], "properties": {"name": {"type": "string"},
                "port": {"type": "integer", "minimum": 1}, "tls": {"type": "boolean"}, "mode": {"enum": ["a", "b"]}}},
      "default": [{"name": "x", "port": 80, "extra": 1}]}}})";
  const RunResult run = RunSchema(schema, {// From the first entry's name past its fields and buttons to Add.
                                           "key Tab Tab Tab Tab Tab Tab Tab", "key space", "type y", "key Tab",
                                           "type 0", "key Tab", "key space", "key ctrl+Return",
                                           // Refused: the focus is on the new entry's port.
                                           "key ctrl+a", "type 443", "key ctrl+Return"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(),
            R"({"hosts":[{"name":"x","port":80,"extra":1},{"name":"y","port":443,"tls":true}]})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// An object inside each entry is a group of its fields: changed in one
// entry (keeping what no field shows), made in another by the first
// member typed into it, absent where nothing is.
TEST_F(SchemaForm, ObjectsInsideEntriesAreEditedFieldByField) {
  const std::string schema = R"({"properties": {"hosts": {"type": "array", "items": {"type": "object",
      "properties": {"name": {"type": "string"},
                     "tls": {"type": "object", "properties": {"cert": {"type": "string"}, "verify": {"type": "boolean"}},
                             "required": ["cert"]}}}}}})";
  Folder folder;
  folder.Write("hosts.json", R"({"hosts": [{"name": "a", "tls": {"cert": "c.pem", "extra": 1}}, {"name": "b"},
                                           {"name": "c"}]})");
  const RunResult run = RunSchema(
      schema, {"key Tab", "key ctrl+a", "type d.pem", "key Tab Tab Tab Tab Tab Tab", "type e.pem", "key ctrl+Return"},
      nullptr, {}, {"--json", "--values=" + folder.Path() + "/hosts.json"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(
      result["values"].dump(),
      R"({"hosts":[{"name":"a","tls":{"cert":"d.pem","extra":1}},{"name":"b","tls":{"cert":"e.pem"}},{"name":"c"}]})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// A list of texts or numbers inside each entry, with real keys: a value
// moved down and one removed in an entry from the document, one added that
// repeats where each may come once (refused, the focus on it), and a new
// entry whose list starts from its default.
TEST_F(SchemaForm, ListsInsideEntriesAreEditedValueByValue) {
  const std::string schema = R"({"properties": {"hosts": {"type": "array", "items": {"type": "object",
      "required": ["name"], "properties": {"name": {"type": "string"},
        "aliases": {"type": "array", "items": {"type": "string", "minLength": 2}, "uniqueItems": true},
        "ports": {"type": "array", "items": {"type": "integer"}, "default": [80]}}}}}})";
  Folder folder;
  folder.Write("hosts.json", R"({"hosts": [{"name": "a", "aliases": ["x1", "x2", "x3"], "extra": true}]})");
  const RunResult run = RunSchema(schema,
                                  {// From the name to the first alias's Down button, then its Remove button.
                                   "key Tab Tab Tab", "key Return", "key Tab", "key Return",
                                   // From the alias left last to the aliases' Add button: one that repeats.
                                   "key Tab Tab Tab Tab", "key Return", "type x2",
                                   // On past its buttons, both lists' Add and the entry's buttons to the
                                   // list's Add.
                                   "key Tab Tab Tab Tab Tab Tab Tab Tab Tab", "key Return", "type b", "key ctrl+Return",
                                   // Refused: the focus is on the alias that repeats.
                                   "key ctrl+a", "type x4", "key ctrl+Return"},
                                  nullptr, {}, {"--json", "--values=" + folder.Path() + "/hosts.json"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(),
            R"({"hosts":[{"name":"a","aliases":["x2","x3","x4"],"extra":true},{"name":"b","ports":[80]}]})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// A list of objects inside each entry is edited entry by entry there too:
// an entry added to the one from the document, which keeps what no field
// shows, and the entry's own buttons named for a screen reader.
TEST_F(SchemaForm, ListsOfObjectsInsideEntriesAreEditedEntryByEntry) {
  const std::string schema = R"({"properties": {"servers": {"type": "array", "items": {"type": "object",
      "properties": {"name": {"type": "string"}, "ports": {"type": "array", "items": {"type": "object",
        "properties": {"port": {"type": "integer"}, "proto": {"enum": ["tcp", "udp"]}}}}}}}}})";
  Folder folder;
  folder.Write("servers.json", R"({"servers": [{"name": "a", "ports": [{"port": 80, "x": 1}]}]})");
  SessionBus bus;
  RunOptions options;
  options.environment = {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address()};
  std::string tree;
  const RunResult run = RunSchema(schema,
                                  {// From the name past the port's fields and buttons to the ports' Add.
                                   "key Tab Tab Tab Tab Tab Tab", "key Return", "type 443"},
                                  [&](pid_t) {
                                    EXPECT_TRUE(WaitUntil([&] {
                                      tree = AccessibleTree(display_->Name(), bus);
                                      return tree.find("|servers 1, ports 2, port|443") != std::string::npos &&
                                             tree.find("|Remove (servers 1, ports 2)|") != std::string::npos &&
                                             tree.find("|Add (servers 1, ports)|") != std::string::npos &&
                                             tree.find("|Remove (servers 1)|") != std::string::npos;
                                    })) << tree;
                                    TypeInto(FormTitle, {"key ctrl+Return"});
                                  },
                                  options, {"--json", "--values=" + folder.Path() + "/servers.json"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"servers":[{"name":"a","ports":[{"port":80,"x":1},{"port":443}]}]})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// A member inside each entry, edited with real keys from a document's
// entry (the form's first field is that entry's first member), a value
// that is wrong refused with the focus kept on it, then mended; what no
// key touched comes back as it was.
struct EntryMemberCase {
  const char* name;
  std::string schema;  // the entries' properties
  std::string document;
  std::vector<std::string> keys;
  std::string values;  // as sent
};

class MembersInsideEntries : public SchemaForm, public testing::WithParamInterface<EntryMemberCase> {};

TEST_P(MembersInsideEntries, AreEditedWithRealKeys) {
  const EntryMemberCase& test = GetParam();
  const std::string schema = R"({"properties": {"l": {"type": "array", "uniqueItems": true, "items": {"type": "object",
      "properties": )" + test.schema +
                             "}}}}";
  Folder folder;
  folder.Write("document.json", test.document);
  const RunResult run =
      RunSchema(schema, test.keys, nullptr, {}, {"--json", "--values=" + folder.Path() + "/document.json"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), test.values);
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MembersInsideEntries,
    testing::Values(
        // A list of choices: each value a drop-down of them, of its kind (a
        // number a number), added, refused where it repeats, changed; two
        // entries that differ in their choices alone are two.
        EntryMemberCase{"list_of_choices",
                        R"({"name": {"type": "string"},
                            "roles": {"type": "array", "items": {"enum": ["read", "write", "admin"]}, "uniqueItems": true},
                            "levels": {"type": "array", "items": {"enum": [1, 2.5]}}})",
                        R"({"l": [{"name": "a", "roles": ["admin", "read"], "levels": [2.5]},
                                  {"name": "a", "roles": ["admin", "read", "write"], "levels": [2.5]}]})",
                        {// From the name past both roles (a choice, three buttons) to Add: a
                         // new role, the first choice, which repeats one.
                         "key Tab Tab Tab Tab Tab Tab Tab Tab Tab", "key Return", "key ctrl+Return",
                         // Refused: the focus is on the new role; the next choice.
                         "key Down",
                         // Past its buttons and Add to the level: the first choice.
                         "key Tab Tab Tab Tab Tab", "key Up", "key ctrl+Return"},
                        R"({"l":[{"name":"a","roles":["admin","read","write"],"levels":[1]},)"
                        R"({"name":"a","roles":["admin","read","write"],"levels":[2.5]}]})"},
        // One the form has no control for (an object of any members): JSON
        // text in its entry, the entry's other members fields; the entry
        // without it left as it was.
        EntryMemberCase{"json_text",
                        R"({"name": {"type": "string"}, "labels": {"type": "object"}})",
                        R"({"l": [{"name": "a", "labels": {"x": 1, "y": [true]}}, {"name": "b"}]})",
                        {"key Tab", "key ctrl+a", "type '{\"z\": 2'", "key ctrl+Return",  // no JSON
                         "key ctrl+a", "type '{\"z\": [2]}'", "key ctrl+Return"},
                        R"({"l":[{"name":"a","labels":{"z":[2]}},{"name":"b"}]})"},
        // A date: typed as the document has it; a month that is none.
        EntryMemberCase{"date",
                        R"({"version": {"type": "string"}, "day": {"type": "string", "format": "date"}})",
                        R"({"l": [{"version": "1.0", "day": "2024-05-01"}]})",
                        {"key Tab", "key ctrl+a", "type 2024-13-01", "key ctrl+Return", "key ctrl+a", "type 2024-12-01",
                         "key ctrl+Return"},
                        R"({"l":[{"version":"1.0","day":"2024-12-01"}]})"}),
    [](const testing::TestParamInfo<EntryMemberCase>& info) { return std::string(info.param.name); });

// A list of alternatives inside each entry is a list of switches there:
// an entry added and switched to an object, the document's kept.
TEST_F(SchemaForm, ListsOfAlternativesInsideEntriesSwitchEntryByEntry) {
  const std::string schema = R"({"properties": {"hooks": {"type": "array", "items": {"type": "object",
      "properties": {"id": {"type": "string"}, "files": {"type": "array", "items": {"anyOf": [
        {"type": "string", "title": "Path"}, {"title": "Glob", "properties": {"glob": {"type": "string"}}}]}}}}}}})";
  Folder folder;
  folder.Write("hooks.json", R"({"hooks": [{"id": "x", "files": ["a", {"glob": "*.c"}]}]})");
  const RunResult run = RunSchema(schema,
                                  {// From the id past both files (a switch, a field, three buttons) to Add.
                                   "key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab", "key Return",
                                   // The new entry's switch, to Glob.
                                   "key Down", "key Tab", "type *.h", "key ctrl+Return"},
                                  nullptr, {}, {"--json", "--values=" + folder.Path() + "/hooks.json"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"hooks":[{"id":"x","files":["a",{"glob":"*.c"},{"glob":"*.h"}]}]})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// Name–value rows inside each entry, with real keys: a row added to the
// document's, whose name repeats one (refused, the focus on it).
TEST_F(SchemaForm, RowsInsideEntriesAreEditedNameByName) {
  const std::string schema = R"({"properties": {"services": {"type": "array", "items": {"type": "object",
      "properties": {"name": {"type": "string"}, "env": {"additionalProperties": {"type": "string"}}}}}}})";
  Folder folder;
  folder.Write("services.json", R"({"services": [{"name": "a", "env": {"A": "1"}}]})");
  const RunResult run = RunSchema(schema,
                                  {// From the name past the row's name, value and Remove to the rows' Add.
                                   "key Tab Tab Tab Tab", "key Return", "type A", "key Tab", "type 2",
                                   // Refused: the focus is on the name that repeats.
                                   "key ctrl+Return", "key ctrl+a", "type B", "key ctrl+Return"},
                                  nullptr, {}, {"--json", "--values=" + folder.Path() + "/services.json"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"services":[{"name":"a","env":{"A":"1","B":"2"}}]})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// A switch inside each entry, with real keys: switched to another
// alternative and back, a list loses nothing; switched for good, an
// object becomes the text typed. The entry left alone comes back as it was.
TEST_F(SchemaForm, SwitchesInsideEntriesKeepWhatEachAlternativeHolds) {
  const std::string schema = R"({"properties": {"jobs": {"type": "array", "items": {"type": "object",
      "properties": {"name": {"type": "string"},
        "args": {"oneOf": [{"type": "string"}, {"type": "array", "items": {"type": "string"}}]},
        "when": {"anyOf": [{"type": "string", "title": "Branch"},
                           {"title": "Rule", "properties": {"branch": {"type": "string"}}}]}}}}}})";
  Folder folder;
  folder.Write("jobs.json", R"({"jobs": [{"name": "a", "args": ["-v"], "when": {"branch": "main", "other": 1}},
                                          {"name": "b", "args": "run", "when": "dev"}]})");
  const RunResult run =
      RunSchema(schema,
                {// The first entry's args: to its text, typed into, and back to its list.
                 "key Tab", "key Up", "key Tab", "type all", "key shift+Tab", "key Down",
                 // Past the list's value, its buttons and Add to the switch of when: a branch.
                 "key Tab Tab Tab Tab Tab Tab", "key Up", "key Tab", "type feature", "key ctrl+Return"},
                nullptr, {}, {"--json", "--values=" + folder.Path() + "/jobs.json"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(),
            R"({"jobs":[{"name":"a","args":["-v"],"when":"feature"},{"name":"b","args":"run","when":"dev"}]})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// A list whose items are alternatives: each entry is a switch, the chosen
// alternative's value the entry itself. With real keys: a text entry made
// an object, one from the document left as it was, a new text entry.
TEST_F(SchemaForm, ListsOfAlternativesSwitchEntryByEntry) {
  const std::string schema = R"({"properties": {"mixins": {"type": "array", "items": {"oneOf": [
      {"type": "string", "title": "Path"},
      {"type": "object", "title": "Config", "properties": {"config": {"type": "string"},
                                                          "environment": {"enum": ["client", "server"]}}}]}}}})";
  Folder folder;
  folder.Write("mod.json", R"({"mixins": ["a.json", {"config": "b.json", "environment": "client", "x": 1}]})");
  const RunResult run = RunSchema(
      schema,
      {// The first entry's switch: to Config, whose path is typed.
       "key Down", "key Tab", "type c.json",
       // Past its choice and buttons, the second entry, to Add: a new path.
       "key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab", "key Return", "key Tab", "type d.json", "key ctrl+Return"},
      nullptr, {}, {"--json", "--values=" + folder.Path() + "/mod.json"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(),
            R"({"mixins":[{"config":"c.json"},{"config":"b.json","environment":"client","x":1},"d.json"]})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// Entries of choices and check boxes only: a check box with a default,
// unticked, is false; a new entry takes the properties' defaults, and its
// choice left unmade adds no member.
TEST_F(SchemaForm, ListsOfObjectsKeepTheirFalse) {
  const std::string schema = R"({"properties": {"hosts": {"type": "array",
      "items": {"type": "object", "properties": {"mode": {"enum": ["a", "b"]}, "on": {"type": "boolean", "default": true}}},
      "default": [{"mode": "a", "on": true}]}}})";
  const RunResult run =
      RunSchema(schema, {// From the entry's choice to its check box, then on to Add.
                         "key Tab", "key space", "key Tab Tab Tab Tab", "key space", "key ctrl+Return"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"hosts":[{"mode":"a","on":false},{"on":true}]})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// A text or number that may be null: left empty it is null where it must
// be there or starts as null, and absent otherwise; a required one needs
// nothing typed.
TEST_F(SchemaForm, EmptyIsNullWhereTheTypeAllowsIt) {
  const std::string schema = R"({"required": ["a", "d"], "properties": {
      "a": {"type": ["string", "null"]},
      "b": {"type": ["integer", "null"], "default": null},
      "c": {"type": ["string", "null"]},
      "d": {"type": ["null", "number"], "minimum": 1}}})";
  const RunResult run =
      RunSchema(schema, {"key Tab Tab Tab", "type 0.5", "key Return", "key ctrl+a", "type 5", "key Return"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"a":null,"b":null,"d":5})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// Keys nobody chose stay out: an optional check box with no default left
// unticked, an optional object none of whose fields was filled in. A
// required object is there, and a check box's default gives its value.
TEST_F(SchemaForm, UntouchedOptionalsStayOut) {
  const std::string schema = R"({"required": ["r"], "properties": {"flag": {"type": "boolean"},
      "chosen": {"type": "boolean", "default": false}, "o": {"properties": {"a": {"type": "string"}}},
      "r": {"properties": {"b": {"type": "string"}}}}})";
  const RunResult run = RunSchema(schema, {"key Return"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"chosen":false,"r":{}})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// --values: the form starts from a document and gives it back with the
// user's changes: a value changed, one emptied taken out, what no field
// shows kept in its place, nothing added for an untouched check box.
TEST_F(SchemaForm, StartsFromADocumentAndKeepsTheRest) {
  const std::string schema = R"({"properties": {"name": {"type": "string"}, "port": {"type": "integer"},
      "debug": {"type": "boolean"}, "tags": {"type": "array", "items": {"type": "string"}}}})";
  Folder folder;
  folder.Write("settings.json", R"({"port": 8080, "name": "old", "extra": {"keep": [1, 2.5, null]}, "tags": ["a"]})");
  const RunResult run =
      RunSchema(schema, {"key ctrl+a", "type new", "key Tab", "key ctrl+a", "key BackSpace", "key Return"}, nullptr, {},
                {"--json", "--values=" + folder.Path() + "/settings.json"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"name":"new","extra":{"keep":[1,2.5,null]},"tags":["a"]})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// An object that holds itself opens level by level: a folded level is
// opened with the keyboard and typed into; one that the values left wrong
// deep inside is opened for the user when OK is refused.
TEST_F(SchemaForm, ObjectsThatHoldThemselvesOpenLevelByLevel) {
  const std::string schema = R"({"properties": {"me": {"$ref": "#/$defs/person"}},
    "$defs": {"person": {"properties": {"name": {"type": "string", "minLength": 2},
                                        "parent": {"$ref": "#/$defs/person"}}}}})";
  const RunResult typed =
      RunSchema(schema, {"type Ada", "key Tab", "key space", "key Tab", "type Bea", "key ctrl+Return"});
  const Json result = Json::parse(typed.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << typed.output;
  EXPECT_EQ(result["values"].dump(), R"({"me":{"name":"Ada","parent":{"name":"Bea"}}})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");

  Folder folder;
  folder.Write("family.json", R"({"me": {"name": "Ada", "parent": {"name": "Bea", "parent": {"name": "C"}}}})");
  const RunResult mended = RunSchema(schema, {"key ctrl+Return", "key ctrl+a", "type Cy", "key ctrl+Return"}, nullptr,
                                     {}, {"--json", "--values=" + folder.Path() + "/family.json"});
  const Json values = Json::parse(mended.output, nullptr, false).value("values", Json());
  EXPECT_EQ(values.dump(), R"({"me":{"name":"Ada","parent":{"name":"Bea","parent":{"name":"Cy"}}}})") << mended.output;
  EXPECT_EQ(Validate(schema, values), "valid");
}

// A list of objects whose entry holds what its fields cannot show as it is
// (a null where the field starts from its default) comes back as it went
// in, not changed to the default nobody chose.
TEST_F(SchemaForm, EntriesTheFieldsCannotShowComeBackAsTheyWere) {
  const std::string schema = R"({"properties": {"ports": {"type": "array", "items": {"type": "object",
      "properties": {"port": {"type": "integer"}, "name": {"type": ["string", "null"], "default": "web"}}}}}})";
  Folder folder;
  folder.Write("ports.json", R"({"ports": [{"port": 80, "name": null}, {"port": 443}]})");
  const RunResult run =
      RunSchema(schema, {"key ctrl+Return"}, nullptr, {}, {"--json", "--values=" + folder.Path() + "/ports.json"});
  EXPECT_EQ(Json::parse(run.output, nullptr, false).value("values", Json()).dump(),
            R"({"ports":[{"port":80,"name":null},{"port":443}]})")
      << run.output;
}

// An object that may be null is a group of its fields, and the null a
// document has there comes back as it was.
TEST_F(SchemaForm, ObjectsThatMayBeNullKeepTheirNull) {
  const std::string schema = R"({"properties": {"proxy": {"type": ["object", "null"],
      "properties": {"host": {"type": "string"}}}}})";
  const RunResult typed = RunSchema(schema, {"type h", "key ctrl+Return"});
  EXPECT_EQ(Json::parse(typed.output, nullptr, false).value("values", Json()).dump(), R"({"proxy":{"host":"h"}})")
      << typed.output;
  Folder folder;
  folder.Write("proxy.json", R"({"proxy": null})");
  const RunResult kept =
      RunSchema(schema, {"key ctrl+Return"}, nullptr, {}, {"--json", "--values=" + folder.Path() + "/proxy.json"});
  EXPECT_EQ(Json::parse(kept.output, nullptr, false).value("values", Json()).dump(), R"({"proxy":null})")
      << kept.output;
  EXPECT_EQ(Validate(schema, Json::parse(kept.output)["values"]), "valid");
}

// A document that is no object of properties the form can build is one
// JSON text, and the values are what it holds.
TEST_F(SchemaForm, WholeDocumentIsTypedAsJson) {
  const std::string schema =
      R"({"type": "object", "additionalProperties": {"type": "array", "items": {"type": "integer"}}})";
  const RunResult run = RunSchema(schema, {"type '{\"a\": [1], \"b\": [20]}'", "key ctrl+Return"});
  const Json result = Json::parse(run.output, nullptr, false);
  ASSERT_TRUE(result.contains("values")) << run.output;
  EXPECT_EQ(result["values"].dump(), R"({"a":[1],"b":[20]})");
  EXPECT_EQ(Validate(schema, result["values"]), "valid");
}

// "-" reads the schema from standard input.
TEST_F(SchemaForm, SchemaFromStandardInput) {
  RunOptions options;
  options.input = R"({"title": "Asked", "properties": {"a": {"type": "string"}}})";
  options.whileRunning = [](pid_t) { TypeInto("Asked", {"type x", "key Return"}); };
  options.display = display_->Name();
  const RunResult run = RunFormsnare({"--schema=-"}, options);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "a='x'\n");
}

struct BadCall {
  const char* name;
  std::vector<std::string> arguments;  // {} stands for a file holding `document`
  std::string document;
  std::string message;
};

std::string Repeated(const std::string& text, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

class BadCalls : public testing::TestWithParam<BadCall> {};

// A form that cannot be built whole is no form at all: exit status 2, one
// line on standard error that names the fault, nothing on standard output.
TEST_P(BadCalls, EndAtOnceNamingTheFault) {
  Folder folder;
  folder.Write("form.json", GetParam().document);
  std::vector<std::string> arguments = GetParam().arguments;
  for (std::string& argument : arguments)
    if (const size_t at = argument.find("{}"); at != std::string::npos)
      argument.replace(at, 2, folder.Path() + "/form.json");
  RunOptions options;
  options.display = NoDisplay;
  options.standardErrorFile = folder.Path() + "/stderr";
  const RunResult run = RunFormsnare(arguments, options);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(ReadWholeFile(options.standardErrorFile), "formsnare: " + GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCalls,
    testing::Values(
        BadCall{
            "unknown_type",
            {"--field=a:colour"},
            "",
            "unknown field type 'colour' in --field=a:colour (the types: text, password, textarea, email, url, tel, "
            "number, integer, range, date, time, datetime, color, font, checkbox, select, combo, radio, checks, file, "
            "files, folder, folders, save, newfolder, hidden, label)"},
        BadCall{"option_before_any_field",
                {"--label=Name", "--field=a"},
                "",
                "--label describes the --field before it, and there is none"},
        BadCall{"field_and_url",
                {"--field=a", "https://example.org/form"},
                "",
                "with --field or --schema the parameters start at width, and 'https://example.org/form' is not a "
                "number"},
        BadCall{"schema_and_url",
                {"--schema={}", "form.html"},
                R"({"properties": {"a": {}}})",
                "with --field or --schema the parameters start at width, and 'form.html' is not a number"},
        BadCall{"broken_json",
                {"--schema={}"},
                "{\"properties\": {\"a\": {},}}",
                "--schema: not valid JSON: parse error at line 1, column 25: syntax error while parsing object key - "
                "unexpected '}'; expected string literal"},
        BadCall{"unresolved_ref",
                {"--schema={}"},
                R"({"properties": {"a": {"$ref": "#/$defs/gone"}}})",
                "--schema: $ref \"#/$defs/gone\" does not resolve at #/properties/a"},
        BadCall{"ui_order_names_no_property",
                {"--schema={}", "--ui-schema={}"},
                R"({"properties": {"a": {}}, "ui:order": ["b"]})",
                "--ui-schema: ui:order names \"b\", which is no property at #/ui:order"},
        BadCall{"hidden_charset_field",
                {"--field=_charset_:hidden", "--value=x"},
                "",
                "--field=_charset_: a hidden field named _charset_ sends the form's encoding, not its value"},
        BadCall{"missing_file",
                {"--schema=/no/such/form.json"},
                "",
                "--schema: cannot read /no/such/form.json: No such file or directory"},
        BadCall{"folder", {"--schema=/"}, "", "--schema: cannot read /: Is a directory"},
        BadCall{"endless_file", {"--schema=/dev/zero"}, "", "--schema: the document is larger than 16 MiB"},
        // Deeper than the walks over the document may recurse: items in
        // items, a default of lists in lists.
        BadCall{"deep_items",
                {"--schema={}"},
                R"({"properties": {"a": )" + Repeated(R"({"items": )", 20000) + "{}" + std::string(20002, '}'),
                "--schema: objects and lists nested more than 256 deep at line 1, column 2562"},
        BadCall{"deep_default",
                {"--schema={}"},
                R"({"properties": {"a": {"default": )" + std::string(100000, '[') + std::string(100000, ']') + "}}}",
                "--schema: objects and lists nested more than 256 deep at line 1, column 287"},
        // A runaway token is cut; a terminal's controls in a name are escaped.
        BadCall{"huge_token",
                {"--schema={}"},
                R"({"properties": {"a": ")" + std::string(10 << 20, 'x'),
                ("--schema: not valid JSON: parse error at line 1, column 10485783: syntax error while parsing value - "
                 "invalid string: missing closing quote; last read: '\"" +
                 std::string(1000, 'x'))
                        .substr(0, 1000) +
                    "\u2026"},
        BadCall{"terminal_controls",
                {"--schema={}"},
                "{\"properties\": {\"a\": {\"$ref\": \"#/\\u001b]0;x\\u0007\\u001b[2J\"}}}",
                "--schema: $ref \"#/%1B]0;x%07%1B[2J\" does not resolve at #/properties/a"}),
    [](const testing::TestParamInfo<BadCall>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A document that does not come (a FIFO no one writes to, a standard input
// left open) ends at --timeout or at a signal, as a page on standard input
// does: with the timeout or warning result, never a hang.
enum class Source { Fifo, OpenStandardInput };
enum class Ending { Timeout, Signal };

struct WaitingCase {
  const char* name;
  Source source;
  Ending ending;
};

class DocumentThatNeverComes : public testing::TestWithParam<WaitingCase> {};

TEST_P(DocumentThatNeverComes, EndsAtTheDeadlineOrSignal) {
  Folder folder;
  const std::string fifo = folder.Path() + "/form.json";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::string> arguments = {GetParam().source == Source::Fifo ? "--schema=" + fifo : "--schema=-"};
  RunOptions options;
  options.display = NoDisplay;
  if (GetParam().source == Source::OpenStandardInput) {
    options.input = "{\"properties\": ";
    options.inputStaysOpen = true;
  }
  int writer = -1;
  if (GetParam().ending == Ending::Timeout) {
    arguments.push_back("--timeout=1");
  } else {
    options.whileRunning = [&](pid_t pid) {
      // Opening the FIFO's other end waits until the program has opened it.
      if (GetParam().source == Source::Fifo) writer = open(fifo.c_str(), O_WRONLY);
      WaitUntil([pid] { return Catches(pid, SIGTERM); }, 10s);
      kill(pid, SIGTERM);
    };
  }
  const RunResult run = RunFormsnare(arguments, options);
  if (writer >= 0) close(writer);
  if (GetParam().ending == Ending::Timeout) {
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_EQ(run.output,
              "_ACTION_='_WARNING_'\n_WARNING_='_TIMEOUT_'\n"
              "_WARNING_DETAIL_='No form was submitted within the time allowed.'\n");
  } else {
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output,
              "_ACTION_='_WARNING_'\n_WARNING_='_WINDOW_CLOSED_'\n"
              "_WARNING_DETAIL_='The window was closed before a form was submitted.'\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentThatNeverComes,
                         testing::Values(WaitingCase{"fifo_timeout", Source::Fifo, Ending::Timeout},
                                         WaitingCase{"fifo_signal", Source::Fifo, Ending::Signal},
                                         WaitingCase{"stdin_timeout", Source::OpenStandardInput, Ending::Timeout},
                                         WaitingCase{"stdin_signal", Source::OpenStandardInput, Ending::Signal}),
                         [](const testing::TestParamInfo<WaitingCase>& info) { return std::string(info.param.name); });

// A schema on standard input is read under the page's rules: a terminal
// there is a mistake of the call.
TEST(SchemaOnStandardInput, TerminalIsRefused) {
  Folder folder;
  RunOptions options;
  options.display = NoDisplay;
  options.inputIsTerminal = true;
  options.standardErrorFile = folder.Path() + "/stderr";
  const RunResult run = RunFormsnare({"--schema=-"}, options);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(ReadWholeFile(options.standardErrorFile),
            "formsnare: --schema: standard input is a terminal: give the document with a pipe, a heredoc or a file's "
            "name\n");
}

}  // namespace
