#include "support/results.h"

#include "platform/console.h"
#include "support/fields.h"
#include "support/startup.h"

namespace {

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

bool IsCancelEntry(std::string_view key, std::string_view value) {
  return key.size() == 8 && value.size() == 6 && AsciiUpper(key) == "_ACTION_" &&
         AsciiUpper(value) == "CANCEL";
}

}  // namespace

std::string FormatFields() {
  AddField("_PROGRAM_", ProgramName);
  AddField("_AUTHOR_", AuthorName);
  AddField("_WEBSITE_", WebsiteHost);

  std::string rendered;
  TStringHash& store = *Fields;
  store.Restart();
  while (store.Next()) {
    const std::string& key = store.CurrentKey();
    const std::string& value = store.GetValue(key);
    bool cancel = IsCancelEntry(key, value);
    if (cancel) rendered.clear();
    AppendEntry(rendered, Association, key, value);
    if (cancel) break;
  }
  return rendered;
}

std::string ComposeResult() {
  std::string entries = FormatFields();
  std::string result;
  result.reserve(Association.Opening.size() + entries.size() + Association.Closing.size());
  result += Association.Opening;
  result += entries;
  result += Association.Closing;
  return result;
}

std::string ComposeErrorResult(std::string_view url) {
  AddField("_ACTION_", "_ERROR_");
  AddField("_ERROR_", "_URL_NOT_FOUND_");
  AddField("_ERROR_DETAIL_", url);
  return ComposeResult();
}

std::string ComposeWarningResult() {
  AddField("_ACTION_", "_WARNING_");
  AddField("_WARNING_", WarningCode);
  AddField("_WARNING_DETAIL_", WarningDetail);
  return ComposeResult();
}

void WriteResult(std::string_view text) { WriteStandardOutput(text); }
