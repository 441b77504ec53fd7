// GlRenderer: the OpenGL side of the render module. In order:
//   shader sources and their building   the mesh, sky and particle programs
//   context and caches                  finding the current context, GPU meshes and textures
//   the frame                           cameras in depth order, the sky, then sorted draw lists
//   draw items                          meshes, sprites, particles and debug lines
#include "platform/render/gl_renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_module.h"
#include "platform/render/render_stats.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

namespace fb {

namespace {

const char* MESH_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUvST;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uUvST.xy + uUvST.zw;
  gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
}
)";

const char* MESH_FS = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec4 c = uColor * texture(uTex, vUv);
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float d = max(dot(n, -uLightDir), 0.0);
    c.rgb *= uAmbient + uLightColor * d;
  }
  fragColor = c;
}
)";

const char* SKY_VS = R"(#version 330 core
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* SKY_FS = R"(#version 330 core
uniform vec4 uViewport;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
  float t = clamp((gl_FragCoord.y - uViewport.y) / uViewport.w, 0.0, 1.0);
  fragColor = t > 0.5 ? mix(uHorizon, uTop, (t - 0.5) * 2.0) : mix(uBottom, uHorizon, t * 2.0);
}
)";

const char* PARTICLE_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* PARTICLE_FS = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

// True when the shader or program `object` reached `status`; otherwise logs `failure` with
// the object's info log. `getIv` and `getLog` are the shader's or the program's getters.
template <class GetIv, class GetLog>
bool Reached(GLuint object, GLenum status, GetIv getIv, GetLog getLog, const char* failure) {
  GLint ok = 0;
  getIv(object, status, &ok);
  if (ok) return true;
  char log[1024];
  getLog(object, sizeof log, nullptr, log);
  Log("renderer: %s: %s", failure, log);
  return false;
}

GLuint Compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  if (!Reached(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "a shader does not compile")) {
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
  if (!v || !f) {
    // glDeleteShader ignores 0, so whichever half compiled is freed.
    glDeleteShader(v);
    glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  if (!Reached(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "a shader program does not link")) {
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

bool LayerVisible(const Camera& cam, const Entity& e) { return (cam.cullingMask >> e.Layer()) & 1u; }

}  // namespace

GlRenderer::GlRenderer(RenderModule& module) : module_(module) {
  opaque_.reserve(256);
  blended_.reserve(256);
  scratch_.reserve(1024);
}

GlRenderer::~GlRenderer() {
  // GL names only mean something in their own context; with it gone there is nothing to free.
  if (ready_ && SDL_GL_GetCurrentContext() == context_) DeleteAll();
}

void GlRenderer::Forget() {
  meshes_.clear();
  textures_.clear();
  meshProgram_ = skyProgram_ = particleProgram_ = 0;
  emptyVao_ = dynVao_ = dynVbo_ = whiteTex_ = 0;
  dynCapacity_ = 0;
  ready_ = false;
  failed_ = false;
}

void GlRenderer::DeleteAll() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(skyProgram_);
  glDeleteProgram(particleProgram_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &dynVao_);
  glDeleteBuffers(1, &dynVbo_);
  glDeleteTextures(1, &whiteTex_);
  Forget();
}

bool GlRenderer::EnsureContext() {
  void* ctx = SDL_GL_GetCurrentContext();
  if (!ctx) return false;
  if (ctx != context_) {
    Forget();
    context_ = ctx;
  }
  if (failed_) return false;
  if (!ready_) {
    if (!BuildPrograms()) {
      failed_ = true;
      Log("renderer: cannot build the shaders; nothing will be drawn");
      return false;
    }
    ready_ = true;
  }
  return true;
}

bool GlRenderer::BuildPrograms() {
  meshProgram_ = Link(MESH_VS, MESH_FS);
  skyProgram_ = Link(SKY_VS, SKY_FS);
  particleProgram_ = Link(PARTICLE_VS, PARTICLE_FS);
  if (!meshProgram_ || !skyProgram_ || !particleProgram_) return false;
  auto mu = [&](const char* n) { return glGetUniformLocation(meshProgram_, n); };
  mu_ = {mu("uModel"), mu("uViewProj"), mu("uNormalMat"), mu("uUvST"), mu("uColor"),
         mu("uTex"),   mu("uLit"),      mu("uLightDir"),  mu("uLightColor"), mu("uAmbient")};
  auto su = [&](const char* n) { return glGetUniformLocation(skyProgram_, n); };
  su_ = {su("uViewport"), su("uTop"), su("uHorizon"), su("uBottom")};
  pu_ = {glGetUniformLocation(particleProgram_, "uViewProj"), glGetUniformLocation(particleProgram_, "uTex")};

  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &dynVao_);
  glGenBuffers(1, &dynVbo_);
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, color)));
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTex_);
  glBindTexture(GL_TEXTURE_2D, whiteTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  if (!dotTexture_) dotTexture_ = Texture::ParticleDot(32);
  if (!quad_) quad_ = Mesh::Primitive(PrimitiveType::Quad);
  return true;
}

GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
  GpuMesh& g = meshes_[mesh->Id()];
  if (g.vao && g.version == mesh->Version()) return &g;
  const MeshData& d = mesh->Data();
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  } else {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  }
  std::vector<float> verts(d.positions.size() * 8, 0.0f);
  for (size_t i = 0; i < d.positions.size(); ++i) {
    float* v = &verts[i * 8];
    v[0] = d.positions[i].x, v[1] = d.positions[i].y, v[2] = d.positions[i].z;
    if (i < d.normals.size()) v[3] = d.normals[i].x, v[4] = d.normals[i].y, v[5] = d.normals[i].z;
    if (i < d.uvs.size()) v[6] = d.uvs[i].x, v[7] = d.uvs[i].y;
  }
  std::vector<uint32_t> idx;
  idx.reserve(d.TriangleCount() * 3);
  g.submeshes.clear();
  for (const auto& s : d.submeshes) {
    g.submeshes.push_back({static_cast<uint32_t>(idx.size()), static_cast<uint32_t>(s.size() / 3 * 3)});
    for (size_t k = 0; k + 2 < s.size(); k += 3)
      for (int j = 0; j < 3; ++j) idx.push_back(s[k + j] < d.positions.size() ? s[k + j] : 0);
  }
  glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(float), verts.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(uint32_t), idx.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  g.version = mesh->Version();
  g.owner = mesh;
  return &g;
}

unsigned GlRenderer::TextureFor(const std::shared_ptr<Texture>& tex) {
  if (!tex) return whiteTex_;
  GpuTexture& g = textures_[tex->Id()];
  if (g.id && g.version == tex->Version()) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->Width(), tex->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               tex->Pixels().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  GLint wrap = tex->Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  g.version = tex->Version();
  g.owner = tex;
  return g.id;
}

void GlRenderer::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::SetBlend(BlendMode mode) {
  if (mode == blendState_) return;
  blendState_ = mode;
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  } else {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (mode == BlendMode::Alpha)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  }
}

