// The command line: options taken out wherever they stand, positional
// parameters counted as before, and the errors that stop a run.
#include <gtest/gtest.h>

#include "cli/options.h"
#include "common/results_text.h"

namespace formsnare {

namespace {

TEST(OptionsTest, OptionsAreTakenOutBeforeCounting) {
  // Without the three options the seven words left are url, width, height, left, top, format and
  // methods, in that order. So 3 is the format and gives Xml, and 1 is the methods mode and gives
  // QueryThenBody, although --timeout stands between them.
  Options read =
      ReadOptions({"--json", "http://h/", "300", "--title=My form", "-", "-", "-", "3", "--timeout=2.5", "1"});
  EXPECT_EQ(read.positionalCount, 7);
  EXPECT_EQ(read.url, "http://h/");
  EXPECT_EQ(read.width, 300);
  // A - holds its place without giving a value: height stays unset, while the words after it keep
  // their positions.
  EXPECT_EQ(read.height, std::nullopt);
  EXPECT_EQ(read.format, Format::Xml);
  EXPECT_EQ(read.methods, Methods::QueryThenBody);
  EXPECT_TRUE(read.json);
  EXPECT_EQ(read.title, "My form");
  // The seconds may have a fraction and are kept in milliseconds: 2.5 becomes 2500.
  EXPECT_EQ(read.timeoutMilliseconds, 2500);
}

TEST(OptionsTest, WhatLooksLikeNoOptionStaysPositional) {
  // None of these is taken as an option: a lone dash, a negative number, two dashes before a
  // digit, and --json inside an address. -h asks for help when it is the only word, as
  // HelpAndVersion shows, but here it follows others and is counted as a parameter.
  Options read = ReadOptions({"-", "-20", "-h", "--5", "http://h/--json"});
  EXPECT_EQ(read.positionalCount, 5);
  EXPECT_EQ(read.url, "-");
  EXPECT_FALSE(read.help);
  EXPECT_FALSE(read.json);
}

TEST(OptionsTest, DoubleDashEndsTheOptions) {
  // Only the first -- is dropped. The four words behind it count as they stand, the second --
  // among them, so the title stays unset and --title=x lands in the place of the url.
  Options read = ReadOptions({"--json", "--", "--title=x", "-", "--", "--help"});
  EXPECT_TRUE(read.json);
  EXPECT_EQ(read.title, std::nullopt);
  EXPECT_FALSE(read.help);
  EXPECT_EQ(read.positionalCount, 4);
  EXPECT_EQ(read.url, "--title=x");
  // A leading -- is the way to pass a first parameter that itself begins with two dashes.
  EXPECT_EQ(ReadOptions({"--", "--json"}).url, "--json");
  EXPECT_EQ(ReadOptions({"--"}).positionalCount, 0);
}

TEST(OptionsTest, HelpAndVersion) {
  EXPECT_TRUE(ReadOptions({"-h"}).help);
  EXPECT_TRUE(ReadOptions({"--help"}).help);
  EXPECT_TRUE(ReadOptions({"http://h/", "--help"}).help);
  EXPECT_TRUE(ReadOptions({"--version"}).version);
  // An empty title is a value, distinct from the unset title of a run without the option; --title
  // without = is an error, listed in the table below.
  EXPECT_EQ(ReadOptions({"--title="}).title, "");
}

TEST(OptionsTest, MethodsModeAboveThreeReadsTheQueryAlone) {
  // Modes 1, 2 and 3 are QueryThenBody, BodyOnly and QueryOnly; the numbers tried above 3 fall to
  // QueryOnly as well. The last one is the largest 32-bit signed integer, the edge beyond which
  // such a number would overflow.
  for (const char* mode : {"3", "4", "9", "2147483647"})
    EXPECT_EQ(ReadOptions(DefaultGeometry("u", {"2", mode})).methods, Methods::QueryOnly) << mode;
  // A negative number, a word and an empty text raise no error here but give BodyThenQuery, unlike
  // the options, where a bad number such as --timeout=-1 stops the run.
  for (const char* mode : {"-2", "abc", ""})
    EXPECT_EQ(ReadOptions(DefaultGeometry("u", {"2", mode})).methods, Methods::BodyThenQuery) << mode;
  EXPECT_EQ(ReadOptions(DefaultGeometry("u", {"2", "2"})).methods, Methods::BodyOnly);
}

struct BadCase {
  std::vector<std::string> words;
  // Compared whole, so a change of wording in the program has to be made here too.
  std::string message;
};

// Each row of the table becomes its own test, so one wrong message does not hide the others.
class BadCommandLineTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLineTest, IsAUsageErrorWithOneLine) {
  try {
    // If no error comes, the call returns and FAIL ends the test as failed. Only UsageError is
    // caught: an exception of an unrelated type leaves the body and gtest reports that as a
    // failure, so a case also pins the error's type.
    ReadOptions(GetParam().words);
    FAIL() << "no error";
  } catch (const UsageError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

// Many rows lie just beyond a rule's edge. 2026 is no leap year, so 2026-02-29 is no date, while
// 2028-02-29 is taken further down. The option x=X has the value x and the label X, so --value=X
// matches nothing. A range without --min starts at 0, which puts -1 below it. --timeout refuses
// 1e3, though a number field takes an exponent. _Action_ collides with _ACTION_ because case does
// not count there. A carriage return in a password is refused as a line break, just like a line
// feed in a text.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLineTest,
    testing::Values(
        BadCase{{"--json", "u", "--json"}, "--json is given twice"},
        BadCase{{"--timeout=1", "--timeout=2"}, "--timeout is given twice"},
        BadCase{{"--timeout=0"}, "--timeout needs a number of seconds greater than 0, not '0'"},
        BadCase{{"--timeout=-1"}, "--timeout needs a number of seconds greater than 0, not '-1'"},
        BadCase{{"--timeout=1e3"}, "--timeout needs a number of seconds greater than 0, not '1e3'"},
        BadCase{{"--timeout"}, "--timeout needs a number of seconds greater than 0, not ''"},
        BadCase{{"--timeout=99999999"}, "--timeout needs a number of seconds greater than 0, not '99999999'"},
        BadCase{{"--title"}, "--title needs a text: --title=TEXT"},
        BadCase{{"--prefix"}, "--prefix needs a text: --prefix=TEXT"},
        BadCase{{"--prefix=a", "--prefix=b"}, "--prefix is given twice"},
        BadCase{{"--json=yes"}, "--json takes no value"}, BadCase{{"--shell=posix", "u"}, "--shell takes no value"},
        BadCase{{"--shell", "u", "--json"}, "--json and --shell each choose the result: give one"},
        BadCase{{"--colour"}, "unknown option --colour (see formsnare --help)"},
        // The form from the command line.
        BadCase{{"--field=a:colour"},
                "unknown field type 'colour' in --field=a:colour (the types: text, password, textarea, "
                "email, url, tel, number, integer, range, date, time, datetime, color, font, checkbox, select, "
                "combo, radio, checks, file, files, folder, folders, save, newfolder, hidden, label)"},
        BadCase{{"--label=Name", "--field=a"}, "--label describes the --field before it, and there is none"},
        BadCase{{"--field=a", "http://h/"},
                "with --field or --schema the parameters start at width, and 'http://h/' is not a number"},
        BadCase{{"--field=a", "300", "200", "page.html"},
                "with --field or --schema the parameters start at width, and 'page.html' is not a number"},
        BadCase{{"--field"}, "--field needs a name: --field=NAME[:TYPE], not ''"},
        BadCase{{"--schema"}, "--schema needs a file, or - for standard input: --schema=FILE"},
        BadCase{{"--ui-schema=ui.json"}, "--ui-schema goes with --schema=FILE"},
        BadCase{{"--field=a", "--schema=form.json"}, "--field and --schema each describe the form: give one"},
        BadCase{{"--schema=-", "--ui-schema=-"},
                "only one of --schema, --ui-schema and --values can come on standard input"},
        BadCase{{"--schema=s.json", "--values=-", "--ui-schema=-"},
                "only one of --schema, --ui-schema and --values can come on standard input"},
        BadCase{{"--values=v.json", "--field=a"}, "--values goes with --schema=FILE"},
        BadCase{{"--field=:text"}, "--field needs a name: --field=NAME[:TYPE], not ':text'"},
        BadCase{{"--field=a:select"}, "the select field a needs at least one --option"},
        BadCase{{"--field=a:radio", "--field=b"}, "the radio field a needs at least one --option"},
        BadCase{{"--field=a", "--rows=3"}, "--rows does not apply to the text field a"},
        BadCase{{"--field=a:hidden", "--required"}, "--required does not apply to the hidden field a"},
        BadCase{{"--field=a:checkbox", "--pattern=x"}, "--pattern does not apply to the checkbox field a"},
        BadCase{{"--field=a", "--label=x", "--label=y"}, "--label is given twice for the field a"},
        BadCase{{"--field=a", "--value=x", "--value=y"},
                "the field a takes one --value: only checks, files, folders and a --multiple select take more"},
        BadCase{{"--field=a:select", "--option=x", "--value=x", "--value=x"},
                "the field a takes one --value: only checks, files, folders and a --multiple select take more"},
        BadCase{{"--field=a:radio", "--option=x=X", "--value=X"}, "--value=X is not one of the options of the field a"},
        BadCase{{"--field=a:textarea", "--rows=two"}, "--rows needs a whole number, not 'two'"},
        BadCase{{"--field=a", "--maxlength=-1"}, "--maxlength needs a whole number, not '-1'"},
        BadCase{{"--field=a", "--required=yes"}, "--required takes no value"},
        BadCase{{"--field=a", "--hint"}, "--hint needs a value: --hint=VALUE"},
        BadCase{{"--field=a", "--label=\xff"}, "--label: the text is not valid UTF-8"},
        BadCase{{"--field=a", "--field=b", "--field=a"}, "the field name a is given twice"},
        BadCase{{"--field=_Action_"}, "--field=_Action_: _ACTION_ is the name of the program's own entry"},
        BadCase{{"--field=a:checkbox", "--value=yes"}, "a checkbox is checked by --value=on, not 'yes' (field a)"},
        BadCase{{"--field=a:file", "--accept=.pdf,pdf"},
                "--accept takes file name endings and types, such as .pdf,image/*: not 'pdf'"},
        BadCase{{"--field=a:file", "--accept=image/"},
                "--accept takes file name endings and types, such as .pdf,image/*: not 'image/'"},
        BadCase{{"--field=a:files", "--accept=."},
                "--accept takes file name endings and types, such as .pdf,image/*: not '.'"},
        BadCase{{"--field=a:text", "--accept=.pdf"}, "--accept does not apply to the text field a"},
        // A value the field's control could not hold, which it would show
        // empty without a word.
        BadCase{{"--field=d:date", "--value=18.12.2026"}, "--value=18.12.2026 is not a date (YYYY-MM-DD) (field d)"},
        BadCase{{"--field=d:date", "--value=2026-02-29"}, "--value=2026-02-29 is not a date (YYYY-MM-DD) (field d)"},
        BadCase{{"--field=d:date", "--value=12026-01-01"}, "--value=12026-01-01 is not a date (YYYY-MM-DD) (field d)"},
        BadCase{{"--field=t:time", "--value=9:30"}, "--value=9:30 is not a time of day (HH:MM or HH:MM:SS) (field t)"},
        BadCase{{"--field=t:time", "--value=24:00"},
                "--value=24:00 is not a time of day (HH:MM or HH:MM:SS) (field t)"},
        BadCase{{"--field=w:datetime", "--value=2026-12-18"},
                "--value=2026-12-18 is not a date and time (YYYY-MM-DDTHH:MM) (field w)"},
        BadCase{{"--field=n:integer", "--value=abc"}, "--value=abc is not a whole number (field n)"},
        BadCase{{"--field=n:integer", "--value=2.5"}, "--value=2.5 is not a whole number (field n)"},
        BadCase{{"--field=n:number", "--value=1,5"}, "--value=1,5 is not a number (field n)"},
        BadCase{{"--field=n:number", "--value=+1"}, "--value=+1 is not a number (field n)"},
        BadCase{{"--field=n:number", "--min=low"}, "--min=low is not a number (field n)"},
        BadCase{{"--field=n:integer", "--value=500", "--max=10"}, "--value=500 is greater than --max=10 (field n)"},
        BadCase{{"--field=n:range", "--value=-1"}, "--value=-1 is less than --min=0 (field n)"},
        BadCase{{"--field=n:number", "--min=5", "--max=1"}, "--max=1 is less than --min=5 (field n)"},
        BadCase{{"--field=d:date", "--value=2026-01-01", "--min=2026-06-01"},
                "--value=2026-01-01 is less than --min=2026-06-01 (field d)"},
        BadCase{{"--field=t:time", "--value=18:00", "--max=17:30"},
                "--value=18:00 is greater than --max=17:30 (field t)"},
        BadCase{{"--field=c:color", "--value=red"}, "--value=red is not a colour (#rrggbb) (field c)"},
        BadCase{{"--field=a", "--value=one\ntwo"},
                "--value of the field a holds a line break, and the field has one line (a textarea has several)"},
        BadCase{{"--field=n:integer", "--fill=n=abc"}, "--fill=n=abc is not a whole number (field n)"},
        BadCase{{"--field=n:integer", "--max=10", "--fill=n=11"}, "--fill=n=11 is greater than --max=10 (field n)"},
        BadCase{{"--field=s:select", "--option=a", "--fill=s=b"}, "--fill=s=b is not one of the values of the field s"},
        BadCase{{"--field=c:checkbox", "--fill=c=yes"}, "--fill=c=yes is not one of the values of the field c"},
        BadCase{{"http://127.0.0.1/", "--text=Hello"}, "--text is for a form the program builds (--field or --schema)"},
        BadCase{{"http://127.0.0.1/", "--focus-field=a"},
                "--focus-field is for a form the program builds (--field or --schema)"},
        BadCase{{"--field=a", "--text="}, "--text needs a text: --text=TEXT"},
        BadCase{{"--field=a", "--button="}, "--button needs a label: --button=LABEL[:STATUS], not ''"},
        BadCase{{"--field=a", "--button=:3"}, "--button needs a label: --button=LABEL[:STATUS], not ':3'"},
        BadCase{{"--field=a", "--button=Go:256"}, "--button=Go:256: an exit status is a number from 0 to 255"},
        BadCase{{"--field=a", "--button=Go", "--button=Go:3"}, "--button=Go:3: two buttons are labelled Go"},
        BadCase{{"--field=_BUTTON_", "--button=Go"},
                "--field=_BUTTON_: with --button, _BUTTON_ is the name of the chosen button's entry"},
        BadCase{{"http://127.0.0.1/", "--button=Go"},
                "--button is for a form the program builds (--field or --schema)"},
        BadCase{{"--schema=-", "--listen"},
                "--listen reads standard input, and so does a document given as -: give the document's file"},
        BadCase{{"http://127.0.0.1/", "--listen"}, "--listen is for a form the program builds (--field or --schema)"},
        BadCase{{"--field=a", "--timeout-extendable"}, "--timeout-extendable goes with --timeout=SECONDS"},
        BadCase{{"http://127.0.0.1/", "--timeout=5", "--timeout-extendable"},
                "--timeout-extendable is for a form the program builds (--field or --schema)"},
        BadCase{{"--field=a", "--columns=0"}, "--columns needs a whole number of columns, 1 or more, not '0'"},
        BadCase{{"--field=a", "--columns=two"}, "--columns needs a whole number of columns, 1 or more, not 'two'"},
        BadCase{{"http://127.0.0.1/", "--columns=2"},
                "--columns is for a form the program builds (--field or --schema)"},
        BadCase{{"--field=a", "--focus-field=b"}, "--focus-field=b: the form has no field of that name to focus"},
        BadCase{{"--field=a", "--field=b:hidden", "--focus-field=b"},
                "--focus-field=b: the form has no field of that name to focus"},
        BadCase{{"--field=a:password", "--value=one\rtwo"},
                "--value of the field a holds a line break, and the field has one line (a textarea has several)"}));

// Values written as the controls read them are taken as they are.
TEST(OptionsTest, ValuesTheControlsHoldAreTaken) {
  // -.5e3 is -500 and so above its minimum of -1000. 1.0 counts as a whole number and may equal
  // --max=1, since the limit includes its own value. A datetime may have a space in place of the
  // T. An empty fill passes for an integer field, and a fill for a name the form lacks is no
  // error, though abc would be refused for n itself.
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"--field=d:date", "--value=2028-02-29", "--min=2028-01-01", "--max=2028-12-31"},
           {"--field=t:time", "--value=09:30:15.250", "--min=09:30"},
           {"--field=w:datetime", "--value=2026-12-18 09:30", "--max=2026-12-18T09:30"},
           {"--field=n:number", "--value=-.5e3", "--min=-1000"},
           {"--field=n:integer", "--value=1.0", "--max=1"},
           {"--field=n:range", "--value=100"},
           {"--field=c:color", "--value=#33669A"},
           {"--field=notes:textarea", "--value=one\ntwo"},
           {"--field=id:hidden", "--value=one\ntwo"},
           {"--field=n:integer", "--fill=n=", "--fill=other=abc"},
           {"--field=s:select", "--option=a", "--fill=s=a"}}) {
    // A failure inside the loop names its command line by the first two words, so each row needs
    // at least two.
    SCOPED_TRACE(words[0] + " " + words[1]);
    EXPECT_NO_THROW(ReadOptions(words));
  }
}

