#include "output/field_store.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include <glib.h>

namespace formsnare {

// A record: key length and value length as variable-length integers (seven
// bits a byte), then the key's bytes, then the value's.
struct FieldStore::Record {};

namespace {

constexpr size_t FirstBlockSize = size_t(1) << 10;
constexpr size_t LargestBlockSize = size_t(1) << 20;
constexpr size_t InitialSlots = 16;

// A fast 64-bit hash for short keys: eight bytes at a time, mixed by
// multiplication (the finalizer of MurmurHash3).
uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

// Up to eight bytes of the key, folded to lower case when asked.
uint64_t Word(const char* p, size_t size, bool fold) {
  char bytes[8] = {};
  for (size_t i = 0; i < size; ++i) bytes[i] = fold ? g_ascii_tolower(p[i]) : p[i];
  uint64_t word;
  std::memcpy(&word, bytes, 8);
  return word;
}

uint32_t Hash(std::string_view key, bool fold) {
  uint64_t h = 0x9E3779B97F4A7C15ULL ^ key.size();
  const char* p = key.data();
  size_t left = key.size();
  for (; left >= 8; p += 8, left -= 8) {
    h = (h ^ Word(p, 8, fold)) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
  }
  uint64_t tail = Word(p, left, fold);
  uint64_t mixed = Mix(h ^ tail);
  return static_cast<uint32_t>(mixed ^ (mixed >> 32));
}

size_t LengthSize(size_t length) {
  size_t size = 1;
  while (length >= 0x80) {
    length >>= 7;
    ++size;
  }
  return size;
}

char* PutLength(char* out, size_t length) {
  while (length >= 0x80) {
    *out++ = static_cast<char>((length & 0x7F) | 0x80);
    length >>= 7;
  }
  *out++ = static_cast<char>(length);
  return out;
}

const char* GetLength(const char* in, size_t& length) {
  length = 0;
  for (int shift = 0;; shift += 7) {
    auto byte = static_cast<unsigned char>(*in++);
    length |= size_t(byte & 0x7F) << shift;
    if (!(byte & 0x80)) return in;
  }
}

}  // namespace

std::string_view FieldStore::NameOf(const Record* record) {
  size_t keyLength, valueLength;
  const char* p = GetLength(reinterpret_cast<const char*>(record), keyLength);
  p = GetLength(p, valueLength);
  return {p, keyLength};
}

std::string_view FieldStore::ValueOf(const Record* record) {
  size_t keyLength, valueLength;
  const char* p = GetLength(reinterpret_cast<const char*>(record), keyLength);
  p = GetLength(p, valueLength);
  return {p + keyLength, valueLength};
}

FieldStore::FieldStore(bool ignoreCase) : index_(InitialSlots), ignoreCase_(ignoreCase) {}
FieldStore::~FieldStore() = default;
FieldStore::FieldStore(FieldStore&&) noexcept = default;
FieldStore& FieldStore::operator=(FieldStore&&) noexcept = default;

void FieldStore::CheckName(std::string_view name) {
  if (name.empty()) throw std::invalid_argument("A field name cannot be empty");
}

size_t FieldStore::FindSlot(std::string_view key, uint32_t hash) const {
  size_t mask = index_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Slot& candidate = index_[slot];
    if (candidate.entry == 0) return slot;
    // The stored hash settles almost every mismatch without reading the record.
    if (candidate.hash == hash && SameName(NameOf(entries_[candidate.entry - 1]), key)) return slot;
  }
}

FieldStore::Record* FieldStore::NewRecord(std::string_view key, std::string_view value) {
  size_t size = LengthSize(key.size()) + LengthSize(value.size()) + key.size() + value.size();
  if (blocks_.empty() || blockSize_ - blockUsed_ < size) {
    // Blocks grow from small to large, so a small store stays small.
    size_t next = blocks_.empty() ? FirstBlockSize : std::min(blockSize_ * 2, LargestBlockSize);
    blockSize_ = std::max(size, next);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize_));
    blockUsed_ = 0;
  }
  char* start = blocks_.back().get() + blockUsed_;
  blockUsed_ += size;
  char* p = PutLength(start, key.size());
  p = PutLength(p, value.size());
  if (!key.empty()) std::memcpy(p, key.data(), key.size());
  if (!value.empty()) std::memcpy(p + key.size(), value.data(), value.size());
  return reinterpret_cast<Record*>(start);
}

void FieldStore::GrowIndex() {
  std::vector<Slot> old(index_.size() * 2);
  index_.swap(old);
  size_t mask = index_.size() - 1;
  for (const Slot& moving : old) {
    if (moving.entry == 0) continue;
    // Keys are distinct: the first free slot after the home slot will do,
    // and the stored hash gives the home slot without reading the record.
    size_t slot = moving.hash & mask;
    while (index_[slot].entry != 0) slot = (slot + 1) & mask;
    index_[slot] = moving;
  }
}

bool FieldStore::SameName(std::string_view a, std::string_view b) const {
  if (!ignoreCase_) return a == b;
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (g_ascii_tolower(a[i]) != g_ascii_tolower(b[i])) return false;
  return true;
}

const FieldStore::Record* FieldStore::Find(std::string_view name) const {
  CheckName(name);
  uint32_t entry = index_[FindSlot(name, Hash(name, ignoreCase_))].entry;
  if (entry == 0) throw std::out_of_range("Field \"" + std::string(name) + "\" not found");
  return entries_[entry - 1];
}

std::string_view FieldStore::StoredName(std::string_view name) const { return NameOf(Find(name)); }

bool FieldStore::Contains(std::string_view name) const {
  CheckName(name);
  return index_[FindSlot(name, Hash(name, ignoreCase_))].entry != 0;
}

std::string_view FieldStore::Value(std::string_view name) const { return ValueOf(Find(name)); }

void FieldStore::Set(std::string_view key, std::string_view value) {
  CheckName(key);
  uint32_t hash = Hash(key, ignoreCase_);
  size_t slot = FindSlot(key, hash);
  if (uint32_t entry = index_[slot].entry) {
    Record*& record = entries_[entry - 1];
    std::string_view old = ValueOf(record);
    if (old.size() == value.size()) {
      // Same length: overwrite in place (a count going from 2 to 3).
      if (!value.empty()) std::memmove(const_cast<char*>(old.data()), value.data(), value.size());
    } else {
      // The name keeps the spelling it first came with.
      record = NewRecord(NameOf(record), value);
    }
    return;
  }
  // Copy first: key and value may point into this store's own records.
  Record* record = NewRecord(key, value);
  entries_.push_back(record);
  index_[slot] = Slot{static_cast<uint32_t>(entries_.size()), hash};
  if (entries_.size() * 4 > index_.size() * 3) GrowIndex();  // load stays below 3/4
}

std::pair<std::string_view, std::string_view> FieldStore::Iterator::operator*() const {
  return {NameOf(*at_), ValueOf(*at_)};
}

}  // namespace formsnare
