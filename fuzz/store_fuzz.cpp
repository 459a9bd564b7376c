// The store driven by an arbitrary sequence of operations and checked
// against a simple model (a map plus the order of first arrival), errors
// included; then AddField against a model of its numbering.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "runtime/hashes.h"
#include "support/fields.h"
#include "support/startup.h"
#include "unit/run_state.h"

namespace {

// Which error an operation raised, if any.
enum class Raised { None, Find, Iterate, InvalidKey, Convert };

template <class F>
Raised Try(F operation) {
  try {
    operation();
    return Raised::None;
  } catch (const EHashFindError&) {
    return Raised::Find;
  } catch (const EHashIterateError&) {
    return Raised::Iterate;
  } catch (const EHashInvalidKeyError&) {
    return Raised::InvalidKey;
  } catch (const EConvertError&) {
    return Raised::Convert;
  }
}

struct StoreModel {
  std::map<std::string, std::string> values;
  std::vector<std::string> order;
  size_t walkSize = 0, position = 0;
  bool moved = false;
};

void DriveStore(FuzzedDataProvider& input) {
  TStringHash store;
  StoreModel model;
  // A small alphabet, so that keys meet again often.
  auto key = [&] { return input.ConsumeRandomLengthString(4); };
  while (input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange(0, 5)) {
      case 0: {
        std::string k = key(), v = input.ConsumeRandomLengthString(16);
        Raised raised = Try([&] { store.SetValue(k, v); });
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
        Raised raised = Try([&] { has = store.HasKey(k); });
        FUZZ_CHECK(raised == (k.empty() ? Raised::InvalidKey : Raised::None));
        if (!k.empty()) FUZZ_CHECK(has == (model.values.count(k) == 1));
        break;
      }
      case 2: {
        std::string k = key(), v;
        Raised raised = Try([&] { v = std::string(store.GetValue(k)); });
        if (k.empty()) {
          FUZZ_CHECK(raised == Raised::InvalidKey);
        } else if (!model.values.count(k)) {
          FUZZ_CHECK(raised == Raised::Find);
        } else {
          FUZZ_CHECK(raised == Raised::None && v == model.values[k]);
        }
        break;
      }
      case 3:
        store.Restart();
        model.walkSize = model.order.size();
        model.position = 0;
        model.moved = false;
        break;
      case 4: {
        bool more = false;
        Raised raised = Try([&] { more = store.Next(); });
        if (model.order.size() != model.walkSize) {
          FUZZ_CHECK(raised == Raised::Iterate);
        } else {
          FUZZ_CHECK(raised == Raised::None);
          FUZZ_CHECK(more == (model.position < model.order.size()));
          if (more) {
            ++model.position;
            model.moved = true;
          }
        }
        break;
      }
      case 5: {
        std::string k;
        Raised raised = Try([&] { k = std::string(store.CurrentKey()); });
        if (model.order.size() != model.walkSize || !model.moved) {
          FUZZ_CHECK(raised == Raised::Iterate);
        } else {
          FUZZ_CHECK(raised == Raised::None && k == model.order[model.position - 1]);
        }
        break;
      }
    }
  }
  FUZZ_CHECK(store.Count() == model.order.size());
}

// AddField as its rules read, on a plain map.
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
    int32_t count = 0;
    try {
      count = StrToInt(model.values[countKey]);
    } catch (const EConvertError&) {
      return Raised::Convert;
    }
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
  FreshRun();
  StoreModel model;
  // Names only of letters: a numbered key can then never be another name,
  // and the numbering is exactly the model's. Any names: no call but one
  // with an empty name fails, and no value is ever overwritten.
  std::map<std::string, std::vector<std::string>> received;
  std::map<std::string, size_t> valuesSent;
  bool lettersOnly = input.ConsumeBool();
  while (input.remaining_bytes() > 0) {
    std::string name = input.ConsumeRandomLengthString(3);
    if (lettersOnly) {
      for (char& c : name) c = static_cast<char>('a' + static_cast<unsigned char>(c) % 3);
    }
    std::string value = input.ConsumeRandomLengthString(8);
    Raised expected = lettersOnly ? ModelAddField(model, name, value)
                                  : (name.empty() ? Raised::InvalidKey : Raised::None);
    Raised raised = Try([&] { AddField(name, value); });
    FUZZ_CHECK(raised == expected);
    if (raised == Raised::None) {
      received[name].push_back(value);
      ++valuesSent[value];
    }
  }
  std::map<std::string, size_t> valuesKept;
  Fields->Restart();
  while (Fields->Next()) ++valuesKept[std::string(Fields->GetValue(Fields->CurrentKey()))];
  for (const auto& [value, count] : valuesSent) FUZZ_CHECK(valuesKept[value] >= count);
  if (!lettersOnly) return;
  // The store holds exactly the model, in the same order.
  FUZZ_CHECK(Fields->Count() == model.order.size());
  Fields->Restart();
  for (const std::string& key : model.order) {
    FUZZ_CHECK(Fields->Next());
    FUZZ_CHECK(Fields->CurrentKey() == key);
    FUZZ_CHECK(Fields->GetValue(key) == model.values[key]);
  }
  for (const auto& [name, values] : received) {
    FUZZ_CHECK(Fields->GetValue(name) == values[0]);
    if (values.size() == 1) continue;
    FUZZ_CHECK(Fields->GetValue(name + "0") == std::to_string(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
      FUZZ_CHECK(Fields->GetValue(name + std::to_string(i + 1)) == values[i]);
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
