#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <iterator>

#include <glib.h>

#include "cli/field_options.h"
#include "cli/number_or.h"
#include "cli/translation.h"
#include "form/document_values.h"
#include "form/form_error.h"
#include "form/schema_fields.h"

namespace formsnare {

namespace {

std::optional<int32_t> Geometry(const std::vector<std::string>& words, size_t position) {
  if (words.size() < position) return std::nullopt;
  constexpr int32_t NotANumber = -1;  // NumberOr never gives a negative value otherwise
  int32_t value = NumberOr(words[position - 1], NotANumber);
  if (value == NotANumber) return std::nullopt;
  return value;
}

// "--name" or "--name=value", the name of letters and "-": an option. A URL,
// a number or a lone "-" never has that form.
bool IsOption(const std::string& word) {
  if (word.size() < 3 || word.compare(0, 2, "--") != 0) return false;
  char first = word[2];
  return (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
}

// The longest wait that fits the toolkit's timers: about 24 days.
constexpr double LongestTimeout = 2147483.0;

int TimeoutMilliseconds(const std::string& text) {
  // Read the same whatever the locale's decimal point.
  double seconds = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
  bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
  if (!digitsOnly || error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) ||
      seconds <= 0 || seconds > LongestTimeout)
    throw UsageError(Printf(_("--timeout needs a number of seconds greater than 0, not '%s'"), text.c_str()));
  return static_cast<int>(std::ceil(seconds * 1000));
}

// --fill=NAME=VALUE: the name up to the first "=", the value after it.
// --button=LABEL[:STATUS]: the status is what follows the last ":" when
// that is a number (a label may hold a ":" too); 0 when none is given.
FormButton Button(bool hasValue, const std::string& text, const std::vector<FormButton>& earlier) {
  FormButton button{text, 0};
  const size_t colon = text.rfind(':');
  if (colon != std::string::npos && colon + 1 < text.size() &&
      text.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
    const auto status = ReadInteger(std::string_view(text).substr(colon + 1));
    if (!status || *status > 255)
      throw UsageError(Printf(_("--button=%s: an exit status is a number from 0 to 255"), text.c_str()));
    button = {text.substr(0, colon), *status};
  }
  if (!hasValue || button.label.empty())
    throw UsageError(Printf(_("--button needs a label: --button=LABEL[:STATUS], not '%s'"), text.c_str()));
  for (const FormButton& other : earlier)
    if (other.label == button.label)
      throw UsageError(Printf(_("--button=%s: two buttons are labelled %s"), text.c_str(), button.label.c_str()));
  return button;
}

std::pair<std::string, std::string> Fill(const std::string& text) {
  size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0)
    throw UsageError(Printf(_("--fill needs a field's name and a value: --fill=NAME=VALUE, not '%s'"), text.c_str()));
  return {text.substr(0, equals), text.substr(equals + 1)};
}

void ReadOption(const std::string& word, Options& options, std::vector<std::string>& seen) {
  size_t equals = word.find('=');
  std::string name = word.substr(0, equals);
  bool hasValue = equals != std::string::npos;
  std::string value = hasValue ? word.substr(equals + 1) : std::string();
  // --fill may be given once for each field, --button once for each button.
  if (name != "--fill" && name != "--button") {
    for (const std::string& earlier : seen)
      if (earlier == name) throw UsageError(Printf(_("%s is given twice"), name.c_str()));
    seen.push_back(name);
  }

  auto noValue = [&] {
    if (hasValue) throw UsageError(Printf(_("%s takes no value"), name.c_str()));
  };
  if (name == "--help") {
    noValue();
    options.help = true;
  } else if (name == "--version") {
    noValue();
    options.version = true;
  } else if (name == "--serve") {
    noValue();
    options.serve = true;
  } else if (name == "--json") {
    noValue();
    options.json = true;
  } else if (name == "--shell") {
    noValue();
    options.shell = true;
  } else if (name == "--timeout") {
    options.timeoutMilliseconds = TimeoutMilliseconds(value);
  } else if (name == "--timeout-extendable") {
    noValue();
    options.timeoutExtendable = true;
  } else if (name == "--listen") {
    noValue();
    options.listen = true;
  } else if (name == "--title") {
    if (!hasValue) throw UsageError(_("--title needs a text: --title=TEXT"));
    options.title = value;
  } else if (name == "--exit-status") {
    noValue();
    options.exitStatus = true;
  } else if (name == "--fill") {
    if (!hasValue)
      throw UsageError(Printf(_("--fill needs a field's name and a value: --fill=NAME=VALUE, not '%s'"), ""));
    options.fills.push_back(Fill(value));
  } else if (name == "--fit") {
    noValue();
    options.fit = true;
  } else if (name == "--schema" || name == "--ui-schema" || name == "--values") {
    if (!hasValue || value.empty())
      throw UsageError(Printf(_("%s needs a file, or - for standard input: %s=FILE"), name.c_str(), name.c_str()));
    (name == "--schema"      ? options.schemaFile
     : name == "--ui-schema" ? options.uiSchemaFile
                             : options.valuesFile) = value;
  } else if (name == "--text" || name == "--focus-field") {
    if (!hasValue || value.empty()) throw UsageError(Printf(_("%s needs a text: %s=TEXT"), name.c_str(), name.c_str()));
    (name == "--text" ? options.text : options.focusField) = value;
  } else if (name == "--columns") {
    const auto count = ReadInteger(value);
    if (!hasValue || !count || *count < 1)
      throw UsageError(Printf(_("--columns needs a whole number of columns, 1 or more, not '%s'"), value.c_str()));
    options.columns = *count;
  } else if (name == "--button") {
    options.buttons.push_back(Button(hasValue, value, options.buttons));
  } else if (name == "--prefix") {
    if (!hasValue) throw UsageError(_("--prefix needs a text: --prefix=TEXT"));
    options.prefix = value;
  } else {
    throw UsageError(Printf(_("unknown option %s (see formsnare --help)"), name.c_str()));
  }
}

void ReadPositional(Options& options, const std::vector<std::string>& words) {
  options.positionalCount = static_cast<int>(words.size());
  if (!words.empty()) options.url = words[0];
  options.pageOnStandardInput = options.url == "-" && !words.empty();
  options.width = Geometry(words, 2);
  options.height = Geometry(words, 3);
  options.left = Geometry(words, 4);
  options.top = Geometry(words, 5);

  if (words.size() >= 6) {
    int32_t format = NumberOr(words[5], static_cast<int32_t>(DefaultFormat));
    if (format >= static_cast<int32_t>(Format::Batch) && format <= static_cast<int32_t>(Format::Plain)) {
      options.format = static_cast<Format>(format);
      options.formatGiven = true;
    }
  }
  if (words.size() >= 7) {
    // Every number above 3 reads the query alone.
    int32_t methods = NumberOr(words[6], static_cast<int32_t>(Methods::BodyThenQuery));
    options.methods = static_cast<Methods>(std::min(methods, static_cast<int32_t>(Methods::QueryOnly)));
  }
}

// --schema=FILE goes with no --field, and at most one document comes on
// standard input. The documents themselves are read when the run starts
// (ApplySchemaForm), under its signals and deadline.
void CheckSchemaFiles(const Options& options) {
  if (!options.schemaFile) {
    if (options.uiSchemaFile) throw UsageError(_("--ui-schema goes with --schema=FILE"));
    if (options.valuesFile) throw UsageError(_("--values goes with --schema=FILE"));
    return;
  }
  if (!options.fields.empty()) throw UsageError(_("--field and --schema each describe the form: give one"));
  if ((*options.schemaFile == "-") + (options.uiSchemaFile == "-") + (options.valuesFile == "-") > 1)
    throw UsageError(_("only one of --schema, --ui-schema and --values can come on standard input"));
}

// A form from --field has no URL: the parameters start at width, and a word
// there that is no number is a mistake (most likely a URL given as well).
// The run takes a dialog tool's ways: the result as shell assignments unless
// a format is chosen, the outcome in the exit status, and the window sized
// to the form and centred unless a size or a place is given.
// The first field of `fields` named `name`, in groups too; none if none is.
Field* FieldNamed(std::vector<Field>& fields, const std::string& name) {
  for (Field& field : fields) {
    if (field.type == FieldType::Group) {
      if (Field* member = FieldNamed(field.members, name)) return member;
    } else if (field.type != FieldType::Label && field.name == name) {
      return &field;
    }
  }
  return nullptr;
}

void ClearFocus(std::vector<Field>& fields) {
  for (Field& field : fields) {
    field.autofocus = false;
    ClearFocus(field.members);
  }
}

// --text and --focus-field on the form's fields, once they are known; with
// --button, the button's entry is no field's name.
void ApplyFormOptions(Options& options) {
  if (!options.buttons.empty())
    for (const Field& field : options.fields)
      if (field.name == ButtonEntryName)
        throw UsageError(Printf(_("--field=%s: with --button, %s is the name of the chosen button's entry"),
                                ButtonEntryName, ButtonEntryName));
  if (options.focusField) {
    Field* focused = FieldNamed(options.fields, *options.focusField);
    if (!focused || focused->type == FieldType::Hidden)
      throw UsageError(
          Printf(_("--focus-field=%s: the form has no field of that name to focus"), options.focusField->c_str()));
    ClearFocus(options.fields);
    focused->autofocus = true;
  }
  if (options.text) {
    Field text;
    text.type = FieldType::Label;
    text.label = *options.text;
    text.aboveColumns = true;
    options.fields.insert(options.fields.begin(), std::move(text));
  }
}

Options WithFields(Options options, std::vector<std::string> words) {
  for (const std::string& word : words)
    if (!word.empty() && word != "-" && !ReadInteger(word))
      throw UsageError(
          Printf(_("with --field or --schema the parameters start at width, and '%s' is not a number"), word.c_str()));
  words.insert(words.begin(), std::string());
  ReadPositional(options, words);
  options.positionalCount = 0;
  options.url.clear();
  if (!options.json && !options.formatGiven) options.shell = true;
  options.exitStatus = true;
  if (!options.width && !options.height) options.fit = true;
  return options;
}

}  // namespace

