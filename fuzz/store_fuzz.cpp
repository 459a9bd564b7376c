// The store driven by an arbitrary sequence of operations and checked
// against a simple model (a map plus the order of first arrival), errors
// included; then the numbering of repeated names against a model of it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <stdexcept>
#include "fuzz_check.h"

#include "output/field_store.h"
#include "output/numbered_fields.h"

using namespace formsnare;

namespace {

// Which error an operation raised, if any.
enum class Raised { None, Find, InvalidKey };

template <class F>
Raised Try(F operation) {
  try {
    operation();
    return Raised::None;
  } catch (const std::out_of_range&) {
    return Raised::Find;
  } catch (const std::invalid_argument&) {
    return Raised::InvalidKey;
  }
}

struct StoreModel {
  std::map<std::string, std::string> values;
  std::vector<std::string> order;
};

void DriveStore(FuzzedDataProvider& input) {
  FieldStore store;
  StoreModel model;
  // A small alphabet, so that keys meet again often.
  auto key = [&] { return input.ConsumeRandomLengthString(4); };
  while (input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0: {
        std::string k = key(), v = input.ConsumeRandomLengthString(16);
        Raised raised = Try([&] { store.Set(k, v); });
        FUZZ_CHECK(raised == (k.empty() ? Raised::InvalidKey : Raised::None));
        if (!k.empty()) {
          if (!model.values.count(k)) model.order.push_back(k);
          model.values[k] = v;
        }
        break;
      }
      case 1: {
        std::string k = key();
        bool has = false;
        Raised raised = Try([&] { has = store.Contains(k); });
        FUZZ_CHECK(raised == (k.empty() ? Raised::InvalidKey : Raised::None));
        if (!k.empty()) FUZZ_CHECK(has == (model.values.count(k) == 1));
        break;
      }
      case 2: {
        std::string k = key(), v;
        Raised raised = Try([&] { v = std::string(store.Value(k)); });
        if (k.empty()) {
          FUZZ_CHECK(raised == Raised::InvalidKey);
        } else if (!model.values.count(k)) {
          FUZZ_CHECK(raised == Raised::Find);
        } else {
          FUZZ_CHECK(raised == Raised::None && v == model.values[k]);
        }
        break;
      }
      case 3: {
        // A walk gives every name once, in order of arrival, with its value.
        size_t position = 0;
        for (const auto& [name, value] : store) {
          FUZZ_CHECK(position < model.order.size() && name == model.order[position]);
          FUZZ_CHECK(value == model.values[model.order[position]]);
          ++position;
        }
        FUZZ_CHECK(position == model.order.size());
        break;
      }
    }
  }
  FUZZ_CHECK(store.Size() == model.order.size());
}

// Adding a field as the numbering's rules read, on a plain map.
Raised ModelAddField(StoreModel& model, const std::string& name, const std::string& value) {
  auto set = [&](const std::string& k, const std::string& v) {
    if (!model.values.count(k)) model.order.push_back(k);
    model.values[k] = v;
  };
  if (name.empty()) return Raised::InvalidKey;
  if (!model.values.count(name)) {
    set(name, value);
    return Raised::None;
  }
  std::string countKey = name + "0";
  if (model.values.count(countKey)) {
    int32_t count = static_cast<int32_t>(std::stol(model.values[countKey]));
    std::string next = std::to_string(static_cast<int32_t>(static_cast<uint32_t>(count) + 1u));
    set(countKey, next);
    set(name + next, value);
  } else {
    set(countKey, "2");
    set(name + "1", model.values[name]);
    set(name + "2", value);
  }
  return Raised::None;
}

void DriveAddField(FuzzedDataProvider& input) {
  // Either case: the caller's language may read names without regard to it.
  NumberedFields fields(input.ConsumeBool());
  StoreModel model;
  // Names only of letters: a numbered key can then never be another name,
  // and the numbering is exactly the model's. Any names, each told to the
  // numbering before the first is added (as a submission's are): no call
  // but one with an empty name fails, and no value is ever overwritten.
  std::map<std::string, std::vector<std::string>> received;
  std::map<std::string, size_t> valuesSent;
  bool lettersOnly = input.ConsumeBool();
  if (lettersOnly) fields = NumberedFields();
  std::vector<std::pair<std::string, std::string>> calls;
  while (input.remaining_bytes() > 0) {
    std::string name = input.ConsumeRandomLengthString(3);
    if (lettersOnly) {
      for (char& c : name) c = static_cast<char>('a' + static_cast<unsigned char>(c) % 3);
    }
    calls.emplace_back(name, input.ConsumeRandomLengthString(8));
  }
  for (const auto& [name, value] : calls) fields.Reserve(name);
  for (const auto& call : calls) {
    const std::string& name = call.first;
    const std::string& value = call.second;
    Raised expected =
        lettersOnly ? ModelAddField(model, name, value) : (name.empty() ? Raised::InvalidKey : Raised::None);
    Raised raised = Try([&] { fields.Add(name, value); });
    FUZZ_CHECK(raised == expected);
    if (raised == Raised::None) {
      received[name].push_back(value);
      ++valuesSent[value];
    }
  }
  const FieldStore& store = fields.Store();
  std::map<std::string, size_t> valuesKept;
  for (const auto& [name, value] : store) ++valuesKept[std::string(value)];
  for (const auto& [value, count] : valuesSent) FUZZ_CHECK(valuesKept[value] >= count);
  if (!lettersOnly) return;
  // The store holds exactly the model, in the same order.
  FUZZ_CHECK(store.Size() == model.order.size());
  auto entry = store.begin();
  for (const std::string& key : model.order) {
    FUZZ_CHECK(entry != store.end());
    FUZZ_CHECK((*entry).first == key);
    FUZZ_CHECK(store.Value(key) == model.values[key]);
    ++entry;
  }
  for (const auto& [name, values] : received) {
    FUZZ_CHECK(store.Value(name) == values[0]);
    if (values.size() == 1) continue;
    FUZZ_CHECK(store.Value(name + "0") == std::to_string(values.size()));
    for (size_t i = 0; i < values.size(); ++i) FUZZ_CHECK(store.Value(name + std::to_string(i + 1)) == values[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool())
    DriveStore(input);
  else
    DriveAddField(input);
  return 0;
}
