// A session recording as --verify-replay reads it before it replays anything: the script, its
// header (version, seed, the recorded options), its stored values put into a store, and the
// end record of its last round.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/app/app_options.h"
#include "platform/core/input_script.h"
#include "platform/store/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fb::InputScript script;
  std::string error;
  if (!fb::InputScript::Parse(text, "fuzz.txt", &script, &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  fb::AppOptions recorded;
  const fb::ParseResult choices = fb::ParseAppOptions(script.options, &recorded);
  if (!choices.ok && choices.error.empty()) __builtin_trap();
  auto store = fb::SettingsStore::OpenInMemory();
  // What a recording's header holds, the replay's store takes.
  if (!store->ReplaceAll(script.store, &error)) __builtin_trap();
  if (script.roundEnd && script.roundEnd->frame < 0) __builtin_trap();
  (void)script.LastFrame();
  return 0;
}
