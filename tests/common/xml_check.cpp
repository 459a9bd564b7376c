#include "common/xml_check.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

bool IsWellFormedXml(const std::string& text) {
  char path[] = "/tmp/formsnare-xml-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return false;
  close(fd);
  {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  std::string command = std::string("xmllint --noout ") + path + " 2>/dev/null";
  int status = std::system(command.c_str());
  unlink(path);
  return status == 0;
}