Options ReadOptions(const std::vector<std::string>& arguments) {
  Options options;
  if (arguments.size() == 1 && arguments[0] == "-h") {
    options.help = true;
    return options;
  }
  std::vector<std::string> words, seen;
  FieldOptions fields;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;  // as for every command: what follows is positional
    } else if (!optionsEnded && IsOption(argument)) {
      const size_t equals = argument.find('=');
      const std::string name = argument.substr(0, equals);
      const std::string value = equals == std::string::npos ? std::string() : argument.substr(equals + 1);
      if (name == "--field")
        fields.Begin(value, equals != std::string::npos);
      else if (FieldOptions::Describes(name))
        fields.Read(name, equals != std::string::npos, value);
      else
        ReadOption(argument, options, seen);
    } else {
      words.push_back(argument);
    }
  }
  options.fields = fields.Finish();
  for (const auto& [name, value] : options.fills) FieldOptions::CheckFill(options.fields, name, value);
  if (!options.fields.empty()) ApplyFormOptions(options);
  CheckSchemaFiles(options);

  // The resident engine shows other runs' forms, none of its own.
  if (options.serve && (!words.empty() || !options.fields.empty() || options.schemaFile))
    throw UsageError(_("--serve shows the forms of later runs, and takes no page or form of its own"));
  if (options.json && options.shell) throw UsageError(_("--json and --shell each choose the result: give one"));
  if (options.timeoutExtendable && !options.timeoutMilliseconds)
    throw UsageError(_("--timeout-extendable goes with --timeout=SECONDS"));
  if (options.listen && (options.schemaFile == "-" || options.uiSchemaFile == "-" || options.valuesFile == "-"))
    throw UsageError(_("--listen reads standard input, and so does a document given as -: give the document's file"));
  if (!options.fields.empty() || options.schemaFile) return WithFields(std::move(options), std::move(words));
  for (const auto& [given, name] :
       {std::pair{options.text.has_value(), "--text"}, std::pair{options.focusField.has_value(), "--focus-field"},
        std::pair{options.columns.has_value(), "--columns"}, std::pair{!options.buttons.empty(), "--button"},
        std::pair{options.timeoutExtendable, "--timeout-extendable"}, std::pair{options.listen, "--listen"}})
    if (given) throw UsageError(Printf(_("%s is for a form the program builds (--field or --schema)"), name));

  ReadPositional(options, words);
  return options;
}