// --text goes above the fields as text; --focus-field takes the focus from
// any other field that asked for it.
TEST(OptionsTest, TextAndFocusFieldShapeTheForm) {
  // The text becomes a field of type Label at the front, even though --text stands behind both
  // fields. That moves a to index 1 and b to index 2.
  const Options read = ReadOptions({"--field=a", "--field=b", "--text=Read this\nfirst", "--focus-field=b"});
  ASSERT_EQ(read.fields.size(), 3u);
  EXPECT_EQ(read.fields[0].type, FieldType::Label);
  EXPECT_EQ(read.fields[0].label, "Read this\nfirst");
  EXPECT_FALSE(read.fields[1].autofocus);
  EXPECT_TRUE(read.fields[2].autofocus);
  // With a schema the fields are not known while the words are read, so the name g.n cannot be
  // checked yet, whereas an unknown name next to --field is an error at once. ApplySchemaForm gets
  // both documents as texts and builds the fields from them.
  Options schema = ReadOptions({"--schema=s.json", "--focus-field=g.n"});
  ApplySchemaForm(schema,
                  R"({"type": "object", "properties": {"a": {"type": "string"}, "g": {"type": "object",
                      "properties": {"n": {"type": "integer"}}}}})",
                  R"({"a": {"ui:autofocus": true}})");
  ASSERT_EQ(schema.fields.size(), 2u);
  // The UI schema asks for the focus on a, and --focus-field overrides it.
  EXPECT_FALSE(schema.fields[0].autofocus);
  // An object in the schema becomes one field with members; the dot in g.n leads to the member n
  // inside g.
  ASSERT_EQ(schema.fields[1].members.size(), 1u);
  EXPECT_TRUE(schema.fields[1].members[0].autofocus);
}

