// A form from the command line (--field), filled in with real keys under a
// window manager: every type of field sends what the user gave it, in every
// result format; the form is not sent while a value is not valid; Cancel
// and Escape end it as a dialog's do.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

#include "e2e/fixture.h"
#include "e2e/harness.h"

namespace {

using namespace std::chrono_literals;

class FieldForm : public UnderWindowManager {
 protected:
  // Runs the program with these arguments and, once its window is there and
  // has the keyboard, sends each xdotool command in turn. Keys typed before
  // the page is ready are held for it, so nothing needs to wait for the page.
  static RunResult RunForm(const std::vector<std::string>& arguments, const std::vector<std::string>& keys,
                           int expectedExitCode = 0, RunOptions options = {}) {
    options.expectedExitCode = expectedExitCode;
    return Run(
        arguments, [&](pid_t) { TypeInto(FormTitle, keys); }, options);
  }

  // Presses a chooser's accept key (its mnemonic) until the chooser titled
  // `title` is gone: it takes the key only once it has read its folder or
  // its fonts, in its own time, and the key means nothing to the form.
  static bool AcceptChooser(const std::string& title, const std::string& key) {
    const auto gone = [&] { return WaitForWindow(display_->Name(), title, std::chrono::milliseconds(0)) == 0; };
    for (int tries = 0; tries < 30 && !gone(); ++tries) {
      Xdotool(display_->Name(), "key " + key);
      WaitUntil(gone, std::chrono::seconds(2));
    }
    return gone();
  }
};

struct TypeCase {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> keys;
  std::string output;
};

class EveryType : public FieldForm, public testing::WithParamInterface<TypeCase> {};

// The first field has the focus from the start; Return in a one-line field
// presses OK; Tab after a field's last stop reaches Cancel, and OK after it,
// as they are drawn.
TEST_P(EveryType, SendsWhatTheUserGaveIt) {
  EXPECT_EQ(RunForm(GetParam().arguments, GetParam().keys).output, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Types, EveryType,
    testing::Values(
        TypeCase{"text", {"--field=name"}, {"type 'Ada Lovelace'", "key Return"}, "name='Ada Lovelace'\n"},
        TypeCase{"password", {"--field=pin:password"}, {"type \"s3cr'et\"", "key Return"}, "pin='s3cr'\\''et'\n"},
        TypeCase{"textarea",
                 {"--field=notes:textarea", "--rows=3"},
                 {"type one", "key Return", "type two", "key Tab Tab Return"},
                 "notes='one\ntwo'\n"},
        // Ctrl+Return sends the form from a text area, or a list, as OK does.
        TypeCase{"ctrl_return_in_a_textarea",
                 {"--field=notes:textarea", "--field=size:select", "--option=s", "--option=m"},
                 {"type one", "key ctrl+Return"},
                 "notes='one'\nsize='s'\n"},
        TypeCase{"ctrl_return_in_a_list",
                 {"--field=size:select", "--option=s", "--option=m", "--value=m", "--field=notes:textarea"},
                 {"key ctrl+Return"},
                 "size='m'\nnotes=''\n"},
        TypeCase{"email", {"--field=mail:email"}, {"type ada@example.org", "key Return"}, "mail='ada@example.org'\n"},
        TypeCase{
            "url", {"--field=site:url"}, {"type https://example.org/", "key Return"}, "site='https://example.org/'\n"},
        TypeCase{"tel", {"--field=phone:tel"}, {"type '+49 30 1234'", "key Return"}, "phone='+49 30 1234'\n"},
        TypeCase{"number", {"--field=weight:number"}, {"type 2.5", "key Return"}, "weight='2.5'\n"},
        TypeCase{"integer", {"--field=age:integer", "--min=0"}, {"type 42", "key Return"}, "age='42'\n"},
        TypeCase{
            "range", {"--field=level:range", "--min=0", "--max=10", "--value=5"}, {"key Right Return"}, "level='6'\n"},
        TypeCase{"color", {"--field=ink:color", "--value=#336699"}, {"key Tab Tab Return"}, "ink='#336699'\n"},
        TypeCase{"checkbox", {"--field=agree:checkbox"}, {"key space Return"}, "agree='on'\n"},
        TypeCase{
            "checkbox_checked_by_value", {"--field=agree:checkbox", "--value=on"}, {"key space Return"}, "agree=''\n"},
        TypeCase{"select",
                 {"--field=size:select", "--option=s=Small", "--option=m=Medium"},
                 {"type M", "key Tab Tab Return"},
                 "size='m'\n"},
        TypeCase{"select_multiple",
                 {"--field=sizes:select", "--multiple", "--option=s", "--option=m", "--value=s", "--value=m"},
                 {"key Tab Tab Return"},
                 "sizes='s'\nsizes0='2'\nsizes1='s'\nsizes2='m'\n"},
        TypeCase{"radio",
                 {"--field=size:radio", "--option=s", "--option=m", "--option=l"},
                 {"key Down Return"},
                 "size='m'\n"},
        TypeCase{"checks",
                 {"--field=pick:checks", "--option=a", "--option=b", "--option=c"},
                 {"key space Tab space Return"},
                 "pick='a'\npick0='2'\npick1='a'\npick2='b'\n"},
        TypeCase{"filled_from_the_command_line",
                 {"--field=name", "--fill=name=Jo"},
                 {"key End", "type e", "key Return"},
                 "name='Joe'\n"},
        // Paths given, sent as they are without opening the chooser.
        TypeCase{
            "paths_given",
            {"--field=doc:file", "--value=/etc/passwd", "--field=docs:files", "--value=/etc/group",
             "--value=/etc/passwd", "--field=dir:folder", "--value=/etc"},
            {"key Return"},
            "doc='/etc/passwd'\ndocs='/etc/group'\ndocs0='2'\ndocs1='/etc/group'\ndocs2='/etc/passwd'\ndir='/etc'\n"},
        // A text above the fields takes no focus; --focus-field says which
        // field has it first.
        TypeCase{"text_and_focus_field",
                 {"--text=Who are you?", "--field=a", "--field=b", "--focus-field=b"},
                 {"type x", "key Return"},
                 "a=''\nb='x'\n"},
        // A combo: Down opens every choice and moves through them, Return
        // takes one (and then sends the form); any text typed goes too.
        TypeCase{"combo_choice",
                 {"--field=shell:combo", "--option=/bin/bash", "--option=/bin/zsh", "--value=/bin/sh"},
                 {"key Down", "key Down", "key Down", "key Return", "key Return"},
                 "shell='/bin/zsh'\n"},
        TypeCase{"combo_typed",
                 {"--field=shell:combo", "--option=/bin/bash", "--value=/bin/sh"},
                 {"key ctrl+a", "type /usr/bin/fish", "key Return"},
                 "shell='/usr/bin/fish'\n"},
        // Suggestions holding what is typed.
        TypeCase{"suggestion_taken",
                 {"--field=city", "--suggest=Berlin", "--suggest=Bern", "--suggest=Bonn"},
                 {"type ber", "key Down", "key Down", "key Return", "key Return"},
                 "city='Bern'\n"},
        TypeCase{"hidden_and_label",
                 {"--field=note:label", "--label=Read this", "--field=id:hidden", "--value=42"},
                 {"key Return"},
                 "id='42'\n"}),
    [](const testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

std::string XmlEntry(const std::string& name, const std::string& value) {
  return "\t<submit>\n\t\t<name> " + name + " </name>\n\t\t<value> " + value + " </value>\n\t</submit>\n";
}

struct FormatCase {
  const char* name;
  std::vector<std::string> arguments;  // after the fields
  std::string output;
};

class EveryFormat : public FieldForm, public testing::WithParamInterface<FormatCase> {};

// The same answers in every result: an assignment format as for any page,
// --shell by default, JSON.
TEST_P(EveryFormat, GivesTheAnswers) {
  std::vector<std::string> arguments = {"--field=name", "--field=pick:checks", "--option=a", "--option=b",
                                        "--field=agree:checkbox"};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  EXPECT_EQ(RunForm(arguments, {"type Ada", "key Tab space Tab space Tab space Return"}).output, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, EveryFormat,
    testing::Values(
        FormatCase{"shell", {}, "name='Ada'\npick='a'\npick0='2'\npick1='a'\npick2='b'\nagree='on'\n"},
        FormatCase{"batch",
                   {"-", "-", "-", "-", "1"},
                   "SET name=Ada\nSET pick=a\nSET pick0=2\nSET pick1=a\nSET pick2=b\nSET agree=on\n"
                   "SET _PROGRAM_=Formsnare\nSET _AUTHOR_=Vandrel\nSET _WEBSITE_=formsnare.example\n"},
        FormatCase{"sas",
                   {"", "", "", "", "2"},
                   "%let name = %nrstr(Ada);\n%let pick = %nrstr(a);\n%let pick0 = %nrstr(2);\n"
                   "%let pick1 = %nrstr(a);\n%let pick2 = %nrstr(b);\n%let agree = %nrstr(on);\n"
                   "%let _PROGRAM_ = %nrstr(Formsnare);\n%let _AUTHOR_ = %nrstr(Vandrel);\n"
                   "%let _WEBSITE_ = %nrstr(formsnare.example);\n"},
        FormatCase{"xml",
                   {"-", "-", "-", "-", "3"},
                   "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n<table>\n" + XmlEntry("name", "Ada") +
                       XmlEntry("pick", "a") + XmlEntry("pick0", "2") + XmlEntry("pick1", "a") +
                       XmlEntry("pick2", "b") + XmlEntry("agree", "on") + XmlEntry("_PROGRAM_", "Formsnare") +
                       XmlEntry("_AUTHOR_", "Vandrel") + XmlEntry("_WEBSITE_", "formsnare.example") + "</table>\n"},
        FormatCase{"plain",
                   {"-", "-", "-", "-", "4"},
                   "name=Ada\npick=a\npick0=2\npick1=a\npick2=b\nagree=on\n" + Identification},
        // The form is shown at the current folder, where its relative paths resolve.
        FormatCase{"json",
                   {"--json"},
                   "{\n  \"status\": \"submitted\",\n  \"url\": \"file://" + std::filesystem::current_path().string() +
                       "/\",\n  \"fields\": [\n    {\"name\": \"name\", \"value\": \"Ada\"},\n"
                       "    {\"name\": \"pick\", \"value\": \"a\"},\n    {\"name\": \"pick\", \"value\": \"b\"},\n"
                       "    {\"name\": \"agree\", \"value\": \"on\"}\n  ],\n"
                       "  \"values\": {\n    \"name\": \"Ada\",\n    \"pick\": [\n      \"a\",\n      \"b\"\n    ],\n"
                       "    \"agree\": true\n  },\n  \"program\": \"Formsnare\"\n}\n"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// With --json the values also come typed: numbers as numbers, a check box as
// true or false, a group as a list; an optional field left empty is absent.
TEST_F(FieldForm, JsonValuesAreTyped) {
  const std::string json =
      RunForm({"--json", "--field=name", "--field=age:integer", "--field=weight:number", "--field=level:range",
               "--value=5", "--field=agree:checkbox", "--field=tags:checks", "--option=x", "--field=note:label"},
              {"key Tab", "type 42", "key Tab", "type 2.5", "key Return"})
          .output;
  const size_t values = json.find("  \"values\": ");
  ASSERT_NE(values, std::string::npos) << json;
  EXPECT_EQ(json.substr(values),
            "  \"values\": {\n    \"age\": 42,\n    \"weight\": 2.5,\n    \"level\": 5,\n    \"agree\": false\n  },\n"
            "  \"program\": \"Formsnare\"\n}\n");
}

struct CheckCase {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> keys;  // the first Return meets a value that is not valid
  std::string output;
};

class Checked : public FieldForm, public testing::WithParamInterface<CheckCase> {};

// OK with a value that is not valid keeps the window and puts the focus on
// that field: what is typed next goes there, and the form is sent once the
// value is right.
TEST_P(Checked, FormWaitsForAValidValue) {
  EXPECT_EQ(RunForm(GetParam().arguments, GetParam().keys).output, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Values, Checked,
                         testing::Values(CheckCase{"required_field_gets_the_focus",
                                                   {"--field=a", "--field=b", "--required"},
                                                   {"type x", "key Return", "type y", "key Return"},
                                                   "a='x'\nb='y'\n"},
                                         CheckCase{"pattern_matches_the_whole_value",
                                                   {"--field=code", "--pattern=[0-9]+"},
                                                   {"type 12a", "key Return BackSpace Return"},
                                                   "code='12'\n"},
                                         // Two characters, four UTF-16 units, given on the command line: too short.
                                         CheckCase{"length_counts_characters_of_a_given_value",
                                                   {"--field=word", "--value=\U0001F600\U0001F600", "--minlength=3"},
                                                   {"key Return End", "type x", "key Return"},
                                                   "word='\U0001F600\U0001F600x'\n"},
                                         CheckCase{"too_long",
                                                   {"--field=word", "--maxlength=3"},
                                                   {"type abcd", "key Return BackSpace Return"},
                                                   "word='abc'\n"},
                                         CheckCase{"integer_above_max",
                                                   {"--field=n:integer", "--min=1", "--max=5"},
                                                   {"type 9", "key Return BackSpace", "type 4", "key Return"},
                                                   "n='4'\n"},
                                         CheckCase{"email",
                                                   {"--field=mail:email"},
                                                   {"type ada", "key Return", "type @x.org", "key Return"},
                                                   "mail='ada@x.org'\n"},
                                         CheckCase{"checks_need_one",
                                                   {"--field=pick:checks", "--option=a", "--option=b", "--required"},
                                                   {"key Return space Return"},
                                                   "pick='a'\n"},
                                         CheckCase{"radio_needs_one",
                                                   {"--field=size:radio", "--option=s", "--option=m", "--required"},
                                                   {"key Return Down Return"},
                                                   "size='m'\n"},
                                         CheckCase{"required_select_starts_unchosen",
                                                   {"--field=s:select", "--option=a", "--option=b", "--required",
                                                    "--field=t"},
                                                   {"key Tab", "type z", "key Return", "type b", "key Tab Return"},
                                                   "s='b'\nt='z'\n"},
                                         // A field named like a property of the form itself, which the
                                         // form's script relies on, leaves the checks in place.
                                         CheckCase{"named_addEventListener",
                                                   {"--field=addEventListener", "--minlength=5"},
                                                   {"type ab", "key Return", "type cde", "key Return"},
                                                   "addEventListener='abcde'\n"},
                                         CheckCase{"named_querySelectorAll",
                                                   {"--field=querySelectorAll", "--minlength=5"},
                                                   {"type ab", "key Return", "type cde", "key Return"},
                                                   "querySelectorAll='abcde'\n"},
                                         CheckCase{"named_dataset",
                                                   {"--field=dataset", "--minlength=5"},
                                                   {"type ab", "key Return", "type cde", "key Return"},
                                                   "dataset='abcde'\n"}),
                         [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

struct EndCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string keys;
  std::string output;
};

class Ending : public FieldForm, public testing::WithParamInterface<EndCase> {};

// Cancel is never held back by a value that is not valid, and sends none of
// what was typed (the password neither); Escape closes; either is exit
// status 1, as a dialog tool's.
TEST_P(Ending, EndsWithoutTheAnswers) {
  std::vector<std::string> arguments = {"--field=pin:password", "--field=a", "--required"};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  EXPECT_EQ(RunForm(arguments, {"type secret", GetParam().keys}, 1).output, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Ending,
    testing::Values(EndCase{"cancel", {}, "key Tab Tab Return", "_ACTION_='cancel'\n"},
                    EndCase{"cancel_plain", {"-", "-", "-", "-", "4"}, "key Tab Tab Return", "_ACTION_=cancel\n"},
                    EndCase{"cancel_json",
                            {"--json"},
                            "key Tab Tab Return",
                            "{\n  \"status\": \"cancelled\",\n  \"url\": \"file://" +
                                std::filesystem::current_path().string() +
                                "/\",\n  \"fields\": [\n    {\"name\": \"_ACTION_\", \"value\": \"cancel\"}\n  ],\n"
                                "  \"program\": \"Formsnare\"\n}\n"},
                    EndCase{"escape",
                            {},
                            "key Escape",
                            "_ACTION_='_WARNING_'\n_WARNING_='_WINDOW_CLOSED_'\n"
                            "_WARNING_DETAIL_='The window was closed before a form was submitted.'\n"}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// What the user types comes back to the script through eval exactly,
// however hostile, and nothing of it runs. (xdotool's arguments pass
// through the tests' shell: the typed texts are quoted for it.)
TEST_F(FieldForm, TypedValuesSurviveEval) {
  Folder folder;
  RunOptions options;
  options.workingDirectory = folder.Path();  // where a command that ran would leave its file
  const std::string result =
      RunForm({"--field=name", "--field=notes:textarea"},
              {"type \"it's \\$(touch pwned)\"", "key Tab", "type '`touch pwned` \\n; \"x\" $HOME *'", "key Return",
               "type '  end'", "key Tab Tab Return"},
              0, options)
          .output;
  folder.Write("result", result);
  const std::string name = "it's $(touch pwned)", notes = "`touch pwned` \\n; \"x\" $HOME *\n  end";
  for (const char* shell : {"sh", "bash"}) {
    const std::string command = "cd '" + folder.Path() + "' && " + shell +
                                " -c 'eval \"$(cat result)\"; printf \"%s|%s\" \"$name\" \"$notes\"' > evaluated";
    ASSERT_EQ(std::system(command.c_str()), 0) << shell;
    std::ifstream evaluated(folder.Path() + "/evaluated", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(evaluated), {}), name + "|" + notes) << shell << result;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/pwned"));
}

// A path typed into a file or folder field comes back whole, as a dialog
// tool's does: one typed relative is in the caller's folder, "~" is the
// home; a whole one stays as it is.
TEST_F(FieldForm, TypedPathsComeBackWhole) {
  Folder caller, home;
  caller.Write("notes.txt", "n");
  std::filesystem::create_directory(home.Path() + "/out");
  RunOptions options;
  options.workingDirectory = caller.Path();
  options.environment = {"HOME=" + home.Path()};
  EXPECT_EQ(RunForm({"--field=doc:file", "--field=dir:folder", "--field=log:file"},
                    {"type notes.txt", "key Tab Tab", "type '~/out'", "key Tab Tab", "type /etc/passwd", "key Return"},
                    0, options)
                .output,
            "doc='" + caller.Path() + "/notes.txt'\ndir='" + home.Path() + "/out'\nlog='/etc/passwd'\n");
}

// Return opens a list on its current choice, as a dialog's own list does: a
// second Return keeps a prefilled choice, and Down moves on from it.
TEST_F(FieldForm, ListOpensOnItsCurrentChoice) {
  for (const auto& [keys, output] : {std::pair<std::string, std::string>{"key Return", "size='m'\nt=''\n"},
                                     std::pair<std::string, std::string>{"key Down Return", "size='l'\nt=''\n"}}) {
    SCOPED_TRACE(keys);
    const RunResult result =
        Run({"--field=size:select", "--option=s", "--option=m", "--option=l", "--value=m", "--field=t"}, [&](pid_t) {
          if (!TypeInto(FormTitle, {"key Return"})) return;
          ASSERT_TRUE(WaitForDropDownMenu(display_->Name(), true, 10s));
          Xdotool(display_->Name(), keys);
          ASSERT_TRUE(WaitForDropDownMenu(display_->Name(), false, 10s));
          Xdotool(display_->Name(), "key Tab Return");
        });
    EXPECT_EQ(result.output, output);
  }
}

// A form sent as it came, OK at once: every field has its variable, empty
// where nothing was sent (a group with its count 0), so that a script under
// set -u runs, in dash and bash; and a line in the plain format too.
const std::vector<std::string> UntouchedForm = {"--field=name",
                                                "--field=agree:checkbox",
                                                "--field=groups:checks",
                                                "--option=adm",
                                                "--option=audio",
                                                "--field=size:radio",
                                                "--option=s",
                                                "--option=m",
                                                "--field=docs:files",
                                                "--field=weight:number",
                                                "--field=note:label",
                                                "--label=Note"};

struct ButtonCase {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> keys;
  std::string output;
  int exitCode;
};

class OwnButtons : public FieldForm, public testing::WithParamInterface<ButtonCase> {};

// The caller's buttons take the place of OK and Cancel: the one pressed is
// in the result and is the exit status.
TEST_P(OwnButtons, TellWhichWasPressed) {
  EXPECT_EQ(RunForm(GetParam().arguments, GetParam().keys, GetParam().exitCode).output, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Buttons, OwnButtons,
                         testing::Values(
                             // A status other than 0 sends the form as it is: an empty required
                             // field does not hold a "Skip" back.
                             ButtonCase{"skip_sends_unchecked",
                                        {"--field=a", "--required", "--button=Skip:2", "--button=Save"},
                                        {"key Tab", "key Return"},
                                        "a=''\n_BUTTON_='Skip'\n",
                                        2},
                             // Return in a field presses the button of status 0, though another
                             // is drawn first; and it is checked as OK is: the first Return is
                             // held back while the field is empty.
                             ButtonCase{"return_presses_the_checked_button",
                                        {"--field=a", "--required", "--button=Skip:2", "--button=Save"},
                                        {"key Return", "type y", "key Return"},
                                        "a='y'\n_BUTTON_='Save'\n",
                                        0},
                             // Status 1 cancels: nothing typed is sent.
                             ButtonCase{"status_one_cancels",
                                        {"--field=a", "--button=No:1", "--button=Yes:0"},
                                        {"type secret", "key Tab", "key Return"},
                                        "_ACTION_='cancel'\n",
                                        1},
                             // The status follows the last ":"; a label may hold one too.
                             ButtonCase{"label_with_a_colon",
                                        {"--field=a", "--button=Ratio 1:2:9"},
                                        {"type x", "key Tab", "key Return"},
                                        "a='x'\n_BUTTON_='Ratio 1:2'\n",
                                        9}),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// The messages under the fields grow the window with them: OK and Cancel
// do not scroll out of sight.
TEST_F(FieldForm, WindowGrowsWithItsMessages) {
  const RunResult result =
      Run({"--field=a", "--required", "--field=b", "--required", "--field=c", "--required"}, [&](pid_t) {
        const unsigned long window = TypeInto(FormTitle, {});
        WindowGeometry fitted{}, grown{};
        // The form's own size first: lower than the 305 pixels it opens with.
        EXPECT_TRUE(WaitUntil([&] {
          fitted = GetWindowGeometry(display_->Name(), window);
          return fitted.height < 280;
        })) << "the window stayed "
            << fitted.height << " high";
        TypeInto(FormTitle, {"key Return"});
        EXPECT_TRUE(WaitUntil([&] {
          grown = GetWindowGeometry(display_->Name(), window);
          return grown.height > fitted.height;
        })) << "the window stayed "
            << grown.height << " high";
        TypeInto(FormTitle, {"type x", "key Tab", "type y", "key Tab", "type z", "key Return"});
      });
  EXPECT_EQ(result.output, "a='x'\nb='y'\nc='z'\n");
}

// A form taller than the screen gets a window as high as the work area, and
// OK stays at its bottom right corner, where a click sends the form.
TEST_F(FieldForm, OkStaysInSightOfALongForm) {
  std::vector<std::string> arguments;
  std::string expected;
  for (int i = 1; i <= 40; ++i) {
    arguments.push_back("--field=f" + std::to_string(i));
    expected += "f" + std::to_string(i) + "=''\n";
  }
  const RunResult result = Run(arguments, [&](pid_t) {
    const unsigned long window = TypeInto(FormTitle, {});
    WindowGeometry size{};
    EXPECT_TRUE(WaitUntil([&] {
      size = GetWindowGeometry(display_->Name(), window);
      return size.height > 900;
    })) << "the window stayed "
        << size.height << " high";
    // Clicked until the window goes: the page takes the window's new size
    // a moment after the window has it.
    const std::string id = std::to_string(window);
    EXPECT_TRUE(WaitUntil([&] {
      Xdotool(display_->Name(), "mousemove --window " + id + " " + std::to_string(size.width - 36) + " " +
                                    std::to_string(size.height - 22) + " click 1");
      return Xdotool(display_->Name(), "getwindowname " + id) != 0;
    })) << "OK was not at the window's bottom right corner";
  });
  EXPECT_EQ(result.output, expected);
}

struct ListenCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string input;  // the caller's lines on standard input
  std::vector<std::string> keys;
  std::string output;
  int exitCode;
  std::string errors;  // standard error, every byte
};

class Listening : public FieldForm, public testing::WithParamInterface<ListenCase> {};

// --listen: the caller updates the open form, a JSON object a line; a line
// that is none, or a field the form lacks, is told on standard error (the
// window tells of a line at once, the form of a field once it has the
// update), and the rest still comes.
TEST_P(Listening, TakesTheCallersUpdates) {
  const ListenCase& test = GetParam();
  RunOptions options;
  options.input = test.input;
  options.inputStaysOpen = true;
  options.standardErrorFile =
      std::filesystem::temp_directory_path() / ("formsnare-listen-" + std::to_string(getpid()) + "-" + test.name);
  std::vector<std::string> arguments = test.arguments;
  arguments.insert(arguments.begin(), "--listen");
  EXPECT_EQ(RunForm(arguments, test.keys, test.exitCode, options).output, test.output);
  EXPECT_EQ(ReadWholeFile(options.standardErrorFile), test.errors);
  std::filesystem::remove(options.standardErrorFile);
}

INSTANTIATE_TEST_SUITE_P(
    Updates, Listening,
    testing::Values(ListenCase{"values_then_ok",
                               {"--field=a", "--field=c:checkbox", "--field=r:radio", "--option=x", "--option=y"},
                               "{\"set\": {\"a\": \"it's mine\", \"c\": \"on\", \"r\": \"y\"}}\n{\"end\": \"ok\"}\n",
                               {},
                               "a='it'\\''s mine'\nc='on'\nr='y'\n",
                               0,
                               ""},
                    // A date set is sent as set; a time turned off sends nothing.
                    ListenCase{"dates_set_and_turned_off",
                               {"--field=d:date", "--field=t:time", "--value=09:00"},
                               "{\"set\": {\"d\": \"2026-12-18\"}, \"enable\": {\"t\": false}}\n{\"end\": \"ok\"}\n",
                               {},
                               "d='2026-12-18'\nt=''\n",
                               0,
                               ""},
                    // New choices, and a value among them; a field turned off sends nothing.
                    ListenCase{"choices_and_enable",
                               {"--field=s:select", "--option=q", "--field=a", "--value=old"},
                               "{\"choices\": {\"s\": [\"x\", [\"y\", \"Why\"]]}, \"set\": {\"s\": \"y\"}}\n"
                               "{\"enable\": {\"a\": false}}\n{\"end\": \"ok\"}\n",
                               {},
                               "s='y'\na=''\n",
                               0,
                               ""},
                    // OK from the caller is checked as the user's is: the form waits.
                    ListenCase{"ok_is_checked",
                               {"--field=a", "--required"},
                               "{\"end\": \"ok\"}\n",
                               {"type z", "key Return"},
                               "a='z'\n",
                               0,
                               ""},
                    ListenCase{"cancel", {"--field=a"}, "{\"end\": \"cancel\"}\n", {}, "_ACTION_='cancel'\n", 1, ""},
                    ListenCase{"mistakes_are_told",
                               {"--field=a"},
                               "nonsense\n\n{\"set\": {\"a\": 5}}\n{\"sett\": {}}\n{\"set\": {\"zz\": \"1\"}}\n"
                               "{\"set\": {\"a\": \"b\"}, \"end\": \"ok\"}\n",
                               {},
                               "a='b'\n",
                               0,
                               "formsnare: --listen: line 1: not JSON: left out\n"
                               "formsnare: --listen: line 3: \"set\": a needs a text: left out\n"
                               "formsnare: --listen: line 4: \"sett\" is not one of \"set\", \"choices\", \"message\", "
                               "\"enable\", \"end\": left out\n"
                               "formsnare: --listen: the form has no field named 'zz'\n"},
                    // The caller has nothing to say: the user fills the form in.
                    ListenCase{"nothing_said", {"--field=a"}, "", {"type x", "key Return"}, "a='x'\n", 0, ""}),
    [](const testing::TestParamInfo<ListenCase>& info) { return std::string(info.param.name); });

// What --listen tells of a line is in the user's language, as every
// message of the program's is.
TEST_F(FieldForm, ListenSpeaksTheUsersLanguage) {
  const std::string lines = "nonsense\n{\"enable\": {\"a\": 1}}\n{\"end\": \"ok\"}\n";
  RunOptions options;
  options.input = lines;
  options.inputStaysOpen = true;
  options.environment = {"LC_ALL=de_DE.UTF-8", "LANGUAGE="};
  options.standardErrorFile =
      std::filesystem::temp_directory_path() / ("formsnare-listen-de-" + std::to_string(getpid()));
  EXPECT_EQ(RunForm({"--listen", "--field=a"}, {}, 0, options).output, "a=''\n");
  EXPECT_EQ(ReadWholeFile(options.standardErrorFile),
            "formsnare: --listen: Zeile 1: kein JSON: ausgelassen\n"
            "formsnare: --listen: Zeile 2: \u201eenable\u201c: a braucht true oder false: ausgelassen\n");
  std::filesystem::remove(options.standardErrorFile);
}

// --columns sets the fields side by side, filled down each column in turn:
// four fields in two columns take a window more than twice as wide as it
// is high once it has the form's size (in one column it is higher than
// wide), and Tab goes down the first column, then the second, as the eye
// reads them.
TEST_F(FieldForm, ColumnsSetTheFieldsSideBySide) {
  WindowGeometry size{};
  const RunResult result = Run({"--field=a", "--field=b", "--field=c", "--field=d", "--columns=2"}, [&](pid_t) {
    const unsigned long window = TypeInto(FormTitle, {});
    EXPECT_TRUE(WaitUntil([&] {
      size = GetWindowGeometry(display_->Name(), window);
      return size.width > 2 * size.height;
    })) << "the window stayed "
        << size.width << "x" << size.height;
    TypeInto(FormTitle, {"type 1", "key Tab", "type 2", "key Tab", "type 3", "key Tab", "type 4", "key Return"});
  });
  EXPECT_EQ(result.output, "a='1'\nb='2'\nc='3'\nd='4'\n");
}

struct DateCase {
  const char* name;
  const char* locale;
  std::vector<std::string> arguments;
  std::vector<std::string> keys;
  std::string output;
};

class DatesAndTimes : public FieldForm, public testing::WithParamInterface<DateCase> {};

// A date or a time is typed in one field as the user's locale writes it,
// moving on from one part to the next by itself; the form sends it as ISO
// 8601 writes it. A value the field cannot take keeps the form open until
// it is mended (the first Return sends nothing).
TEST_P(DatesAndTimes, AreTypedAsTheLocaleWritesThem) {
  RunOptions options;
  options.environment = {std::string("LC_ALL=") + GetParam().locale, "LANGUAGE="};
  EXPECT_EQ(RunForm(GetParam().arguments, GetParam().keys, 0, options).output, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, DatesAndTimes,
    testing::Values(
        DateCase{"c_date_in_one_run",
                 "C.UTF-8",
                 {"--field=day:date"},
                 {"type 12182026", "key Return"},
                 "day='2026-12-18'\n"},
        DateCase{"c_date_with_its_own_separators",
                 "C.UTF-8",
                 {"--field=day:date"},
                 {"type 1/2/2026", "key Return"},
                 "day='2026-01-02'\n"},
        DateCase{"german_date_in_one_run",
                 "de_DE.UTF-8",
                 {"--field=day:date"},
                 {"type 18122026", "key Return"},
                 "day='2026-12-18'\n"},
        // The value is shown as German writes it: its last four characters
        // are the year.
        DateCase{"german_value_shown_in_german",
                 "de_DE.UTF-8",
                 {"--field=day:date", "--value=2026-11-18"},
                 {"key BackSpace BackSpace BackSpace BackSpace", "type 2027", "key Return"},
                 "day='2027-11-18'\n"},
        DateCase{"german_date_and_time_in_one_run",
                 "de_DE.UTF-8",
                 {"--field=when:datetime"},
                 {"type 181220261430", "key Return"},
                 "when='2026-12-18T14:30'\n"},
        // No day starts with 4: the month comes next.
        DateCase{"german_day_of_one_digit",
                 "de_DE.UTF-8",
                 {"--field=day:date"},
                 {"type 4122026", "key Return"},
                 "day='2026-12-04'\n"},
        // No hour starts with 9: the minutes come next.
        DateCase{
            "german_hour_of_one_digit", "de_DE.UTF-8", {"--field=at:time"}, {"type 930", "key Return"}, "at='09:30'\n"},
        DateCase{"us_afternoon", "en_US.UTF-8", {"--field=at:time"}, {"type 230p", "key Return"}, "at='14:30'\n"},
        DateCase{"us_evening_word_typed_whole",
                 "en_US.UTF-8",
                 {"--field=at:time"},
                 {"type 930pm", "key Return"},
                 "at='21:30'\n"},
        // 14:05 is shown as 02:05 PM: without its PM, and an "a", it is morning.
        DateCase{"us_value_shown_with_pm",
                 "en_US.UTF-8",
                 {"--field=at:time", "--value=14:05"},
                 {"key BackSpace BackSpace", "type a", "key Return"},
                 "at='02:05'\n"},
        DateCase{"seconds_kept",
                 "de_DE.UTF-8",
                 {"--field=when:datetime", "--value=2026-10-18T09:30:15"},
                 {"key Return"},
                 "when='2026-10-18T09:30:15'\n"},
        // The engine took a year typed "11" as 0011.
        DateCase{"year_of_four_digits",
                 "C.UTF-8",
                 {"--field=day:date"},
                 {"type 121811", "key Return", "key BackSpace BackSpace", "type 2011", "key Return"},
                 "day='2011-12-18'\n"},
        DateCase{"no_such_day",
                 "de_DE.UTF-8",
                 {"--field=day:date"},
                 {"type 31022026", "key Return", "key ctrl+a", "type 28022026", "key Return"},
                 "day='2026-02-28'\n"},
        DateCase{"before_the_least",
                 "de_DE.UTF-8",
                 {"--field=day:date", "--min=2026-01-01"},
                 {"type 31122025", "key Return", "key ctrl+a", "type 01012026", "key Return"},
                 "day='2026-01-01'\n"},
        DateCase{"off_the_step",
                 "de_DE.UTF-8",
                 {"--field=at:time", "--step=900"},
                 {"type 1020", "key Return", "key ctrl+a", "type 1015", "key Return"},
                 "at='10:15'\n"}),
    [](const testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

TEST_F(FieldForm, UntouchedFormAnswersEveryField) {
  Folder folder;
  folder.Write("result", RunForm(UntouchedForm, {"key Return"}).output);
  const std::string printed =
      "printf \"%s|\" \"$name\" \"$agree\" \"$groups\" \"$groups0\" \"$size\" \"$docs\" "
      "\"$docs0\" \"$weight\"";
  for (const char* shell : {"dash", "bash"}) {
    const std::string command =
        "cd '" + folder.Path() + "' && " + shell + " -eu -c 'eval \"$(cat result)\"; " + printed + "' > evaluated";
    ASSERT_EQ(std::system(command.c_str()), 0) << shell << ReadWholeFile(folder.Path() + "/result");
    EXPECT_EQ(ReadWholeFile(folder.Path() + "/evaluated"), "|||0|||0||") << shell;
  }
  std::vector<std::string> plain = UntouchedForm;
  plain.insert(plain.end(), {"-", "-", "-", "-", "4"});
  EXPECT_EQ(RunForm(plain, {"key Return"}).output,
            "name=\nweight=\nagree=\ngroups=\ngroups0=0\nsize=\ndocs=\ndocs0=0\n" + Identification);
}

// A screen reader finds each field by its label, reads its help with it,
// and the buttons in the user's language.
TEST_F(FieldForm, ScreenReaderReadsLabelsAndHelp) {
  SessionBus bus;
  RunOptions options;
  options.environment = {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address(), "LC_ALL=de_DE.UTF-8", "LANGUAGE="};
  options.expectedExitCode = 1;
  std::string tree;
  Run(
      {"--field=name", "--label=Ihr Name", "--hint=Wie im Pass", "--required", "--field=size:radio", "--label=Größe",
       "--hint=Eine wählen", "--option=s=Klein", "--field=agree:checkbox", "--label=Einverstanden",
       "--field=land:select", "--label=Land", "--required", "--option=de=Deutschland"},
      [&](pid_t pid) {
        // The page's part of the tree is bound a moment after it has loaded.
        WaitUntil([&] {
          tree = AccessibleTree(display_->Name(), bus, {"LC_ALL=de_DE.UTF-8", "LANGUAGE="});
          // ... and the first field gets the focus once the page is ready.
          return tree.find("push button|Abbrechen|") != std::string::npos &&
                 tree.find(" focused\n") != std::string::npos;
        });
        kill(pid, SIGTERM);
      },
      options);
  // A required field says so in its name, and is not called invalid before
  // anything was typed (no " invalid" after it); a list's empty entry is named.
  for (const char* node :
       {"entry|Ihr Name (Pflichtfeld)| [Wie im Pass] focused\n", "panel|Größe|", "radio button|Klein| [Eine wählen]",
        "check box|Einverstanden|", "combo box|Land (Pflichtfeld)|\n", "menu item|Keine Auswahl|", "push button|OK|",
        "push button|Abbrechen|"})
    EXPECT_NE(tree.find(node), std::string::npos) << node << "\n" << tree;
}

// A date field is empty until something is typed (no date of the engine's
// own in grey), takes a date as German writes it, and says in German how
// to write one, or which is the first it takes, written as German does.
TEST_F(FieldForm, DatesSpeakTheUsersLanguage) {
  SessionBus bus;
  RunOptions options;
  options.environment = {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address(), "LC_ALL=de_DE.UTF-8", "LANGUAGE="};
  options.expectedExitCode = 1;
  std::string empty, refused;
  const auto treeHas = [&](std::string& tree, const std::string& node) {
    return WaitUntil([&] {
      tree = AccessibleTree(display_->Name(), bus, {"LC_ALL=de_DE.UTF-8", "LANGUAGE="});
      return tree.find(node) != std::string::npos;
    });
  };
  Run(
      {"--field=day:date", "--label=Tag", "--required", "--field=from:date", "--label=Ab", "--min=2026-01-01"},
      [&](pid_t pid) {
        EXPECT_TRUE(treeHas(empty, "entry|Tag (Pflichtfeld)| focused\n")) << empty;
        TypeInto(FormTitle, {"type 3102", "key Tab", "type 31122025", "key Return"});
        EXPECT_TRUE(treeHas(refused, "entry|Ab|31.12.2025 [Verwenden Sie 01.01.2026 oder später.] invalid\n"))
            << refused;
        kill(pid, SIGTERM);
      },
      options);
  EXPECT_NE(refused.find("entry|Tag (Pflichtfeld)|31.02. [Geben Sie das Datum als TT.MM.JJJJ ein.] focused invalid\n"),
            std::string::npos)
      << refused;
}

// With --timeout the form shows the time left, and a screen reader is told
// once it is 20 seconds or less; More time gives the whole time again, as
// often as it is pressed: three times, each once 5 seconds or less are left,
// keep the form open well past the 8 seconds it was given.
TEST_F(FieldForm, TimeLeftIsShownAndGivenAgain) {
  SessionBus bus;
  RunOptions options;
  options.environment = {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address()};
  std::string tree;
  // The seconds the form shows as left, or -1 while it shows none.
  const auto secondsLeft = [&] {
    tree = AccessibleTree(display_->Name(), bus);
    const size_t at = tree.find("Closes in ");
    if (at == std::string::npos) return -1;
    const std::string shown = tree.substr(at + 10, tree.find('\n', at) - at - 10);
    const size_t colon = shown.find(':');
    return std::stoi(shown.substr(0, colon)) * 60 + std::stoi(shown.substr(colon + 1));
  };
  const RunResult result = Run(
      {"--field=a", "--timeout=8", "--timeout-extendable"},
      [&](pid_t) {
        TypeInto(FormTitle, {"key Tab"});  // from the field to More time
        for (int round = 0; round < 3; ++round) {
          EXPECT_TRUE(WaitUntil([&] {
            const int left = secondsLeft();
            return left >= 0 && left <= 5;
          })) << tree;
          // Said once, at 20 seconds or less: here at once.
          EXPECT_NE(tree.find("This form closes in "), std::string::npos) << tree;
          TypeInto(FormTitle, {"key Return"});
          EXPECT_TRUE(WaitUntil([&] { return secondsLeft() >= 7; })) << tree;
        }
        TypeInto(FormTitle, {"key shift+Tab", "type hi", "key Return"});
      },
      options);
  EXPECT_EQ(result.output, "a='hi'\n");
}

// A list of suggestions is a screen reader's list box under a combo box,
// its entries named; Escape closes the list, not the window. (Escape typed
// before the page is ready closes the window, as a dialog's does: the test
// waits for the list.)
TEST_F(FieldForm, SuggestionsAreAListThatEscapeCloses) {
  SessionBus bus;
  RunOptions options;
  options.environment = {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address()};
  std::string tree;
  const RunResult result = Run(
      {"--field=city", "--label=City", "--suggest=Bonn", "--suggest=Berlin"},
      [&](pid_t) {
        TypeInto(FormTitle, {"type bo"});
        // The tree tells of the field's text and of the list in their own
        // time: both once both keys are in.
        EXPECT_TRUE(WaitUntil([&] {
          tree = AccessibleTree(display_->Name(), bus);
          return tree.find("|Bonn|") != std::string::npos && tree.find("combo box|City|bo") != std::string::npos;
        })) << tree;
        EXPECT_EQ(tree.find("|Berlin|"), std::string::npos) << tree;
        TypeInto(FormTitle, {"key Escape", "type x", "key Return"});
      },
      options);
  EXPECT_NE(tree.find("combo box|City|bo"), std::string::npos) << tree;
  EXPECT_EQ(result.output, "city='box'\n");
}

struct PathCase {
  const char* name;
  std::vector<std::string> arguments;  // {} in one stands for the test's folder
  std::string chosen;                  // typed into the chooser, under the test's folder
  std::vector<std::string> keys;       // that open the chooser
  std::string send;                    // that send the form once the path is in it
  std::string output;                  // {} stands for the test's folder
};

std::string InFolder(std::string text, const std::string& folder) {
  for (size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at + folder.size()))
    text.replace(at, 2, folder);
  return text;
}

class PathField : public FieldForm, public testing::WithParamInterface<PathCase> {};

// A file or folder field's button opens the program's own chooser; the full
// path chosen there is what the form sends. (The chooser's location field
// takes the path; Alt+O accepts it.)
TEST_P(PathField, SendsTheChosenFullPath) {
  const PathCase& test = GetParam();
  Folder folder;
  folder.Write("a.txt", "a");
  folder.Write("b.pdf", "b");
  std::filesystem::create_directory(folder.Path() + "/sub");
  std::vector<std::string> arguments;
  for (const std::string& argument : test.arguments) arguments.push_back(InFolder(argument, folder.Path()));
  RunResult result = Run(arguments, [&](pid_t) {
    const unsigned long window = TypeInto(FormTitle, test.keys);
    ASSERT_NE(window, 0u);
    const unsigned long chooser = WaitForWindow(display_->Name(), "Attachment", 15s);
    ASSERT_NE(chooser, 0u);
    Xdotool(display_->Name(), "windowfocus --sync " + std::to_string(chooser));
    Xdotool(display_->Name(), "key ctrl+l");
    Xdotool(display_->Name(), "type '" + folder.Path() + "/" + test.chosen + "'");
    ASSERT_TRUE(AcceptChooser("Attachment", "alt+o"));
    Xdotool(display_->Name(), "windowfocus --sync " + std::to_string(window));
    Xdotool(display_->Name(), test.send);
  });
  EXPECT_EQ(result.output, InFolder(test.output, folder.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Types, PathField,
    testing::Values(PathCase{"file",
                             {"--field=doc:file", "--label=Attachment"},
                             "b.pdf",
                             {"key Tab Return"},
                             "key Return",
                             "doc='{}/b.pdf'\n"},
                    // The chooser starts on the path the field holds.
                    PathCase{"file_given",
                             {"--field=doc:file", "--label=Attachment", "--value={}/a.txt", "--accept=.pdf,.txt"},
                             "b.pdf",
                             {"key Tab Return"},
                             "key Return",
                             "doc='{}/b.pdf'\n"},
                    PathCase{"folder",
                             {"--field=dir:folder", "--label=Attachment"},
                             "sub",
                             {"key Tab Return"},
                             "key Return",
                             "dir='{}/sub'\n"},
                    // The chosen files take the place of those given.
                    PathCase{"files",
                             {"--field=docs:files", "--label=Attachment", "--value={}/a.txt", "--value={}/sub"},
                             "b.pdf",
                             {"key Return"},
                             "key Tab Tab Return",  // from the field's button past Cancel to OK
                             "docs='{}/b.pdf'\n"}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

struct PathCheckCase {
  const char* name;
  std::vector<std::string> arguments;  // {} in one stands for the test's folder
  std::vector<std::string> keys;
  std::string output;  // {} stands for the test's folder
  int exitCode;
};

class PathChecked : public FieldForm, public testing::WithParamInterface<PathCheckCase> {};

// A path is what its field asks for before the form is sent: a file or a
// folder that is there, a file to write whose folder is there (one that is
// there already is replaced only on a second OK), a folder to create whose
// parent is there. The field's message says what is wrong, the form waits
// for the user to mend it, and nothing is ever created.
TEST_P(PathChecked, BeforeTheFormIsSent) {
  const PathCheckCase& test = GetParam();
  Folder folder;
  folder.Write("a.txt", "a");
  std::filesystem::create_directory(folder.Path() + "/sub");
  std::vector<std::string> arguments;
  for (const std::string& argument : test.arguments) arguments.push_back(InFolder(argument, folder.Path()));
  RunOptions options;
  options.workingDirectory = folder.Path();
  EXPECT_EQ(RunForm(arguments, test.keys, test.exitCode, options).output, InFolder(test.output, folder.Path()));
  std::vector<std::string> contents = folder.Contents();
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"a.txt", "sub"}));
}

const std::vector<std::string> Mended = {"key ctrl+a", "type fresh", "key Return"};

std::vector<std::string> Then(std::vector<std::string> keys, const std::vector<std::string>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

INSTANTIATE_TEST_SUITE_P(
    Types, PathChecked,
    testing::Values(PathCheckCase{"file_missing",
                                  {"--field=doc:file"},
                                  {"type gone.txt", "key Return", "key ctrl+a", "type a.txt", "key Return"},
                                  "doc='{}/a.txt'\n",
                                  0},
                    PathCheckCase{"folder_for_a_file",
                                  {"--field=doc:file"},
                                  {"type sub", "key Return", "key ctrl+a", "type a.txt", "key Return"},
                                  "doc='{}/a.txt'\n",
                                  0},
                    PathCheckCase{"file_for_a_folder",
                                  {"--field=dir:folder"},
                                  {"type a.txt", "key Return", "key ctrl+a", "type sub", "key Return"},
                                  "dir='{}/sub'\n",
                                  0},
                    // The first OK asks; the user may think again, or press OK again.
                    PathCheckCase{"save_over_a_file_asks_first",
                                  {"--field=out:save"},
                                  Then({"type a.txt", "key Return"}, Mended),
                                  "out='{}/fresh'\n",
                                  0},
                    PathCheckCase{"save_over_a_file_on_a_second_ok",
                                  {"--field=out:save"},
                                  {"type a.txt", "key Return", "key Return"},
                                  "out='{}/a.txt'\n",
                                  0},
                    PathCheckCase{"save_without_its_folder",
                                  {"--field=out:save"},
                                  Then({"type gone/x.txt", "key Return"}, Mended),
                                  "out='{}/fresh'\n",
                                  0},
                    PathCheckCase{"newfolder_over_a_file",
                                  {"--field=dir:newfolder"},
                                  Then({"type a.txt", "key Return"}, Mended),
                                  "dir='{}/fresh'\n",
                                  0},
                    PathCheckCase{"newfolder_without_its_parent",
                                  {"--field=dir:newfolder"},
                                  Then({"type gone/new", "key Return"}, Mended),
                                  "dir='{}/fresh'\n",
                                  0},
                    PathCheckCase{"folders_given",
                                  {"--field=dirs:folders", "--value={}/sub", "--value={}"},
                                  {"key ctrl+Return"},
                                  "dirs='{}/sub'\ndirs0='2'\ndirs1='{}/sub'\ndirs2='{}'\n",
                                  0}),
    [](const testing::TestParamInfo<PathCheckCase>& info) { return std::string(info.param.name); });

// A font field's button opens GTK's font chooser, on the font the field
// holds; the font chosen there, as Pango names it, is what the form sends.
TEST_F(FieldForm, FontFieldSendsTheChosenFont) {
  const RunResult result = Run({"--field=f:font", "--label=Typeface", "--value=Monospace 12"}, [&](pid_t) {
    const unsigned long window = TypeInto(FormTitle, {"key Tab Return"});
    ASSERT_NE(window, 0u);
    const unsigned long chooser = WaitForWindow(display_->Name(), "Typeface", 15s);
    ASSERT_NE(chooser, 0u);
    Xdotool(display_->Name(), "windowfocus --sync " + std::to_string(chooser));
    // The search leaves one face, which Down selects; Alt+S takes it.
    Xdotool(display_->Name(), "type 'Sans Mono Bold Oblique'");
    Xdotool(display_->Name(), "key Down");
    ASSERT_TRUE(AcceptChooser("Typeface", "alt+s"));
    Xdotool(display_->Name(), "windowfocus --sync " + std::to_string(window));
    Xdotool(display_->Name(), "key Return");
  });
  EXPECT_EQ(result.output, "f='DejaVu Sans Mono Bold Oblique 12'\n");
}

// The example script: a form from --field, its typed values read with jq.
TEST_F(FieldForm, ExampleScriptReadsTheTypedValues) {
  RunOptions options;
  options.display = display_->Name();
  options.whileRunning = [&](pid_t) {
    // adm, then the check box
    TypeInto("New user", {"type ada", "key Tab Tab space Tab Tab Tab space Return"});
  };
  RunResult result = RunCommand({"bash", FORMSNARE_SOURCE_DIR "/examples/ask-user.sh"}, options);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "useradd --uid 1000 --groups 'adm,sudo' ada\n");
}

}  // namespace
