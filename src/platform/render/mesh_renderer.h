#pragma once
// Draws a mesh with the entity's transform. Submesh i uses materials[i]; a mesh with more
// submeshes than materials repeats the last material. Renderers share their materials until
// InstanceMaterial clones one for this renderer alone.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace fb {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;

  void SetMesh(std::shared_ptr<Mesh> m) { mesh = std::move(m); }
  // Replaces every slot with this one material.
  void SetMaterial(std::shared_ptr<Material> m);
  // The material of `slot` as shared with other renderers (null when there is none).
  std::shared_ptr<Material> SharedMaterial(int slot = 0) const;
  // This renderer's own copy of the slot's material, cloned on first use.
  std::shared_ptr<Material> InstanceMaterial(int slot = 0);
  // The material a submesh draws with (null when there is none).
  const Material* MaterialFor(int submesh) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<bool> instanced_;
};

}  // namespace fb
