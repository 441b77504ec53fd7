#pragma once
// The forward renderer of one engine. Components (Camera, MeshRenderer, SpriteRenderer,
// ParticleSystem, TrailRenderer) register themselves while enabled; each frame's rendering phase simulates
// the particle systems and, when an OpenGL context is current, draws every enabled camera
// in ascending depth: clear, opaque objects, then blended objects back to front, then (main
// camera only) the frame's debug lines. Without a GL context (headless runs) every object
// and its state exist and the particles run, but nothing is drawn.
// Light: one directional light (the direction the light travels, world space) and an
// ambient colour. GPU resources belong to the module and die with it.
//
// Render scale: the cameras may draw at a share of the screen's size (down to half when fixed), which is
// then stretched over the screen; what draws after the renderer (the UI) stays at full size.
// Chosen automatically unless fixed: the run loop reports each frame's work, and while the
// recent frames take longer than the target frame rate allows the scale steps down, while
// they are quick it steps back up. A step down stays only if the frames measured after it are
// quicker than before (stretching has its cost); on big windows the automatic scale may go
// below MIN_RENDER_SCALE, to where the picture drawn holds about a phone's pixels, and there
// the UI is drawn into the picture too and stretched with it.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/engine_module.h"
#include "platform/render/render_stats.h"

namespace fb {

class Engine;
class Camera;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class TrailRenderer;
class Material;
class GlRenderer;

struct DebugLine {
  glm::vec3 from, to;
  Color color;
};

class RenderModule : public EngineModule {
 public:
  explicit RenderModule(Engine& engine);
  ~RenderModule() override;

  // The engine's renderer, added on first call.
  static RenderModule& Install(Engine& engine);

  void SetLight(glm::vec3 direction, Color color, float intensity);
  void SetAmbient(Color color);
  glm::vec3 LightDirection() const { return lightDirection_; }
  Color LightColor() const { return lightColor_; }
  float LightIntensity() const { return lightIntensity_; }
  Color Ambient() const { return ambient_; }

  // The sky cameras with CameraClear::Sky paint (a MakeSkyGradient material); null: their
  // background colour.
  void SetSky(std::shared_ptr<Material> sky) { sky_ = std::move(sky); }
  const std::shared_ptr<Material>& Sky() const { return sky_; }

  static constexpr float MIN_RENDER_SCALE = 0.5f;
  // The automatic scale's floor: a share of the screen, no lower than MIN_AUTOMATIC_SCALE,
  // whose picture holds MIN_AUTOMATIC_PIXELS (never above MIN_RENDER_SCALE).
  static constexpr float MIN_AUTOMATIC_SCALE = 0.25f;
  static constexpr float MIN_AUTOMATIC_PIXELS = 540.0f * 960.0f;
  float LowestAutomaticScale() const;
  // 0 chooses the scale automatically; otherwise it is fixed (clamped to MIN_RENDER_SCALE..1).
  void SetRenderScale(float scale);
  float RenderScaleSetting() const { return fixedScale_; }
  // The scale the next frame draws at.
  float RenderScale() const { return scale_; }
  // How long the last frame's work took, pacing aside (the run loop calls this).
  void ReportFrameTime(float seconds);
  // Whether the UI draws into the smaller picture too: at the automatic scale below
  // MIN_RENDER_SCALE (big windows only), where the picture still holds about a phone's pixels,
  // enough for legible text, and where a panel drawn over millions of full-size pixels would
  // cost about as much as the scene. The stretch then comes at the end of the frame.
  bool UiInPicture() const;
  // The share of the screen's pixels, per axis, that this frame's UI draws into (1 unless the
  // UI draws into the smaller picture).
  glm::vec2 UiScale() const;

  // Smooth edges for the 3D scene: drawn multisampled and resolved, or on a software renderer
  // smoothed by a filter over the finished picture (off by default; the game turns it on from
  // its setting). Costs nothing while off.
  // With the scale chosen automatically, smoothing is the first thing to go while frames run
  // long and the last to come back.
  void SetAntiAliasing(bool on) { antiAliasing_ = on; }
  bool AntiAliasing() const { return antiAliasing_; }
  // Whether the next frame is smoothed (set, and not given up to keep the pace).
  bool Smoothing() const { return antiAliasing_ && !smoothingPaused_; }

  // Counts of the last rendering phase.
  const RenderStats& Stats() const { return stats_; }
  // Whether the last rendering phase drew (a GL context was current).
  bool DrewLastFrame() const { return drew_; }

  // Waits until the GL has carried out every command so far (benchmarks; no-op headless).
  void Finish() const;
  // Reads the current framebuffer as RGBA rows, top row first; false without a GL context.
  bool ReadPixels(int* width, int* height, std::vector<uint8_t>* rgbaTopFirst) const;

  void AddDebugLine(const DebugLine& line);
  const std::vector<DebugLine>& DebugLines() const { return lines_; }

  // Registration (the components call these from OnEnable / OnDisable).
  void Register(Camera* c);
  void Unregister(Camera* c);
  void Register(MeshRenderer* r);
  void Unregister(MeshRenderer* r);
  void Register(SpriteRenderer* r);
  void Unregister(SpriteRenderer* r);
  void Register(ParticleSystem* p);
  void Unregister(ParticleSystem* p);
  void Register(TrailRenderer* t);
  void Unregister(TrailRenderer* t);
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_; }

  void OnRender() override;
  void OnFrameEnd() override;

 private:
  Engine& engine_;
  glm::vec3 lightDirection_{0.3f, -1.0f, 0.5f};
  Color lightColor_ = Color::White();
  float lightIntensity_ = 1.0f;
  Color ambient_ = Color(0.35f, 0.38f, 0.45f);
  std::shared_ptr<Material> sky_;
  RenderStats stats_;
  bool drew_ = false;
  float fixedScale_ = 0;  // 0: automatic
  bool antiAliasing_ = false;
  bool smoothingPaused_ = false;
  // The automatic scale's first and last step: pausing or resuming smoothing; true if taken.
  bool PaceSmoothing(float typical, float budget);
  float scale_ = 1;
  // The last frames' work, for the automatic scale.
  static constexpr int FRAME_HISTORY = 16;
  float frameTimes_[FRAME_HISTORY] = {};
  int frameCount_ = 0;       // reported since the scale last changed
  // The automatic scale's steps: SCALE_STEP to the power of step_, no lower than the lowest.
  static constexpr float SCALE_STEP = 0.85f;
  static constexpr int MAX_STEPS = 10;
  // A lower step must bring the median frame under this share of a higher one to be kept.
  static constexpr float PAYING_SHARE = 0.97f;
  int step_ = 0;
  bool exploring_ = false;  // stepping down, measuring each step
  float measured_[MAX_STEPS] = {};  // each step's median frame while exploring (0: not measured)
  void SetStep(int step);
  int LowestStep() const;
  glm::ivec2 pacedScreen_{0};
  int nextFrameSlot_ = 0;
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<ParticleSystem*> particles_;
  std::vector<TrailRenderer*> trails_;
  std::vector<DebugLine> lines_;
  std::unique_ptr<GlRenderer> gl_;
  friend class GlRenderer;
};

}  // namespace fb