bool GlRenderer::Render(RenderStats& stats) {
  if (!EnsureContext()) return false;
  if (++frame_ % 240 == 0) Sweep();

  Engine& engine = module_.engine_;
  const glm::ivec2 screen = engine.screenSize;
  glEnable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Front faces wind clockwise seen from outside, and the picture is not mirrored, so they
  // wind clockwise on screen too.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  blendState_ = BlendMode::Opaque;

  cameraOrder_.clear();
  for (Camera* c : module_.cameras_)
    if (c->IsActiveAndEnabled()) cameraOrder_.push_back(c);
  // Insertion sort: stable like the registration order, and no scratch memory (few cameras).
  for (size_t i = 1; i < cameraOrder_.size(); ++i)
    for (size_t j = i; j > 0 && cameraOrder_[j]->depth < cameraOrder_[j - 1]->depth; --j)
      std::swap(cameraOrder_[j], cameraOrder_[j - 1]);

  if (cameraOrder_.empty()) {
    // Nothing looks at the scene: show the sky (or a plain dusk) rather than stale pixels.
    static const auto fallback = Material::MakeSkyGradient(Color::Hex(0x1d2433), Color::Hex(0x3a4660), Color::Hex(0x10131b));
    glm::ivec4 all(0, 0, screen.x, screen.y);
    glViewport(0, 0, screen.x, screen.y);
    glScissor(0, 0, screen.x, screen.y);
    DrawSky(module_.sky_ ? *module_.sky_ : *fallback, all, stats);
  }
  Camera* main = Camera::Main(engine);
  for (Camera* c : cameraOrder_) DrawCamera(*c, c == main, stats);

  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
  return true;
}

void GlRenderer::DrawSky(const Material& sky, glm::ivec4 rect, RenderStats& stats) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram_);
  glUniform4f(su_.viewport, static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.z),
              static_cast<float>(std::max(rect.w, 1)));
  Color top = sky.isSky ? sky.skyTop : sky.color, hor = sky.isSky ? sky.skyHorizon : sky.color,
        bot = sky.isSky ? sky.skyBottom : sky.color;
  glUniform4f(su_.top, top.r, top.g, top.b, top.a);
  glUniform4f(su_.horizon, hor.r, hor.g, hor.b, hor.a);
  glUniform4f(su_.bottom, bot.r, bot.g, bot.b, bot.a);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats.drawCalls++;
  stats.triangles++;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  blendState_ = BlendMode::Opaque;
}

