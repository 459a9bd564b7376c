#include "cli/translation.h"

#include <clocale>

#include "system/program_folder.h"

namespace formsnare {

void StartTranslation() {
  // Only the messages and the character set follow the user: numbers on
  // the command line are read the same in every language.
  std::setlocale(LC_MESSAGES, "");
  std::setlocale(LC_CTYPE, "");
  const std::string folder = ProgramFolder();
  if (folder.empty()) return;  // the messages stay as they are written
  std::string catalogues = folder + "/../" FORMSNARE_LOCALE_DIR;
  if (g_file_test((folder + "/locale").c_str(), G_FILE_TEST_IS_DIR)) catalogues = folder + "/locale";  // a build tree
  bindtextdomain("formsnare", catalogues.c_str());
  bind_textdomain_codeset("formsnare", "UTF-8");
  textdomain("formsnare");
}

}  // namespace formsnare
