// TStringHash: a text-to-text store with a restartable walk over its keys.
// Keys and values are byte strings (any byte, NUL included). Keys are
// case-sensitive and never empty. The walk visits keys in the order in which
// they were first added, so everything rendered from the store is
// deterministic and follows the order of arrival.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sysutils.h"

class EHashError : public Exception {
 public:
  using Exception::Exception;
};
class EHashFindError : public EHashError {
 public:
  using EHashError::EHashError;
};
class EHashIterateError : public EHashError {
 public:
  using EHashError::EHashError;
};
class EHashInvalidKeyError : public EHashError {
 public:
  using EHashError::EHashError;
};

class TStringHash {
 public:
  TStringHash();
  TStringHash(const TStringHash&) = delete;
  TStringHash& operator=(const TStringHash&) = delete;

  bool HasKey(std::string_view key) const;
  // Raises EHashFindError when the key is absent.
  const std::string& GetValue(std::string_view key) const;
  // Replaces the value of a present key, or adds the key at the end of the walk.
  void SetValue(std::string_view key, std::string_view value);

  // Begins a walk over all keys; adding a key afterwards invalidates the walk.
  void Restart();
  bool Next();
  const std::string& CurrentKey() const;

  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    std::string key;
    std::string value;
  };

  static void CheckKey(std::string_view key);
  void CheckWalk(const char* message) const;

  // A deque never moves its elements on growth, so the index can view keys in place.
  std::deque<Entry> entries_;
  std::unordered_map<std::string_view, size_t> index_;

  size_t walkSize_ = 0;      // number of keys when the walk was restarted
  size_t walkPosition_ = 0;  // entries visited so far in this walk
  bool walkMoved_ = false;   // a Next has moved to a key since Restart
};
