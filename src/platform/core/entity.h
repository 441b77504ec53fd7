#pragma once
// Entities: named scene objects with a tag, a layer (0-31), an active flag, a place in the
// hierarchy and a transform, carrying components. The Engine owns every entity; an entity
// owns its components. Children are owned by the engine too and listed by their parent.
// Destroying an entity destroys its subtree (deferred to the end of the frame).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace fb {

class Engine;

class Entity : public Object {
 public:
  Entity(Engine& engine, std::string name);
  ~Entity() override;

  Engine& GetEngine() const { return engine_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  // The entity's own flag.
  bool ActiveSelf() const { return activeSelf_; }
  // Active itself and every ancestor active (and not destroyed).
  bool ActiveInHierarchy() const;
  // Activation runs Awake/OnEnable of woken components; deactivation runs OnDisable and ends
  // the routines of every component that becomes inactive.
  void SetActive(bool on);

  Entity* Parent() const { return parent_; }
  const std::vector<Entity*>& Children() const { return children_; }
  // Child by name among the direct children (live ones only).
  Entity* FindChild(const std::string& name) const;
  // Re-parents; keeps the world pose when `keepWorldPose`.
  void SetParent(Entity* parent, bool keepWorldPose = true);

  // Survives scene loads (the session counter).
  void SetDontDestroyOnLoad(bool on) { dontDestroyOnLoad_ = on; }
  bool DontDestroyOnLoad() const { return dontDestroyOnLoad_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c), HooksOf<T>());
    return raw;
  }

  // First live component of type T on this entity.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyRequested_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // Depth-first, this entity first; inactive entities are skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!IsAlive() || (!includeInactive && !ActiveInHierarchy())) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Entity* ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // Nearest component of type T on this entity or an ancestor.
  template <class T>
  T* GetComponentInParent() const {
    for (const Entity* e = this; e; e = e->parent_)
      if (T* t = e->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  bool DestroyRequested() const { return destroyRequested_; }

 private:
  friend class Engine;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!IsAlive() || (!includeInactive && !ActiveInHierarchy())) return;
    for (auto& c : components_)
      if (!c->destroyRequested_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Entity* ch : children_) ch->template CollectInChildren<T>(out, includeInactive);
  }
  void AttachComponent(std::unique_ptr<Component> c, uint32_t hooks);
  // Wakes and enables components after the entity became active in the hierarchy.
  void PropagateActivation();
  void PropagateDeactivation();

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool dontDestroyOnLoad_ = false;
  bool destroyRequested_ = false;
  Entity* parent_ = nullptr;
  std::vector<Entity*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

}  // namespace fb
