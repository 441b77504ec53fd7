#pragma once
// The pool rules of GameObjectPool, as templates so they can be exercised with any component.
#include "fx/game_object_pool.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"

namespace fb {

template <class T>
void GameObjectPool::Fill(Engine& engine, std::vector<Ref<T>>& pool, const TemplateRef& prefab, int size,
                          glm::vec3 position, glm::quat rotation) {
  pool.clear();
  if (!prefab) return;
  pool.reserve(static_cast<size_t>(size > 0 ? size : 0));
  for (int i = 0; i < size; ++i) {
    Entity* e = engine.Instantiate(prefab, position, rotation);
    T* c = e->GetComponentInChildren<T>(true);
    FB_ASSERT(c != nullptr, "an effect template must carry the pooled component");
    e->SetActive(false);
    pool.push_back(Ref<T>(c));
  }
}

template <class T>
T* GameObjectPool::Take(Engine& engine, std::vector<Ref<T>>& pool, const TemplateRef& prefab, glm::vec3 position) {
  for (auto& ref : pool) {
    T* c = ref.Get();
    if (c && !c->GetEntity().ActiveSelf()) {
      c->GetEntity().SetActive(true);
      return c;
    }
  }
  if (!prefab) return nullptr;
  // Grown effects stand unrotated, whatever the pool's set-up rotation is.
  Entity* e = engine.Instantiate(prefab, position, glm::quat(1, 0, 0, 0));
  T* c = e->GetComponentInChildren<T>(true);
  FB_ASSERT(c != nullptr, "an effect template must carry the pooled component");
  pool.push_back(Ref<T>(c));
  return c;
}

}  // namespace fb
