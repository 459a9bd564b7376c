// Texts that the tests expect in results, written once: the identification
// entries every result ends with, the warning and error entries (format 4),
// and a command line with the default geometry.
#pragma once

#include <string>
#include <vector>

inline const std::string Identification = "_PROGRAM_=Formsnare\n_AUTHOR_=Vandrel\n_WEBSITE_=formsnare.example\n";
inline const std::string Warning =
    "_ACTION_=_WARNING_\n_WARNING_=_WINDOW_CLOSED_\n"
    "_WARNING_DETAIL_=The window was closed before a form was submitted.\n";

// The whole error result for a failed navigation to `url`, in format 4.
inline std::string ErrorResult(const std::string& url) {
  return "_ACTION_=_ERROR_\n_ERROR_=_URL_NOT_FOUND_\n_ERROR_DETAIL_=" + url + "\n" + Identification;
}

// The URL, "-" for each of the four geometry parameters (keeping their
// defaults), then `modes` (parameters 6 and 7).
inline std::vector<std::string> DefaultGeometry(const std::string& url, const std::vector<std::string>& modes = {}) {
  std::vector<std::string> parameters = {url, "-", "-", "-", "-"};
  parameters.insert(parameters.end(), modes.begin(), modes.end());
  return parameters;
}