void GlRenderer::SetMaterialUniforms(const Color& color, unsigned texture, glm::vec4 uvST, bool lit) {
  glUniform4f(mu_.color, color.r, color.g, color.b, color.a);
  glUniform4f(mu_.uvST, uvST.x, uvST.y, uvST.z, uvST.w);
  glUniform1i(mu_.lit, lit ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
}

void GlRenderer::DrawCamera(const Camera& cam, bool isMain, RenderStats& stats) {
  const glm::ivec4 r = cam.PixelRect();
  if (r.z <= 0 || r.w <= 0) return;
  stats.cameras++;
  glViewport(r.x, r.y, r.z, r.w);
  glScissor(r.x, r.y, r.z, r.w);
  glDepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case CameraClear::Sky:
      if (module_.sky_) {
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawSky(*module_.sky_, r, stats);
        break;
      }
      [[fallthrough]];
    case CameraClear::SolidColor: {
      Color b = cam.backgroundColor;
      glClearColor(b.r, b.g, b.b, b.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClear::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Nothing:
      break;
  }

  view_ = cam.ViewMatrix();
  proj_ = cam.ProjectionMatrix();
  viewProj_ = proj_ * view_;
  const Transform& ct = cam.GetTransform();
  camPos_ = ct.Position();
  camRight_ = ct.Right();
  camUp_ = ct.Up();
  const glm::vec3 camFwd = ct.Forward();
  auto viewDepth = [&](glm::vec3 p) { return glm::dot(p - camPos_, camFwd); };

  opaque_.clear();
  blended_.clear();
  for (MeshRenderer* mr : module_.meshes_) {
    if (!mr->IsActiveAndEnabled() || !mr->mesh || mr->mesh->Data().Empty()) continue;
    if (!LayerVisible(cam, mr->GetEntity())) continue;
    GpuMesh* g = Upload(mr->mesh);
    const glm::mat4 model = mr->GetTransform().LocalToWorld();
    float depth = 0;
    bool depthKnown = false;
    for (int s = 0; s < static_cast<int>(g->submeshes.size()); ++s) {
      const Material* m = mr->MaterialFor(s);
      if (!m || g->submeshes[s].second == 0) continue;
      if (m->blend == BlendMode::Opaque) {
        opaque_.push_back({ItemKind::Mesh, m, g, s, model, 0, 0, 0});
      } else {
        if (!depthKnown) {
          glm::vec3 c = 0.5f * (mr->mesh->BoundsMin() + mr->mesh->BoundsMax());
          depth = viewDepth(glm::vec3(model * glm::vec4(c, 1)));
          depthKnown = true;
        }
        blended_.push_back({ItemKind::Mesh, m, g, s, model, depth, m->sortingOrder, 0});
      }
    }
  }
  for (SpriteRenderer* sr : module_.sprites_) {
    if (!sr->IsActiveAndEnabled() || !sr->HasSprite() || !LayerVisible(cam, sr->GetEntity())) continue;
    const glm::mat4 model = sr->GetTransform().LocalToWorld();
    DrawItem it{ItemKind::Sprite, nullptr, sr, 0, model, viewDepth(glm::vec3(model[3])), sr->sortingOrder, 0};
    (sr->blend == BlendMode::Opaque ? opaque_ : blended_).push_back(it);
  }
  for (ParticleSystem* ps : module_.particles_) {
    if (!ps->IsActiveAndEnabled() || ps->AliveCount() == 0 || !LayerVisible(cam, ps->GetEntity())) continue;
    blended_.push_back({ItemKind::Particles, nullptr, ps, 0, glm::mat4(1), viewDepth(ps->GetTransform().Position()),
                        ps->sortingOrder, 0});
  }

  // Opaque: grouped by mesh to spare state changes. Blended: order, then far to near.
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) { return a.source < b.source; });
  // Ties keep the order of addition (std::stable_sort would allocate every frame).
  for (size_t i = 0; i < blended_.size(); ++i) blended_[i].sequence = static_cast<int>(i);
  std::sort(blended_.begin(), blended_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.sequence < b.sequence;
  });

  const glm::vec3 l = module_.lightDirection_;
  const Color lc = module_.lightColor_;
  const float li = module_.lightIntensity_;
  const Color am = module_.ambient_;
  glUseProgram(meshProgram_);
  glUniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
  glUniform3f(mu_.lightDir, l.x, l.y, l.z);
  glUniform3f(mu_.lightColor, lc.r * li, lc.g * li, lc.b * li);
  glUniform3f(mu_.ambient, am.r, am.g, am.b);
  glUniform1i(mu_.tex, 0);
  glUniform1i(pu_.tex, 0);

  SetBlend(BlendMode::Opaque);
  for (const DrawItem& it : opaque_) {
    if (it.kind == ItemKind::Mesh)
      DrawMeshItem(it, stats);
    else
      DrawSpriteItem(it, stats);
  }
  for (const DrawItem& it : blended_) {
    if (it.kind == ItemKind::Mesh)
      DrawMeshItem(it, stats);
    else if (it.kind == ItemKind::Sprite)
      DrawSpriteItem(it, stats);
    else
      DrawParticles(*static_cast<const ParticleSystem*>(it.source), stats);
  }
  if (isMain && !module_.lines_.empty()) DrawLines(stats);
  SetBlend(BlendMode::Opaque);
}

void GlRenderer::DrawMeshItem(const DrawItem& it, RenderStats& stats) {
  const GpuMesh& g = *static_cast<const GpuMesh*>(it.source);
  const Material& m = *it.material;
  glUseProgram(meshProgram_);
  SetBlend(m.blend);
  if (m.doubleSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  // A mirroring transform turns the winding over.
  glFrontFace(glm::determinant(glm::mat3(it.model)) < 0 ? GL_CCW : GL_CW);
  glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(it.model)));
  glUniformMatrix4fv(mu_.model, 1, GL_FALSE, glm::value_ptr(it.model));
  glUniformMatrix3fv(mu_.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
  SetMaterialUniforms(m.color, TextureFor(m.texture), glm::vec4(m.textureScale, m.textureOffset), m.lit);
  glBindVertexArray(g.vao);
  const auto [first, count] = g.submeshes[it.submesh];
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 4));
  stats.drawCalls++;
  stats.triangles += static_cast<int>(count / 3);
}

