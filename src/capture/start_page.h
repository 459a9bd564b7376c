// A page that the caller hands over on standard input (`formsnare -`).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The address such a page is shown at: the current directory as a file:
// URL, with a "/" at the end, so that the page's relative links, style
// sheets, scripts and form actions resolve beside the caller's script.
std::string CurrentDirectoryUrl();

// The character encoding a page declares for itself: a byte order mark, or
// a <meta charset> (or http-equiv Content-Type) within its first 1024
// bytes, as a browser's prescan finds it; "UTF-8" when it declares none.
std::string DeclaredEncoding(std::string_view html);

// Why the caller's address cannot be loaded at all, if it cannot: an
// address that is not valid UTF-8 can only be a local file's path (the bytes
// of a file name), and names none; an address of a scheme that shows no page
// (javascript: runs a script in an empty page, the window's own capture
// scheme answers nothing, mailto: and the like are no pages) would leave an
// empty window for ever.
// Pages come from http:, https:, file:, data: and about: addresses, and from
// local paths.
std::optional<std::string> UnloadableAddress(std::string_view address);
