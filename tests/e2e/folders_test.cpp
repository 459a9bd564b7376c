// Where the engine keeps its runtime files: a home or runtime folder
// anywhere (under /var/tmp, inside the page's own folder) gives the right
// result and leaves nothing behind; runs side by side in one runtime
// folder never take each other's files away.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "e2e/fixture.h"
#include "e2e/harness.h"

namespace {

const std::string SubmitOnLoad =
    "<!doctype html><form method=\"post\" action=\"done\"><input name=\"a\" value=\"1\"></form>\n"
    "<script>addEventListener('load', () => document.forms[0].requestSubmit());</script>\n";

// What a run may leave in a runtime folder: the desktop settings' shared
// file, which the first program of a session that reads the settings makes.
std::vector<std::string> LeftBesidesSettings(const Folder& folder) {
  std::vector<std::string> left = folder.Contents();
  std::erase_if(left, [](const std::string& path) {
    return path == "dconf" || path == "dconf/user" || path == ".cache" || path == ".cache/dconf" ||
           path == ".cache/dconf/user";
  });
  return left;
}

enum class Place { VarTmp, PageFolder };

struct FolderCase {
  const char* name;
  const char* variable;  // HOME or XDG_RUNTIME_DIR
  Place place;
};

class FolderAnywhere : public EndToEnd, public testing::WithParamInterface<FolderCase> {};

// The page comes on standard input, so that its folder is the current one.
TEST_P(FolderAnywhere, RunGivesTheResultAndLeavesNothing) {
  Folder page;
  const std::string parent = GetParam().place == Place::VarTmp ? "/var/tmp" : page.Path();
  const std::string path = parent + "/formsnare-folder-" + std::to_string(getpid());
  std::filesystem::create_directories(path);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  RunOptions options;
  options.input = SubmitOnLoad;
  options.workingDirectory = page.Path();
  options.environment = {"XDG_RUNTIME_DIR=", "XDG_CACHE_HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME="};
  options.environment.push_back(std::string(GetParam().variable) + "=" + path);
  const RunResult result = Run(DefaultGeometry("-", {"4"}), nullptr, options);
  EXPECT_EQ(result.output, "a=1\n" + Identification);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
    const std::string name = std::filesystem::relative(entry.path(), path).string();
    if (name != "dconf" && name != "dconf/user" && name != ".cache" && name != ".cache/dconf" &&
        name != ".cache/dconf/user")
      left.push_back(name);
  }
  EXPECT_EQ(left, std::vector<std::string>{});
  std::filesystem::remove_all(path);
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderAnywhere,
                         testing::Values(FolderCase{"home_under_var_tmp", "HOME", Place::VarTmp},
                                         FolderCase{"home_in_page_folder", "HOME", Place::PageFolder},
                                         FolderCase{"runtime_under_var_tmp", "XDG_RUNTIME_DIR", Place::VarTmp},
                                         FolderCase{"runtime_in_page_folder", "XDG_RUNTIME_DIR", Place::PageFolder}),
                         [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// A page in /tmp itself, with the runtime folder below it: the engine's
// files go where the sandbox can bind them all the same.
TEST_F(EndToEnd, PageFolderAboveTheRuntimeFolder) {
  Folder runtime;
  RunOptions options;
  options.input = SubmitOnLoad;
  options.workingDirectory = std::filesystem::temp_directory_path();
  options.environment = {"XDG_RUNTIME_DIR=" + runtime.Path()};
  EXPECT_EQ(Run(DefaultGeometry("-", {"4"}), nullptr, options).output, "a=1\n" + Identification);
  EXPECT_EQ(LeftBesidesSettings(runtime), std::vector<std::string>{});
}

// Two processes that keep both cores busy, as a user's machine and CI's
// are, for as long as it lives.
class BusyLoops {
 public:
  BusyLoops() {
    for (pid_t& loop : loops_) {
      loop = fork();
      if (loop == 0) {
        execl("/bin/sh", "sh", "-c", "while :; do :; done", static_cast<char*>(nullptr));
        _exit(127);
      }
    }
  }
  ~BusyLoops() {
    for (pid_t loop : loops_) {
      if (loop <= 0) continue;
      kill(loop, SIGKILL);
      waitpid(loop, nullptr, 0);
    }
  }
  BusyLoops(const BusyLoops&) = delete;
  BusyLoops& operator=(const BusyLoops&) = delete;

 private:
  pid_t loops_[2] = {-1, -1};
};

struct SideBySideCase {
  bool sharedRuntime;
  int block;  // which five of the twenty rounds
};

class RunsSideBySide : public EndToEnd, public testing::WithParamInterface<SideBySideCase> {};

// Four runs at a time on a busy machine, twenty rounds in four tests of
// five (each within the tests' time limit): every result is right, and the
// shared runtime folder (or, without one, the home folder) is as empty at
// the end as it was.
TEST_P(RunsSideBySide, NeverBreakEachOther) {
  const bool sharedRuntime = GetParam().sharedRuntime;
  Folder home, runtime;
  RunOptions options;
  options.environment = {"HOME=" + home.Path(), "XDG_RUNTIME_DIR=" + (sharedRuntime ? runtime.Path() : ""),
                         "XDG_CACHE_HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME="};
  const std::vector<std::string> parameters = DefaultGeometry(server_->Url("/post-query.html"), {"4", "2"});
  BusyLoops busy;
  for (int round = 0; round < 5; ++round) {
    std::vector<std::thread> runs;
    for (int i = 0; i < 4; ++i)
      runs.emplace_back([&] { EXPECT_EQ(Run(parameters, nullptr, options).output, "a=1\nb=2\n" + Identification); });
    for (std::thread& run : runs) run.join();
    if (HasFailure()) break;
  }
  EXPECT_EQ(LeftBesidesSettings(home), std::vector<std::string>{});
  EXPECT_EQ(LeftBesidesSettings(runtime), std::vector<std::string>{});
}

std::vector<SideBySideCase> SideBySideCases() {
  std::vector<SideBySideCase> cases;
  for (bool shared : {true, false})
    for (int block = 1; block <= 4; ++block) cases.push_back({shared, block});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Rounds, RunsSideBySide, testing::ValuesIn(SideBySideCases()),
                         [](const testing::TestParamInfo<SideBySideCase>& info) {
                           return std::string(info.param.sharedRuntime ? "shared_runtime_folder_"
                                                                       : "no_runtime_folder_") +
                                  std::to_string(info.param.block);
                         });

}  // namespace
