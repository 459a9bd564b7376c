#include "system/path_state.h"

#include <filesystem>
#include <system_error>

namespace formsnare {

namespace {

namespace fs = std::filesystem;

// The folder a new file or folder goes in ("/a/b/" is "b" in "/a").
bool ParentIsAFolder(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  fs::path parent = fs::path(path).parent_path();
  if (parent.empty()) parent = ".";
  std::error_code error;
  return fs::is_directory(parent, error);
}

}  // namespace

PathProblem ProblemOfPath(std::string_view kind, const std::string& path) {
  if (path.empty()) return PathProblem::None;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  const bool there = fs::exists(status), folder = fs::is_directory(status);
  if (kind == "folder" || kind == "folders") {
    if (!there) return PathProblem::NoFolder;
    return folder ? PathProblem::None : PathProblem::NotAFolder;
  }
  if (kind == "save") {
    if (folder) return PathProblem::NotAFile;
    if (there) return PathProblem::FileExists;
    return ParentIsAFolder(path) ? PathProblem::None : PathProblem::NoParent;
  }
  if (kind == "newfolder") {
    if (there) return folder ? PathProblem::None : PathProblem::NotAFolder;
    return ParentIsAFolder(path) ? PathProblem::None : PathProblem::NoParent;
  }
  if (!there) return PathProblem::NoFile;
  return folder ? PathProblem::NotAFile : PathProblem::None;
}

std::string_view PathProblemName(PathProblem problem) {
  switch (problem) {
    case PathProblem::None:
      return "";
    case PathProblem::NoFile:
      return "no-file";
    case PathProblem::NoFolder:
      return "no-folder";
    case PathProblem::NotAFile:
      return "not-a-file";
    case PathProblem::NotAFolder:
      return "not-a-folder";
    case PathProblem::NoParent:
      return "no-parent";
    case PathProblem::FileExists:
      return "exists";
  }
  return "";
}

}  // namespace formsnare
