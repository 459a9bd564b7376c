#include "ui/submissions/submission_reader.h"

#include <dlfcn.h>

#include <memory>
#include <optional>

#include <glib/gi18n.h>

#include "system/diagnostics.h"
#include "ui/glue/callback_guard.h"
#include "ui/submissions/submission_channel.h"

namespace formsnare {

namespace {

GQuark CaptureEndQuark() { return g_quark_from_static_string("formsnare-capture-end"); }

// The extension lies in web-extensions/ beside this module: in the build
// tree and where the module is installed alike.
std::string ExtensionFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&CaptureEndQuark), &info) || !info.dli_fname) return {};
  g_autofree char* folder = g_path_get_dirname(info.dli_fname);
  g_autofree char* extensions = g_build_filename(folder, "web-extensions", nullptr);
  return extensions;
}

// The whole body, or nothing when reading it fails: a body cut off by an
// error must never pass for the whole submission.
std::optional<std::string> ReadAll(GInputStream* stream) {
  std::string bytes;
  if (!stream) return bytes;
  char buffer[65536];
  for (;;) {
    const gssize count = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, nullptr);
    if (count == 0) return bytes;
    if (count < 0) return std::nullopt;
    bytes.append(buffer, static_cast<size_t>(count));
  }
}

void EndRequest(WebKitURISchemeRequest* request, const char* why) {
  g_autoptr(GError) end = g_error_new_literal(CaptureEndQuark(), 1, why);
  webkit_uri_scheme_request_finish_error(request, end);
}

}  // namespace

// A decision held until the page's process has the mark.
struct SubmissionReader::Marking {
  SubmissionReader* reader;
  GObjectRef<WebKitPolicyDecision> decision;
  std::string address;
};

void SubmissionReader::PrepareContext(WebKitWebContext* context) {
  const std::string folder = ExtensionFolder();
  if (!folder.empty()) webkit_web_context_set_web_extensions_directory(context, folder.c_str());
}

SubmissionReader::SubmissionReader(WebKitWebContext* context, Reader reader, Unreadable unreadable)
    : reader_(std::move(reader)), unreadable_(std::move(unreadable)), cancellable_(g_cancellable_new()) {
  PrepareContext(context);
  webkit_web_context_register_uri_scheme(context, SubmissionCaptureScheme, Guarded<OnRequest>, this, nullptr);
}

SubmissionReader::~SubmissionReader() { g_cancellable_cancel(cancellable_.get()); }

void SubmissionReader::Capture(WebKitWebView* view, WebKitPolicyDecision* decision, const std::string& target,
                               bool filesEmptied) {
  g_autofree char* token = g_uuid_string_random();
  auto* marking = new Marking{this, GObjectRef<WebKitPolicyDecision>::Share(decision),
                              std::string(SubmissionCaptureScheme) + ":submission/" + token};
  expected_[marking->address] = {target, filesEmptied};
  webkit_web_view_send_message_to_page(
      view,
      webkit_user_message_new(SubmissionMarkMessage, g_variant_new("(ss)", target.c_str(), marking->address.c_str())),
      cancellable_.get(), Guarded<OnMarked>, marking);
}

void SubmissionReader::OnMarked(GObject* view, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Marking> marking(static_cast<Marking*>(data));
  g_autoptr(GError) error = nullptr;
  g_autoptr(WebKitUserMessage) reply =
      webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    // The reader is gone: the submission is not let through (a decision
    // let go undecided would be taken as a "use").
    webkit_policy_decision_ignore(marking->decision.get());
    return;
  }
  if (reply) {
    webkit_policy_decision_use(marking->decision.get());
    return;
  }
  // No extension in the page's process: the submission cannot be read, and
  // is not sent either.
  Warn(std::string(_("the submission cannot be read")) + ": " + (error ? error->message : ""));
  marking->reader->expected_.erase(marking->address);
  webkit_policy_decision_ignore(marking->decision.get());
}

void SubmissionReader::OnRequest(WebKitURISchemeRequest* request, gpointer self) {
  auto* reader = static_cast<SubmissionReader*>(self);
  // Only a marked submission comes here; a page's own request that names
  // the scheme gets nothing and counts for nothing.
  const auto expected = reader->expected_.find(webkit_uri_scheme_request_get_uri(request));
  if (expected == reader->expected_.end()) {
    EndRequest(request, "not a submission");
    return;
  }
  const Expected submission = expected->second;
  reader->expected_.erase(expected);
  const char* type = nullptr;
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request))
    type = soup_message_headers_get_one(headers, "Content-Type");
  const std::string contentType = type ? type : "";
  // Only a multipart body carries files' content. A file the page made
  // itself lives in the engine's network process, and the engine's reader
  // here crashes on it: such a body is read only when the page's script
  // has emptied every file.
  if (g_ascii_strncasecmp(contentType.c_str(), "multipart/", 10) == 0 && !submission.filesEmptied) {
    EndRequest(request, "the submission cannot be read");
    reader->unreadable_(submission.target, "the submission holds a file's content that cannot be read");
    return;
  }
  const std::string& target = submission.target;
  g_autoptr(GInputStream) stream = webkit_uri_scheme_request_get_http_body(request);
  std::optional<std::string> body = ReadAll(stream);
  if (!body) {
    EndRequest(request, "the submission cannot be read");
    reader->unreadable_(target, "the submission's body could not be read whole");
    return;
  }
  EndRequest(request, "the submission was captured");
  reader->reader_(target, contentType, std::move(*body));
}

bool SubmissionReader::IsCaptureEnd(const GError* error) { return error && error->domain == CaptureEndQuark(); }

}  // namespace formsnare
