#include "common/xml_check.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Whether `checker` (a shell command that reads the file named after it)
// accepts the text.
bool Accepts(const std::string& checker, const std::string& text) {
  char path[] = "/tmp/formsnare-check-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return false;
  close(fd);
  {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  std::string command = checker + " " + path + " 2>/dev/null";
  int status = std::system(command.c_str());
  unlink(path);
  return status == 0;
}

}  // namespace

bool IsWellFormedXml(const std::string& text) { return Accepts("xmllint --noout", text); }

bool IsValidJson(const std::string& text) {
  return Accepts("python3 -c 'import json, sys; json.load(open(sys.argv[1], encoding=\"utf-8\"))'", text);
}
