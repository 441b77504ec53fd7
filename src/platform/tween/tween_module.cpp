/*
 * Keeps a list of running tweens and moves each one's scale or alpha towards its target once per
 * frame. Tween's static calls reach the engine's module, where Start records the present value and
 * returns an id; a handle carries that id back for later settings or cancelling. Ending a tween
 * merely sets its done flag, which the lookups treat as gone. OnFrameBegin does the stepping, runs
 * completion callbacks and erases finished items last, so list positions hold while callbacks run.
 */
#include "platform/tween/tween_module.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace fb {

namespace {
// The component whose alpha an alpha tween drives, or null.
Component* AlphaTarget(const Entity& e) {
  // A CanvasGroup wins over a Graphic on the same entity, so the fade then drives the group's
  // alpha and leaves the graphic's own colour alone.
  if (auto* g = e.GetComponent<CanvasGroup>()) return g;
  if (auto* g = e.GetComponent<Graphic>()) return g;
  return nullptr;
}

float ReadAlpha(Component* c) {
  if (auto* g = dynamic_cast<CanvasGroup*>(c)) return g->alpha;
  return static_cast<Graphic*>(c)->color.a;
}

void WriteAlpha(Component* c, float a) {
  if (auto* g = dynamic_cast<CanvasGroup*>(c))
    g->alpha = a;
  else
    static_cast<Graphic*>(c)->color.a = a;
}
}  // namespace

struct TweenModule::Item {
  uint64_t id;
  Ref<Entity> entity;
  // Set for alpha tweens only. It is watched apart from the entity, because the component can go
  // away while the entity lives on.
  Ref<Component> alphaTarget;
  TweenProperty property;
  Ease ease;
  // Scale uses all three components; alpha uses x and leaves y and z at 0.
  glm::vec3 from, to;
  double elapsed = 0;
  float duration;
  bool unscaled = false;
  bool done = false;
  int64_t startFrame;
  std::function<void()> onComplete;
};

TweenModule::TweenModule(Engine& engine) : engine_(engine) { items_.reserve(32); }
TweenModule::~TweenModule() = default;

TweenModule* TweenModule::Install(Engine& engine) {
  if (auto* m = engine.GetModule<TweenModule>()) return m;
  return engine.AddModule<TweenModule>(engine);
}

TweenModule& TweenModule::Of(Engine& engine) {
  auto* m = engine.GetModule<TweenModule>();
  FB_ASSERT(m, "tweens need TweenModule::Install(engine) at start-up");
  return *m;
}

TweenModule::Item* TweenModule::Find(uint64_t id) {
  // A linear search that skips done items, so a stale id finds nothing and calls through an old
  // handle have no effect.
  for (auto& it : items_)
    if (it->id == id && !it->done) return it.get();
  return nullptr;
}

const TweenModule::Item* TweenModule::Find(uint64_t id) const {
  for (auto& it : items_)
    if (it->id == id && !it->done) return it.get();
  return nullptr;
}

uint64_t TweenModule::Start(Entity& e, TweenProperty property, glm::vec3 target, float seconds, Ease ease) {
  FB_ASSERT(seconds >= 0, "a tween needs a duration of zero or more seconds");
  FB_ASSERT(e.IsAlive(), "tween started on a destroyed entity");
  // The newest tween of a property wins; two running at once would fight over the value.
  for (auto& it : items_)
    if (!it->done && it->property == property && it->entity.Get() == &e) it->done = true;
  auto item = std::make_unique<Item>();
  item->id = nextId_++;
  item->entity = &e;
  item->property = property;
  item->ease = ease;
  item->to = target;
  item->duration = seconds;
  // OnFrameBegin skips an item while this equals the current frame count, which also holds back
  // tweens started by a completion callback during the loop.
  item->startFrame = engine_.GetTime().frameCount;
  if (property == TweenProperty::Scale) {
    item->from = e.GetTransform().LocalScale();
  } else {
    Component* c = AlphaTarget(e);
    FB_ASSERT(c, "Tween::Alpha needs a CanvasGroup, Image or Text on the entity");
    item->alphaTarget = c;
    item->from = glm::vec3(ReadAlpha(c), 0, 0);
  }
  const uint64_t id = item->id;
  items_.push_back(std::move(item));
  return id;
}

void TweenModule::SetOnComplete(uint64_t id, std::function<void()> fn) {
  if (Item* it = Find(id)) it->onComplete = std::move(fn);
}

