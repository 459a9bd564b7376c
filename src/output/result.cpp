#include "output/result.h"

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

void AddWarning(NumberedFields& fields, std::string_view code, std::string_view detail) {
  fields.Add("_ACTION_", "_WARNING_");
  fields.Add("_WARNING_", code);
  fields.Add("_WARNING_DETAIL_", detail);
}

}  // namespace

NumberedFields ResultFields(const Outcome& outcome) {
  NumberedFields fields;
  switch (outcome.kind) {
    case Outcome::Kind::Submitted:
    case Outcome::Kind::Cancelled:
      // Every name is known before the first is stored, so that numbering
      // keeps clear of names that come later.
    {
      const std::vector<SentPair> pairs = outcome.Pairs();
      for (const auto& [name, value] : pairs) fields.Reserve(name);
      for (const auto& [name, value] : pairs) fields.Add(name, value);
    }
      break;
    case Outcome::Kind::LoadFailed:
      fields.Add("_ACTION_", "_ERROR_");
      fields.Add("_ERROR_", "_URL_NOT_FOUND_");
      fields.Add("_ERROR_DETAIL_", PrintableUrl(outcome.url));
      break;
    case Outcome::Kind::TimedOut:
      AddWarning(fields, TimeoutCode, TimeoutDetail);
      break;
    case Outcome::Kind::Closed:
    case Outcome::Kind::Signalled:
      AddWarning(fields, WarningCode, WarningDetail);
      break;
  }
  fields.Add("_PROGRAM_", ProgramName);
  fields.Add("_AUTHOR_", AuthorName);
  fields.Add("_WEBSITE_", WebsiteHost);
  return fields;
}

std::string RenderFields(const NumberedFields& fields, Format format) {
  const AssignmentFormat& spec = FormatOf(format);
  std::string out;
  out.reserve(RenderedSizeGuess(fields.Store(), spec));
  out += spec.opening;
  const size_t start = out.size();
  for (const auto& [name, value] : fields.Store()) {
    const bool cancel = IsCancelEntry(name, value);
    if (cancel) out.resize(start);
    AppendEntry(out, spec, name, value);
    if (cancel) break;
  }
  out += spec.closing;
  return out;
}

std::string RenderResult(const Outcome& outcome, Format format) {
  return RenderFields(ResultFields(outcome), format);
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
