// FieldStore: the fields of one result, name to value, in the order in which
// the names first arrived. Names and values are byte strings (any byte, NUL
// included); names are case-sensitive and never empty.
//
// Built for very large submissions: every pair lives in one record in an
// append-only arena of large blocks (nothing is copied as the store grows),
// the order is a list of record pointers, and the index is an open-addressing
// table of entry numbers with their names' hashes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace formsnare {

class FieldStore {
 public:
  explicit FieldStore(bool ignoreCase = false);
  ~FieldStore();
  FieldStore(const FieldStore&) = delete;
  FieldStore& operator=(const FieldStore&) = delete;
  FieldStore(FieldStore&&) noexcept;
  FieldStore& operator=(FieldStore&&) noexcept;

  // Each of these raises std::invalid_argument for an empty name.
  bool Contains(std::string_view name) const;
  // Raises std::out_of_range when the name is absent. The view stays valid
  // until the name's value is next replaced.
  std::string_view Value(std::string_view name) const;
  // The name as the store spells it; std::out_of_range when absent.
  std::string_view StoredName(std::string_view name) const;
  // Replaces the value of a present name, or adds the name at the end.
  void Set(std::string_view key, std::string_view value);

  size_t Size() const { return entries_.size(); }

  // Walks the entries in order; adding a name invalidates the iterators.
  struct Record;  // lengths, then the name's and the value's bytes
  class Iterator {
   public:
    using Entries = std::deque<Record*>;
    explicit Iterator(Entries::const_iterator at) : at_(at) {}
    std::pair<std::string_view, std::string_view> operator*() const;
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    Entries::const_iterator at_;
  };
  Iterator begin() const { return Iterator(entries_.begin()); }
  Iterator end() const { return Iterator(entries_.end()); }

 private:
  static std::string_view NameOf(const Record* record);
  static std::string_view ValueOf(const Record* record);

  static void CheckName(std::string_view name);
  bool SameName(std::string_view a, std::string_view b) const;
  // The record of a present name; std::out_of_range when absent.
  const Record* Find(std::string_view name) const;
  // The index slot that holds `name`, or the empty slot where it would go.
  size_t FindSlot(std::string_view key, uint32_t hash) const;
  Record* NewRecord(std::string_view key, std::string_view value);
  void GrowIndex();

  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t blockUsed_ = 0, blockSize_ = 0;

  std::deque<Record*> entries_;  // in order of arrival
  struct Slot {
    uint32_t entry = 0;  // entry number + 1; 0 is an empty slot
    uint32_t hash = 0;   // the name's hash: its home slot, and a quick check
  };
  std::vector<Slot> index_;
  bool ignoreCase_ = false;
};

}  // namespace formsnare
