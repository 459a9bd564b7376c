// A C callback's guard: what the callback answers passes through; an
// exception stops at the guard, which gives the callback's safe answer.
#include "ui/glue/callback_guard.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace formsnare {

namespace {

// Puts small callbacks behind Guarded and checks their answers and what is written to standard
// error. Answer, Pointer and Nothing throw different types; Refuse is the fallback and leaves its
// argument here.
int decided = 0;

int Answer(int value, void*) {
  if (value < 0) throw std::runtime_error("no answer");
  return value;
}
int* Pointer(int) { throw std::logic_error("no pointer"); }
void Nothing(int) { throw 42; }
int Refuse(int value, void*) {
  decided = value;
  return 1;
}

TEST(CallbackGuard, AnswersPassThroughAndExceptionsStopThere) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(Guarded<Answer>(7, nullptr), 7);
  EXPECT_EQ(Guarded<Answer>(-1, nullptr), 0);
  // The outer parentheses keep the macro from splitting at the template's comma.
  EXPECT_EQ((Guarded<Answer, 1>(-1, nullptr)), 1);
  EXPECT_EQ(Guarded<Pointer>(1), nullptr);
  Guarded<Nothing>(1);
  // Refuse gets the arguments of the call that threw, so decided becomes -5.
  EXPECT_EQ((Guarded<Answer, Refuse>(-5, nullptr)), 1);
  EXPECT_EQ(decided, -5);
  // One line for each of the five calls that threw, in order.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "formsnare: a window callback failed: no answer\n"
            "formsnare: a window callback failed: no answer\n"
            "formsnare: a window callback failed: no pointer\n"
            "formsnare: a window callback failed: an exception of no known type\n"
            "formsnare: a window callback failed: no answer\n");
  static_assert(noexcept(Guarded<Answer>(0, nullptr)));
}

}  // namespace

}  // namespace formsnare
