// The command line: the input's lines are the arguments. What parses gives the same options
// again from the choices a recording keeps of them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/app_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  for (size_t at = 0; at <= text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    args.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  fb::AppOptions opt;
  const fb::ParseResult r = fb::ParseAppOptions(args, &opt);
  if (!r.ok) {
    if (r.error.empty()) __builtin_trap();
    return 0;
  }
  (void)fb::AppUsage();
  const std::vector<std::string> choices = fb::ChoiceArguments(opt);
  fb::AppOptions again;
  if (!fb::ParseAppOptions(choices, &again).ok) __builtin_trap();
  if (fb::ChoiceArguments(again) != choices) __builtin_trap();
  return 0;
}