TEST(OptionsTest, FieldsTakeTheOptionsAfterThem) {
  // --label, --required, --option and --value each go to the nearest --field before them. --title
  // between the fields does not break that chain, and --fill names its field itself.
  Options read = ReadOptions({"--field=name", "--label=Your name", "--required", "--title=T", "--field=size:select",
                              "--option=s=Small", "--option=m", "--value=m", "--field=a:b:checks", "--option=x",
                              "--option=y", "--value=x", "--value=y", "--fill=name=Jo"});
  ASSERT_EQ(read.fields.size(), 3u);
  EXPECT_EQ(read.fields[0].name, "name");
  EXPECT_EQ(read.fields[0].type, FieldType::Text);
  EXPECT_EQ(read.fields[0].Label(), "Your name");
  EXPECT_TRUE(read.fields[0].required);
  EXPECT_EQ(read.fields[1].type, FieldType::Select);
  // --required stood before this field was opened, so it marks name alone.
  EXPECT_FALSE(read.fields[1].required);
  ASSERT_EQ(read.fields[1].choices.size(), 2u);
  // --option=s=Small splits into the value s and the label Small; --option=m without = uses m for
  // both.
  EXPECT_EQ(read.fields[1].choices[0].value, "s");
  EXPECT_EQ(read.fields[1].choices[0].label, "Small");
  EXPECT_EQ(read.fields[1].choices[1].label, "m");
  EXPECT_EQ(read.fields[1].values, std::vector<std::string>{"m"});
  // Without --label a field is labelled with its name.
  EXPECT_EQ(read.fields[1].Label(), "size");
  // The type follows the last colon.
  EXPECT_EQ(read.fields[2].name, "a:b");
  EXPECT_EQ(read.fields[2].type, FieldType::Checks);
  // A checks field keeps both values in the order given; a select without --multiple would refuse
  // the second.
  EXPECT_EQ(read.fields[2].values, (std::vector<std::string>{"x", "y"}));
  // Global options stay global wherever they stand.
  EXPECT_EQ(read.title, "T");
  // The fill is kept in a list of its own beside the fields.
  EXPECT_EQ(read.fills.size(), 1u);
}

