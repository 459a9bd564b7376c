#include "support/parameters.h"

#include "support/formats.h"
#include "support/numbers.h"
#include "support/parsing.h"

namespace {

std::optional<int32_t> Geometry(const std::vector<std::string>& words, size_t position) {
  if (words.size() < position) return std::nullopt;
  constexpr int32_t NotANumber = -1;  // NumberOr never gives a negative value otherwise
  int32_t value = NumberOr(words[position - 1], NotANumber);
  if (value == NotANumber) return std::nullopt;
  return value;
}

}  // namespace

Parameters ReadParameters(const std::vector<std::string>& words) {
  Parameters parameters;
  parameters.count = static_cast<int>(words.size());
  if (!words.empty()) parameters.url = words[0];
  parameters.width = Geometry(words, 2);
  parameters.height = Geometry(words, 3);
  parameters.left = Geometry(words, 4);
  parameters.top = Geometry(words, 5);

  if (words.size() >= 6) {
    int32_t mode = NumberOr(words[5], DefaultAssignmentMode);
    if (mode >= FirstAssignmentMode && mode <= LastAssignmentMode) parameters.assignmentMode = mode;
  }
  if (words.size() >= 7) {
    int32_t mode = NumberOr(words[6], BodyThenQuery);
    parameters.methodsMode = mode > QueryOnly ? QueryOnly : mode;
  }
  return parameters;
}
