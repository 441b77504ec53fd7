/*
 * Maps material slots to submeshes and registers the renderer with the RenderModule while it is
 * enabled. A slot holds a shared material until InstanceMaterial swaps in a private clone, which
 * instanced_ records.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render_module.h"

namespace fb {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material) : mesh(std::move(m)) {
  if (material) materials.push_back(std::move(material));
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
  materials.assign(1, std::move(m));
  // Without this, slot 0 could still count as cloned and InstanceMaterial would hand out the new
  // shared material for editing.
  instanced_.clear();
}

std::shared_ptr<Material> MeshRenderer::SharedMaterial(int slot) const {
  FB_ASSERT(slot >= 0, "material slots start at 0");
  if (slot >= static_cast<int>(materials.size())) return nullptr;
  return materials[slot];
}

std::shared_ptr<Material> MeshRenderer::InstanceMaterial(int slot) {
  FB_ASSERT(slot >= 0, "material slots start at 0");
  // Slots added here are null, and the requested one gets a default material below.
  if (slot >= static_cast<int>(materials.size())) materials.resize(slot + 1);
  if (instanced_.size() < materials.size()) instanced_.resize(materials.size(), false);
  if (!instanced_[slot]) {
    materials[slot] = materials[slot] ? materials[slot]->Clone() : Material::Create();
    instanced_[slot] = true;
  }
  return materials[slot];
}

const Material* MeshRenderer::MaterialFor(int submesh) const {
  if (materials.empty()) return nullptr;
  // Extra submeshes reuse the last material: with two materials, submesh 5 uses index 1.
  size_t i = std::min(static_cast<size_t>(submesh), materials.size() - 1);
  return materials[i].get();
}

void MeshRenderer::OnEnable() { RenderModule::Install(GetEngine()).Register(this); }

void MeshRenderer::OnDisable() {
  if (auto* rm = GetEngine().GetModule<RenderModule>()) rm->Unregister(this);
}

}  // namespace fb
