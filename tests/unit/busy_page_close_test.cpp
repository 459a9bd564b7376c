#include "ui/view/busy_page_close.h"

#include <gtest/gtest.h>

namespace formsnare {

namespace {

constexpr std::int64_t Second = 1'000'000;
constexpr std::int64_t Start = 100 * Second;

TEST(BusyPageClose, CloseKeyToAPageThatDoesNotAnswerClosesAtOnce) {
  BusyPageClose busy;
  EXPECT_TRUE(busy.CloseKeyGiven(Start, false));
  EXPECT_FALSE(busy.CloseKeyGiven(Start, true));
}

TEST(BusyPageClose, PageThatStopsAnsweringAfterARecentUnseenCloseKeyCloses) {
  BusyPageClose busy;
  EXPECT_FALSE(busy.ResponsivenessChanged(Start, false));  // no key given yet
  busy.CloseKeyGiven(Start, true);
  EXPECT_FALSE(busy.ResponsivenessChanged(Start + 3 * Second, true));
  EXPECT_TRUE(busy.ResponsivenessChanged(Start + 3 * Second, false));
  EXPECT_FALSE(busy.ResponsivenessChanged(Start + BusyPageClose::CloseKeyRecent + 1, false));
  busy.CloseKeySeen();  // the page took the key for itself
  EXPECT_FALSE(busy.ResponsivenessChanged(Start + 3 * Second, false));
}

TEST(BusyPageClose, DialogRightAfterOneDismissedWithEscapeCloses) {
  BusyPageClose busy;
  EXPECT_FALSE(busy.DialogShown(Start));
  EXPECT_FALSE(busy.DialogShown(Start + Second));  // no key between them
  busy.CloseKeyGiven(Start + 2 * Second, true);
  EXPECT_TRUE(busy.DialogShown(Start + 2 * Second + BusyPageClose::DialogAgainSoon / 2));

  BusyPageClose slow;  // the page asks again only later: the user may answer
  slow.DialogShown(Start);
  slow.CloseKeyGiven(Start + Second, true);
  EXPECT_FALSE(slow.DialogShown(Start + Second + BusyPageClose::DialogAgainSoon));

  BusyPageClose early;  // a close key before the first dialog dismissed none
  early.CloseKeyGiven(Start, true);
  EXPECT_FALSE(early.DialogShown(Start + 1));
}

}  // namespace

}  // namespace formsnare
