/*
 * Checks what ProblemOfPath says about a path for the kinds of path field in the table. The cases
 * look at a small real folder tree, which the suite builds once before the first of them and
 * removes after the last. They share it through root_, and the paths in the table are relative to
 * it.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "system/path_state.h"

namespace formsnare {

namespace {

namespace fs = std::filesystem;

struct PathCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  const char* kind;
  const char* path;  // in a folder holding "file" and "folder/"
  PathProblem problem;
};

class PathStateTest : public testing::TestWithParam<PathCase> {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps apart the trees of test runs going on at the same time.
    root_ = fs::temp_directory_path() / ("formsnare-paths-" + std::to_string(getpid()));
    fs::create_directories(root_ / "folder");
    // The unnamed stream is closed at the end of this statement, so the file is complete before a
    // case looks.
    std::ofstream(root_ / "file") << "x";
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }
  static inline fs::path root_;
};

TEST_P(PathStateTest, SaysWhatIsWrongWithThePath) {
  // An empty path has to stay empty: joined to root_ it would name the existing folder, and the
  // file kind would then answer NotAFile instead of None.
  const std::string path = std::string(GetParam().path).empty() ? "" : (root_ / GetParam().path).string();
  EXPECT_EQ(ProblemOfPath(GetParam().kind, path), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PathStateTest,
    testing::Values(PathCase{"file_there", "file", "file", PathProblem::None},
                    PathCase{"file_missing", "file", "nothing", PathProblem::NoFile},
                    PathCase{"file_is_a_folder", "files", "folder", PathProblem::NotAFile},
                    PathCase{"empty_is_for_required", "file", "", PathProblem::None},
                    PathCase{"folder_there", "folder", "folder/", PathProblem::None},
                    PathCase{"folder_missing", "folders", "nothing", PathProblem::NoFolder},
                    PathCase{"folder_is_a_file", "folder", "file", PathProblem::NotAFolder},
                    PathCase{"save_new", "save", "folder/new.txt", PathProblem::None},
                    PathCase{"save_existing", "save", "file", PathProblem::FileExists},
                    PathCase{"save_onto_a_folder", "save", "folder", PathProblem::NotAFile},
                    PathCase{"save_without_its_folder", "save", "nothing/new.txt", PathProblem::NoParent},
                    PathCase{"save_under_a_file", "save", "file/new.txt", PathProblem::NoParent},
                    PathCase{"newfolder_new", "newfolder", "folder/new/", PathProblem::None},
                    PathCase{"newfolder_there_already", "newfolder", "folder", PathProblem::None},
                    PathCase{"newfolder_over_a_file", "newfolder", "file", PathProblem::NotAFolder},
                    PathCase{"newfolder_without_parent", "newfolder", "nothing/new", PathProblem::NoParent}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace formsnare
