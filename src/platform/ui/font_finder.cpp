#include "platform/ui/font_finder.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <cstdlib>
#include <filesystem>

namespace fb {

std::string UiFontFamily() {
  const char* f = std::getenv("FROSTBLADE_FONT");
  return f && *f ? std::string(f) : std::string("DejaVu Sans");
}

std::string DisplayFontFamily() {
  const char* f = std::getenv("FROSTBLADE_DISPLAY_FONT");
  return f && *f ? std::string(f) : std::string("League Spartan");
}

#ifdef __EMSCRIPTEN__

// A browser has no fontconfig: the web build bundles the font files, found through fontconfig
// when the page is built, as WEB_FONTS_DIR/<family> <Regular|Bold>.ttf. A family that is not
// bundled falls back to the default one, as fontconfig would answer with its nearest match.
std::string FindFontFile(const std::string& family, bool bold, std::string* why) {
  const char* face = bold ? " Bold.ttf" : " Regular.ttf";
  for (const std::string& f : {family, std::string("DejaVu Sans")}) {
    std::string path = std::string(WEB_FONTS_DIR) + "/" + f + face;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  if (why) *why = "the page bundles no font for '" + family + "'";
  return {};
}

#else

std::string FindFontFile(const std::string& family, bool bold, std::string* why) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    if (why) *why = "fontconfig could not load its configuration";
    return {};
  }
  std::string file;
  FcPattern* pattern = FcPatternCreate();
  // Set field by field: a family name is never parsed as a pattern (no ':' or '-' tricks).
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Outline fonts only: the atlas rasterises TrueType and OpenType.
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) file = reinterpret_cast<char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  if (file.empty() && why) *why = "fontconfig knows no font for '" + family + "'";
  return file;
}

#endif

}  // namespace fb
