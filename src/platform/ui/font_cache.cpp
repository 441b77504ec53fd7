#include "platform/ui/font_cache.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/core/log.h"
#include "platform/ui/font_finder.h"

namespace fb {

namespace {
// A ladder of sizes keeps the atlas small while canvases scale and world canvases zoom; text
// is drawn from the rung at or above its size, at most a quarter larger.
constexpr float SIZES[] = {10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160};

std::vector<unsigned char> ReadFile(const std::string& path) {
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

FontCache::FontCache() {
  const std::string family = UiFontFamily();
  std::string why;
  const std::string regularPath = FindFontFile(family, false, &why);
  const std::string boldPath = regularPath.empty() ? std::string() : FindFontFile(family, true, &why);
  regular_ = ReadFile(regularPath);
  bold_ = ReadFile(boldPath);
  if (regular_.empty()) {
    Log("ui: no font file for '%s' (%s); using the built-in font",
        EscapeForLog(family).c_str(), why.empty() ? EscapeForLog(regularPath).c_str() : why.c_str());
    bold_.clear();
  } else if (bold_.empty()) {
    Log("ui: no bold face for '%s'; bold text uses the regular face", EscapeForLog(family).c_str());
  }
  if (!regular_.empty()) {
    const std::string displayFamily = DisplayFontFamily();
    std::string displayWhy;
    display_ = ReadFile(FindFontFile(displayFamily, true, &displayWhy));
    if (display_.empty())
      Log("ui: no font file for the display family '%s'; titles use the bold face", EscapeForLog(displayFamily).c_str());
  }
  loaded_.reserve(3 * std::size(SIZES));
  pending_.reserve(8);
}

// Rounds up so glyphs are shrunk rather than enlarged: 25 gives 28. Above the ladder the top rung
// is used, so 200 gives 160.
float FontCache::SizeFor(float px) {
  for (float s : SIZES)
    if (s >= px) return s;
  return SIZES[std::size(SIZES) - 1];
}

void FontCache::Request(float size, Face face) {
  for (const Entry& e : pending_)
    if (e.size == size && e.face == face) return;
  pending_.push_back({size, face, nullptr});
}

ImFont* FontCache::Get(float px, bool bold, bool display) {
  Face face = display ? DISPLAY : (bold ? BOLD : REGULAR);
  if (face == DISPLAY && display_.empty()) face = BOLD;
  if (face == BOLD && bold_.empty()) face = REGULAR;
  const float size = SizeFor(px);
  ImFont* best = nullptr;
  float bestCost = 1e30f;
  for (const Entry& e : loaded_) {
    if (e.size == size && e.face == face) return e.font;
    // Prefer the right face, then the nearest size, larger before smaller.
    const float cost = (e.face != face ? 1000.0f : 0.0f) + std::fabs(e.size - size) + (e.size < size ? 0.5f : 0.0f);
    if (cost < bestCost) {
      bestCost = cost;
      best = e.font;
    }
  }
  Request(size, face);
  return best;
}

void FontCache::NoteText(std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80) ++i;
  while (i < utf8.size()) {
    unsigned int c = 0;
    const int n = ImTextCharFromUtf8(&c, utf8.data() + i, utf8.data() + utf8.size());
    if (n <= 0) break;
    i += static_cast<size_t>(n);
    // ImGui keeps characters in 16 bits.
    if (c >= 0x80 && c <= 0xFFFF && extraGlyphs_.insert(c).second) glyphsGrew_ = true;
  }
}

ImFont* FontCache::Add(ImFontAtlas& atlas, float size, Face face) {
  ImFontConfig cfg;
  cfg.FontDataOwnedByAtlas = false;
  // Big sizes need no horizontal oversampling and would swell the atlas.
  cfg.OversampleH = size >= 40 ? 1 : 2;
  cfg.OversampleV = 1;
  cfg.SizePixels = size;
  cfg.GlyphRanges = ranges_.data();
  std::vector<unsigned char>& data = face == DISPLAY ? display_ : (face == BOLD ? bold_ : regular_);
  if (data.empty()) return atlas.AddFontDefault(&cfg);
  return atlas.AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), size, &cfg);
}

bool FontCache::LoadPending(ImFontAtlas& atlas) {
  if (!HasPending()) return false;
  if (ranges_.empty() || glyphsGrew_) {
    // New characters: every font is added again with the wider ranges (ImGui keeps pointing
    // at the ranges, so the old fonts go first).
    ranges_ = {0x20, 0x7E};
    for (uint32_t c : extraGlyphs_) ranges_.insert(ranges_.end(), {static_cast<uint16_t>(c), static_cast<uint16_t>(c)});
    ranges_.push_back(0);
    glyphsGrew_ = false;
    atlas.Clear();
    for (Entry& e : loaded_) e.font = Add(atlas, e.size, e.face);
  }
  for (const Entry& p : pending_)
    if (ImFont* font = Add(atlas, p.size, p.face)) loaded_.push_back({p.size, p.face, font});
  pending_.clear();
  atlas.Build();
  ++builds_;
  return true;
}

}  // namespace fb
