#include "ui/submissions/gathered_forms.h"

#include <algorithm>
#include <utility>

#include "ui/submissions/address_parts.h"

namespace formsnare {

void GatheredForms::Gathered(int number, std::string method, std::string encoding, const std::string& target) {
  // (A GET form's query is its entries: the target is compared without it.)
  forms_.push_back(Form{number, WithoutQuery(target), std::move(method), std::move(encoding)});
  if (forms_.size() > Remembered) forms_.pop_front();
}

void GatheredForms::FilesEmptied(int number) {
  for (Form& form : forms_)
    if (form.number == number) form.filesEmptied = true;
}

bool GatheredForms::BeginNavigation(bool fromForm, const std::string& navigationTarget) {
  fromForm_ = fromForm;
  posted_ = false;
  if (!fromForm) return false;
  const std::string target = WithoutQuery(navigationTarget);
  auto form = std::find_if(forms_.rbegin(), forms_.rend(), [&target](const Form& f) { return f.target == target; });
  if (form == forms_.rend()) form = forms_.rbegin();
  if (form == forms_.rend()) return false;
  method_ = form->method;
  encoding_ = form->encoding;
  // (Only for the form that went where this navigation goes.)
  return form->filesEmptied && form->target == target;
}

Navigation GatheredForms::NavigationTo(const std::string& url, std::string body) const {
  Navigation navigation;
  navigation.url = url;
  navigation.body = std::move(body);
  navigation.fromForm = fromForm_;
  navigation.bodyEncoding = fromForm_ && !encoding_.empty() ? encoding_ : pageEncoding_;
  // A GET form writes its entries into the query in its own encoding.
  navigation.queryEncoding = fromForm_ && !posted_ ? navigation.bodyEncoding : pageEncoding_;
  return navigation;
}

}  // namespace formsnare
