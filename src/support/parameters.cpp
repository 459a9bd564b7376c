/*
 * Sorts the arguments into options and positional words in one pass, so options may stand anywhere
 * among the words, and then reads the words by position. The two kinds fail differently: a wrong
 * option throws EUsageError, while an unusable number among the words falls back to a default or
 * stays empty.
 */
#include "support/parameters.h"

#include <cmath>
#include <cstdlib>

#include "support/numbers.h"
#include "support/parsing.h"

namespace {

std::optional<int32_t> Geometry(const std::vector<std::string>& words, size_t position) {
  // Positions count from 1, as on the command line, hence the "- 1" below.
  if (words.size() < position) return std::nullopt;
  constexpr int32_t NotANumber = -1;  // NumberOr never gives a negative value otherwise
  int32_t value = NumberOr(words[position - 1], NotANumber);
  if (value == NotANumber) return std::nullopt;
  return value;
}

// "--name" or "--name=value", the name of letters and "-": an option. A URL,
// a number or a lone "-" never has that form.
bool IsOption(const std::string& word) {
  if (word.size() < 3 || word.compare(0, 2, "--") != 0) return false;
  char first = word[2];
  return (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
}

// The longest wait that fits the toolkit's timers: about 24 days.
constexpr double LongestTimeout = 2147483.0;

int TimeoutMilliseconds(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  double seconds = std::strtod(start, &end);
  // Keeps out forms that strtod would accept, such as "1e3", "0x10", "inf" or a leading space. The
  // check of `end` then refuses "1.2.3", where strtod stops after "1.2".
  bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
  if (!digitsOnly || end != start + text.size() || !std::isfinite(seconds) || seconds <= 0 ||
      seconds > LongestTimeout)
    throw EUsageError("--timeout needs a number of seconds greater than 0, not '" + text + "'");
  // Rounding up keeps a tiny wait from becoming 0: 0.0001 seconds gives 1 millisecond. The longest
  // timeout gives 2147483000, which still fits a 32-bit int.
  return static_cast<int>(std::ceil(seconds * 1000));
}

void ReadOption(const std::string& word, Parameters& parameters, std::vector<std::string>& seen) {
  size_t equals = word.find('=');
  // Only the first "=" splits, so --title=a=b has the value "a=b". Without one, substr takes the
  // whole word.
  std::string name = word.substr(0, equals);
  bool hasValue = equals != std::string::npos;
  std::string value = hasValue ? word.substr(equals + 1) : std::string();
  for (const std::string& earlier : seen)
    if (earlier == name) throw EUsageError(name + " is given twice");
  seen.push_back(name);

  auto noValue = [&] {
    if (hasValue) throw EUsageError(name + " takes no value");
  };
  if (name == "--help") {
    noValue();
    parameters.help = true;
  } else if (name == "--version") {
    noValue();
    parameters.version = true;
  } else if (name == "--json") {
    noValue();
    parameters.json = true;
  } else if (name == "--timeout") {
    // A bare --timeout passes an empty value, which TimeoutMilliseconds refuses.
    parameters.timeoutMilliseconds = TimeoutMilliseconds(value);
  } else if (name == "--title") {
    if (!hasValue) throw EUsageError("--title needs a text: --title=TEXT");
    parameters.title = value;
  } else {
    throw EUsageError("unknown option " + name + " (see formsnare --help)");
  }
}

}  // namespace

Parameters ReadParameters(const std::vector<std::string>& arguments) {
  Parameters parameters;
  // Only a lone -h asks for help; beside other arguments it counts as a positional word.
  if (arguments.size() == 1 && arguments[0] == "-h") {
    parameters.help = true;
    return parameters;
  }
  std::vector<std::string> words, seen;
  for (const std::string& argument : arguments) {
    if (IsOption(argument))
      ReadOption(argument, parameters, seen);
    else
      words.push_back(argument);
  }

  parameters.count = static_cast<int>(words.size());
  if (!words.empty()) parameters.url = words[0];
  parameters.pageOnStandardInput = parameters.url == "-" && !words.empty();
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
    // A number too high is clamped here, so 9 becomes 3, whereas a 9 for the assignment mode
    // leaves the default of 2.
    parameters.methodsMode = mode > QueryOnly ? QueryOnly : mode;
  }
  return parameters;
}
