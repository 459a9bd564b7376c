// The page built from the caller's fields: the caller's texts stay text,
// every control is tied to its label, and what the HTML parser or the
// form's defaults would change is written so that they do not.
#include <gtest/gtest.h>

#include "form/form_page.h"

namespace formsnare {

namespace {

// The search resumes one character after each match, so overlapping matches count too.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

Field Named(std::string name, FieldType type) {
  Field field;
  field.name = std::move(name);
  field.type = type;
  return field;
}

TEST(FormPageTest, CallersTextsStayText) {
  // The text closes an attribute and its tag, opens a script and ends inside a new attribute; it
  // holds both kinds of quote, so escaping just one would show.
  const std::string hostile = "\"><script>alert('x')</script><b a='";
  Field text = Named(hostile, FieldType::Text);
  text.label = hostile;
  text.values = {hostile};
  text.hint = hostile;
  text.pattern = hostile;
  Field choice = Named("c", FieldType::Select);
  // A choice is a pair: the value that is sent, then the text that is shown. Both get the hostile
  // string here.
  choice.choices = {{hostile, hostile}};
  const std::string page = BuildFormPage({text, choice}, FormTexts{hostile});
  EXPECT_EQ(Occurrences(page, "<script>"), 1u);  // the page's own
  // This is the tail of the hostile text; it would appear as a tag if escaping stopped after the
  // script element.
  EXPECT_EQ(Occurrences(page, "<b "), 0u);
  // A lower bound rather than an exact count, because the page may use one text in several places,
  // as a label can also serve as a title.
  EXPECT_GE(Occurrences(page, "&quot;&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&lt;b a=&#39;"), 7u);
}

TEST(FormPageTest, EachControlHasItsLabelAndHelp) {
  Field name = Named("name", FieldType::Text);
  name.label = "Your name";
  name.hint = "As on the passport";
  Field size = Named("size", FieldType::Radio);
  size.choices = {{"s", "Small"}, {"m", "Medium"}};
  size.hint = "Pick one";
  // Ids come from a field's position, counted from 1, and not from its name, so a name with quotes
  // or spaces cannot break the link between a label and its control.
  const std::string page = BuildFormPage({name, size, Named("agree", FieldType::Checkbox)}, FormTexts{"T"});
  EXPECT_NE(page.find("<label for=\"field-1\">Your name</label>\n<input id=\"field-1\""), std::string::npos);
  EXPECT_NE(page.find("aria-describedby=\"field-1-hint field-1-error\""), std::string::npos);
  EXPECT_NE(page.find("<p class=\"hint\" id=\"field-1-hint\">As on the passport</p>"), std::string::npos);
  // No label was set for this field, so its name stands in; a radio group is titled by a legend
  // because no single control could own the label.
  EXPECT_NE(page.find("<legend>size</legend>"), std::string::npos);
  EXPECT_NE(page.find("aria-describedby=\"field-2-hint field-2-error\""), std::string::npos);
  EXPECT_NE(page.find("<label for=\"field-3\">agree</label>"), std::string::npos);
  // Without a hint the description refers to the error element alone, so that it does not point to
  // an id that does not exist.
  EXPECT_NE(page.find("aria-describedby=\"field-3-error\""), std::string::npos);
}

// Enter in a one-line field presses a form's first button: OK comes first.
// Cancel comes before OK, as drawn and as Tab reaches them; OK stays the
// fields' form's only button (Enter presses it: the end-to-end tests).
TEST(FormPageTest, CancelThenOkAndCancelSendsNothingElse) {
  const std::string page = BuildFormPage({Named("a", FieldType::Text)}, FormTexts{"T", "Gut", "Halt"});
  const size_t ok = page.find(">Gut</button>"), cancel = page.find(">Halt</button>");
  ASSERT_NE(ok, std::string::npos);
  ASSERT_NE(cancel, std::string::npos);
  EXPECT_LT(cancel, ok);
  EXPECT_EQ(Occurrences(page, "type=\"submit\""), 2u);
  // Cancel sends its own empty form: nothing typed goes with it.
  EXPECT_NE(page.find("form=\"cancel\" name=\"_ACTION_\" value=\"cancel\">Halt</button>"), std::string::npos);
  EXPECT_NE(page.find("<form id=\"cancel\" method=\"post\"></form>"), std::string::npos);
}

// One field and the pieces of markup its page must and must not contain. The name becomes part of
// the test's name, so it has to be unique and made of letters, digits and underscores.
struct MarkupCase {
  const char* name;
  Field field;
  std::vector<std::string> present, absent;
};

// Works on its own copy and returns it, which lets a table entry build its field in one
// expression. The change is a plain function pointer, so the lambdas passed in cannot capture
// anything.
Field With(Field field, void (*change)(Field&)) {
  change(field);
  return field;
}

class FieldMarkup : public testing::TestWithParam<MarkupCase> {};

TEST_P(FieldMarkup, SaysWhatTheFieldIs) {
  const std::string whole = BuildFormPage({GetParam().field}, FormTexts{"T"});
  // Without a script in the page, find would return npos and substr would keep the whole text, so
  // the checks would still run.
  const std::string page = whole.substr(0, whole.find("<script>"));  // the markup, not the script's words
  for (const std::string& part : GetParam().present) EXPECT_NE(page.find(part), std::string::npos) << part;
  for (const std::string& part : GetParam().absent) EXPECT_EQ(page.find(part), std::string::npos) << part;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldMarkup,
    testing::Values(
        // The parser drops one line break after <textarea>: a value's own stays.
        MarkupCase{"textarea_keeps_a_leading_line_break",
                   With(Named("t", FieldType::Textarea), [](Field& f) { f.values = {"\nx"}; }),
                   {"aria-describedby=\"field-1-error\" aria-invalid=\"false\">\n\nx</textarea>"},
                   {}},
        MarkupCase{"number_takes_decimals", Named("n", FieldType::Number), {"type=\"number\"", "step=\"any\""}, {}},
        MarkupCase{
            "integer_takes_whole_numbers", Named("n", FieldType::Integer), {"type=\"number\"", "step=\"1\""}, {}},
        MarkupCase{"step_given",
                   With(Named("n", FieldType::Integer), [](Field& f) { f.step = "5"; }),
                   {"step=\"5\""},
                   {"step=\"1\""}},
        // A date or a time is typed as text; what it sends is in a hidden
        // entry of its name, as ISO 8601 writes it.
        MarkupCase{"datetime",
                   With(Named("d", FieldType::DateTime), [](Field& f) { f.values = {"2026-12-18T09:30"}; }),
                   {"<input type=\"hidden\" id=\"field-1-value\" name=\"d\" value=\"2026-12-18T09:30\" "
                    "data-shown-in=\"field-1\">\n<input id=\"field-1\" type=\"text\" data-date=\"datetime\""},
                   {"datetime-local", "name=\"d\" value=\"2026-12-18T09:30\" data-date"}},
        // A list to edit: an entry a value, each sending under the list's
        // name with the item's checks, and an empty one to add.
        MarkupCase{
            "list",
            With(Named("l", FieldType::List),
                 [](Field& f) {
                   Field item = Named("l", FieldType::Integer);
                   item.exclusiveMin = "0";
                   f.item = {item};
                   f.values = {"80"};
                   f.unique = true;
                 }),
            {"<fieldset class=\"field group list\" id=\"field-1\" data-list data-unique",
             "<li><input type=\"number\" name=\"l\" value=\"80\" step=\"any\" required "
             "data-exclusive-min=\"0\">",
             "<template><li><input type=\"number\" name=\"l\" value=\"\"", "<button type=\"button\" class=\"add\""},
            {}},
        MarkupCase{"checkbox_checked_by_on",
                   With(Named("c", FieldType::Checkbox), [](Field& f) { f.values = {"on"}; }),
                   {"value=\"on\" checked"},
                   {}},
        MarkupCase{"checkbox_unchecked_without_value",
                   Named("c", FieldType::Checkbox),
                   {"value=\"on\" aria-describedby"},
                   {"value=\"on\" checked"}},
        // A path: its text field, and the button the window's script knows.
        MarkupCase{
            "file",
            With(Named("doc", FieldType::File),
                 [](Field& f) {
                   f.label = "Doc";
                   f.values = {"/a b"};
                   f.accept = ".pdf";
                 }),
            {"<label for=\"field-1\">Doc</label>", "<input id=\"field-1\" type=\"text\" name=\"doc\" value=\"/a b\"",
             "data-choose=\"file\" data-for=\"field-1\" data-accept=\".pdf\" aria-label=\"Choose\xE2\x80\xA6 Doc\" "
             "data-title=\"Doc\">"},
            {}},
        MarkupCase{"folder", Named("dir", FieldType::Folder), {"data-choose=\"folder\" data-for=\"field-1\""}, {}},
        // Several files: an entry each under the name, listed.
        MarkupCase{"files",
                   With(Named("docs", FieldType::Files),
                        [](Field& f) {
                          f.values = {"/a", "/<b>"};
                          f.required = true;
                        }),
                   {"<fieldset class=\"field group\" id=\"field-1\" data-required data-name=\"docs\"",
                    "<li><input type=\"hidden\" name=\"docs\" value=\"/a\">/a</li>",
                    "<li><input type=\"hidden\" name=\"docs\" value=\"/&lt;b&gt;\">/&lt;b&gt;</li>",
                    "data-choose=\"files\" data-for=\"field-1\""},
                   {}},
        // A required choice starts on an entry that does not count as chosen.
        MarkupCase{"required_select_starts_empty",
                   With(Named("s", FieldType::Select),
                        [](Field& f) {
                          f.required = true;
                          f.choices = {{"a", "A"}};
                        }),
                   {"<option value=\"\" aria-label=\"No choice\"></option>\n<option value=\"a\">A</option>"},
                   {" selected>"}},
        MarkupCase{"chosen_select_starts_on_its_value",
                   With(Named("s", FieldType::Select),
                        [](Field& f) {
                          f.required = true;
                          f.choices = {{"a", "A"}, {"b", "B"}};
                          f.values = {"b"};
                        }),
                   {"<option value=\"b\" selected>B</option>"},
                   {"<option value=\"\">"}},
        MarkupCase{"checks_group_required_by_the_script",
                   With(Named("g", FieldType::Checks),
                        [](Field& f) {
                          f.required = true;
                          f.choices = {{"a", "A"}, {"b", "B"}};
                          f.values = {"a", "b"};
                        }),
                   {"id=\"field-1\" data-required", "type=\"checkbox\" name=\"g\" value=\"a\" checked>",
                    "type=\"checkbox\" name=\"g\" value=\"b\" checked>"},
                   {" required"}},
        // One required radio button makes its group required.
        MarkupCase{"radio_group_required",
                   With(Named("r", FieldType::Radio),
                        [](Field& f) {
                          f.required = true;
                          f.choices = {{"a", "A"}, {"b", "B"}};
                        }),
                   {"value=\"a\" required aria-invalid=\"false\">", "value=\"b\">"},
                   {"id=\"field-1\" data-required"}},
        // Lengths are the script's to check, in characters.
        MarkupCase{"lengths_for_the_script",
                   With(Named("t", FieldType::Text),
                        [](Field& f) {
                          f.minLength = "2";
                          f.maxLength = "4";
                        }),
                   {"data-minlength=\"2\" data-maxlength=\"4\""},
                   {" minlength=", " maxlength="}},
        MarkupCase{"hidden",
                   With(Named("h", FieldType::Hidden), [](Field& f) { f.values = {"v"}; }),
                   {"<input type=\"hidden\" name=\"h\" value=\"v\">"},
                   {"<label"}},
        MarkupCase{"label_sends_nothing",
                   Named("l", FieldType::Label),
                   {"<p class=\"text\" id=\"field-1\">l</p>"},
                   {"name=\"l\""}}),
    [](const testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace formsnare
