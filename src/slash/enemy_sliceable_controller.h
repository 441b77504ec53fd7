#pragma once
// A body assembled from pieces that stay fixed in place until it is turned loose; then the
// pieces fall apart under physics and melt away one by one after they land.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class EnemySlicedPartController;
class RigidBody;

class EnemySliceableController : public Component {
 public:
  void Start() override;

  void SetRagdoll(bool enabled);
  void SetMeltable(bool enabled);
  void GotSliced();

  const std::vector<Ref<EnemySlicedPartController>>& Parts() const { return parts; }
  const std::vector<Ref<RigidBody>>& PartsRigidbodies() const { return partsRigidbodies; }

 private:
  std::vector<Ref<EnemySlicedPartController>> parts;
  std::vector<Ref<RigidBody>> partsRigidbodies;
};

}  // namespace fb