void GlRenderer::DrawSpriteItem(const DrawItem& it, RenderStats& stats) {
  const SpriteRenderer& sr = *static_cast<const SpriteRenderer*>(it.source);
  const Sprite& s = *sr.GetSprite();
  GpuMesh* g = Upload(quad_);
  // The unit quad is centred; move it so the pivot sits at the origin, then size it.
  glm::mat4 model = glm::translate(it.model, glm::vec3((0.5f - s.pivot.x) * s.size.x, (0.5f - s.pivot.y) * s.size.y, 0));
  model = glm::scale(model, glm::vec3(s.size.x * (sr.flipX ? -1.0f : 1.0f), s.size.y, 1));
  glUseProgram(meshProgram_);
  SetBlend(sr.blend);
  glDisable(GL_CULL_FACE);
  glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix4fv(mu_.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(mu_.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
  SetMaterialUniforms(sr.color, TextureFor(s.texture), glm::vec4(s.uvRect.z, s.uvRect.w, s.uvRect.x, s.uvRect.y), sr.lit);
  glBindVertexArray(g->vao);
  const auto [first, count] = g->submeshes[0];
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 4));
  stats.drawCalls++;
  stats.triangles += static_cast<int>(count / 3);
}

void GlRenderer::DrawParticles(const ParticleSystem& ps, RenderStats& stats) {
  const auto& parts = ps.Particles();
  scratch_.clear();
  for (const Particle& p : parts) {
    glm::vec3 c = ps.WorldPosition(p);
    glm::vec3 rx = camRight_ * (p.size * 0.5f), uy = camUp_ * (p.size * 0.5f);
    glm::vec4 col(p.color.r, p.color.g, p.color.b, p.color.a);
    LineVertex a{c - rx - uy, {0, 0}, col}, b{c + rx - uy, {1, 0}, col}, d{c + rx + uy, {1, 1}, col},
        e{c - rx + uy, {0, 1}, col};
    scratch_.push_back(a);
    scratch_.push_back(b);
    scratch_.push_back(d);
    scratch_.push_back(a);
    scratch_.push_back(d);
    scratch_.push_back(e);
  }
  if (scratch_.empty()) return;
  glUseProgram(particleProgram_);
  glUniformMatrix4fv(pu_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
  SetBlend(ps.blend == BlendMode::Opaque ? BlendMode::Alpha : ps.blend);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureFor(ps.texture ? ps.texture : dotTexture_));
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  const size_t bytes = scratch_.size() * sizeof(LineVertex);
  if (bytes > dynCapacity_) {
    dynCapacity_ = std::max(bytes, dynCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, dynCapacity_, nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, scratch_.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size()));
  stats.drawCalls++;
  stats.triangles += static_cast<int>(parts.size() * 2);
  stats.particles += static_cast<int>(parts.size());
}

void GlRenderer::DrawLines(RenderStats& stats) {
  scratch_.clear();
  for (const DebugLine& l : module_.lines_) {
    glm::vec4 c(l.color.r, l.color.g, l.color.b, l.color.a);
    scratch_.push_back({l.from, {0.5f, 0.5f}, c});
    scratch_.push_back({l.to, {0.5f, 0.5f}, c});
  }
  glUseProgram(particleProgram_);
  glUniformMatrix4fv(pu_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
  SetBlend(BlendMode::Alpha);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, whiteTex_);
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  const size_t bytes = scratch_.size() * sizeof(LineVertex);
  if (bytes > dynCapacity_) {
    dynCapacity_ = std::max(bytes, dynCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, dynCapacity_, nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, scratch_.data());
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(scratch_.size()));
  stats.drawCalls++;
}

}  // namespace fb
