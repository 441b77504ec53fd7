#pragma once
// The OpenGL 3.3 side of RenderModule (internal to the render module): shaders, the GPU
// copies of meshes and textures, and the per-frame draw lists. Everything it creates belongs
// to the one GL context it was made in; when another context becomes current the caches are
// forgotten and rebuilt there. Dead meshes and textures are swept from the caches
// periodically. The draw lists are reused from frame to frame, so a steady scene allocates
// nothing.
//
// Each camera draws what lies in its view (objects whose bounds are wholly outside its
// frustum are skipped) in as few draw calls as the states allow: every mesh and sprite is an
// instance (its matrices, colour and texture placement go in a per-frame instance buffer),
// opaque instances are grouped by mesh, texture and state, and blended ones, kept in their
// back-to-front order, share a call with their neighbours when those match. A round primitive
// that covers only a few pixels is drawn with its coarse twin (Mesh::LowDetail).
//
// At a render scale below 1 the cameras draw into an offscreen target that many times the
// screen's size, which is then stretched over the screen; whatever draws after the renderer
// (the UI) draws at full size on top, unless the UI is asked into the smaller picture too:
// then the stretch waits for the end of the frame. With anti-aliasing on they draw into a
// multisampled target of that same size first, resolved into the picture before it is
// stretched; on a software renderer, where multisampling is dear, into a plain picture that a
// smoothing filter then copies across.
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
class TrailRenderer;
struct RenderStats;

class GlRenderer {
 public:
  explicit GlRenderer(RenderModule& module);
  ~GlRenderer();

  // Draws the frame into the current framebuffer at `scale` of its size (0 < scale <= 1);
  // false when no GL context is current. With `uiInPicture`, a picture drawn smaller is left
  // bound for the UI to draw into too, and FinishFrame stretches it over the screen.
  bool Render(RenderStats& stats, float scale, bool uiInPicture);
  // Stretches a picture that Render left for the UI (nothing otherwise).
  void FinishFrame(RenderStats& stats);
  // The share of the screen's pixels the UI draws into, per axis (1 unless Render left it the
  // smaller picture).
  glm::vec2 UiScale() const { return uiScale_; }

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
  // What one instance of a mesh or sprite takes to the vertex shader.
  struct Instance {
    glm::mat4 model;
    glm::vec3 normal0, normal1, normal2;  // columns of the normal matrix
    glm::vec4 color;
    glm::vec4 uvST;  // uv = mesh uv * xy + zw
  };
  enum class ItemKind : uint8_t { Mesh, Particles, Trail };
  // Instances share a draw call when every field but `instance` is the same.
  struct DrawItem {
    ItemKind kind;
    BlendMode blend;
    bool lit;
    uint8_t doubleSided;           // faces culled: 0 the back, 1 none, 2 the front (an outline)
    bool mirrored;
    const GpuMesh* mesh;           // Mesh items (sprites draw the quad)
    int submesh;
    unsigned texture;
    const void* effect;            // the ParticleSystem or TrailRenderer of those items
    float depth;                   // view depth, for sorting blended items
    int order;
    int sequence;                  // position before sorting
    Instance instance;
  };
  struct LineVertex {
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;
  };
  // The view frustum's six planes (inside: dot(xyz, p) + w >= 0).
  struct Frustum {
    glm::vec4 planes[6];
    bool Outside(glm::vec3 centre, glm::vec3 halfExtent) const;
  };