// A form from the command line is a dialog: shell assignments unless a
// format is chosen, the outcome in the exit status, the window fitted to
// the form unless a size is given; the parameters start at width.
TEST(OptionsTest, FieldsMakeADialog) {
  Options plain = ReadOptions({"--field=a"});
  EXPECT_TRUE(plain.shell);
  EXPECT_TRUE(plain.exitStatus);
  EXPECT_TRUE(plain.fit);
  EXPECT_EQ(plain.positionalCount, 0);
  // No word mentions standard input, yet the settings derived from a form of fields mark the page
  // as coming that way.
  EXPECT_TRUE(CaptureSettingsOf(plain).pageOnStandardInput);

  // The url has no place here: the six words are width, height, left, top, format and methods.
  // Both - and the empty text leave a size unset, so the window is still fitted; 4 gives Plain and
  // 2 gives BodyOnly.
  Options placed = ReadOptions({"--field=a", "-", "", "10", "20", "4", "2"});
  EXPECT_TRUE(placed.fit);
  EXPECT_EQ(placed.width, std::nullopt);
  EXPECT_EQ(placed.left, 10);
  EXPECT_EQ(placed.top, 20);
  EXPECT_EQ(placed.format, Format::Plain);
  EXPECT_EQ(placed.methods, Methods::BodyOnly);
  EXPECT_FALSE(placed.shell);  // a format was chosen

  // Width and height are given, which ends the fitting, but no format is, so shell assignments
  // stay the result.
  Options sized = ReadOptions({"--field=a", "400", "300"});
  EXPECT_FALSE(sized.fit);
  EXPECT_EQ(sized.width, 400);
  EXPECT_EQ(sized.height, 300);
  EXPECT_TRUE(sized.shell);

  // --json replaces the shell assignments only; the exit status still tells the outcome.
  Options json = ReadOptions({"--json", "--field=a"});
  EXPECT_FALSE(json.shell);
  EXPECT_TRUE(json.exitStatus);

  // Without --field nothing of this changes.
  Options page = ReadOptions({"page.html"});
  EXPECT_FALSE(page.shell || page.exitStatus || page.fit);
}

}  // namespace

}  // namespace formsnare
