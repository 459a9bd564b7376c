#include "ui/view/warm_engine.h"

#include "ui/submissions/submission_reader.h"
#include "ui/view/engine_setup.h"

namespace formsnare {

WarmEngine::WarmEngine() : context_(NewFormContext("")) {
  // What the page's process must have from its start.
  SubmissionReader::PrepareContext(context_.get());
  g_autoptr(WebKitSettings) settings = NewFormSettings();
  spare_.reset(WEBKIT_WEB_VIEW(g_object_ref_sink(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "settings", settings, nullptr))));
  webkit_web_view_load_uri(spare_.get(), "about:blank");
}

}  // namespace formsnare
