/*
 * Keeps an entity's place in the tree and its active state in step, and turns changes of that
 * state into component wake-up and shutdown. SetActive and SetParent compare the state in the
 * hierarchy before and after, and run a walk only when it really changed. While the engine's
 * constructionDepth_ is above zero, SetActive and AttachComponent queue the entity in pendingWake_
 * instead of waking it. Hooks run in the middle of these walks and may change the tree, so
 * activation tests the state again as it goes.
 */
#include "platform/core/entity.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace fb {

Entity::Entity(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)), transform_(*this) {}

Entity::~Entity() = default;

void Entity::SetLayer(int layer) {
  FB_ASSERT(layer >= 0 && layer < 32, "layer must lie in 0..31");
  if (layer != layer_) engine_.layerChanges_++;
  layer_ = layer;
}

bool Entity::ActiveInHierarchy() const {
  for (const Entity* e = this; e; e = e->parent_)
    if (!e->activeSelf_ || e->destroyRequested_) return false;
  return true;
}

Entity* Entity::FindChild(const std::string& name) const {
  for (Entity* c : children_)
    if (!c->destroyRequested_ && c->name_ == name) return c;
  return nullptr;
}

void Entity::SetActive(bool on) {
  if (activeSelf_ == on || destroyRequested_) return;
  // Flipping the own flag under an inactive parent leaves both readings false, so no hook runs.
  bool was = ActiveInHierarchy();
  activeSelf_ = on;
  bool now = ActiveInHierarchy();
  if (!was && now) {
    if (engine_.constructionDepth_ > 0)
      engine_.pendingWake_.push_back(this);
    else
      PropagateActivation();
  } else if (was && !now) {
    PropagateDeactivation();
  }
}

void Entity::SetParent(Entity* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // Starting at the new parent also rejects the entity itself. A cycle would make the parent walk
  // in ActiveInHierarchy endless.
  for (Entity* p = parent; p; p = p->parent_) FB_ASSERT(p != this, "an entity cannot become its own descendant");
  // Read while the old parent is still linked, to be put back under the new one.
  glm::vec3 pos = transform_.Position();
  glm::quat rot = transform_.Rotation();
  bool was = ActiveInHierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  transform_.MarkChanged();
  if (keepWorldPose) transform_.SetPositionAndRotation(pos, rot);
  bool now = ActiveInHierarchy();
  if (!was && now) PropagateActivation();
  if (was && !now) PropagateDeactivation();
}

void Entity::AttachComponent(std::unique_ptr<Component> c, uint32_t hooks) {
  FB_ASSERT(!destroyRequested_, "AddComponent on a destroyed entity");
  Component* raw = c.get();
  raw->entity_ = this;
  raw->hooks_ = hooks;
  components_.push_back(std::move(c));
  if (!ActiveInHierarchy()) return;
  if (engine_.constructionDepth_ > 0) {
    engine_.pendingWake_.push_back(this);
    return;
  }
  // Set before the call, so an activation walk started from inside Awake does not run it twice.
  raw->awake_ = true;
  raw->Awake();
  if (raw->enabled_ && !raw->destroyRequested_ && ActiveInHierarchy()) engine_.ComponentEnabled(raw);
}

void Entity::PropagateActivation() {
  // Index loops: hooks may add components or children while we walk.
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!ActiveInHierarchy()) return;  // a hook deactivated us again
    Component* c = components_[i].get();
    if (c->destroyRequested_) continue;
    if (!c->awake_) {
      c->awake_ = true;
      c->Awake();
    }
    // A nested walk may already have enabled this component, and its Awake may have disabled or
    // destroyed it.
    if (c->enabled_ && !c->enabledCalled_ && !c->destroyRequested_ && ActiveInHierarchy()) engine_.ComponentEnabled(c);
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    Entity* ch = children_[i];
    if (ch->activeSelf_ && !ch->destroyRequested_ && ActiveInHierarchy()) ch->PropagateActivation();
  }
}

void Entity::PropagateDeactivation() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    engine_.routines_.StopAllFor(c);
    engine_.ComponentDisabled(c);
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    Entity* ch = children_[i];
    // A child whose own flag is off was already inactive, and so was its subtree.
    if (ch->activeSelf_) ch->PropagateDeactivation();
  }
}

}  // namespace fb
