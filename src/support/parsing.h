// Turns a captured submission (request body and target URL) into stored fields.
// Submitted text is taken as sent: nothing is URL-decoded or trimmed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The body's bytes up to, not including, the first zero byte (a view of
// them: a body may be many megabytes).
std::string_view PostDataText(std::string_view postData);
// The URL's query component as the URL standard defines it: after the
// first "?", up to the fragment's "#"; empty without one.
std::string QueryText(std::string_view url);
// Stores each name=value piece of an "&"-separated text through AddField and
// gives the number stored. Pieces without "=" or starting with "=" are
// skipped; one final "+" is dropped from a value.
int ParseFields(std::string_view text);

// Which parts of a submission are collected, in which order.
enum MethodsModes : int32_t {
  BodyThenQuery = 0,
  QueryThenBody = 1,
  BodyOnly = 2,
  QueryOnly = 3,  // also every mode above 3
};

void CollectSubmission(std::string_view postData, std::string_view url, int32_t methodsMode);

// The pairs CollectSubmission would store, as sent and in the same order,
// without numbering: for the JSON result.
std::vector<std::pair<std::string, std::string>> SubmittedPairs(std::string_view postData,
                                                                 std::string_view url,
                                                                 int32_t methodsMode);
