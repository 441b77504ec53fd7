#pragma once
// Templates: stored entity trees from which entities are created during play. A template is
// a named build function that fills in a fresh root entity (adding children and components
// and setting their fields). Instantiate runs the build with component wake-up held back,
// places the root, and only then wakes the tree, so the whole tree exists before any Awake.
#include <functional>
#include <memory>
#include <string>

namespace fb {

class Entity;

struct EntityTemplate {
  std::string name;
  std::function<void(Entity& root)> build;
};

using TemplateRef = std::shared_ptr<const EntityTemplate>;

inline TemplateRef MakeTemplate(std::string name, std::function<void(Entity&)> build) {
  return std::make_shared<const EntityTemplate>(EntityTemplate{std::move(name), std::move(build)});
}

}  // namespace fb
