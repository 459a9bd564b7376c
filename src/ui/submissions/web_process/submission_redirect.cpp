// Loaded by the engine into the page's own process, where it sees every
// request before it goes out:
// - a form submission the window has decided to capture goes to the
//   window's capture scheme instead. The engine has built that request
//   itself (its encoding, the page's formdata listeners, the submitter,
//   every enctype), so the window reads exactly the body the engine would
//   have sent, and nothing leaves the machine;
// - a link's ping is cancelled;
// - a page from a local file gets no local file outside its own folder.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <webkit2/webkit-web-extension.h>

#include "ui/glue/callback_guard.h"
#include "ui/submissions/address_parts.h"
#include "ui/submissions/submission_channel.h"

namespace formsnare {
namespace {

// A submission the window asked for: its target, the address to send it to
// instead, and whether a request has gone there.
struct Mark {
  std::string target, capture;
  bool taken = false;
};
// The marks, for the life of the process. Every navigation's POST to a
// marked target goes to the capture scheme, never to the network: the first
// to the oldest mark not yet taken, the later ones to the newest mark, which
// the window no longer expects (they get nothing there). A submission the
// engine refused to send (to a port browsers block) takes no mark. One page
// process serves one window; its pages share the marks.
using Marks = std::vector<Mark>;

bool IsPing(WebKitURIRequest* request) {
  SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
  if (!headers) return false;
  const char* type = soup_message_headers_get_one(headers, "Content-Type");
  return (type && g_ascii_strncasecmp(type, "text/ping", 9) == 0) || soup_message_headers_get_one(headers, "Ping-To");
}

// The file a local address names, as the engine's loader reads it: without
// query and fragment, every escape decoded (an escaped slash too), every
// "..", "." and link resolved. Empty when it names no file that is there.
std::string RealPath(const char* uri) {
  std::string address(uri);
  address.resize(std::min(address.find_first_of("?#"), address.size()));
  g_autofree char* file = g_filename_from_uri(address.c_str(), nullptr, nullptr);
  if (!file) return {};
  char* real = realpath(file, nullptr);
  if (!real) return {};
  std::string path(real);
  free(real);
  return path;
}

// Whether a page from a local file asks for a local file outside its own
// folder (and the folders below it), or for one that is not there: the two
// cannot be told apart. The engine already keeps pages from elsewhere off
// local files.
bool OutsideThePageFolder(WebKitWebPage* page, const char* uri) {
  const char* pageUri = webkit_web_page_get_uri(page);
  if (!uri || !g_str_has_prefix(uri, "file:") || !pageUri || !g_str_has_prefix(pageUri, "file:")) return false;
  // The page's folder: where its file lies (a page on standard input
  // stands at its folder's own address, which ends in a slash).
  std::string pageAddress(pageUri);
  pageAddress.resize(std::min(pageAddress.find_first_of("?#"), pageAddress.size()));
  pageAddress.resize(pageAddress.rfind('/') + 1);
  const std::string folder = RealPath(pageAddress.c_str());
  const std::string wanted = RealPath(uri);
  if (folder.empty() || wanted.empty()) return true;
  const std::string prefix = folder == "/" ? folder : folder + "/";
  return wanted != folder && wanted.compare(0, prefix.size(), prefix) != 0;
}

// Sends the request to the window's scheme if it is a navigation's POST to
// a marked target.
bool Divert(Marks& marks, WebKitURIRequest* request) {
  if (marks.empty()) return false;
  // A request of a scheme other than HTTP (a local file) has no method and
  // no headers.
  const char* method = webkit_uri_request_get_http_method(request);
  if (method && std::strcmp(method, "POST") != 0) return false;
  // A navigation says so in a header that page scripts cannot set: the
  // page's own requests to the same address (fetch, a beacon) are its own
  // business, and never carry the submission.
  SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
  const char* mode = headers ? soup_message_headers_get_one(headers, "Sec-Fetch-Mode") : nullptr;
  if (mode && std::strcmp(mode, "navigate") != 0) return false;
  const char* uri = webkit_uri_request_get_uri(request);
  const std::string target = WithoutFragment(uri ? uri : "");
  Mark* to = nullptr;
  for (Mark& mark : marks) {
    if (mark.target != target) continue;
    if (!to || to->taken) to = &mark;
    if (!mark.taken) break;
  }
  if (!to) return false;
  to->taken = true;
  webkit_uri_request_set_uri(request, to->capture.c_str());
  return true;
}

gboolean OnSendRequest(WebKitWebPage* page, WebKitURIRequest* request, WebKitURIResponse*, gpointer marks) {
  // Returning TRUE cancels the request. A link's ping would tell a server
  // of the click: none goes out. A local page reads its own folder only:
  // it cannot run scripts from elsewhere, nor probe which files exist.
  if (IsPing(request)) return TRUE;
  if (Divert(*static_cast<Marks*>(marks), request)) return FALSE;
  return OutsideThePageFolder(page, webkit_uri_request_get_uri(request));
}

gboolean OnMessage(WebKitWebPage*, WebKitUserMessage* message, gpointer marks) {
  if (std::strcmp(webkit_user_message_get_name(message), SubmissionMarkMessage) != 0) return FALSE;
  GVariant* parameters = webkit_user_message_get_parameters(message);
  if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ss)"))) return FALSE;
  const char *target = nullptr, *capture = nullptr;
  g_variant_get(parameters, "(&s&s)", &target, &capture);
  static_cast<Marks*>(marks)->push_back({WithoutFragment(target), capture});
  // The answer tells the window the mark is set before it lets the
  // submission go on.
  webkit_user_message_send_reply(message, webkit_user_message_new(SubmissionMarkMessage, nullptr));
  return TRUE;
}

void OnPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer marks) {
  g_signal_connect(page, "send-request", G_CALLBACK((Guarded<OnSendRequest, TRUE>)), marks);
  g_signal_connect(page, "user-message-received", G_CALLBACK((Guarded<OnMessage>)), marks);
}

}  // namespace
}  // namespace formsnare

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
  // The marks live as long as the extension, which is the process's life.
  auto* marks = new formsnare::Marks();
  g_object_set_data_full(G_OBJECT(extension), "formsnare-marks", marks,
                         [](gpointer owned) { delete static_cast<formsnare::Marks*>(owned); });
  g_signal_connect(extension, "page-created", G_CALLBACK((formsnare::Guarded<formsnare::OnPageCreated>)), marks);
}
