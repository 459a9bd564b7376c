// Turns a captured submission (request body and target URL) into stored fields.
// Submitted text is taken as sent: nothing is URL-decoded or trimmed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The body's bytes up to, not including, the first zero byte (a view of
// them: a body may be many megabytes).
std::string_view PostDataText(std::string_view postData);
// Everything after the URL's last "?", fragment included; empty without "?".
std::string_view QueryText(std::string_view url);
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
