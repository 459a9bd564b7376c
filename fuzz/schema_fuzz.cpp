// The schema reader on any document: it builds a form or refuses the
// document with a FormError, never anything else (no crash, no other
// exception, no runaway memory or recursion). A form's fields have names,
// each sent once; the refusal's line on standard error is one line. The
// page built from the form holds the document's texts as text only: as
// many script and form elements as a page of no fields has, and the
// schema's title only escaped. The input's first "\x01", if any, splits
// it into the schema and a ui-schema.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "form/form_error.h"
#include "form/form_page.h"
#include "form/schema_fields.h"
#include "fuzz_check.h"
#include "system/diagnostics.h"

using namespace formsnare;

namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The elements that only the program's own markup may open.
void CheckPageMarkup(const SchemaForm& form) {
  FormTexts texts;
  if (form.title) texts.title = *form.title;
  const std::string page = BuildFormPage(form.fields, texts);
  static const std::string empty = BuildFormPage({}, FormTexts{});
  for (const char* element : {"<script", "</script", "<form", "</form", "<style", "<iframe", "<meta", "<base"})
    FUZZ_CHECK(Count(page, element) == Count(empty, element));
}

// Every field is sent under a name of its own, but the alternatives of a
// switch: only the chosen one is sent, and they share the property's names.
void CheckNames(const std::vector<Field>& fields, std::set<std::string>& names) {
  for (const Field& field : fields) {
    if (field.type == FieldType::Label) continue;
    FUZZ_CHECK(!field.name.empty());
    FUZZ_CHECK(names.insert(field.name).second);
    if (field.type != FieldType::Alternatives) {
      CheckNames(field.members, names);
      continue;
    }
    std::set<std::string> all = names;
    for (const Field& alternative : field.members) {
      std::set<std::string> own = names;
      CheckNames({alternative}, own);
      all.insert(own.begin(), own.end());
    }
    names = std::move(all);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\x01');
  const std::string schema = input.substr(0, split);
  std::optional<std::string> ui;
  if (split != std::string::npos) ui = input.substr(split + 1);
  try {
    const SchemaForm form = ReadSchemaForm(schema, ui);
    std::set<std::string> names;
    CheckNames(form.fields, names);
    FUZZ_CHECK(names.size() <= 2000);
    CheckPageMarkup(form);
  } catch (const FormError& error) {
    const std::string line = DiagnosticLine(error.what());
    FUZZ_CHECK(line.find('\n') == line.size() - 1);
    FUZZ_CHECK(line.size() <= 1100);
  }
  return 0;
}
