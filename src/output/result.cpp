#include "output/result.h"

#include <algorithm>

#include "output/unanswered_fields.h"
#include "system/ascii_text.h"

namespace formsnare {

namespace {

// What the entries take when no filter lengthens anything: reserved up
// front so that a large result is not copied again and again as it grows.
size_t RenderedSizeGuess(const FieldStore& store, const AssignmentFormat& format) {
  size_t fixed = format.namePrefix.size() + format.nameSuffix.size() + format.separator.size() +
                 format.valuePrefix.size() + format.valueSuffix.size();
  size_t size = format.opening.size() + format.closing.size();
  for (const auto& [name, value] : store) size += fixed + name.size() + value.size();
  return size;
}

// A name as the caller gets it: the prefix before it, and the format's
// rules applied to the whole.
class CallerNaming {
 public:
  CallerNaming(Format format, std::string_view prefix) : format_(format), prefix_(prefix) {}
  std::string_view operator()(std::string_view name) {
    const bool renamed = format_ == Format::Batch || format_ == Format::Sas;
    if (!renamed && prefix_.empty()) return name;
    buffer_.assign(prefix_);
    buffer_ += name;
    if (renamed) buffer_ = CallerName(format_, buffer_);
    return buffer_;
  }

 private:
  Format format_;
  std::string_view prefix_;
  std::string buffer_;
};

}  // namespace

std::vector<std::pair<std::string_view, std::string>> UnsubmittedEntries(const Outcome& outcome) {
  auto warning = [](std::string_view code, std::string_view detail) {
    return std::vector<std::pair<std::string_view, std::string>>{
        {"_ACTION_", "_WARNING_"}, {"_WARNING_", std::string(code)}, {"_WARNING_DETAIL_", std::string(detail)}};
  };
  switch (outcome.kind) {
    case Outcome::Kind::Submitted:
    case Outcome::Kind::Cancelled:
      return {};
    case Outcome::Kind::LoadFailed:
      return {{"_ACTION_", "_ERROR_"}, {"_ERROR_", "_URL_NOT_FOUND_"}, {"_ERROR_DETAIL_", PrintableUrl(outcome.url)}};
    case Outcome::Kind::TimedOut:
      return warning(TimeoutCode, TimeoutDetail);
    case Outcome::Kind::Closed:
    case Outcome::Kind::Signalled:
      return warning(WarningCode, WarningDetail);
  }
  return {};
}

NumberedFields ResultFields(const Outcome& outcome, Format format, std::string_view prefix,
                            const std::vector<ExpectedValue>& formFields) {
  NumberedFields fields(CallerIgnoresCase(format));
  CallerNaming callerName(format, prefix);
  auto add = [&](std::string_view name, std::string_view value) { fields.Add(callerName(name), value); };
  if (outcome.kind == Outcome::Kind::Submitted || outcome.kind == Outcome::Kind::Cancelled) {
    const std::vector<UnansweredField> unanswered = UnansweredFields(outcome, formFields);
    // Every name is known before the first is stored, so that numbering
    // keeps clear of names that come later. (No list of the pairs: a
    // submission may have hundreds of thousands.)
    outcome.ForEachPair([&](std::string_view name, std::string_view) { fields.Reserve(callerName(name)); });
    for (const UnansweredField& field : unanswered) {
      fields.Reserve(callerName(field.sent));
      if (field.group) fields.Reserve(callerName(GroupCountName(field.sent)));
    }
    outcome.ForEachPair(add);
    for (const UnansweredField& field : unanswered) {
      add(field.sent, "");
      if (field.group) add(GroupCountName(field.sent), "0");
    }
  }
  for (const auto& [name, value] : UnsubmittedEntries(outcome)) add(name, value);
  add("_PROGRAM_", ProgramName);
  add("_AUTHOR_", AuthorName);
  add("_WEBSITE_", WebsiteHost);
  return fields;
}

namespace {

// One SAS value too long for one line, in statements of at most
// SasLongestLine bytes: the first sets it, each next one adds to it.
void AppendSasValueInParts(std::string& out, std::string_view name, std::string_view value) {
  // A part doubles at most when quoted; the statement around it is short.
  constexpr size_t Part = (SasLongestLine - 2 * SasLongestName - 32) / 2;
  const std::string reference = "&" + std::string(name) + ".";
  size_t at = 0;
  do {
    size_t part = std::min(Part, value.size() - at);
    // Parts end between whole characters of the decoded text.
    if (const size_t whole = WholeCharactersBefore(value, at + part); whole > at) part = whole - at;
    // A "/" and the "*" after it stay in one part, so that the "*" is
    // written as every "/*" is.
    if (at + part < value.size() && part > 1 && value[at + part - 1] == '/' && value[at + part] == '*') --part;
    out += "%let ";
    out += name;
    out += " = ";
    if (at > 0) out += reference;
    MacroQuote(value.substr(at, part), out);
    out += ";\n";
    at += part;
  } while (at < value.size());
}

void AppendAssignment(std::string& out, const AssignmentFormat& layout, Format format, std::string_view name,
                      std::string_view value) {
  const size_t start = out.size();
  AppendEntry(out, layout, name, value);
  if (format == Format::Sas && out.size() - start - 1 > SasLongestLine) {
    out.resize(start);
    AppendSasValueInParts(out, name, value);
  }
}

}  // namespace

std::string RenderFields(NumberedFields fields, Format format, std::string_view prefix) {
  const AssignmentFormat& layout = FormatOf(format);
  std::unordered_map<size_t, std::string> shortened = ShortenedNames(fields.Store(), format);
  auto finalName = [&shortened](size_t index, std::string_view stored) -> std::string_view {
    auto found = shortened.find(index);
    return found == shortened.end() ? stored : std::string_view(found->second);
  };
  // What the caller's language cannot hold is named in an entry of its own.
  std::string truncated;
  size_t index = 0;
  for (const auto& [name, value] : fields.Store()) {
    const std::string_view shown = finalName(index++, name);
    if (KeptValueLength(format, shown, value) < value.size()) {
      if (!truncated.empty()) truncated += ' ';
      truncated += shown;
    }
  }
  if (!truncated.empty()) {
    fields.Add(CallerNaming(format, prefix)(TruncatedEntry), truncated);
    shortened = ShortenedNames(fields.Store(), format);
  }

  std::string out;
  out.reserve(RenderedSizeGuess(fields.Store(), layout));
  out += layout.opening;
  index = 0;
  for (const auto& [storedName, value] : fields.Store()) {
    const std::string_view name = finalName(index++, storedName);
    AppendAssignment(out, layout, format, name, value.substr(0, KeptValueLength(format, name, value)));
  }
  out += layout.closing;
  return out;
}

std::string RenderResult(const Outcome& outcome, Format format, std::string_view prefix,
                         const std::vector<ExpectedValue>& formFields) {
  if (outcome.kind == Outcome::Kind::Cancelled) {
    // The cancel entry alone, in every format.
    if (const auto cancel = CancelEntry(outcome)) {
      const AssignmentFormat& layout = FormatOf(format);
      std::string out = layout.opening;
      AppendAssignment(out, layout, format, CallerNaming(format, prefix)(cancel->first), cancel->second);
      return out + layout.closing;
    }
  }
  return RenderFields(ResultFields(outcome, format, prefix, formFields), format, prefix);
}

std::string PrintableUrl(std::string_view url) {
  std::string printable;
  printable.reserve(url.size());
  for (char c : url) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F)
      printable += c;
    else
      AppendPercentByte(printable, byte);
  }
  return printable;
}

}  // namespace formsnare
