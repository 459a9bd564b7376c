// What a caller says to an open form, one JSON object a line on standard
// input (--listen): values to set, a list's choices, messages under fields,
// fields enabled or not, and the form's end. A line is read whole and
// checked before any of it reaches the page; the page gets it as the same
// JSON, rewritten by the JSON library.
#pragma once

#include <string>
#include <string_view>

namespace formsnare {

// {"set": {NAME: TEXT, ...}, "choices": {NAME: [TEXT or [VALUE, LABEL],
// ...]}, "message": {NAME: TEXT}, "enable": {NAME: true or false}, "end":
// "ok" or "cancel"}: any of the members, at least one. Returns the update as
// the page takes it; raises std::invalid_argument saying what is wrong.
std::string ReadFormUpdate(std::string_view line);

// The lines of standard input as they come, in chunks of any size; a line
// longer than this is dropped whole (a runaway writer), with a word.
class LineCollector {
 public:
  static constexpr size_t LongestLine = size_t{1} << 20;

  // Calls `line(text)` for each line the chunk completes; `tooLong()` for
  // each dropped. At the end of the input, Finish() gives a last line that
  // had no line break.
  template <class Line, class TooLong>
  void Add(std::string_view chunk, Line line, TooLong tooLong) {
    for (char c : chunk) {
      if (c == '\n') {
        if (dropping_)
          tooLong();
        else
          line(std::string_view(pending_));
        pending_.clear();
        dropping_ = false;
      } else if (!dropping_) {
        pending_ += c;
        if (pending_.size() > LongestLine) {
          pending_.clear();
          dropping_ = true;
        }
      }
    }
  }
  template <class Line, class TooLong>
  void Finish(Line line, TooLong tooLong) {
    Add("\n", line, tooLong);
  }

 private:
  std::string pending_;
  bool dropping_ = false;
};

}  // namespace formsnare
