/*
 * Checks two environment variables in order and reports the first bad one in a translated message.
 */
#include "ui/host/user_folders.h"

#include <glib.h>
#include <glib/gi18n.h>

#include "system/text_format.h"

namespace formsnare {

namespace {

// Unset, empty and nonexistent paths all pass, as does a dangling link, since the test follows
// links.
bool IsThereButNoFolder(const char* path) {
  return path && *path && g_file_test(path, G_FILE_TEST_EXISTS) && !g_file_test(path, G_FILE_TEST_IS_DIR);
}

}  // namespace

std::string WhyTheUserFoldersCannotBeUsed() {
  for (const char* name : {"HOME", "XDG_RUNTIME_DIR"}) {
    const char* path = g_getenv(name);
    if (!IsThereButNoFolder(path)) continue;
    return Printf(_("%s is %s, which is not a folder"), name, path);
  }
  return {};
}

}  // namespace formsnare
