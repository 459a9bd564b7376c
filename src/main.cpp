// Formsnare: shows a web form in a small window and prints what the user
// submits as one block of assignments on standard output.
//
// The story of a run: the command line is read once; standard output is
// reserved for our own text; without parameters the usage line is printed.
// Otherwise the page (from a URL, or from standard input) is shown in the
// capture window until the run has its one outcome; the window goes away,
// the outcome is rendered in the format asked for, and written. When the
// display has a resident engine (--serve), a run whose page reads no local
// file is handed to its warm spare process, which then is that run.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include <glib.h>

#include "capture/session.h"
#include "capture/start_page.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/options.h"
#include "cli/translation.h"
#include "form/date_style.h"
#include "form/field_values.h"
#include "form/form_page.h"
#include "output/decoded_text.h"
#include "output/json_result.h"
#include "output/result.h"
#include "output/shell_result.h"
#include "output/values_check.h"
#include "serve/resident_engine.h"
#include "serve/served_run.h"
#include "serve/spare_process.h"
#include "system/diagnostics.h"
#include "system/end_signals.h"
#include "system/locale_dates.h"
#include "system/run_apart.h"
#include "system/standard_streams.h"
#include "ui/desktop/desktop_module.h"

namespace formsnare {
namespace {

constexpr std::string_view UsageLine = "Usage: Formsnare URL width height left top assignment-mode methods-mode\r\n";

// A run that ends before its window, with this exit status (its line on
// standard error written).
struct RunEnded {
  int status;
};

[[noreturn]] void ExitWithMessage(const std::string& message, int status) {
  Warn(message);
  throw RunEnded{status};
}

// Reads the command line; one that is not valid ends the run at once.
Options ReadCommandLine(const std::vector<std::string>& arguments) {
  try {
    return ReadOptions(arguments);
  } catch (const UsageError& error) {
    ExitWithMessage(error.what(), ExitUsageError);
  }
}

// A page on standard input is a form: its markup, scripts and styles, even
// with images written into it as data, stay far below this. An input that
// never ends (a device, a runaway producer) stops here instead of taking
// the machine's memory.
constexpr size_t LongestPageOnStandardInput = size_t{64} << 20;

// What reading took of --timeout is gone: the window has what is left.
void LeaveTheRestOfTheTime(Options& options, std::optional<Deadline> deadline) {
  if (!deadline) return;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
  options.timeoutMilliseconds = static_cast<int>(std::max<long long>(1, left.count()));
}

// The page a caller hands over on standard input, read as it comes, with
// signals and --timeout in force: either ends the run without a window. A
// terminal there (a script that forgot its heredoc), a closed one or nothing
// at all ends it at once.
std::optional<Outcome> ReadPageFromStandardInput(Options& options, std::string& page) {
  if (StandardInputIsTerminal())
    ExitWithMessage(_("the page is read from standard input, which is a terminal: give it with a pipe or a heredoc"),
                    ExitUsageError);
  const auto start = std::chrono::steady_clock::now();
  std::optional<Deadline> deadline;
  if (options.timeoutMilliseconds) deadline = start + std::chrono::milliseconds(*options.timeoutMilliseconds);
  InputEnd end = InputEnd::Complete;
  try {
    end = ReadStandardInput(page, deadline, LongestPageOnStandardInput);
  } catch (const std::exception& error) {
    ExitWithMessage(error.what(), ExitUsageError);
  }
  if (end == InputEnd::Signalled) return UnsubmittedOutcome(Outcome::Kind::Signalled, options.url);
  if (end == InputEnd::TimedOut) return UnsubmittedOutcome(Outcome::Kind::TimedOut, options.url);
  if (end == InputEnd::TooLarge) {
    Outcome tooLarge = UnsubmittedOutcome(Outcome::Kind::LoadFailed, options.url);
    tooLarge.reason = "the page on standard input is larger than 64 MiB";
    return tooLarge;
  }
  if (page.empty()) ExitWithMessage(_("standard input is empty: no page to show"), ExitUsageError);
  LeaveTheRestOfTheTime(options, deadline);
  return std::nullopt;
}

// A schema is JSON of a form's size: the largest in use are a few
// megabytes. An input that never ends stops here.
constexpr size_t LongestSchemaDocument = size_t{16} << 20;

// One document of a schema form (`file`, or standard input for "-"), read
// as a page on standard input is: signals and the deadline end the run, a
// terminal or a document too large is a mistake of the call.
std::optional<Outcome> ReadSchemaDocument(const std::string& file, const char* option, std::optional<Deadline> deadline,
                                          std::string& text) {
  InputEnd end = InputEnd::Complete;
  try {
    if (file == "-") {
      if (StandardInputIsTerminal())
        ExitWithMessage(Printf(_("%s: standard input is a terminal: give the document with a pipe, a heredoc or a "
                                 "file's name"),
                               option),
                        ExitUsageError);
      end = ReadStandardInput(text, deadline, LongestSchemaDocument);
    } else {
      end = ReadNamedFile(file, text, deadline, LongestSchemaDocument);
    }
  } catch (const std::system_error& error) {
    ExitWithMessage(Printf(_("%s: cannot read %s: %s"), option, file == "-" ? _("standard input") : file.c_str(),
                           error.code().message().c_str()),
                    ExitUsageError);
  }
  if (end == InputEnd::Signalled) return UnsubmittedOutcome(Outcome::Kind::Signalled, {});
  if (end == InputEnd::TimedOut) return UnsubmittedOutcome(Outcome::Kind::TimedOut, {});
  if (end == InputEnd::TooLarge)
    ExitWithMessage(Printf(_("%s: the document is larger than 16 MiB"), option), ExitUsageError);
  return std::nullopt;
}

// The fields of a schema form, from its documents; --timeout counts from
// the start of their reading, and the window has what is left of it.
std::optional<Outcome> ReadSchemaForm(Options& options) {
  std::optional<Deadline> deadline;
  if (options.timeoutMilliseconds)
    deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(*options.timeoutMilliseconds);
  std::string schema;
  std::optional<std::string> ui, values;
  if (options.uiSchemaFile) {
    ui.emplace();
    if (auto ended = ReadSchemaDocument(*options.uiSchemaFile, "--ui-schema", deadline, *ui)) return ended;
  }
  if (options.valuesFile) {
    values.emplace();
    if (auto ended = ReadSchemaDocument(*options.valuesFile, "--values", deadline, *values)) return ended;
  }
  if (auto ended = ReadSchemaDocument(*options.schemaFile, "--schema", deadline, schema)) return ended;
  try {
    for (const std::string& line : ApplySchemaForm(options, schema, ui, values)) Warn(line);
  } catch (const UsageError& error) {
    ExitWithMessage(error.what(), ExitUsageError);
  }
  LeaveTheRestOfTheTime(options, deadline);
  return std::nullopt;
}

// A pattern the page cannot compile would check nothing there, and a value
// or fill it refuses would keep the form from being sent: either is a
// mistake of the call. The engine itself compiles them, as the page will.
std::optional<std::string> PatternMistake(const std::vector<Field>& fields,
                                          const std::vector<std::pair<std::string, std::string>>& fills) {
  for (const Field& field : fields) {
    if (auto inside = PatternMistake(field.members, fills)) return inside;
    if (!field.pattern) continue;
    std::vector<std::pair<std::string, std::string>> given;
    for (const std::string& value : field.values) given.emplace_back("--value=", value);
    for (const auto& [name, value] : fills)
      if (name == field.name) given.emplace_back("--fill=" + name + "=", value);
    const PagePattern read = ReadPatternAsThePageDoes(*field.pattern, "");
    if (!read.readable)
      return Printf(_("--pattern=%s cannot be read as the page reads it (field %s): %s"), field.pattern->c_str(),
                    field.name.c_str(), read.why.c_str());
    for (const auto& [option, value] : given)
      if (!ReadPatternAsThePageDoes(*field.pattern, value).matches)
        return Printf(_("%s%s does not match --pattern=%s (field %s)"), option.c_str(), value.c_str(),
                      field.pattern->c_str(), field.name.c_str());
  }
  return std::nullopt;
}

bool AnyPattern(const std::vector<Field>& fields) {
  return std::any_of(fields.begin(), fields.end(),
                     [](const Field& field) { return field.pattern || AnyPattern(field.members); });
}

// The patterns are compiled before the window opens, by the engine in a
// process of its own: its JavaScript machine started here would be the one
// the window's engine finds, set up otherwise, and the page would take no
// keys. A module that cannot be loaded there fails the window's start too,
// which says why.
bool PatternsAreSound(const Options& options) {
  if (!AnyPattern(options.fields)) return true;
  const int status = RunApart([&] {
    if (auto mistake = PatternMistake(options.fields, options.fills)) {
      Warn(*mistake);
      _exit(ExitUsageError);
    }
  });
  return status != ExitUsageError;
}

// The page built from the caller's fields, in the user's language.
std::string BuiltFormPage(const Options& options) {
  FormTexts texts;
  texts.title = options.title.value_or(BuiltFormTitle);
  texts.ok = _("OK");
  texts.cancel = _("Cancel");
  texts.required = _("required");
  texts.noChoice = _("No choice");
  texts.choose = _("Choose…");
  // xgettext:no-c-format
  texts.tooShort = _("Use at least %d characters.");
  // xgettext:no-c-format
  texts.tooLong = _("Use at most %d characters.");
  texts.chooseOne = _("Choose at least one.");
  texts.fourDigitYear = _("Use a year of four digits.");
  texts.dates = DateStyleOf(ReadLocaleDateFormats());
  // TRANSLATORS: the letters a date field's placeholder writes the parts of
  // a date and a time with: day, month, year, hour, minute, second, six
  // words separated by single spaces (German: "TT MM JJJJ hh mm ss").
  texts.dateLetters = _("DD MM YYYY hh mm ss");
  // xgettext:no-c-format
  texts.notADate = _("Write the date as %s.");
  // xgettext:no-c-format
  texts.notATime = _("Write the time as %s.");
  // xgettext:no-c-format
  texts.notADateTime = _("Write the date and time as %s.");
  // xgettext:no-c-format
  texts.tooEarly = _("Use %s or later.");
  // xgettext:no-c-format
  texts.tooLate = _("Use %s or earlier.");
  // TRANSLATORS: the two values nearest to one that is off the field's step.
  // xgettext:no-c-format
  texts.offStep = _("Use %s or %s.");
  texts.notJson = _("This is not JSON text.");
  // TRANSLATORS: the buttons of a list the user edits: add an entry, move
  // one up or down, remove one.
  texts.add = _("Add");
  texts.moveUp = _("Move up");
  texts.moveDown = _("Move down");
  texts.remove = _("Remove");
  texts.notUnique = _("Use each value only once.");
  // TRANSLATORS: the two fields of a row of names and values, to a screen reader.
  texts.rowName = _("Name");
  texts.rowValue = _("Value");
  // TRANSLATORS: a text that is not in a schema's format; %s is an example
  // ("192.0.2.1", "P1DT12H").
  // xgettext:no-c-format
  texts.notFormat = _("Write it in the form %s.");
  texts.noMatch = _("Use the requested format.");
  // xgettext:no-c-format
  texts.tooLow = _("Use a value greater than %s.");
  // xgettext:no-c-format
  texts.tooHigh = _("Use a value less than %s.");
  // xgettext:no-c-format
  texts.notMultiple = _("Use a multiple of %s.");
  texts.notWhole = _("Use a whole number.");
  // xgettext:no-c-format
  texts.tooFew = _("Choose at least %d.");
  // xgettext:no-c-format
  texts.tooMany = _("Choose at most %d.");
  texts.noFile = _("There is no file at this path.");
  texts.noFolder = _("There is no folder at this path.");
  texts.notAFile = _("This is a folder, not a file.");
  texts.notAFolder = _("This is a file, not a folder.");
  texts.noParent = _("The folder to put it in does not exist.");
  texts.replace = _("This file exists. Press OK again to replace it.");
  // xgettext:no-c-format
  texts.closesIn = _("Closes in %s");
  // xgettext:no-c-format
  texts.closingSoon = _("This form closes in %d seconds.");
  // xgettext:no-c-format
  texts.closingSoonMore = _("This form closes in %d seconds. Press More time to keep it open.");
  texts.moreTime = _("More time");
  texts.oneToMend = _("1 field needs your attention.");
  // xgettext:no-c-format
  texts.someToMend = _("%d fields need your attention.");
  // A path typed relative is the caller's: in its folder, "~" its home.
  g_autofree char* folder = g_get_current_dir();
  return BuildFormPage(options.fields, texts, {folder ? folder : "", g_get_home_dir()},
                       {options.columns.value_or(1), options.buttons, options.timeoutMilliseconds.has_value(),
                        options.timeoutExtendable});
}

// How a reader that closes its end before the text is all written is taken.
enum class ClosedPipe { Fails, Suffices };

// Writes the text the caller reads; a text that did not reach the caller
// whole is a failed run. Only the help, the version and the usage line
// (ClosedPipe::Suffices) are had when the reader has read enough and
// closed its end (formsnare --help | head -1), as any command's help is.
bool WriteForCaller(std::string_view text, ClosedPipe closed = ClosedPipe::Fails) {
  try {
    WriteStandardOutput(text);
    CloseStandardOutput();
    return true;
  } catch (const std::system_error& error) {
    if (closed == ClosedPipe::Suffices && error.code() == std::errc::broken_pipe) return true;
    Warn(error.what());
    return false;
  } catch (const std::exception& error) {
    Warn(error.what());
    return false;
  }
}

// The help, the version and the usage line.
bool WriteInformation(std::string_view text) { return WriteForCaller(text, ClosedPipe::Suffices); }

// The exit status of the caller's button that sent the form: its label is
// the value of the button's entry. OK's, when no button of the caller's did.
int SubmittedStatus(const Options& options, const Outcome& outcome) {
  std::optional<int> status;
  ForEachSentEntry(outcome, [&](std::string_view name, std::string_view value, std::string_view encoding) {
    if (status || DecodedSent(outcome, name, encoding).text != ButtonEntryName) return;
    const std::string label = DecodedSent(outcome, value, encoding).text;
    for (const FormButton& button : options.buttons)
      if (button.label == label) status = button.status;
  });
  return status.value_or(ExitSubmitted);
}

int ExitStatusOf(const Options& options, const Outcome& outcome, bool written) {
  if (!options.exitStatus) return written ? ExitOk : ExitFailure;
  if (!written) return ExitProgramFailed;
  switch (outcome.kind) {
    case Outcome::Kind::Submitted:
      return options.buttons.empty() ? int{ExitSubmitted} : SubmittedStatus(options, outcome);
    case Outcome::Kind::Cancelled:
    case Outcome::Kind::Closed:
    case Outcome::Kind::Signalled:
      return ExitCancelledOrClosed;
    case Outcome::Kind::TimedOut:
      return ExitTimedOut;
    case Outcome::Kind::LoadFailed:
      return ExitLoadFailed;
  }
  return ExitProgramFailed;
}

// The program could not run (no display): a one-line description on standard
// error, and the same line on standard output, where callers that read only
// the result have always found it; with --json or --shell, the error result
// there instead. Exit status 1 (--exit-status: 4) either way.
int ReportFailureToRun(const Options& options, const std::exception& error) {
  Warn(error.what());
  std::string text = DiagnosticLine(error.what());
  if (options.json || options.shell) {
    Outcome outcome = UnsubmittedOutcome(Outcome::Kind::LoadFailed, options.url);
    outcome.detail = error.what();
    text = options.json ? RenderJson(outcome) : RenderShell(outcome, options.prefix);
  }
  try {
    WriteStandardOutput(text);
  } catch (const std::exception&) {
  }
  return options.exitStatus ? int{ExitProgramFailed} : int{ExitFailure};
}

// A relative path with a query or a fragment is taken as a file's name, as
// it always was; when that file is missing but the part before the "?" or
// "#" is there, say how to ask for what was meant.
void HintAtQueryInAPath(const std::string& url) {
  if (!IsLocalPath(url) || url.empty() || g_file_test(url.c_str(), G_FILE_TEST_EXISTS)) return;
  const size_t mark = url.find_first_of("?#");
  if (mark == std::string::npos || mark == 0) return;
  const std::string file = url.substr(0, mark);
  if (!g_file_test(file.c_str(), G_FILE_TEST_IS_REGULAR)) return;
  const std::string uri = FileUrl(file);
  if (uri.empty()) return;
  Warn(Printf(_("%s is taken as a file's name; for the file %s with a query or a fragment, give %s"), url.c_str(),
              file.c_str(), (uri + url.substr(mark)).c_str()));
}

// The capture window, from the page's start to the run's one outcome; the
// window and the engine's helper processes are gone when it returns.
Outcome RunCaptureWindow(const Options& options, std::string page, WarmDesktop* warm) {
  CaptureSettings settings = CaptureSettingsOf(options);
  // A schema form's values are checked against the whole schema before
  // they go, by a validator started now, before the window.
  std::unique_ptr<SchemaValuesCheck> check;
  if (options.schema) {
    try {
      check = std::make_unique<SchemaValuesCheck>(*options.schema, *options.schemaFile, SearchSchemaPattern);
    } catch (const std::exception& error) {
      Warn(Printf(_("the values will not be checked against the whole schema: %s"), error.what()));
    }
  }
  if (check) {
    settings.refusal = [&options, &check, expected = ExpectedValues(options.fields)](const Outcome& outcome) {
      // A button of the caller's that sends the form as it is.
      if (SubmittedStatus(options, outcome) != ExitSubmitted) return std::optional<std::string>();
      return check->Refusal(outcome, expected, options.startingValues ? &*options.startingValues : nullptr);
    };
  }
  // (The program's own form is shown from no folder of the caller's.)
  const std::string pageFolder =
      settings.builtForm ? std::string() : LocalPageFolder(settings.address, settings.pageOnStandardInput);
  CaptureSession session(settings, std::move(page));
  {
    Desktop desktop = OpenDesktop(session, EndSignalDescriptor(), pageFolder, warm);
    session.Open(*desktop.window, *desktop.view);
    desktop.window->RunLoop();
  }
  return session.TakeOutcome();
}

// The outcome as the caller asked for it.
std::string RenderedResult(const Options& options, const Outcome& outcome) {
  const std::vector<ExpectedValue> formFields = ExpectedValues(options.fields);
  if (options.json) return RenderJson(outcome, formFields, options.startingValues ? &*options.startingValues : nullptr);
  if (options.shell) return RenderShell(outcome, options.prefix, formFields);
  return RenderResult(outcome, options.format, options.prefix, formFields);
}

// The result, and a line on standard error when the page failed.
int WriteResult(const Options& options, const Outcome& outcome) {
  if (outcome.kind == Outcome::Kind::LoadFailed)
    Warn(Printf(_("the page could not be loaded: %s: %s"), outcome.url.c_str(),
                outcome.reason.empty() ? _("no reason given") : outcome.reason.c_str()));
  const bool written = WriteForCaller(RenderedResult(options, outcome));
  return ExitStatusOf(options, outcome, written);
}

// `warm`: the window module warmed up ahead of the run, or none.
int Run(Options options, WarmDesktop* warm) {
  if (options.help) return WriteInformation(std::string(_(HelpText)) + _(FieldHelpText)) ? ExitOk : ExitFailure;
  if (options.version) return WriteInformation("formsnare " FORMSNARE_VERSION "\n") ? ExitOk : ExitFailure;
  if (options.positionalCount == 0 && options.fields.empty() && !options.schemaFile)
    return WriteInformation(UsageLine) ? ExitOk : ExitFailure;

  if (options.schemaFile)
    if (auto ended = ReadSchemaForm(options)) return WriteResult(options, *ended);
  std::string page;
  if (!options.fields.empty()) {
    if (!PatternsAreSound(options)) return ExitUsageError;
    page = BuiltFormPage(options);
  } else if (options.pageOnStandardInput) {
    if (auto ended = ReadPageFromStandardInput(options, page)) return WriteResult(options, *ended);
  }
  if (!options.pageOnStandardInput && options.fields.empty()) HintAtQueryInAPath(options.url);
  Outcome outcome;
  try {
    outcome = RunCaptureWindow(options, std::move(page), warm);
  } catch (const std::exception& error) {
    return ReportFailureToRun(options, error);
  }
  return WriteResult(options, outcome);
}

// The run, to its exit status, ending early or not.
int RunToTheEnd(const Options& options, WarmDesktop* warm = nullptr) {
  try {
    return Run(options, warm);
  } catch (const RunEnded& ended) {
    return ended.status;
  }
}

// Whether a spare process of the resident engine can show the run as the
// run would: one that opens a window on a page that reads no local file
// (the engine's page sandbox is set up before the page is known, with no
// folder of the caller's in it). A form the program builds reads none.
bool ServableByTheEngine(const Options& options) {
  if (options.help || options.version || options.serve) return false;
  if (!options.fields.empty() || options.schemaFile) return true;
  if (options.positionalCount == 0 || options.pageOnStandardInput) return false;
  return LocalPageFolder(options.url, false).empty();
}

// A spare process of the resident engine: the window module warms up, a
// run is awaited and taken over, and this process is that run.
int ServeOneRun() {
  const std::vector<std::string> startingEnvironment = ProcessEnvironment();
  WarmDesktop* warm = nullptr;
  try {
    warm = WarmUpDesktop();
  } catch (const std::exception& error) {
    Warn(error.what());
    return ExitFailure;
  }
  auto run = AwaitARun(startingEnvironment, [](const RunRequest& request) {
    try {
      return ServableByTheEngine(ReadOptions(request.arguments));
    } catch (const UsageError&) {
      return false;
    }
  });
  if (!run) return ExitOk;
  run->WatchTheRun();
  int status = ExitFailure;
  try {
    const Options options = ReadCommandLine(run->Request().arguments);
    ReserveStandardOutput();
    status = RunToTheEnd(options, warm);
  } catch (const RunEnded& ended) {
    status = ended.status;
  }
  run->ReportStatus(status);
  return status;
}

// A run the resident engine of the display shows, if it has one: the exit
// status then, else nothing (the run goes on by itself).
std::optional<int> ServedRunStatus(const Options& options, const std::vector<std::string>& arguments) {
  if (!ServableByTheEngine(options)) return std::nullopt;
  const ServedRun served = RunOnTheEngine(arguments);
  if (const auto* ended = std::get_if<ServedStatus>(&served)) return ended->status;
  if (const auto* lost = std::get_if<ServedRunLost>(&served)) {
    ReserveStandardOutput();
    return ReportFailureToRun(options, std::runtime_error(lost->reason));
  }
  return std::nullopt;
}

int RunFromTheCommandLine(const std::vector<std::string>& arguments) {
  if (arguments == std::vector<std::string>{SpareArgument}) return ServeOneRun();
  Options options;
  try {
    options = ReadCommandLine(arguments);
  } catch (const RunEnded& ended) {
    return ended.status;
  }
  if (options.serve) return ServeRuns({});
  if (auto status = ServedRunStatus(options, arguments)) return *status;
  ReserveStandardOutput();
  return RunToTheEnd(options);
}

}  // namespace
}  // namespace formsnare

int main(int argc, char** argv) {
  using namespace formsnare;
  // From the first line: a signal that comes before the window exists
  // still ends the run with a result instead of killing it.
  CatchEndSignals();
  StartTranslation();
  const int status = RunFromTheCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  // All the caller gets has been written: end at once, without the toolkit's
  // and the engine's own clean-up at exit, which only delays the caller.
  // A sanitizer build ends normally, so that its leak check runs.
#if defined(__SANITIZE_ADDRESS__)
  return status;
#else
  std::_Exit(status);
#endif
}
