// What the page scripts report of the forms whose entries were gathered,
// and the encodings each navigation is raised with.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "capture/toolkit.h"

namespace formsnare {

// Owns the forms whose entries were gathered lately (a submission's, or a
// page's own `new FormData(form)`, which gathers them the same way), the
// page's own encoding, and what the latest navigation was. The engine tells
// a form's navigation neither the form's method nor its accept-charset: the
// page scripts report each form as its entries are gathered, and a
// submission takes the newest form that goes where it goes (the newest of
// all when none does; a control named "action" hides the form's address).
class GatheredForms {
 public:
  // A form's entries were gathered: its formdata event's number (counted in
  // its frame), its method, character encoding and target address.
  void Gathered(int number, std::string method, std::string encoding, const std::string& target);
  // The formdata event with this number came to its end with no file's
  // content in it.
  void FilesEmptied(int number);
  // The encoding the page itself is shown in.
  void SetPageEncoding(std::string encoding) { pageEncoding_ = std::move(encoding); }

  // A navigation is decided: a form's submission, or any other. Returns
  // whether the form that submitted it had its files emptied.
  bool BeginNavigation(bool fromForm, const std::string& target);
  // The navigation begun is a form's submission with a request body (the
  // engine built it; it comes when read).
  void Posted() {
    fromForm_ = true;
    posted_ = true;
  }
  // The method ("get", "post", "dialog") of the form the latest submission
  // with a gathered form took (of this page or an earlier one; empty until
  // one did).
  const std::string& Method() const { return method_; }

  // The navigation to raise, with the latest form's or the page's encodings.
  Navigation NavigationTo(const std::string& url, std::string body) const;

  // How many forms are remembered: a page gathers any number.
  static constexpr std::size_t Remembered = 16;

 private:
  struct Form {
    int number = 0;
    std::string target, method, encoding;
    bool filesEmptied = false;
  };
  std::deque<Form> forms_;  // the newest last
  std::string method_, encoding_;
  std::string pageEncoding_ = "UTF-8";
  bool fromForm_ = false;
  bool posted_ = false;
};

}  // namespace formsnare
