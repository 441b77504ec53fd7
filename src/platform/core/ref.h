#pragma once
// Safe references between scene objects. Every entity and component carries a liveness
// token; a Ref<T> holds the object's address together with that token and tests as empty
// from the moment the object's destruction is requested (destruction itself is deferred to
// the end of the frame, but a requested object already counts as gone). Components keep each
// other through Ref, never through raw pointers that could dangle.
#include <memory>

#include "platform/core/log.h"

namespace fb {

// Base of everything a Ref can point at.
class Object {
 public:
  Object() : alive_(std::make_shared<bool>(true)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { *alive_ = false; }

  // False once destruction has been requested.
  bool IsAlive() const { return *alive_; }

 protected:
  void MarkDead() { *alive_ = false; }

 private:
  template <class T>
  friend class Ref;
  std::shared_ptr<bool> alive_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), alive_(p ? static_cast<const Object*>(p)->alive_ : nullptr) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // The target, or nullptr once it is gone.
  T* Get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    FB_ASSERT(p != nullptr, "dereferenced an empty or destroyed reference");
    return p;
  }
  T& operator*() const { return *operator->(); }
  void Reset() { ptr_ = nullptr; alive_.reset(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace fb
