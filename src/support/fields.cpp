#include "support/fields.h"

#include <cstdint>
#include <string>

#include "runtime/sysutils.h"
#include "support/startup.h"

void AddField(std::string_view name, std::string_view value) {
  TStringHash& store = *Fields;
  if (!store.HasKey(name)) {
    store.SetValue(name, value);
    return;
  }
  std::string base(name);
  std::string countKey = base + "0";
  if (store.HasKey(countKey)) {
    // The count is read back from the store each time; it wraps like a
    // 32-bit integer.
    uint32_t next = static_cast<uint32_t>(StrToInt(store.GetValue(countKey))) + 1u;
    std::string countText = IntToStr(static_cast<int32_t>(next));
    store.SetValue(countKey, countText);
    store.SetValue(base + countText, value);
  } else {
    store.SetValue(countKey, "2");
    std::string first(store.GetValue(name));
    store.SetValue(base + "1", first);
    store.SetValue(base + "2", value);
  }
}
