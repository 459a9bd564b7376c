// The command line, read once at start-up. Every rule about what a
// parameter or an option means and what it falls back to lives here, and
// nowhere else.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "capture/session.h"
#include "capture/submission.h"
#include "form/field.h"
#include "form/form_page.h"
#include "output/formats.h"

namespace formsnare {

struct Options {
  int positionalCount = 0;           // how many positional parameters were given
  std::string url;                   // parameter 1, handed to the web view unchanged
  bool pageOnStandardInput = false;  // parameter 1 is exactly "-": the page comes on standard input
  // Parameters 2 to 5: the window's outer size and position. Empty when the
  // parameter is absent or not a non-negative integer: the window then keeps
  // the value it has.
  std::optional<int32_t> width, height, left, top;
  Format format = DefaultFormat;             // parameter 6: 1 to 4
  bool formatGiven = false;                  // ... and it was given
  Methods methods = Methods::BodyThenQuery;  // parameter 7: 0 to 3

  // Options: --name or --name=value, anywhere on the command line.
  bool help = false;                       // --help, or -h alone
  bool version = false;                    // --version
  bool serve = false;                      // --serve: the resident engine of the display
  bool json = false;                       // --json: one JSON document instead of the format
  bool shell = false;                      // --shell: shell assignments instead of the format
  std::optional<int> timeoutMilliseconds;  // --timeout=SECONDS
  bool timeoutExtendable = false;          // --timeout-extendable: the user may ask for the time again
  bool listen = false;                     // --listen: the caller updates the open form on standard input
  std::optional<std::string> title;        // --title=TEXT
  bool exitStatus = false;                 // --exit-status: the exit status tells the outcome
  // --fill=NAME=VALUE, as often as wanted: controls named NAME get VALUE
  // before the user sees the page.
  std::vector<std::pair<std::string, std::string>> fills;
  bool fit = false;  // --fit: the window takes the page's own size
  // --prefix=TEXT: put before every name of the four assignment formats.
  std::string prefix;

  // --field=NAME[:TYPE] and the options after each (or --schema): the
  // program builds the form, and there is no URL parameter.
  std::vector<Field> fields;
  // --schema=FILE and --ui-schema=FILE ("-": standard input): the fields as
  // a JSON Schema describes them, read into `fields` by ApplySchemaForm.
  std::optional<std::string> schemaFile, uiSchemaFile;
  std::optional<nlohmann::ordered_json> schema;  // as read, for the check of the values it describes
  // --values=FILE: the document the schema form starts from, and whose
  // members it keeps (read by ApplySchemaForm).
  std::optional<std::string> valuesFile;
  std::optional<nlohmann::ordered_json> startingValues;
  // Of such a form: --text=TEXT shown above the fields, --focus-field=NAME
  // the field that has the focus first.
  std::optional<std::string> text, focusField;
  // --columns=N: the fields in N columns, filled down each in turn.
  std::optional<int> columns;
  // --button=LABEL[:STATUS], each in turn: the buttons in place of OK and
  // Cancel.
  std::vector<FormButton> buttons;
};

// A command line that cannot be run: an unknown option, one given twice, or
// one whose value is not valid. The message is one line.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments after the program's own name, exactly as the shell handed
// them over. Options are taken out first; every other argument is a
// positional parameter (an empty one too), and so is every argument after
// "--". Raises UsageError.
Options ReadOptions(const std::vector<std::string>& arguments);

// The fields of the form the schema (and the ui-schema) describe, and the
// schema's title unless --title gives one, from the documents' texts.
// Raises UsageError for a document the form cannot be built from; returns
// the lines about what the ui-schema holds that the form does not use.
std::vector<std::string> ApplySchemaForm(Options& options, const std::string& schema,
                                         const std::optional<std::string>& uiSchema,
                                         const std::optional<std::string>& values = std::nullopt);

// What the capture session needs of the options.
CaptureSettings CaptureSettingsOf(const Options& options);

}  // namespace formsnare
