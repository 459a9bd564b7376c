// The page the caller names: its address (a URL, or a local file's path),
// or its text on standard input (`formsnare -`). Whether an address is a
// URL or a path is decided here, and nowhere else.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace formsnare {

// Whether the caller's address is a local file's path: it has no scheme.
bool IsLocalPath(std::string_view address);

// A local file's path as a file: URL (made absolute); empty when it has none.
std::string FileUrl(std::string_view path);

// The address as the view loads it: a path that names an existing file is
// that file's file: URL, as desktop browser controls take a path; any other
// text is used as it is.
std::string AddressToLoad(std::string_view address);

// The address a page on standard input is shown at: the current directory as a file:
// URL, with a "/" at the end, so that the page's relative links, style
// sheets, scripts and form actions resolve beside the caller's script.
std::string CurrentDirectoryUrl();

// The local folder the page is shown from, which the engine's sandbox shows
// the page read-only: the current directory for a page on standard input,
// a local file's folder; empty for a page from elsewhere.
std::string LocalPageFolder(std::string_view address, bool onStandardInput);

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

}  // namespace formsnare