void TweenModule::SetUnscaled(uint64_t id, bool on) {
  if (Item* it = Find(id)) it->unscaled = on;
}

bool TweenModule::Running(uint64_t id) const {
  const Item* it = Find(id);
  // The entity check makes this false as soon as the reference is empty, before the next frame
  // marks the item done.
  return it && it->entity.Get();
}

void TweenModule::Cancel(uint64_t id) {
  if (Item* it = Find(id)) it->done = true;
}

void TweenModule::CancelAll(const Entity& e) {
  // Items are flagged, not erased, so a completion callback may call this while OnFrameBegin is
  // walking the list by index.
  for (auto& it : items_)
    if (it->entity.Get() == &e) it->done = true;
}

bool TweenModule::IsTweening(const Entity& e) const {
  return std::any_of(items_.begin(), items_.end(),
                     [&](const auto& it) { return !it->done && it->entity.Get() == &e; });
}

size_t TweenModule::ActiveCount() const {
  return std::count_if(items_.begin(), items_.end(), [](const auto& it) { return !it->done && it->entity.Get(); });
}

void TweenModule::OnFrameBegin() {
  const Time& time = engine_.GetTime();
  // Indexing, not iterators: completion callbacks may start tweens and grow the list.
  for (size_t i = 0; i < items_.size(); ++i) {
    // The reference stays valid when a callback grows the vector, since the vector holds pointers
    // and the items themselves do not move.
    Item& it = *items_[i];
    if (it.done || it.startFrame == time.frameCount) continue;
    Entity* e = it.entity.Get();
    Component* alpha = it.alphaTarget.Get();
    if (!e || (it.property == TweenProperty::Alpha && !alpha)) {
      it.done = true;
      continue;
    }
    it.elapsed += it.unscaled ? time.unscaledDeltaTime : time.deltaTime;
    // A zero duration is finished at once, so the division below never sees a zero divisor. With a
    // duration of 0.2 and 0.05 elapsed, t is 0.25; past 0.2 it is exactly 1 and the target is
    // written exactly.
    const bool finished = it.elapsed >= it.duration;
    const float t = finished ? 1.0f : static_cast<float>(it.elapsed / it.duration);
    if (it.property == TweenProperty::Scale) {
      e->GetTransform().SetLocalScale({EaseValue(it.ease, it.from.x, it.to.x, t), EaseValue(it.ease, it.from.y, it.to.y, t),
                                       EaseValue(it.ease, it.from.z, it.to.z, t)});
    } else {
      WriteAlpha(alpha, EaseValue(it.ease, it.from.x, it.to.x, t));
    }
    if (finished) {
      // Set before the callback runs, so inside it this tween no longer counts as running and a
      // new tween of the same property can start from the value just written.
      it.done = true;
      if (it.onComplete) {
        std::function<void()> fn = std::move(it.onComplete);
        fn();
      }
    }
  }
  std::erase_if(items_, [](const auto& it) { return it->done; });
}

// Tween and TweenHandle ------------------------------------------------------------------

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (module_) module_->SetOnComplete(id_, std::move(fn));
  return *this;
}

TweenHandle& TweenHandle::Unscaled(bool on) {
  if (module_) module_->SetUnscaled(id_, on);
  return *this;
}

bool TweenHandle::Running() const { return module_ && module_->Running(id_); }

void TweenHandle::Cancel() {
  if (module_) module_->Cancel(id_);
}

TweenHandle Tween::Scale(Entity& e, float targetScale, float seconds, Ease ease) {
  return Scale(e, glm::vec3(targetScale), seconds, ease);
}

TweenHandle Tween::Scale(Entity& e, glm::vec3 targetScale, float seconds, Ease ease) {
  TweenModule& m = TweenModule::Of(e.GetEngine());
  return {&m, m.Start(e, TweenProperty::Scale, targetScale, seconds, ease)};
}

TweenHandle Tween::Alpha(Entity& e, float targetAlpha, float seconds, Ease ease) {
  TweenModule& m = TweenModule::Of(e.GetEngine());
  return {&m, m.Start(e, TweenProperty::Alpha, glm::vec3(targetAlpha, 0, 0), seconds, ease)};
}

bool Tween::IsTweening(const Entity& e) {
  auto* m = e.GetEngine().GetModule<TweenModule>();
  return m && m->IsTweening(e);
}

void Tween::Cancel(Entity& e) {
  if (auto* m = e.GetEngine().GetModule<TweenModule>()) m->CancelAll(e);
}

}  // namespace fb
