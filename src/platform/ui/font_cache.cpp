#include "platform/ui/font_cache.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include <imgui.h>

#include "platform/core/log.h"
#include "platform/ui/font_finder.h"

namespace fb {

namespace {
// A ladder of sizes keeps the atlas small while canvases scale and world canvases zoom.
constexpr float SIZES[] = {10, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 40, 44, 48,
                           56, 64, 72, 80, 88, 96, 112, 128, 144, 160};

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
  loaded_.reserve(2 * std::size(SIZES));
  pending_.reserve(8);
}

float FontCache::SizeFor(float px) {
  for (float s : SIZES)
    if (s >= px) return s;
  return SIZES[std::size(SIZES) - 1];
}

void FontCache::Request(float size, bool bold) {
  for (const Entry& e : pending_)
    if (e.size == size && e.bold == bold) return;
  pending_.push_back({size, bold, nullptr});
}

ImFont* FontCache::Get(float px, bool bold) {
  if (bold_.empty()) bold = false;
  const float size = SizeFor(px);
  ImFont* best = nullptr;
  float bestCost = 1e30f;
  for (const Entry& e : loaded_) {
    if (e.size == size && e.bold == bold) return e.font;
    // Prefer the right face, then the nearest size, larger before smaller.
    const float cost = (e.bold != bold ? 1000.0f : 0.0f) + std::fabs(e.size - size) + (e.size < size ? 0.5f : 0.0f);
    if (cost < bestCost) {
      bestCost = cost;
      best = e.font;
    }
  }
  Request(size, bold);
  return best;
}

bool FontCache::LoadPending(ImFontAtlas& atlas) {
  if (pending_.empty()) return false;
  for (const Entry& p : pending_) {
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = false;
    // Big sizes need no horizontal oversampling and would swell the atlas.
    cfg.OversampleH = p.size >= 40 ? 1 : 2;
    cfg.OversampleV = 1;
    cfg.SizePixels = p.size;
    ImFont* font = nullptr;
    std::vector<unsigned char>& data = p.bold ? bold_ : regular_;
    if (data.empty()) {
      font = atlas.AddFontDefault(&cfg);
    } else {
      font = atlas.AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), p.size, &cfg);
    }
    if (font) loaded_.push_back({p.size, p.bold, font});
  }
  pending_.clear();
  atlas.Build();
  return true;
}

}  // namespace fb
