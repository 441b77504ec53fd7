#pragma once
// The OpenGL 3.3 side of RenderModule (internal to the render module): shaders, the GPU
// copies of meshes and textures, and the per-frame draw lists. Everything it creates belongs
// to the one GL context it was made in; when another context becomes current the caches are
// forgotten and rebuilt there. Dead meshes and textures are swept from the caches
// periodically. The draw lists are reused from frame to frame, so a steady scene allocates
// nothing.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/render/material.h"

namespace fb {

class RenderModule;
class Camera;
class Mesh;
class Texture;
class ParticleSystem;
struct RenderStats;

class GlRenderer {
 public:
  explicit GlRenderer(RenderModule& module);
  ~GlRenderer();

  // Draws the frame into the current framebuffer; false when no GL context is current.
  bool Render(RenderStats& stats);

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    uint32_t version = 0;
    std::vector<std::pair<uint32_t, uint32_t>> submeshes;  // first index, index count
    std::weak_ptr<Mesh> owner;
  };
  struct GpuTexture {
    unsigned id = 0;
    uint32_t version = 0;
    std::weak_ptr<Texture> owner;
  };
  enum class ItemKind : uint8_t { Mesh, Sprite, Particles };
  struct DrawItem {
    ItemKind kind;
    const Material* material;      // Mesh
    const void* source;            // GpuMesh* for meshes, SpriteRenderer*, ParticleSystem*
    int submesh;
    glm::mat4 model;
    float depth;                   // view depth, for sorting blended items
    int order;
    int sequence;                  // position before sorting
  };
  struct LineVertex {
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;
  };

  bool EnsureContext();
  void Forget();
  void DeleteAll();
  void Sweep();
  bool BuildPrograms();
  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  unsigned TextureFor(const std::shared_ptr<Texture>& tex);
  void DrawCamera(const Camera& cam, bool isMain, RenderStats& stats);
  void DrawSky(const Material& sky, glm::ivec4 rect, RenderStats& stats);
  void DrawMeshItem(const DrawItem& it, RenderStats& stats);
  void DrawSpriteItem(const DrawItem& it, RenderStats& stats);
  void DrawParticles(const ParticleSystem& ps, RenderStats& stats);
  void DrawLines(RenderStats& stats);
  void SetBlend(BlendMode mode);
  void SetMaterialUniforms(const Color& color, unsigned texture, glm::vec4 uvST, bool lit);

  RenderModule& module_;
  void* context_ = nullptr;
  bool ready_ = false;
  bool failed_ = false;
  int64_t frame_ = 0;

  unsigned meshProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0;
  unsigned emptyVao_ = 0, dynVao_ = 0, dynVbo_ = 0;
  size_t dynCapacity_ = 0;
  unsigned whiteTex_ = 0;
  struct {
    int model, viewProj, normalMat, uvST, color, tex, lit, lightDir, lightColor, ambient;
  } mu_{};
  struct {
    int viewport, top, horizon, bottom;
  } su_{};
  struct {
    int viewProj, tex;
  } pu_{};

  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  std::shared_ptr<Texture> dotTexture_;
  std::shared_ptr<Mesh> quad_;

  glm::mat4 view_{1}, proj_{1}, viewProj_{1};
  glm::vec3 camRight_{1, 0, 0}, camUp_{0, 1, 0}, camPos_{0};
  std::vector<Camera*> cameraOrder_;
  std::vector<DrawItem> opaque_, blended_;
  std::vector<LineVertex> scratch_;
  BlendMode blendState_ = BlendMode::Opaque;
};

}  // namespace fb
