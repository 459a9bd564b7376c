// Parts of an address as the window and its extension compare them.
#pragma once

#include <string>
#include <string_view>

namespace formsnare {

// The address without its fragment, which no request carries.
inline std::string WithoutFragment(std::string_view uri) { return std::string(uri.substr(0, uri.find('#'))); }

// The address without its query and fragment.
inline std::string WithoutQuery(std::string_view uri) { return std::string(uri.substr(0, uri.find_first_of("?#"))); }

}  // namespace formsnare
