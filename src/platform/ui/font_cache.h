#pragma once
// The fonts the UI and the debug GUI draw with: the UI family's regular and bold faces and the
// display family's bold face for titles and figures, as fontconfig finds them (DejaVu Sans and
// League Spartan by default, see font_finder.h; a missing display face falls back to the UI's
// bold), rasterised into Dear
// ImGui's font atlas at a ladder of pixel sizes. A size is loaded the first time something
// asks for it; until the atlas is rebuilt (between frames) the nearest loaded size stands in, scaled. The UI module asks for every size a
// freshly loaded scene's texts need before its first frame, so a rebuild (which rasterises
// every loaded size again) happens while the game plays only for a text it could not foresee.
// If no font file is found, one log line says so and ImGui's built-in font is used at every
// size.
//
// The atlas holds printable ASCII and whatever other characters the texts seen so far use
// (NoteText): a new one rebuilds the atlas once with it.
// The cache belongs to one GuiHost and is used only inside that host's frames.
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace fb {

class FontCache {
 public:
  FontCache();

  // The loaded size that `px` is drawn with once loaded (the smallest rung at or above it).
  static float SizeFor(float px);
  // The font to draw at `px` now; asks for the proper size if it is not loaded yet. `display`
  // asks for the display face (bold is then implied).
  ImFont* Get(float px, bool bold, bool display = false);
  // Makes sure the atlas will hold every character of `utf8` (ASCII is always there).
  void NoteText(std::string_view utf8);
  bool HasPending() const { return !pending_.empty() || glyphsGrew_; }
  // Adds the asked-for sizes and characters to the atlas and rebuilds it; false if nothing
  // was pending.
  bool LoadPending(ImFontAtlas& atlas);
  bool UsingFallback() const { return regular_.empty(); }
  // How many times the atlas has been built (each build rasterizes every loaded size).
  int BuildCount() const { return builds_; }

 private:
  enum Face { REGULAR, BOLD, DISPLAY };
  struct Entry {
    float size;
    Face face;
    ImFont* font;
  };
  void Request(float size, Face face);
  ImFont* Add(ImFontAtlas& atlas, float size, Face face);
  std::vector<unsigned char> regular_, bold_, display_;
  std::vector<Entry> loaded_;
  std::vector<Entry> pending_;
  std::set<uint32_t> extraGlyphs_;  // characters beyond ASCII the texts use
  bool glyphsGrew_ = false;
  // The atlas's glyph ranges (pairs, zero-terminated); ImGui keeps pointing at them.
  std::vector<uint16_t> ranges_;
  int builds_ = 0;
};

}  // namespace fb
