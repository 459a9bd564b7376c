/*
 * Keeps the pairs in entries_ in order of arrival and finds them through index_, which maps a key
 * to its position there. A walk is Restart, then Next before CurrentKey. Both compare the entry
 * count with the one Restart saved, so adding a key ends the walk while replacing a value does
 * not.
 */
#include "platform/hashes.h"

TStringHash::TStringHash() { Restart(); }

void TStringHash::CheckKey(std::string_view key) {
  if (key.empty()) throw EHashInvalidKeyError("Key cannot be an empty string");
}

bool TStringHash::HasKey(std::string_view key) const {
  CheckKey(key);
  return index_.find(key) != index_.end();
}

const std::string& TStringHash::GetValue(std::string_view key) const {
  CheckKey(key);
  auto found = index_.find(key);
  if (found == index_.end()) throw EHashFindError("Key \"" + std::string(key) + "\" not found");
  return entries_[found->second].value;
}

void TStringHash::SetValue(std::string_view key, std::string_view value) {
  CheckKey(key);
  auto found = index_.find(key);
  if (found != index_.end()) {
    entries_[found->second].value.assign(value);
    return;
  }
  entries_.push_back(Entry{std::string(key), std::string(value)});
  // The view must point at the stored key, since the parameter's bytes may not outlive the call.
  index_.emplace(entries_.back().key, entries_.size() - 1);
}

void TStringHash::Restart() {
  walkSize_ = entries_.size();
  walkPosition_ = 0;
  walkMoved_ = false;
}

void TStringHash::CheckWalk(const char* message) const {
  if (entries_.size() != walkSize_) throw EHashIterateError(message);
}

bool TStringHash::Next() {
  CheckWalk("Cannot get Next as the hash has been modified since Restart was called");
  // At the end the position stays put, so CurrentKey still gives the last key.
  if (walkPosition_ >= entries_.size()) return false;
  ++walkPosition_;
  walkMoved_ = true;
  return true;
}

const std::string& TStringHash::CurrentKey() const {
  CheckWalk("Cannot find CurrentKey as the hash has been modified since Restart was called");
  if (!walkMoved_) throw EHashIterateError("Cannot find CurrentKey as Next has not yet been called after Restart");
  return entries_[walkPosition_ - 1].key;
}
