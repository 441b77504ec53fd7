// An input script (a --input file, a recording): parsed, and when it parses, replayed into
// the engine's input the way the headless runner does, frame by frame at each event.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/input.h"
#include "platform/core/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fb::InputScript script;
  std::string error;
  if (!fb::InputScript::Parse(text, "fuzz.txt", &script, &error)) {
    if (error.empty()) __builtin_trap();  // a refusal must say why
    return 0;
  }
  fb::ScriptPlayer player(script);
  fb::Input input;
  float dt = 1.0f / 120.0f;
  for (const fb::ScriptEvent& e : script.events) {
    dt = player.Apply(e.frame, input, dt);
    input.BeginFrame();
  }
  return 0;
}
