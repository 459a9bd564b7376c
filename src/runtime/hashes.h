// TStringHash: a text-to-text store with a restartable walk over its keys.
// Keys and values are byte strings (any byte, NUL included). Keys are
// case-sensitive and never empty. The walk visits keys in the order in which
// they were first added, so everything rendered from the store is
// deterministic and follows the order of arrival.
//
// The store is built for very large submissions: every pair lives in one
// record in an append-only arena of large blocks (nothing is ever copied as
// the store grows), the walk order is a list of record pointers, and the
// index is an open-addressing table of entry numbers with their keys'
// hashes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/sysutils.h"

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
  ~TStringHash();
  TStringHash(const TStringHash&) = delete;
  TStringHash& operator=(const TStringHash&) = delete;

  bool HasKey(std::string_view key) const;
  // Raises EHashFindError when the key is absent. The view stays valid until
  // the key's value is next replaced.
  std::string_view GetValue(std::string_view key) const;
  // Replaces the value of a present key, or adds the key at the end of the walk.
  void SetValue(std::string_view key, std::string_view value);

  // Begins a walk over all keys; adding a key afterwards invalidates the walk.
  void Restart();
  bool Next();
  std::string_view CurrentKey() const;

  size_t Count() const { return entries_.size(); }

 private:
  struct Record;  // lengths, then the key's and the value's bytes
  static std::string_view KeyOf(const Record* record);
  static std::string_view ValueOf(const Record* record);

  static void CheckKey(std::string_view key);
  void CheckWalk(const char* message) const;
  // The index slot that holds `key`, or the empty slot where it would go.
  size_t FindSlot(std::string_view key, uint32_t hash) const;
  Record* NewRecord(std::string_view key, std::string_view value);
  void GrowIndex();

  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t blockUsed_ = 0, blockSize_ = 0;

  std::deque<Record*> entries_;     // walk order
  struct Slot {
    uint32_t entry = 0;  // entry number + 1; 0 is an empty slot
    uint32_t hash = 0;   // the key's hash: its home slot, and a quick check
  };
  std::vector<Slot> index_;

  size_t walkSize_ = 0;      // number of keys when the walk was restarted
  size_t walkPosition_ = 0;  // entries visited so far in this walk
  bool walkMoved_ = false;   // a Next has moved to a key since Restart
};
