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
  // `near`, a reader that read a transform of the same tree just before (a sibling bone),
  // lends the world rotations of the parents both chains share.
  uint64_t StampAndPoseIfNewer(const Transform& t, uint64_t known, glm::vec3* position, glm::quat* rotation,
                               const PoseReader* near = nullptr);
  // The number of parents above the transform at the last read.
  int Depth() const { return static_cast<int>(chain_.size()); }

 private:
  struct Link {
    const Transform* parent;
    uint64_t stamp;     // its stamp at the last read
    glm::vec3 partial;  // the point after its step up the chain
    glm::quat fold;     // its world rotation
  };
  const Transform* of_ = nullptr;
  uint64_t ownStamp_ = 0;
  std::vector<Link> chain_;         // the parents, nearest first
  glm::quat rotation_{1, 0, 0, 0};  // the world rotation at the last read
};

}  // namespace fb