std::vector<std::string> ApplySchemaForm(Options& options, const std::string& schema,
                                         const std::optional<std::string>& uiSchema,
                                         const std::optional<std::string>& values) {
  SchemaForm form;
  try {
    form =
        ReadSchemaForm(schema, uiSchema, options.schemaFile != "-" ? options.schemaFile : std::optional<std::string>());
    // The fields start from the document, and --fill comes after.
    if (values) {
      options.startingValues = ReadJsonDocument(*values, "--values");
      StartFromDocument(form.fields, *options.startingValues);
    }
  } catch (const FormError& error) {
    throw UsageError(error.what());
  }
  options.fields = std::move(form.fields);
  options.schema = std::move(form.schema);
  for (const auto& [name, value] : options.fills) FieldOptions::CheckFill(options.fields, name, value);
  ApplyFormOptions(options);
  if (!options.title) options.title = std::move(form.title);
  return std::move(form.warnings);
}

CaptureSettings CaptureSettingsOf(const Options& options) {
  CaptureSettings settings;
  // The form built from --field is shown as a page given on standard input is.
  const bool builtForm = !options.fields.empty();
  settings.address = builtForm ? "-" : options.url;
  settings.pageOnStandardInput = options.pageOnStandardInput || builtForm;
  settings.builtForm = builtForm;
  settings.width = options.width;
  settings.height = options.height;
  settings.left = options.left;
  settings.top = options.top;
  settings.methods = options.methods;
  settings.decodeTexts = options.json || options.shell;
  settings.timeoutMilliseconds = options.timeoutMilliseconds;
  settings.title = options.title.value_or(builtForm ? BuiltFormTitle : DefaultWindowTitle);
  settings.fills = options.fills;
  settings.fit = options.fit;
  settings.moreTime = options.timeoutExtendable;
  settings.listen = options.listen;
  return settings;
}

}  // namespace formsnare
