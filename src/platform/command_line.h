// The program's parameters: the arguments exactly as the caller's shell
// handed them over. An empty argument is a parameter like any other.
#pragma once

#include <string>
#include <vector>

void SetCommandLine(int argc, const char* const* argv);
void SetParameters(std::vector<std::string> parameters);  // for tests

int ParamCount();
// Parameter `index` counted from 1; an index beyond ParamCount gives "".
std::string ParamStr(int index);
