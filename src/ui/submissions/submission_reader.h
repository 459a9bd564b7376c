#pragma once

#include <functional>
#include <map>
#include <string>

#include <webkit2/webkit2.h>

#include "ui/glue/gobject_ref.h"

namespace formsnare {

// Reads the request body of a form submission as the engine built it.
//
// The engine hands the embedder no request body. So the window lets a
// submission go on, after telling its extension in the page's process to
// send that one request to a scheme of the window's own; there the body is
// read and the request ends with an error: nothing is sent anywhere, and
// the page stays as it was.
class SubmissionReader {
 public:
  // What was read: the submission's target, the body's media type (with its
  // parameters) and the body.
  using Reader = std::function<void(const std::string& target, const std::string& contentType, std::string body)>;
  // A submission that cannot be read: one whose body may hold a file's
  // content that only the engine's other processes can read, or whose body
  // failed to read. Its target, and why.
  using Unreadable = std::function<void(const std::string& target, const std::string& why)>;

  // What the context needs before its page process starts (the page
  // process's extension); the constructor does it too.
  static void PrepareContext(WebKitWebContext* context);
  // Sets the engine's context up (before its page process starts).
  SubmissionReader(WebKitWebContext* context, Reader reader, Unreadable unreadable);
  ~SubmissionReader();
  SubmissionReader(const SubmissionReader&) = delete;
  SubmissionReader& operator=(const SubmissionReader&) = delete;

  // Lets the submission to `target` that `decision` is about go on, once
  // the page's process knows to capture it.
  // `filesEmptied`: the page's script has made sure that no file in the
  // submission has content (a multipart body is read only then).
  void Capture(WebKitWebView* view, WebKitPolicyDecision* decision, const std::string& target, bool filesEmptied);
  // Whether the load error is the one that ends a captured request.
  static bool IsCaptureEnd(const GError* error);

 private:
  struct Marking;
  static void OnMarked(GObject* view, GAsyncResult* result, gpointer data);
  static void OnRequest(WebKitURISchemeRequest* request, gpointer self);

  Reader reader_;
  Unreadable unreadable_;
  // The submissions on their way: where each request is to arrive, the
  // target it stands for, and whether its files were emptied.
  struct Expected {
    std::string target;
    bool filesEmptied = false;
  };
  std::map<std::string, Expected> expected_;
  GObjectRef<GCancellable> cancellable_;
};

}  // namespace formsnare
