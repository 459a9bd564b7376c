// Work done in a child process of its own, so that what it loads and
// starts (a JavaScript engine, with its threads and signal handlers) never
// becomes part of the program, which starts its own window later.
#pragma once

#include <functional>

namespace formsnare {

// Runs `work` in a forked child and waits for it to end. The child ends
// with 0 when `work` returns, with 1 when it throws, or with whatever
// status `work` gives _exit; standard output is not the child's to write.
// Returns that status, or -1 when the child did not end normally (or could
// not be started).
int RunApart(const std::function<void()>& work);

}  // namespace formsnare
