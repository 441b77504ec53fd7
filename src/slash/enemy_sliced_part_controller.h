#pragma once
// A piece cut from a snowball (or one part of a body assembled from pieces): once it lands on
// the floor while meltable it sinks through the floor and then disappears.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace fb {

class RigidBody;
class Collider;
class MeshRenderer;

class EnemySlicedPartController : public Component {
 public:
  static constexpr float SINK_AFTER_LANDING = 3.0f;
  static constexpr float VANISH_AFTER_SINKING = 3.0f;

  bool isMeltable = false;

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;

  void SetMeltable(bool _meltable) { isMeltable = _meltable; }
  Routine FallThroughFloor();

  RigidBody* Body() const { return rigidBody.Get(); }

 private:
  Ref<RigidBody> rigidBody;
  Ref<Collider> _collider;
  Ref<MeshRenderer> _renderer;
};

}  // namespace fb
