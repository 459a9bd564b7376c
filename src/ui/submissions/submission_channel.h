// What the window and its extension in the page's process agree on: the
// message that marks the submission to capture, and the address its request
// is sent to instead.
#pragma once

namespace formsnare {

// The scheme the window registers to read the request's body; the request
// never goes further.
inline constexpr const char* SubmissionCaptureScheme = "formsnare-capture";
// The message's parameters, "(ss)": the submission's target, and the address
// of the scheme to send it to instead. That address holds a token the page
// cannot know, so that a page cannot make up a submission by requesting the
// scheme itself.
inline constexpr const char* SubmissionMarkMessage = "formsnare-capture-next";

}  // namespace formsnare
