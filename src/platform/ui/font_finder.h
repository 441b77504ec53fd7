#pragma once
// Finds the UI's font files through fontconfig, so the game uses the font where the system
// keeps it instead of a path of one distribution. The family asked for is DejaVu Sans (the
// packaged default, from fonts-dejavu-core); FROSTBLADE_FONT names another family. When
// fontconfig knows no such family it answers with its nearest match, which is used. The web
// build has no fontconfig: its page carries the font files (see FindFontFile).
#include <string>

namespace fb {

// Where the web build's page keeps the bundled font files.
inline constexpr const char* WEB_FONTS_DIR = "/fonts";

// The family the UI asks for: FROSTBLADE_FONT if set, else "DejaVu Sans".
std::string UiFontFamily();
// The family of titles and figures: FROSTBLADE_DISPLAY_FONT if set, else "League Spartan"
// (from fonts-league-spartan), drawn in its bold face.
std::string DisplayFontFamily();

// The file of `family` in the regular or bold face, or empty if fontconfig finds none (or
// cannot start); then `why` says so.
std::string FindFontFile(const std::string& family, bool bold, std::string* why);

}  // namespace fb
