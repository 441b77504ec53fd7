#pragma once
// A ribbon left behind by a moving edge, such as a blade from hilt to tip: while emitting, each
// frame records where the edge's two ends (`localA`, `localB`, in the entity's frame) stand in
// the world, and the renderer draws the recorded edges of the last `lifetime` seconds of
// scaled time as a strip. Older edges fade out and shrink towards end B, so the ribbon tapers
// to a point behind the blade; a lighter core runs down its middle. Drawn with the blended
// objects (by alpha, so it reads on bright snow too, or additively). Samples live in a fixed ring, so recording allocates nothing; a paused
// clock (time scale 0) holds the ribbon as it is.
#include <array>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/render/material.h"

namespace fb {

class TrailRenderer : public Component {
 public:
  static constexpr int MAX_SAMPLES = 48;
  struct Sample {
    glm::vec3 a, b;  // world metres
    double time;     // scaled seconds
  };

  glm::vec3 localA{0}, localB{0, 1, 0};
  float lifetime = 0.15f;
  BlendMode blend = BlendMode::Alpha;  // Alpha or Additive
  Color color = Color::White();  // the ribbon's edge colour; the core is whiter
  int sortingOrder = 3;

  // Starts or stops recording; what is recorded fades out in its own time.
  void SetEmitting(bool on);
  bool Emitting() const { return emitting_; }
  void Clear() { count_ = 0; }

  // Samples oldest first; `Age` is how long ago a sample was taken.
  int SampleCount() const { return count_; }
  const Sample& SampleAt(int i) const { return samples_[(first_ + i) % MAX_SAMPLES]; }
  float Age(const Sample& s) const;
  // Whether there is anything to draw (two samples at least).
  bool Visible() const { return count_ >= 2; }

  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Record();
  std::array<Sample, MAX_SAMPLES> samples_{};
  int first_ = 0, count_ = 0;
  bool emitting_ = false;
};

}  // namespace fb
