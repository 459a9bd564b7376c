// Submissions into a new window (a form whose target is _blank, or a window
// name that does not exist yet). The engine builds such a request only in
// the window it asks for: each gets a view that is never shown, made when
// the engine asks for the window, in which that submission goes on (to be
// read where it is stopped) and nothing else loads. No second window is
// ever shown.
#pragma once

#include <string>
#include <vector>

#include <webkit2/webkit2.h>

#include "ui/glue/gobject_ref.h"

namespace formsnare {

class NewWindowSubmissions {
 public:
  NewWindowSubmissions() = default;
  ~NewWindowSubmissions();
  NewWindowSubmissions(const NewWindowSubmissions&) = delete;
  NewWindowSubmissions& operator=(const NewWindowSubmissions&) = delete;

  // A submission into a new window is on its way to `target`.
  void Expect(const std::string& target);
  // The engine asks for a new window for `request`: the hidden view made
  // for a submission expected there (held here), or nullptr. (It asks the
  // request for its address, which frees any address the caller got of it.)
  GtkWidget* ViewFor(WebKitWebView* related, WebKitURIRequest* request);

 private:
  static gboolean OnDecision(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                             gpointer);

  std::vector<std::string> expected_;  // targets, without their fragments
  std::vector<GObjectRef<WebKitWebView>> views_;
};

}  // namespace formsnare
