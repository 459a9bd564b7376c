// The end-to-end tests' shared fixture: one virtual display and one
// loopback test server per test program, and the texts every result ends with.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness.h"

inline const std::string Identification =
    "_PROGRAM_=Formsnare\n_AUTHOR_=Vandrel\n_WEBSITE_=formsnare.example\n";
inline const std::string Warning =
    "_ACTION_=_WARNING_\n_WARNING_=_WINDOW_CLOSED_\n"
    "_WARNING_DETAIL_=The window was closed before a form was submitted.\n";
inline const std::string Title = "Form Snare - by Vandrel";

inline std::string ErrorResult(const std::string& url) {
  return "_ACTION_=_ERROR_\n_ERROR_=_URL_NOT_FOUND_\n_ERROR_DETAIL_=" + url + "\n" + Identification;
}

class EndToEnd : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = std::make_unique<VirtualDisplay>(1920, 1080);
    server_ = std::make_unique<TestServer>();
  }
  static void TearDownTestSuite() {
    server_.reset();
    display_.reset();
  }

  // Runs the program on the display; parameters 2 to 7 follow the URL.
  static RunResult Run(const std::vector<std::string>& parameters,
                       std::function<void(pid_t)> whileRunning = nullptr, RunOptions options = {}) {
    options.display = display_->Name();
    options.whileRunning = std::move(whileRunning);
    RunResult result = RunFormsnare(parameters, options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.helpersLeft, 0) << "WebKit helper processes outlived the run";
    return result;
  }

  // How many pages have said they are loaded (wait.html and typed.html ask
  // the server for /ready once loaded); and waiting for one more.
  static int ReadyPages() {
    int count = 0;
    for (const auto& request : server_->Requests())
      if (request.rfind("GET /ready ", 0) == 0) ++count;
    return count;
  }
  static bool WaitForReadyPage(int readyBefore, std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (ReadyPages() <= readyBefore) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  static inline std::unique_ptr<VirtualDisplay> display_;
  static inline std::unique_ptr<TestServer> server_;
};


