// One portable save file's text, checked as --import-save checks it; what it accepts writes
// out as a file that reads back to the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "setup/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<fb::StoredValue> values, again;
  std::string error;
  if (!fb::ReadSaveFile(text, "fuzz.json", 5, &values, &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (!fb::ReadSaveFile(fb::SaveFileText(values), "again.json", 5, &again, &error) || again != values) __builtin_trap();
  return 0;
}
