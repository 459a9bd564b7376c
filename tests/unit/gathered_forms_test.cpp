/*
 * Checks which gathered form a navigation is matched to, and which method and encodings follow
 * from that. Gathered reports a form's number, method, encoding and address; BeginNavigation then
 * makes the choice that Method and NavigationTo read, so it has to come before them. A form whose
 * address fits the target wins, failing that the newest is taken, and with no form at all the
 * page's encoding is used. The number ties FilesEmptied to its form.
 */
#include "ui/submissions/gathered_forms.h"

#include <string>

#include <gtest/gtest.h>

namespace formsnare {

namespace {

const std::string Target = "http://127.0.0.1/target";
const std::string Other = "http://127.0.0.1/other";

GatheredForms OnShiftJisPage() {
  GatheredForms forms;
  forms.SetPageEncoding("Shift_JIS");
  return forms;
}

TEST(GatheredForms, SubmissionTakesTheFormThatGoesWhereItGoesNotTheNewest) {
  // A page that submits A, then gathers B's entries with new FormData(B).
  GatheredForms forms = OnShiftJisPage();
  forms.Gathered(1, "post", "windows-1252", Target);
  forms.Gathered(2, "get", "ISO-8859-2", Other);
  EXPECT_FALSE(forms.BeginNavigation(true, Target));
  forms.Posted();
  EXPECT_EQ(forms.Method(), "post");
  const Navigation navigation = forms.NavigationTo(Target, "a=%E9");
  EXPECT_EQ(navigation.bodyEncoding, "windows-1252");
  EXPECT_EQ(navigation.queryEncoding, "Shift_JIS");  // the action's own query is the page's
  EXPECT_TRUE(navigation.fromForm);
  EXPECT_EQ(navigation.body, "a=%E9");
}

TEST(GatheredForms, GetFormIsFoundWithItsEntriesInTheQueryAndWritesTheQueryInItsEncoding) {
  GatheredForms forms = OnShiftJisPage();
  // The match leaves out query and fragment: this address and the one navigated to differ after
  // /target, yet form 1 is taken over the newer form 2.
  forms.Gathered(1, "get", "ISO-8859-2", Target + "?stale=1#top");
  forms.Gathered(2, "post", "UTF-8", Other);
  forms.BeginNavigation(true, Target + "?a=%B1");
  EXPECT_EQ(forms.Method(), "get");
  EXPECT_EQ(forms.NavigationTo(Target + "?a=%B1", "").queryEncoding, "ISO-8859-2");
}

TEST(GatheredForms, WithoutAFormForTheTargetTheNewestIsTaken) {
  // A control named "action" hides the form's address from its script.
  GatheredForms forms = OnShiftJisPage();
  forms.Gathered(1, "get", "ISO-8859-2", Other);
  forms.Gathered(2, "post", "EUC-KR", "[object HTMLInputElement]");
  forms.BeginNavigation(true, Target);
  EXPECT_EQ(forms.Method(), "post");
  EXPECT_EQ(forms.NavigationTo(Target, "").bodyEncoding, "EUC-KR");
}

TEST(GatheredForms, FilesEmptiedCountOnlyForTheFormThatWentThere) {
  GatheredForms forms;
  forms.Gathered(7, "post", "UTF-8", Target);
  forms.Gathered(8, "post", "UTF-8", Other);
  forms.FilesEmptied(7);
  EXPECT_TRUE(forms.BeginNavigation(true, Target));
  EXPECT_FALSE(forms.BeginNavigation(true, Other));
  // A form found only as the newest proves nothing of this submission.
  forms.FilesEmptied(8);
  EXPECT_FALSE(forms.BeginNavigation(true, "http://127.0.0.1/third"));
}

TEST(GatheredForms, OtherNavigationsAndPagesWithoutFormsUseThePageEncoding) {
  GatheredForms forms = OnShiftJisPage();
  EXPECT_FALSE(forms.BeginNavigation(true, Target));  // no form reported (a page the scripts missed)
  EXPECT_EQ(forms.Method(), "");
  EXPECT_EQ(forms.NavigationTo(Target, "").bodyEncoding, "Shift_JIS");
  forms.Gathered(1, "get", "ISO-8859-2", Target);
  forms.BeginNavigation(true, Target);
  EXPECT_EQ(forms.NavigationTo(Target, "").bodyEncoding, "ISO-8859-2");
  // False says that no form is behind this navigation, so the form matched just before must not
  // lend it its encoding, though the address is the same.
  forms.BeginNavigation(false, Target);  // then a link to the same address
  const Navigation link = forms.NavigationTo(Target + "?q=1", "");
  EXPECT_FALSE(link.fromForm);
  EXPECT_EQ(link.bodyEncoding, "Shift_JIS");
  EXPECT_EQ(link.queryEncoding, "Shift_JIS");
}

TEST(GatheredForms, OnlyTheNewestFormsAreRemembered) {
  GatheredForms forms;
  forms.Gathered(0, "post", "windows-1252", Target);
  // Remembered more forms push number 0 out, so nothing fits Target and the newest form's "get" is
  // the answer.
  for (int i = 1; i <= static_cast<int>(GatheredForms::Remembered); ++i) forms.Gathered(i, "get", "UTF-8", Other);
  forms.BeginNavigation(true, Target);
  EXPECT_EQ(forms.Method(), "get");
  forms.Gathered(99, "post", "windows-1252", Target);
  // One form fewer this time: together with number 99 that makes exactly Remembered, so 99 is kept
  // and its "post" is found by address.
  for (int i = 1; i < static_cast<int>(GatheredForms::Remembered); ++i) forms.Gathered(100 + i, "get", "UTF-8", Other);
  forms.BeginNavigation(true, Target);  // the oldest still remembered
  EXPECT_EQ(forms.Method(), "post");
}

}  // namespace

}  // namespace formsnare
