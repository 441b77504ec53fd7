/*
 * Connects a component to its entity and engine: state changes are recorded here, while the enable
 * and disable hooks and the routines are run by the engine and its scheduler.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/entity.h"

namespace fb {

Component::~Component() = default;

Transform& Component::GetTransform() const { return entity_->GetTransform(); }
Engine& Component::GetEngine() const { return entity_->GetEngine(); }

bool Component::IsActiveAndEnabled() const {
  // entity_ is tested before it is dereferenced, so an unattached component counts as inactive.
  return enabled_ && !destroyRequested_ && entity_ && entity_->ActiveInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on || destroyRequested_) return;
  enabled_ = on;
  // Before Awake, or on an inactive entity, only the flag changes; no hook runs from here.
  if (!awake_ || !entity_->ActiveInHierarchy()) return;
  if (on)
    GetEngine().ComponentEnabled(this);
  else
    GetEngine().ComponentDisabled(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (destroyRequested_ || !entity_->ActiveInHierarchy()) {
    // Matches the rule that routines end with their entity: one on an inactive entity never runs.
    Log("routine not started: component on '%s' is inactive or destroyed", entity_->Name().c_str());
    return {};
  }
  return GetEngine().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { GetEngine().Routines().Stop(handle); }

void Component::StopAllRoutines() { GetEngine().Routines().StopAllFor(this); }

}  // namespace fb
