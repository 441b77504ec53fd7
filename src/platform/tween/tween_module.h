#pragma once
// Runs an engine's tweens (see tween.h): owns them, advances them in OnFrameBegin by the
// frame's scaled (or unscaled) time, writes the values to their entities and runs completion
// callbacks. Install it once at start-up; starting a tween without it is a programmer error.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine_module.h"
#include "platform/core/ref.h"
#include "platform/tween/ease.h"

namespace fb {

class Engine;
class Entity;

enum class TweenProperty : uint8_t { Scale, Alpha };

class TweenModule : public EngineModule {
 public:
  explicit TweenModule(Engine& engine);
  ~TweenModule() override;

  // Adds the module to the engine, or returns the one already there.
  static TweenModule* Install(Engine& engine);
  static TweenModule& Of(Engine& engine);

  uint64_t Start(Entity& e, TweenProperty property, glm::vec3 target, float seconds, Ease ease);
  void SetOnComplete(uint64_t id, std::function<void()> fn);
  void SetUnscaled(uint64_t id, bool on);
  bool Running(uint64_t id) const;
  void Cancel(uint64_t id);
  void CancelAll(const Entity& e);
  bool IsTweening(const Entity& e) const;
  size_t ActiveCount() const;

  void OnFrameBegin() override;

 private:
  struct Item;
  Item* Find(uint64_t id);
  const Item* Find(uint64_t id) const;
  Engine& engine_;
  std::vector<std::unique_ptr<Item>> items_;
  uint64_t nextId_ = 1;
};

}  // namespace fb
