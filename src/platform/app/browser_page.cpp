/*
 * Turns a page's address into command-line arguments and connects the program to the page around
 * it. ArgsFromQuery splits the query at each '&', decodes keys and values, and lets through only
 * the keys in QUERY_OPTIONS. SetPageSaveCalls keeps two handlers for the exported C functions to
 * call later; a page call that comes before them answers 2. Without Emscripten the query and the
 * data folder are empty and the flush and frame calls do nothing.
 */
#include "platform/app/browser_page.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace fb {

namespace {

struct QueryOption {
  std::string_view key;
  // True when the value follows as an argument of its own; for a flag, the value only decides
  // whether the flag is passed at all.
  bool takesValue;
};
constexpr std::array<QueryOption, 9> QUERY_OPTIONS = {{{"level", true},
                                                      {"character", true},
                                                      {"seed", true},
                                                      {"scene", true},
                                                      {"frames", true},
                                                      {"start", false},
                                                      {"idle", false},
                                                      {"arena", false},
                                                      {"timing", false}}};

// -1 marks a character that is no hex digit, which Decode tests before it uses the result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%41" is 'A', '+' a space; a '%' without two hex digits stands for itself.
std::string Decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      // The loop's own ++i steps over the '%', this over the two digits: "%41" gives 4 * 16 + 1 =
      // 65, 'A'.
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> ArgsFromQuery(std::string_view query) {
  if (query.starts_with('?')) query.remove_prefix(1);
  // A fragment is not part of the query.
  query = query.substr(0, query.find('#'));
  std::vector<std::string> args;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    // Split before decoding, so an escaped '&' or '=' (%26, %3D) stays inside its key or value.
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    const std::string key = Decode(pair.substr(0, eq));
    const bool hasValue = eq != std::string_view::npos;
    const std::string value = hasValue ? Decode(pair.substr(eq + 1)) : std::string();
    const auto opt = std::find_if(QUERY_OPTIONS.begin(), QUERY_OPTIONS.end(),
                                  [&](const QueryOption& o) { return o.key == key; });
    if (opt == QUERY_OPTIONS.end()) {
      Log("page address: '%s' is not an option of the game; skipped", EscapeForLog(key, 60).c_str());
      continue;
    }
    args.push_back("--" + key);
    if (opt->takesValue) {
      // A key without its value is passed on as it is, for the option parser to refuse.
      if (hasValue) args.push_back(value);
    } else if (hasValue && !value.empty() && value != "1" && value != "true") {
      // Takes back the flag pushed above: "start=0" drops it, while "start", "start=" and
      // "start=1" keep it.
      args.pop_back();
    }
  }
  return args;
}

namespace {
// Built on first use; both functions stay empty until SetPageSaveCalls fills them.
PageSaveCalls& SaveCalls() {
  static PageSaveCalls calls;
  return calls;
}
}  // namespace

void SetPageSaveCalls(PageSaveCalls calls) { SaveCalls() = std::move(calls); }

#ifdef __EMSCRIPTEN__

extern "C" {
EMSCRIPTEN_KEEPALIVE int fb_page_export_save(const char* file) {
  return file && SaveCalls().exportTo ? SaveCalls().exportTo(file) : 2;
}
EMSCRIPTEN_KEEPALIVE int fb_page_import_save(const char* file) {
  return file && SaveCalls().importFrom ? SaveCalls().importFrom(file) : 2;
}
}  // extern "C"

std::string PageQuery() {
  // The typeof test yields an empty query where no location object exists, instead of a script
  // error.
  const char* q = emscripten_run_script_string("typeof location === 'undefined' ? '' : location.search");
  return q ? q : "";
}

// RunApp and DefaultDataDir take a non-empty answer as the sign that they run in a page.
std::string BrowserDataDir() { return "/data"; }

void FlushBrowserStorage() {
  EM_ASM({ if (Module.fbFlushStorage) Module.fbFlushStorage(true); });
}

void NoteFrame(int64_t frame, float seconds) {
  EM_ASM({ if (Module.fbNoteFrame) Module.fbNoteFrame($0, $1); }, static_cast<double>(frame),
         static_cast<double>(seconds));
}

#else

std::string PageQuery() { return {}; }
std::string BrowserDataDir() { return {}; }
void FlushBrowserStorage() {}
void NoteFrame(int64_t, float) {}

#endif

}  // namespace fb
