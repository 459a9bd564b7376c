// The messages of the page scripts: each kind on a handler of its own name
// in the capture world, as epiphany's are, and read as the window expects.
#pragma once

#include <array>
#include <string>

#include <webkit2/webkit2.h>

namespace formsnare {

// Every message a page script posts, with what it carries: Ready (nothing:
// the page takes keys now), CloseKeySeen, Page (encoding), Size (width,
// height), Unfilled (name), Form (number, method, encoding, target),
// FilesEmptied (number), Choose (field, mode, accept, current, title),
// CheckPaths (paths: JSON text, a list of {field, kind, paths}), MoreTime
// (nothing: the user asks for the time again), NotInForm (name: a field an
// update of the caller's names that the form does not have).
enum class PageMessageKind {
  Ready,
  CloseKeySeen,
  Page,
  Size,
  Unfilled,
  Form,
  FilesEmptied,
  Choose,
  CheckPaths,
  MoreTime,
  NotInForm
};

struct PageMessageHandler {
  PageMessageKind kind;
  const char* key;      // the scripts' name for it, in their channels object
  const char* handler;  // window.webkit.messageHandlers' name
};

// The one list: the window registers these handlers, and the scripts are
// given them (PageChannelsJson) rather than spelling them out.
inline constexpr std::array<PageMessageHandler, 11> PageMessageHandlers{{
    {PageMessageKind::Ready, "ready", "formsnareReady"},
    {PageMessageKind::CloseKeySeen, "closeKeySeen", "formsnareCloseKeySeen"},
    {PageMessageKind::Page, "page", "formsnarePage"},
    {PageMessageKind::Size, "size", "formsnareSize"},
    {PageMessageKind::Unfilled, "unfilled", "formsnareUnfilled"},
    {PageMessageKind::Form, "form", "formsnareForm"},
    {PageMessageKind::FilesEmptied, "filesEmptied", "formsnareFilesEmptied"},
    {PageMessageKind::Choose, "choose", "formsnareChoose"},
    {PageMessageKind::CheckPaths, "checkPaths", "formsnareCheckPaths"},
    {PageMessageKind::MoreTime, "moreTime", "formsnareMoreTime"},
    {PageMessageKind::NotInForm, "notInForm", "formsnareNotInForm"},
}};

// A message as the window reads it. A property the message lacks, or of
// another type, is our scripts' mistake: reading it throws
// std::runtime_error, which the callback's guard reports.
class PageMessage {
 public:
  // Borrows the message for as long as it is read.
  PageMessage(PageMessageKind kind, JSCValue* message) : kind_(kind), message_(message) {}
  PageMessageKind Kind() const { return kind_; }
  // A property that is a text.
  std::string Text(const char* name) const;
  // A property that is a number, as an integer.
  int Number(const char* name) const;

 private:
  [[noreturn]] void Missing(const char* name, const char* type) const;

  PageMessageKind kind_;
  JSCValue* message_;
};

}  // namespace formsnare
