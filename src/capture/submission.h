// A captured submission (request body and target URL) as name/value pairs.
// Submitted text is taken as sent: nothing is URL-decoded or trimmed.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formsnare {

// Which parts of a submission are collected, in which order.
enum class Methods : int {
  BodyThenQuery = 0,
  QueryThenBody = 1,
  BodyOnly = 2,
  QueryOnly = 3,
};

// A name/value pair as the browser sent it (URL-encoded): views into the
// submission's text.
using SentPair = std::pair<std::string_view, std::string_view>;

// The body's bytes up to, not including, the first zero byte (a view of
// them: a body may be many megabytes).
std::string_view BodyText(std::string_view body);
// The URL's query component as the URL standard defines it: after the
// first "?", up to the fragment's "#"; empty without one.
std::string QueryText(std::string_view url);

// Calls `take(piece)` for each piece of an "&"-separated text, in order.
template <class Take>
void ForEachPiece(std::string_view text, Take take) {
  while (!text.empty()) {
    size_t amp = text.find('&');
    take(text.substr(0, amp));
    text.remove_prefix(amp == std::string_view::npos ? text.size() : amp + 1);
  }
}

// Calls `take(name, value)` for each name=value piece of an "&"-separated
// text, in order. A piece without "=" is a name with an empty value, as the
// web reads it; empty pieces and pieces starting with "=" are skipped; one
// final "+" is dropped from a value.
template <class Take>
void ForEachPair(std::string_view text, Take take) {
  ForEachPiece(text, [&take](std::string_view piece) {
    size_t eq = piece.find('=');
    if (piece.empty() || eq == 0) return;
    if (eq == std::string_view::npos) {
      take(piece, std::string_view());
      return;
    }
    std::string_view value = piece.substr(eq + 1);
    if (!value.empty() && value.back() == '+') value.remove_suffix(1);
    take(piece.substr(0, eq), value);
  });
}

// Calls `take(name, value)` for each entry of an "&"-separated text as the
// web's URL-encoded parser reads it: every non-empty piece is one entry, its
// name up to the first "=" (the whole piece without one), its value the rest,
// blanks and all.
template <class Take>
void ForEachEntry(std::string_view text, Take take) {
  ForEachPiece(text, [&take](std::string_view piece) {
    if (piece.empty()) return;
    size_t eq = piece.find('=');
    take(piece.substr(0, eq), eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1));
  });
}

// Whether an encoding's label names UTF-8 (empty: unknown, taken as UTF-8).
bool IsUtf8Label(std::string_view encoding);

// Calls `take(part, isQuery)` for the parts of a submission (the body up to
// its first zero byte, the query) that `methods` selects, in its order.
template <class Take>
void ForEachSubmittedPart(std::string_view body, std::string_view query, Methods methods, Take take) {
  body = BodyText(body);
  switch (methods) {
    case Methods::BodyThenQuery:
      take(body, false);
      take(query, true);
      break;
    case Methods::QueryThenBody:
      take(query, true);
      take(body, false);
      break;
    case Methods::BodyOnly:
      take(body, false);
      break;
    case Methods::QueryOnly:
      take(query, true);
      break;
  }
}

// Calls `take(name, value)` for each pair of the parts of a submission that
// `methods` selects, as sent and in its order.
template <class Take>
void ForEachSubmittedPair(std::string_view body, std::string_view query, Methods methods, Take take) {
  ForEachSubmittedPart(body, query, methods, [&take](std::string_view part, bool) { ForEachPair(part, take); });
}

// The same pairs in a list: views into `body` and `query`.
std::vector<SentPair> SubmittedPairs(std::string_view body, std::string_view query, Methods methods);

}  // namespace formsnare