  bool EnsureContext();
  void Forget();
  void DeleteAll();
  void Sweep();
  bool BuildPrograms();
  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  void BindInstanceAttributes(unsigned vao);
  unsigned TextureFor(const std::shared_ptr<Texture>& tex);
  // The offscreen target for a render scale below 1, sized `size`; false if it cannot be made.
  bool EnsureTarget(glm::ivec2 size);
  // The multisampled target the cameras draw into for smooth edges, sized `size`, its colour
  // in the format of `resolveInto` (the framebuffer it is resolved into); false if the driver
  // cannot make one (then edges stay as they fall).
  bool EnsureMultisampleTarget(glm::ivec2 size, unsigned resolveInto);
  // Resolves the multisampled picture into `into`; the first resolve into a new target is
  // checked, and one the driver refuses turns multisampling off for good (the filter takes over).
  void ResolveMultisampled(glm::ivec2 size, unsigned into);
  // The picture the cameras draw into for the smoothing filter, sized `size`.
  bool EnsureSmoothingTarget(glm::ivec2 size);
  void DrawCamera(const Camera& cam, bool isMain, float scale, RenderStats& stats);
  void DrawSky(const Material& sky, glm::ivec4 rect, RenderStats& stats);
  void CollectMeshes(const Camera& cam, const Frustum& frustum, glm::vec3 camFwd);
  void CollectSprites(const Camera& cam, const Frustum& frustum, glm::vec3 camFwd);
  // Draws items [first, last) that share their state in one instanced call.
  void DrawBatch(const DrawItem* first, const DrawItem* last, size_t instanceOffset, RenderStats& stats);
  void DrawParticles(const ParticleSystem& ps, RenderStats& stats);
  void DrawTrail(const TrailRenderer& trail, RenderStats& stats);
  // Streams scratch_ to the dynamic buffer and draws it as `primitive`s with `texture`.
  void DrawScratch(unsigned primitive, unsigned texture, RenderStats& stats);
  void DrawLines(RenderStats& stats);
  // Binds the dynamic vertex buffer and copies scratch_ into it, growing it when it is short.
  void UploadScratchVertices();
  void SetBlend(BlendMode mode);
  // One full-screen triangle into `fbo` over `size` pixels, reading `texture` (of
  // `textureSize`; its texel size goes to `texelUniform` unless that is -1).
  void DrawFullScreen(unsigned program, int texUniform, int pixelUniform, unsigned texture, unsigned fbo,
                      glm::ivec2 size, int texelUniform, glm::ivec2 textureSize, RenderStats& stats);

  RenderModule& module_;
  // A picture left bound for the UI, to be stretched into pendingFbo_ over pendingScreen_.
  bool pendingStretch_ = false;
  glm::ivec2 pendingScreen_{0};
  unsigned pendingFbo_ = 0;
  glm::vec2 uiScale_{1};
  void* context_ = nullptr;
  bool ready_ = false;
  bool failed_ = false;
  int64_t frame_ = 0;

  unsigned meshProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0;
  unsigned emptyVao_ = 0, dynVao_ = 0, dynVbo_ = 0, instanceVbo_ = 0;
  size_t dynCapacity_ = 0, instanceCapacity_ = 0;
  unsigned whiteTex_ = 0;
  unsigned targetFbo_ = 0, targetColor_ = 0, targetDepth_ = 0;
  glm::ivec2 targetSize_{0};
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  glm::ivec2 msaaSize_{0};
  unsigned msaaFormat_ = 0;      // the colour format the target was made in
  bool msaaChecked_ = false;     // whether a resolve into the current target has been checked
  unsigned resolveFormat_ = 0, resolveFormatFbo_ = 0;  // the last framebuffer resolved into, its format
  int msaaSamples_ = -1;  // -1 until asked of the driver; 0 when it offers none
  unsigned postFbo_ = 0, postColor_ = 0, postDepth_ = 0, smoothProgram_ = 0;
  glm::ivec2 postSize_{0};
  bool softwareRenderer_ = false;  // smooths by the filter, not by multisampling
  struct {
    int tex, texel, pixel;
  } su2_{};
  unsigned stretchProgram_ = 0;
  struct {
    int tex, pixel;
  } stu_{};
  struct {
    int viewProj, tex, lit, lightDir, lightColor, ambient;
  } mu_{};
  struct {
    int viewport, top, horizon, bottom;
  } su_{};
  struct {
    int viewProj, tex;
  } pu_{};

  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  std::shared_ptr<Texture> dotTexture_, ribbonTexture_;
  std::shared_ptr<Mesh> quad_;
  GpuMesh* quadGpu_ = nullptr;

  glm::mat4 view_{1}, proj_{1}, viewProj_{1};
  glm::vec3 camRight_{1, 0, 0}, camUp_{0, 1, 0}, camPos_{0};
  float pixelsPerUnitAtOne_ = 0;
  std::vector<Camera*> cameraOrder_;
  std::vector<DrawItem> opaque_, blended_;
  std::vector<Instance> instances_;
  std::vector<LineVertex> scratch_;
  BlendMode blendState_ = BlendMode::Opaque;
};

}  // namespace fb
