// Whether a path is what a path field asks for: a file that is there, a
// folder that is there, a file to write whose folder is there, a folder to
// create whose parent is there. Looked at when the form is sent, so that a
// script gets paths it can use; nothing is written.
#pragma once

#include <string>
#include <string_view>

namespace formsnare {

enum class PathProblem {
  None,
  NoFile,      // nothing there, and a file is asked for
  NoFolder,    // nothing there, and a folder is asked for
  NotAFile,    // a folder, and a file is asked for
  NotAFolder,  // a file (or anything else), and a folder is asked for
  NoParent,    // the folder to put a new file or folder in is not there
  FileExists,  // a file to write is there already: the user confirms
};

// `kind`: the field's type, "file", "files", "folder", "folders", "save" or
// "newfolder"; an empty path has no problem (a required field says so).
PathProblem ProblemOfPath(std::string_view kind, const std::string& path);

// Its name for the page's script: "no-file", ...; "" for none.
std::string_view PathProblemName(PathProblem problem);

}  // namespace formsnare
