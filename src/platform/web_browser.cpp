/*
 * Passes navigation events to the handlers through Application.Dispatch, with cancel by reference;
 * when no handler is set, cancel keeps the caller's value.
 */
#include "platform/web_browser.h"

#include "platform/forms.h"

void TWebBrowser::RaiseBeforeNavigate2(const std::string& url, const std::string& postData,
                                       bool& cancel) {
  Application.Dispatch([&] {
    if (OnBeforeNavigate2) OnBeforeNavigate2(*this, url, postData, cancel);
  });
}

void TWebBrowser::RaiseNavigateError(const std::string& url, bool& cancel) {
  Application.Dispatch([&] {
    if (OnNavigateError) OnNavigateError(*this, url, cancel);
  });
}
