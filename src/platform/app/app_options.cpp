/*
 * Turns the command line into AppOptions in one pass from left to right, and supplies the usage
 * text. Options that take a value pull the next argument, and numbers go through converters that
 * refuse anything but a whole, in-range number. The first bad option ends the pass with a reason,
 * while fields set before it keep their new values, so the caller must look at the result before
 * using them. Rules between options are checked after the loop, so their order on the command line
 * does not matter.
 */
#include "platform/app/app_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace fb {

namespace {

bool ToInt64(const std::string& s, int64_t* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise fail a good number.
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  // The end pointer must have reached the end of the string: "12x" stops at the x and is refused.
  if (errno || *end) return false;
  *out = v;
  return true;
}

bool ToFloat(const std::string& s, float* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(s.c_str(), &end);
  // strtof also reads "inf" and "nan", which the finite test turns away.
  if (errno || *end || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

}  // namespace

std::string AppUsage() {
  // The frame time and window size quoted here repeat the defaults in AppOptions, so change them
  // together.
  return "usage: frostblade [options]\n"
         "  --help                 show this text, where saves live and where the assets are\n"
         "  --version              print the version\n"
         "  --headless             run without a window, GPU or sound device\n"
         "  --dt SECONDS           frame time of a headless run (default 1/120)\n"
         "  --frames N             quit after N frames\n"
         "  --seed N               seed the random generator (0..4294967295)\n"
         "  --data-dir DIR         where saves live (default: the per-user data folder)\n"
         "  --input FILE           replay scripted or recorded input\n"
         "  --record FILE          record this session's input for --input\n"
         "  --screenshot FILE.png  write the last frame as a PNG\n"
         "  --window WxH           window size in logical pixels (default: the last size, or a\n"
         "                         phone's 540x1170 shape fitted to the screen)\n"
         "  --fullscreen           start in full screen (F11 toggles)\n"
         "  --scene NAME           start in another scene (e.g. showcase)\n"
         "  --level INDEX          choose a numbered level (0-based)\n"
         "  --idle | --arena       choose the idle or the arena mode\n"
         "  --character INDEX      choose a character (0-9)\n"
         "  --start                press the start button once the scene is up\n"
         "  --check-levels         validate every level file and exit\n"
         "  --timing               print when the first frame is done (monotonic clock, ms)\n";
}

// The list must not include the program's name, since the first entry is already read as an
// option. When an option is repeated, the last value wins.
ParseResult ParseAppOptions(const std::vector<std::string>& args, AppOptions* o) {
  auto bad = [](std::string why) { return ParseResult{false, std::move(why)}; };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i past the value so that the loop does not read it as an option. The next argument is
    // taken whatever it looks like: "--input --start" names a file "--start". At the end of the
    // list it returns false.
    auto value = [&](std::string* v) {
      if (i + 1 >= args.size()) return false;
      *v = args[++i];
      return true;
    };
    std::string v;
    int64_t n = 0;
    if (a == "--help" || a == "-h") {
      o->help = true;
    } else if (a == "--version") {
      o->version = true;
    } else if (a == "--headless") {
      o->headless = true;
    } else if (a == "--fullscreen") {
      o->fullscreen = true;
    } else if (a == "--idle") {
      o->idle = true;
    } else if (a == "--arena") {
      o->arena = true;
    } else if (a == "--start") {
      o->start = true;
    } else if (a == "--check-levels") {
      o->checkLevels = true;
    } else if (a == "--timing") {
      o->timing = true;
    } else if (a == "--dt") {
      float f;
      // The tests run left to right, so f is read only once ToFloat has set it.
      if (!value(&v) || !ToFloat(v, &f) || f <= 0 || f > 1) return bad("--dt needs a number of seconds in (0, 1]");
      o->dt = f;
    } else if (a == "--frames") {
      if (!value(&v) || !ToInt64(v, &n) || n < 0) return bad("--frames needs a non-negative integer");
      o->frames = n;
    } else if (a == "--seed") {
      // The range is checked in 64 bits before narrowing; 4294967296 would otherwise wrap to seed
      // 0.
      if (!value(&v) || !ToInt64(v, &n) || n < 0 || n > 0xffffffffLL) return bad("--seed needs an integer from 0 to 4294967295");
      o->seed = static_cast<uint32_t>(n);
    } else if (a == "--level") {
      // The upper bound keeps the cast to int exact; whether such a level exists is not checked
      // here.
      if (!value(&v) || !ToInt64(v, &n) || n < 0 || n > 100000) return bad("--level needs a level index");
      o->level = static_cast<int>(n);
    } else if (a == "--character") {
      if (!value(&v) || !ToInt64(v, &n) || n < 0 || n > 9) return bad("--character needs an index from 0 to 9");
      o->character = static_cast<int>(n);
    } else if (a == "--data-dir") {
      // An empty argument is refused, because an empty dataDir already means the per-user path.
      if (!value(&o->dataDir) || o->dataDir.empty()) return bad("--data-dir needs a directory");
    } else if (a == "--input") {
      if (!value(&o->inputFile) || o->inputFile.empty()) return bad("--input needs a file");
    } else if (a == "--record") {
      if (!value(&o->recordFile) || o->recordFile.empty()) return bad("--record needs a file");
    } else if (a == "--screenshot") {
      if (!value(&o->screenshotFile) || o->screenshotFile.empty()) return bad("--screenshot needs a file");
    } else if (a == "--scene") {
      if (!value(&o->scene) || o->scene.empty()) return bad("--scene needs a scene name");
    } else if (a == "--window") {
      int w = 0, h = 0;
      char x = 0, extra = 0;
      // The fourth field catches trailing text: "540x1170" fills three fields and passes,
      // "540x1170p" fills four and fails, "540x" fills two and fails.
      if (!value(&v) || std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 64 || h < 64 ||
          w > 16384 || h > 16384)
        return bad("--window needs a size such as 540x1170");
      o->windowWidth = w;
      o->windowHeight = h;
      // Tells a requested 540x1170 apart from the same size as a default.
      o->windowGiven = true;
    } else {
      return bad("unknown option '" + a + "'");
    }
  }
  // level is an optional, so this asks whether it was given; --level 0 conflicts with --idle too.
  if ((o->idle && o->arena) || ((o->idle || o->arena) && o->level)) return bad("choose only one of --level, --idle, --arena");
  // A headless run has no renderer: there would be no frame to write.
  if (o->headless && !o->screenshotFile.empty()) return bad("--screenshot needs a window; it cannot be used with --headless");
  return {};
}

}  // namespace fb
