#pragma once
// Textures made in code: 8-bit RGBA pixels kept on the CPU (row 0 is the bottom row, as
// OpenGL samples it; u right, v up) and uploaded lazily by the renderer of each engine.
// Shared through shared_ptr; changing the pixels bumps the version so the next frame
// re-uploads them. The generators make the soft shapes the game draws: none reads a file.
#include <cstdint>
#include <memory>
#include <vector>

namespace fb {

enum class TextureWrap { Clamp, Repeat };

class Texture {
 public:
  Texture(int width, int height, std::vector<uint8_t> rgba, TextureWrap wrap = TextureWrap::Clamp);

  // `rgba` holds width*height*4 bytes, bottom row first.
  static std::shared_ptr<Texture> FromRgba(int width, int height, std::vector<uint8_t> rgba,
                                           TextureWrap wrap = TextureWrap::Clamp);
  // One opaque white texel (what untextured materials sample).
  static std::shared_ptr<Texture> White();

  // Generators. Each call makes a new texture; keep the result and share it.
  // A soft horizontal streak: bright along the middle line, alpha fading towards the top and
  // bottom edges and from the right end (the blade) to the left end (the tail).
  static std::shared_ptr<Texture> SlashTrail(int width = 256, int height = 64);
  // A white arrow pointing up (+v) with soft edges, on transparent.
  // A ribbon's cross-section along v (white): clear at both edges, full in the middle.
  static std::shared_ptr<Texture> Ribbon(int width = 8, int height = 64);
  static std::shared_ptr<Texture> Arrow(int size = 128);
  // A black disc whose alpha falls off smoothly to the rim (a blob shadow).
  static std::shared_ptr<Texture> SoftShadow(int size = 64);
  // A flat emblem for a material to tint: a white regular polygon of `sides` corners (0: a
  // circle), solid or `hollow`, with a dark rim, on a clear ground.
  static std::shared_ptr<Texture> Mark(int sides, bool hollow, int size = 64);
  // A white round dot with a soft rim (the default particle).
  static std::shared_ptr<Texture> ParticleDot(int size = 32);
  // Tiling bluish-white ice: gentle noise with thin brighter cracks. Same seed, same ice.
  static std::shared_ptr<Texture> IcePattern(int size = 256, uint32_t seed = 7);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureWrap Wrap() const { return wrap_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Replaces the pixels (same rule as FromRgba) and marks the texture for re-upload.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  // Unique per texture object; the renderer's cache key.
  uint64_t Id() const { return id_; }
  uint32_t Version() const { return version_; }

 private:
  int width_, height_;
  TextureWrap wrap_;
  std::vector<uint8_t> pixels_;
  uint64_t id_;
  uint32_t version_ = 1;
};

}  // namespace fb
