// The result of a run in one of the four assignment formats: a pure function
// of the run's outcome.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capture/outcome.h"
#include "form/value_kind.h"
#include "output/caller_names.h"
#include "output/formats.h"
#include "output/numbered_fields.h"

namespace formsnare {

// Identification entries added to every result.
inline constexpr std::string_view ProgramName = "Formsnare";
inline constexpr std::string_view AuthorName = "Vandrel";
inline constexpr std::string_view WebsiteHost = "formsnare.example";

// Entries of the warning result: the window went away before a submission.
inline constexpr std::string_view WarningCode = "_WINDOW_CLOSED_";
inline constexpr std::string_view WarningDetail = "The window was closed before a form was submitted.";

// What the JSON result says of a failed navigation.
inline constexpr std::string_view ErrorDetail = "The page could not be loaded.";

// Entries of the warning result of --timeout: nothing was submitted in time.
inline constexpr std::string_view TimeoutCode = "_TIMEOUT_";
inline constexpr std::string_view TimeoutDetail = "No form was submitted within the time allowed.";

// The entries that stand for an outcome without a submission, in order:
// _ACTION_ and the error or warning entries (none for a submission).
std::vector<std::pair<std::string_view, std::string>> UnsubmittedEntries(const Outcome& outcome);

// The entries of the outcome as the caller gets them in the format: the
// submitted pairs (or the error or warning entries), then the identification
// entries, under names the caller's language takes (see caller_names.h),
// with repeated names numbered: names that the caller's language reads as
// one (after its name filter, or in another case) are repeated names too.
// `prefix` goes before every name, the language's rules applied to the whole.
// `formFields`: the fields of the program's own form, of which those a
// submission sent nothing for are answered empty (see unanswered_fields.h).
NumberedFields ResultFields(const Outcome& outcome, Format format, std::string_view prefix = {},
                            const std::vector<ExpectedValue>& formFields = {});

// The fields written in the format, between its opening and closing texts.
// A value longer than the caller's language
// takes is cut to what it takes, and the entry _TRUNCATED_ names it; a SAS
// value too long for one line is built up over several %let statements.
std::string RenderFields(NumberedFields fields, Format format, std::string_view prefix = {});

// RenderFields of ResultFields; for a cancel, the cancel entry alone (see
// CancelEntry).
std::string RenderResult(const Outcome& outcome, Format format, std::string_view prefix = {},
                         const std::vector<ExpectedValue>& formFields = {});

// The URL with every byte outside printable ASCII written %XX, like any
// other value: a file name in any encoding, or a control byte, then stands
// in every format (and keeps the XML table well-formed).
std::string PrintableUrl(std::string_view url);

}  // namespace formsnare
