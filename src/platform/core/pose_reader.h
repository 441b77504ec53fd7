#pragma once
// Reads one transform's world pose again and again (the physics world does it for every
// body and collider at every step), redoing at each read only the part of the parent chain
// that changed since the last: the parents it found, their stamps and the point after each
// step up the chain are kept. A fighter's bone whose root alone moved costs one step of the
// point and the rotations down the chain, instead of a walk up from the bone. The results are
// bit for bit those of Transform::StampAndPoseIfNewer. The reader keeps pointers to the
// transforms of the chain; it reads a parent's stamp only after finding its child unchanged,
// so a parent destroyed after its child left it is never touched.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fb {

class Transform;

class PoseReader {
 public:
  // As Transform::StampAndPoseIfNewer for `t` (which may differ from one call to the next).
  uint64_t StampAndPoseIfNewer(const Transform& t, uint64_t known, glm::vec3* position, glm::quat* rotation);

 private:
  const Transform* of_ = nullptr;
  uint64_t ownStamp_ = 0;
  std::vector<const Transform*> chain_;  // the parents, nearest first
  std::vector<uint64_t> stamps_;         // their stamps at the last read
  std::vector<glm::vec3> partial_;       // the point after each parent's step up the chain
  glm::quat rotation_{1, 0, 0, 0};       // the world rotation at the last read
};

}  // namespace fb
