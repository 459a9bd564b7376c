/*
 * Turns the field store into the text of a result. The functions for failed or unsubmitted runs
 * first add their status entries to Fields, then ComposeResult renders the whole store between the
 * format's opening and closing. SupportStartup must have run before, because Fields is
 * dereferenced without a check. Rendering also adds to the store, so composing twice would store
 * the identification entries again as repeated names.
 */
#include "support/results.h"

#include "runtime/sysutils.h"

#include "runtime/console.h"
#include "support/fields.h"
#include "support/startup.h"

namespace {

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// What the entries take when no filter lengthens anything: reserved up
// front so that a large result is not copied again and again as it grows.
size_t RenderedSizeGuess(TStringHash& store, const AssociationSpecification& format) {
  size_t fixed = format.NamePrefix.size() + format.NameSuffix.size() + format.Separator.size() +
                 format.ValuePrefix.size() + format.ValueSuffix.size();
  size_t size = format.Closing.size();
  store.Restart();
  while (store.Next()) {
    std::string_view key = store.CurrentKey();
    size += fixed + key.size() + store.GetValue(key).size();
  }
  return size;
}

}  // namespace

bool IsCancelEntry(std::string_view key, std::string_view value) {
  // The lengths are compared first, so upper-case copies are made only of texts that could match.
  return key.size() == 8 && value.size() == 6 && AsciiUpper(key) == "_ACTION_" &&
         AsciiUpper(value) == "CANCEL";
}

// FormatFields, appending to `out`: a result is rendered in place, without
// a second copy of a text that may be as large as the submission.
void AppendFormattedFields(std::string& out) {
  AddField("_PROGRAM_", ProgramName);
  AddField("_AUTHOR_", AuthorName);
  AddField("_WEBSITE_", WebsiteHost);

  const AssociationSpecification& format = Association;
  TStringHash& store = *Fields;
  // What `out` already holds, such as the opening from ComposeResult, lies before `start` and must
  // survive a cancel.
  const size_t start = out.size();
  out.reserve(start + RenderedSizeGuess(store, format));
  // The size guess has moved the store's shared cursor to the end, so the walk must start afresh.
  store.Restart();
  while (store.Next()) {
    std::string_view key = store.CurrentKey();
    std::string_view value = store.GetValue(key);
    bool cancel = IsCancelEntry(key, value);
    // Drops the entries rendered so far, and the break below leaves out the later ones: from a=1,
    // _action_=cancel, b=2 only the cancel entry remains.
    if (cancel) out.resize(start);
    AppendEntry(out, format, key, value);
    if (cancel) break;
  }
}

std::string FormatFields() {
  std::string rendered;
  AppendFormattedFields(rendered);
  return rendered;
}

std::string ComposeResult() {
  std::string result = Association.Opening;
  AppendFormattedFields(result);
  result += Association.Closing;
  return result;
}

std::string PrintableUrl(std::string_view url) {
  std::string printable;
  printable.reserve(url.size());
  for (char c : url) {
    unsigned char byte = static_cast<unsigned char>(c);
    // A space stays and byte 0x7F becomes %7F. A "%" already in the URL is kept as it is.
    if (byte >= 0x20 && byte < 0x7F)
      printable += c;
    else
      AppendPercentByte(printable, byte);
  }
  return printable;
}

std::string ComposeErrorResult(std::string_view url) {
  AddField("_ACTION_", "_ERROR_");
  AddField("_ERROR_", "_URL_NOT_FOUND_");
  AddField("_ERROR_DETAIL_", PrintableUrl(url));
  return ComposeResult();
}

std::string ComposeTimeoutResult() {
  AddField("_ACTION_", "_WARNING_");
  AddField("_WARNING_", TimeoutCode);
  AddField("_WARNING_DETAIL_", TimeoutDetail);
  return ComposeResult();
}

std::string ComposeWarningResult() {
  AddField("_ACTION_", "_WARNING_");
  AddField("_WARNING_", WarningCode);
  AddField("_WARNING_DETAIL_", WarningDetail);
  return ComposeResult();
}

namespace {
bool resultWriteFailed = false;
}

void WriteResult(std::string_view text) {
  try {
    WriteStandardOutput(text);
  } catch (const EInOutError&) {
    // Noted before the error travels on, so that ResultWriteFailed can still tell of it after
    // someone has caught it.
    resultWriteFailed = true;
    throw;
  }
}

bool ResultWriteFailed() { return resultWriteFailed; }
