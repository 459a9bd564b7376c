#include "system/json_pointer.h"

namespace formsnare {

std::string PointerPart(std::string_view key) {
  std::string part;
  for (char c : key) {
    if (c == '~')
      part += "~0";
    else if (c == '/')
      part += "~1";
    else
      part += c;
  }
  return part;
}

}  // namespace formsnare
