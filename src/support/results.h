// Composes the one result text of a run and writes it to standard output.
#pragma once

#include <string>
#include <string_view>

// Identification entries added to every result.
inline constexpr std::string_view ProgramName = "Formsnare";
inline constexpr std::string_view AuthorName = "Vandrel";
inline constexpr std::string_view WebsiteHost = "formsnare.example";

// Entries of the warning result: the window went away before a submission.
inline constexpr std::string_view WarningCode = "_WINDOW_CLOSED_";
inline constexpr std::string_view WarningDetail =
    "The window was closed before a form was submitted.";

// What the JSON result says of a failed navigation.
inline constexpr std::string_view ErrorDetail = "The page could not be loaded.";

// Entries of the warning result of --timeout: nothing was submitted in time.
inline constexpr std::string_view TimeoutCode = "_TIMEOUT_";
inline constexpr std::string_view TimeoutDetail = "No form was submitted within the time allowed.";

// Whether an entry is the cancel entry: _ACTION_ with the value CANCEL, the
// ASCII letters of both in any case.
bool IsCancelEntry(std::string_view key, std::string_view value);

// Every entry of Fields (after adding the identification entries) rendered
// in the format in force. An _ACTION_ entry whose value is CANCEL (ASCII
// letters in any case) leaves that entry alone in the text.
std::string FormatFields();
// The format's opening, the rendered entries, the format's closing.
std::string ComposeResult();
// The URL with every byte outside printable ASCII written %XX, like any
// other value: a file name in any encoding, or a control byte, then stands
// in every format (and keeps the XML table well-formed).
std::string PrintableUrl(std::string_view url);
// The result of a navigation to `url` that failed.
std::string ComposeErrorResult(std::string_view url);
// The result of a window whose time (--timeout) ran out without a submission.
std::string ComposeTimeoutResult();
// The result of a window that went away without a submission.
std::string ComposeWarningResult();
// Writes the bytes unchanged, adding nothing; raises EInOutError on failure.
void WriteResult(std::string_view text);
// Whether a WriteResult of this run failed: the caller got no whole result.
bool ResultWriteFailed();
