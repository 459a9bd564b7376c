/*
 * Feeds a LoadWatch the events of a page load in their order and checks what it reports. Started
 * takes the address; Committed, given the page that came up, and Finished each return an error
 * text or nullopt. Between these calls the watch remembers whether the failure was told, so a load
 * gives its error once.
 */
#include "ui/view/load_watch.h"

#include <gtest/gtest.h>

namespace formsnare {

namespace {

const std::string Page = "http://127.0.0.1:1/form.html";

TEST(LoadWatch, EngineEmptyPageInPlaceOfTheAddressIsReportedOnce) {
  LoadWatch load;
  load.Started(Page);
  EXPECT_EQ(load.Committed("about:blank"), "the browser engine refuses to load this address");
  EXPECT_EQ(load.Address(), Page);
  EXPECT_EQ(load.Committed("about:blank"), std::nullopt);
  EXPECT_EQ(load.Finished(), std::nullopt);
}

TEST(LoadWatch, PagesThatShowSomethingAreNoFailure) {
  LoadWatch blank;
  // The blank page is a failure only when another address was asked for; here it is the address
  // itself.
  blank.Started("about:blank");
  EXPECT_EQ(blank.Committed("about:blank"), std::nullopt);
  EXPECT_EQ(blank.Finished(), std::nullopt);

  LoadWatch shown;
  shown.Started(Page);
  EXPECT_FALSE(shown.HasCommitted());
  EXPECT_EQ(shown.Committed(Page), std::nullopt);
  EXPECT_TRUE(shown.HasCommitted());
  EXPECT_EQ(shown.Finished(), std::nullopt);
}

TEST(LoadWatch, LoadThatEndsWithoutShowingAnythingFailsUnlessReplacedOrReported) {
  LoadWatch download;
  download.Started(Page);
  EXPECT_EQ(download.Finished(), "the address gives nothing to show (a download?)");
  EXPECT_EQ(download.Finished(), std::nullopt);

  LoadWatch replaced;  // a newer navigation was decided meanwhile
  replaced.Started(Page);
  replaced.NavigationDecided();
  EXPECT_EQ(replaced.Finished(), std::nullopt);

  LoadWatch failed;  // the engine's failure is reported already
  failed.Started(Page);
  failed.Reported();
  EXPECT_EQ(failed.Finished(), std::nullopt);

  // A new load starts afresh.
  failed.Started(Page);
  EXPECT_TRUE(failed.Finished().has_value());
}

}  // namespace

}  // namespace formsnare
