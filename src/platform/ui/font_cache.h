#pragma once
// The fonts the UI and the debug GUI draw with: the UI family's regular and bold faces as
// fontconfig finds them (DejaVu Sans by default, see font_finder.h), rasterised into Dear ImGui's font atlas at a ladder of pixel sizes. A
// size is loaded the first time something asks for it; until the atlas is rebuilt (between
// frames) the nearest loaded size stands in, scaled. If no font file is found, one log
// line says so and ImGui's built-in font is used at every size.
// The cache belongs to one GuiHost and is used only inside that host's frames.
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace fb {

class FontCache {
 public:
  FontCache();

  // The loaded size that `px` is drawn with once loaded (the smallest rung at or above it).
  static float SizeFor(float px);
  // The font to draw at `px` now; asks for the proper size if it is not loaded yet.
  ImFont* Get(float px, bool bold);
  bool HasPending() const { return !pending_.empty(); }
  // Adds the asked-for sizes to the atlas and rebuilds it; false if nothing was pending.
  bool LoadPending(ImFontAtlas& atlas);
  bool UsingFallback() const { return regular_.empty(); }

 private:
  struct Entry {
    float size;
    bool bold;
    ImFont* font;
  };
  void Request(float size, bool bold);
  std::vector<unsigned char> regular_, bold_;
  std::vector<Entry> loaded_;
  std::vector<Entry> pending_;
};

}  // namespace fb
