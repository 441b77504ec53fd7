// GlRenderer: the OpenGL side of the render module. In order:
//   shader sources and their building   the mesh, sky and particle programs
//   context and caches                  finding the current context, GPU meshes and textures
//   the frame                           cameras in depth order, the sky, then sorted draw lists
//   draw items                          meshes, sprites, particles and debug lines
#include "platform/render/gl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <cstddef>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl_api.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_module.h"
#include "platform/render/render_stats.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/render/trail_renderer.h"

namespace fb {

namespace {

const char* MESH_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMat;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iUvST;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vNormal = iNormalMat * aNormal;
  vUv = aUv * iUvST.xy + iUvST.zw;
  vColor = iColor;
  gl_Position = uViewProj * (iModel * vec4(aPos, 1.0));
}
)";

const char* MESH_FS = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTex, vUv);
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float d = max(dot(n, -uLightDir), 0.0);
    c.rgb *= uAmbient + uLightColor * d;
  }
  fragColor = c;
}
)";

// Needs no vertex data: the corners (-1, -1), (3, -1) and (-1, 3) form one triangle that covers
// the whole viewport.
const char* SKY_VS = R"(#version 330 core
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// gl_FragCoord counts from the bottom of the window, so the viewport's own start is taken off
// first. The horizon colour sits at half height: t = 0.75 is an even mix of horizon and top, t =
// 0.25 of bottom and horizon.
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

// Positions arrive in world space, so there is no model matrix. The three locations must match the
// LineVertex attributes set up in BuildPrograms.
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

// Smooth edges after the fact, for renderers on which multisampling costs too much: each pixel
// looks at its four diagonal neighbours, finds the direction an edge runs through it and, where
// the contrast is high enough, blends along that direction (the well-known fast approximate
// anti-aliasing filter, in its short form). uTexel is one pixel of the picture read, uPixel one
// pixel of the picture written: a picture drawn smaller is smoothed and stretched in one pass.
const char* SMOOTH_FS = R"(#version 330 core
uniform sampler2D uTex;
uniform vec2 uTexel;
uniform vec2 uPixel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(vec2 uv) { return texture(uTex, uv).rgb; }
void main() {
  vec2 uv = gl_FragCoord.xy * uPixel;
  vec3 m = At(uv);
  float lm = Luma(m);
  float nw = Luma(At(uv + vec2(-1.0, 1.0) * uTexel)), ne = Luma(At(uv + vec2(1.0, 1.0) * uTexel));
  float sw = Luma(At(uv + vec2(-1.0, -1.0) * uTexel)), se = Luma(At(uv + vec2(1.0, -1.0) * uTexel));
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.04, hi * 0.1)) {
    fragColor = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 0.0078125);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (At(uv - dir * (1.0 / 6.0)) + At(uv + dir * (1.0 / 6.0)));
  vec3 b = 0.5 * a + 0.25 * (At(uv - dir * 0.5) + At(uv + dir * 0.5));
  float lb = Luma(b);
  fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

// The scene drawn smaller, stretched over the screen with one full-screen triangle: on a
// software renderer this costs a fraction of a filtered framebuffer blit.
const char* STRETCH_FS = R"(#version 330 core
uniform sampler2D uTex;
uniform vec2 uPixel;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTex, gl_FragCoord.xy * uPixel).rgb, 1.0); }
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

GLuint Compile(GLenum type, const char* source) {
  const std::string prepared = PrepareShaderSource(source);
  const char* src = prepared.c_str();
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

// Bit n of the mask stands for layer n: mask 5 shows layers 0 and 2 but not 1. The layer must lie
// in 0..31, as a longer shift of a 32-bit value is undefined.
bool LayerVisible(const Camera& cam, const Entity& e) { return (cam.cullingMask >> e.Layer()) & 1u; }

// Instance attributes: the model matrix (four columns), the normal matrix (three), colour and
// texture placement, in the mesh shader's locations.
constexpr unsigned INSTANCE_MODEL = 3, INSTANCE_NORMAL = 7, INSTANCE_COLOR = 10, INSTANCE_UV = 11;
constexpr unsigned INSTANCE_LOCATIONS = 9;

// Below this radius on screen (pixels) a round primitive is drawn with its coarse twin.
constexpr float LOW_DETAIL_PIXELS = 12.0f;

glm::vec4 ToVec4(Color c) { return {c.r, c.g, c.b, c.a}; }

// The world-space box around a local box under `model`: its centre and half size.
void WorldBounds(const glm::mat4& model, glm::vec3 lo, glm::vec3 hi, glm::vec3* centre, glm::vec3* half) {
  const glm::vec3 c = 0.5f * (lo + hi), e = 0.5f * (hi - lo);
  *centre = glm::vec3(model * glm::vec4(c, 1));
  const glm::mat3 m(model);
  *half = glm::abs(m[0]) * e.x + glm::abs(m[1]) * e.y + glm::abs(m[2]) * e.z;
}

}  // namespace

GlRenderer::GlRenderer(RenderModule& module) : module_(module) {
  opaque_.reserve(256);
  blended_.reserve(256);
  instances_.reserve(512);
  scratch_.reserve(1024);
}

GlRenderer::~GlRenderer() {
  // GL names only mean something in their own context; with it gone there is nothing to free.
  if (ready_ && SDL_GL_GetCurrentContext() == context_) DeleteAll();
}

void GlRenderer::Forget() {
  meshes_.clear();
  textures_.clear();
  quadGpu_ = nullptr;
  meshProgram_ = skyProgram_ = particleProgram_ = smoothProgram_ = stretchProgram_ = 0;
  postFbo_ = postColor_ = postDepth_ = 0;
  postSize_ = glm::ivec2(0);
  emptyVao_ = dynVao_ = dynVbo_ = instanceVbo_ = whiteTex_ = 0;
  targetFbo_ = targetColor_ = targetDepth_ = 0;
  targetSize_ = glm::ivec2(0);
  msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
  msaaSize_ = glm::ivec2(0);
  msaaFormat_ = resolveFormat_ = resolveFormatFbo_ = 0;
  msaaSamples_ = -1;
  dynCapacity_ = instanceCapacity_ = 0;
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
  glDeleteProgram(smoothProgram_);
  glDeleteProgram(stretchProgram_);
  glDeleteFramebuffers(1, &postFbo_);
  glDeleteTextures(1, &postColor_);
  glDeleteRenderbuffers(1, &postDepth_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &dynVao_);
  glDeleteBuffers(1, &dynVbo_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteTextures(1, &whiteTex_);
  glDeleteFramebuffers(1, &targetFbo_);
  glDeleteTextures(1, &targetColor_);
  glDeleteRenderbuffers(1, &targetDepth_);
  glDeleteFramebuffers(1, &msaaFbo_);
  glDeleteRenderbuffers(1, &msaaColor_);
  glDeleteRenderbuffers(1, &msaaDepth_);
  Forget();
}

// Returns true only with a current context and working shaders. A changed context discards all
// cached names before anything is rebuilt. A failed build is remembered, so it is logged once and
// not repeated each frame until the context changes.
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
  // The sky's full-screen triangle carries the smoothing pass too; without it edges stay as
  // they fall.
  smoothProgram_ = Link(SKY_VS, SMOOTH_FS);
  su2_ = {glGetUniformLocation(smoothProgram_, "uTex"), glGetUniformLocation(smoothProgram_, "uTexel"),
          glGetUniformLocation(smoothProgram_, "uPixel")};
  stretchProgram_ = Link(SKY_VS, STRETCH_FS);
  stu_ = {glGetUniformLocation(stretchProgram_, "uTex"), glGetUniformLocation(stretchProgram_, "uPixel")};
  // Software renderers sample every pixel's coverage several times over at great cost; they
  // smooth by the filter instead.
  const std::string renderer = GlRendererName();
  softwareRenderer_ = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                      renderer.find("SwiftShader") != std::string::npos;
  auto mu = [&](const char* n) { return glGetUniformLocation(meshProgram_, n); };
  mu_ = {mu("uViewProj"), mu("uTex"), mu("uLit"), mu("uLightDir"), mu("uLightColor"), mu("uAmbient")};
  auto su = [&](const char* n) { return glGetUniformLocation(skyProgram_, n); };
  su_ = {su("uViewport"), su("uTop"), su("uHorizon"), su("uBottom")};
  pu_ = {glGetUniformLocation(particleProgram_, "uViewProj"), glGetUniformLocation(particleProgram_, "uTex")};

  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &dynVao_);
  glGenBuffers(1, &dynVbo_);
  glGenBuffers(1, &instanceVbo_);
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
  if (!ribbonTexture_) ribbonTexture_ = Texture::Ribbon();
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
    // The instance attributes advance once per instance; DrawBatch points them at its part
    // of the instance buffer.
    for (unsigned loc = INSTANCE_MODEL; loc < INSTANCE_MODEL + INSTANCE_LOCATIONS; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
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

void GlRenderer::BindInstanceAttributes(unsigned vao) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
}

// Returns the GL name for a texture, white for null. An upload leaves its texture bound to the
// active unit, so callers bind the returned name afterwards.
unsigned GlRenderer::TextureFor(const std::shared_ptr<Texture>& tex) {
  if (!tex) return whiteTex_;
  GpuTexture& g = textures_[tex->Id()];
  if (g.id && g.version == tex->Version()) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->Width(), tex->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               tex->Pixels().data());
  // Has to follow the upload of level 0, from which the smaller levels are computed. The mipmapped
  // filter below needs them, and a new version needs them rebuilt.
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
      if (&it->second == quadGpu_) quadGpu_ = nullptr;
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

namespace {

// Makes (or resizes) a framebuffer of a linearly filtered RGBA8 texture and a depth buffer,
// which a later pass reads as a picture. False, with everything deleted, when the driver
// cannot make it complete.
bool MakePictureTarget(GLuint* fbo, GLuint* color, GLuint* depth, glm::ivec2 size) {
  if (!*fbo) {
    glGenFramebuffers(1, fbo);
    glGenTextures(1, color);
    glGenRenderbuffers(1, depth);
  }
  glBindTexture(GL_TEXTURE_2D, *color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, *depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *depth);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (ok) return true;
  glDeleteFramebuffers(1, fbo);
  glDeleteTextures(1, color);
  glDeleteRenderbuffers(1, depth);
  *fbo = *color = *depth = 0;
  return false;
}

}  // namespace

bool GlRenderer::EnsureTarget(glm::ivec2 size) {
  if (targetFbo_ && targetSize_ == size) return true;
  if (!MakePictureTarget(&targetFbo_, &targetColor_, &targetDepth_, size)) {
    Log("renderer: the offscreen target of %dx%d cannot be made; drawing at full size", size.x, size.y);
    return false;
  }
  targetSize_ = size;
  return true;
}

namespace {

// The colour format a multisampled picture needs to be resolved into `fbo` (0: the window's
// own framebuffer). A resolve copies samples and converts nothing, so OpenGL ES and WebGL 2
// refuse one between formats that differ; a browser's canvas made without alpha is RGB8.
GLenum ResolveFormatFor(GLuint fbo) {
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
#ifdef __EMSCRIPTEN__
  const GLenum window = GL_BACK;
#else
  const GLenum window = GL_BACK_LEFT;
#endif
  const GLenum attachment = fbo ? GL_COLOR_ATTACHMENT0 : window;
  GLint alpha = 0;
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
  return alpha > 0 ? GL_RGBA8 : GL_RGB8;
}

}  // namespace

void GlRenderer::ResolveMultisampled(glm::ivec2 size, unsigned into) {
  const bool check = !msaaChecked_;
  if (check)
    while (glGetError() != GL_NO_ERROR) {
    }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into);
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, into);
  if (!check) return;
  msaaChecked_ = true;
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    // This frame's scene is lost; the following ones take the smoothing filter instead.
    Log("renderer: the driver refuses to resolve a multisampled picture (GL error 0x%x); the filter smooths instead",
        static_cast<unsigned>(error));
    glDeleteFramebuffers(1, &msaaFbo_);
    glDeleteRenderbuffers(1, &msaaColor_);
    glDeleteRenderbuffers(1, &msaaDepth_);
    msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
    msaaSamples_ = 0;
  }
}

bool GlRenderer::EnsureMultisampleTarget(glm::ivec2 size, unsigned resolveInto) {
  if (msaaSamples_ < 0) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Four samples smooth a stick figure's edges well; more cost the software renderer dearly.
    msaaSamples_ = most >= 2 ? std::min(4, static_cast<int>(most)) : 0;
    if (!msaaSamples_) Log("renderer: the driver offers no multisampling; edges stay as they fall");
  }
  if (!msaaSamples_) return false;
  GLenum format = GL_RGBA8;  // the offscreen target's
  if (!targetFbo_ || resolveInto != targetFbo_) {
    // Asked once: a framebuffer's format does not change, and the query can stall a browser.
    if (resolveFormat_ == 0 || resolveFormatFbo_ != resolveInto) {
      resolveFormat_ = ResolveFormatFor(resolveInto);
      resolveFormatFbo_ = resolveInto;
    }
    format = resolveFormat_;
  }
  if (msaaFbo_ && msaaSize_ == size && msaaFormat_ == format) return true;
  if (!msaaFbo_) {
    glGenFramebuffers(1, &msaaFbo_);
    glGenRenderbuffers(1, &msaaColor_);
    glGenRenderbuffers(1, &msaaDepth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaaSamples_, format, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaaSamples_, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    Log("renderer: a multisampled target of %dx%d cannot be made; edges stay as they fall", size.x, size.y);
    glDeleteFramebuffers(1, &msaaFbo_);
    glDeleteRenderbuffers(1, &msaaColor_);
    glDeleteRenderbuffers(1, &msaaDepth_);
    msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
    msaaSamples_ = 0;
    return false;
  }
  msaaSize_ = size;
  msaaFormat_ = format;
  msaaChecked_ = false;
  return true;
}

bool GlRenderer::EnsureSmoothingTarget(glm::ivec2 size) {
  if (!smoothProgram_) return false;
  if (postFbo_ && postSize_ == size) return true;
  if (!MakePictureTarget(&postFbo_, &postColor_, &postDepth_, size)) {
    Log("renderer: a %dx%d picture to smooth cannot be made; edges stay as they fall", size.x, size.y);
    return false;
  }
  postSize_ = size;
  return true;
}

// Skips the GL calls when the mode is already set. Blended surfaces are tested against depth but
// do not write it, so they cannot hide one another; their draw order decides instead.
void GlRenderer::SetBlend(BlendMode mode) {
  if (mode == blendState_) return;
  blendState_ = mode;
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  } else {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // With source 1 at alpha 0.25 over 0.4, Alpha gives 0.25 + 0.3 = 0.55 and the additive mode
    // 0.4 + 0.25 = 0.65. The additive mode leaves the target's alpha unchanged.
    if (mode == BlendMode::Alpha)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  }
}

bool GlRenderer::Render(RenderStats& stats, float scale, bool uiInPicture) {
  pendingStretch_ = false;
  uiScale_ = glm::vec2(1);
  if (!EnsureContext()) return false;
  if (++frame_ % 240 == 0) Sweep();
  if (!quadGpu_) quadGpu_ = Upload(quad_);

  Engine& engine = module_.engine_;
  const glm::ivec2 screen = engine.screenSize;
  // Drawn into the offscreen target when scaled down, then stretched over the screen.
  const glm::ivec2 scaled = glm::max(glm::ivec2(glm::vec2(screen) * scale + 0.5f), glm::ivec2(1));
  const bool offscreen = scale < 1.0f && scaled != screen && EnsureTarget(scaled);
  if (!offscreen) scale = 1.0f;
  stats.renderScale = scale;
  GLint previousFramebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFramebuffer);
  if (offscreen) glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  // Smooth edges: the cameras draw multisampled, resolved below into whichever picture they
  // would have drawn into.
  const glm::ivec2 drawn = offscreen ? scaled : screen;
  const GLuint resolveInto = offscreen ? targetFbo_ : static_cast<GLuint>(previousFramebuffer);
  const bool multisampled = module_.Smoothing() && !softwareRenderer_ && EnsureMultisampleTarget(drawn, resolveInto);
  const bool filtered = module_.Smoothing() && !multisampled && EnsureSmoothingTarget(drawn);
  stats.samples = multisampled ? msaaSamples_ : 0;
  stats.filtered = filtered;
  if (multisampled) glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  if (filtered) glBindFramebuffer(GL_FRAMEBUFFER, postFbo_);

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
    glm::ivec4 all(0, 0, scaled.x, scaled.y);
    if (!offscreen) all = glm::ivec4(0, 0, screen.x, screen.y);
    glViewport(all.x, all.y, all.z, all.w);
    glScissor(all.x, all.y, all.z, all.w);
    DrawSky(module_.sky_ ? *module_.sky_ : *fallback, all, stats);
  }
  Camera* main = Camera::Main(engine);
  bool heldBack = false;
  for (Camera* c : cameraOrder_) {
    if (offscreen && c->fullResolution) {
      heldBack = true;
      continue;
    }
    DrawCamera(*c, c == main, scale, stats);
  }

  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
  // The smoothing filter writes the screen itself, stretching as it goes when drawn smaller;
  // otherwise a smaller picture is stretched by one full-screen triangle.
  const GLuint screenFbo = static_cast<GLuint>(previousFramebuffer);
  if (multisampled) ResolveMultisampled(drawn, resolveInto);
  if (filtered) {
    DrawFullScreen(smoothProgram_, su2_.tex, su2_.pixel, postColor_, screenFbo, screen, su2_.texel, drawn, stats);
  } else if (offscreen && uiInPicture && !heldBack) {
    // The UI draws into the smaller picture as well, and the picture is stretched after it.
    pendingStretch_ = true;
    pendingScreen_ = screen;
    pendingFbo_ = screenFbo;
    // A quarter pixel over, so that the UI's back end, which truncates, sizes it exactly.
    uiScale_ = (glm::vec2(scaled) + 0.25f) / glm::vec2(screen);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    return true;
  } else if (offscreen) {
    DrawFullScreen(stretchProgram_, stu_.tex, stu_.pixel, targetColor_, screenFbo, screen, -1, scaled, stats);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
  if (heldBack) {
    // The cameras that keep the screen's resolution draw over the stretched picture.
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    for (Camera* c : cameraOrder_)
      if (c->fullResolution) DrawCamera(*c, c == main, 1.0f, stats);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
  }
  return true;
}

void GlRenderer::FinishFrame(RenderStats& stats) {
  if (!pendingStretch_) return;
  pendingStretch_ = false;
  uiScale_ = glm::vec2(1);
  // Whatever drew last (the UI) may have left scissoring and blending on.
  glDisable(GL_SCISSOR_TEST);
  DrawFullScreen(stretchProgram_, stu_.tex, stu_.pixel, targetColor_, pendingFbo_, pendingScreen_, -1, targetSize_, stats);
  glBindFramebuffer(GL_FRAMEBUFFER, pendingFbo_);
}

void GlRenderer::DrawFullScreen(unsigned program, int texUniform, int pixelUniform, unsigned texture, unsigned fbo,
                                glm::ivec2 size, int texelUniform, glm::ivec2 textureSize, RenderStats& stats) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(program);
  glUniform1i(texUniform, 0);
  glUniform2f(pixelUniform, 1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y));
  if (texelUniform >= 0)
    glUniform2f(texelUniform, 1.0f / static_cast<float>(textureSize.x), 1.0f / static_cast<float>(textureSize.y));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats.drawCalls++;
  glBindVertexArray(0);
  glUseProgram(0);
  glEnable(GL_DEPTH_TEST);
}

// Fills the rectangle with a vertical gradient, without touching depth, so that whatever is drawn
// later lands in front. The caller sets viewport and scissor.
void GlRenderer::DrawSky(const Material& sky, glm::ivec4 rect, RenderStats& stats) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram_);
  glUniform4f(su_.viewport, static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.z),
              static_cast<float>(std::max(rect.w, 1)));
  // A material that is not a sky gives its plain colour to all three stops, which makes a flat
  // background.
  Color top = sky.isSky ? sky.skyTop : sky.color, hor = sky.isSky ? sky.skyHorizon : sky.color,
        bot = sky.isSky ? sky.skyBottom : sky.color;
  glUniform4f(su_.top, top.r, top.g, top.b, top.a);
  glUniform4f(su_.horizon, hor.r, hor.g, hor.b, hor.a);
  glUniform4f(su_.bottom, bot.r, bot.g, bot.b, bot.a);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats.drawCalls++;
  stats.triangles++;
  // Depth state is restored and matches the Opaque mode recorded below. Culling stays off; the
  // mesh, sprite and particle draws each set it themselves.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  blendState_ = BlendMode::Opaque;
}

bool GlRenderer::Frustum::Outside(glm::vec3 centre, glm::vec3 halfExtent) const {
  for (const glm::vec4& p : planes) {
    const glm::vec3 n(p);
    if (glm::dot(n, centre) + p.w < -glm::dot(glm::abs(n), halfExtent)) return true;
  }
  return false;
}

void GlRenderer::CollectMeshes(const Camera& cam, const Frustum& frustum, glm::vec3 camFwd) {
  for (MeshRenderer* mr : module_.meshes_) {
    if (!mr->IsActiveAndEnabled() || !mr->mesh || mr->mesh->Data().Empty()) continue;
    if (!LayerVisible(cam, mr->GetEntity())) continue;
    const glm::mat4 model = mr->GetTransform().LocalToWorld();
    glm::vec3 centre, half;
    WorldBounds(model, mr->mesh->BoundsMin(), mr->mesh->BoundsMax(), &centre, &half);
    if (frustum.Outside(centre, half)) continue;
    // How round it looks on screen: the radius across its local x and z (the round primitives
    // turn about y) over its distance.
    const float distance = std::max(glm::dot(centre - camPos_, camFwd), cam.nearClip);
    const float across = 0.5f * std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[2])));
    const bool small = mr->mesh->LowDetail() && across * pixelsPerUnitAtOne_ < LOW_DETAIL_PIXELS * distance;
    GpuMesh* g = Upload(small ? mr->mesh->LowDetail() : mr->mesh);
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    const float depth = glm::dot(centre - camPos_, camFwd);
    for (int s = 0; s < static_cast<int>(g->submeshes.size()); ++s) {
      const Material* m = mr->MaterialFor(s);
      if (!m || g->submeshes[s].second == 0) continue;
      const auto cull = static_cast<uint8_t>(m->outline ? 2 : m->doubleSided ? 1 : 0);
      DrawItem it{ItemKind::Mesh, m->blend, m->lit, cull, mirrored, g, s, TextureFor(m->texture), nullptr,
                  depth, m->sortingOrder, 0,
                  Instance{model, normalMat[0], normalMat[1], normalMat[2], ToVec4(m->color),
                           glm::vec4(m->textureScale, m->textureOffset)}};
      (m->blend == BlendMode::Opaque ? opaque_ : blended_).push_back(it);
    }
  }
}

void GlRenderer::CollectSprites(const Camera& cam, const Frustum& frustum, glm::vec3 camFwd) {
  for (SpriteRenderer* sr : module_.sprites_) {
    if (!sr->IsActiveAndEnabled() || !sr->HasSprite() || !LayerVisible(cam, sr->GetEntity())) continue;
    const Sprite& s = *sr->GetSprite();
    const glm::mat4 at = sr->GetTransform().LocalToWorld();
    // The unit quad is centred; move it so the pivot sits at the origin, then size it.
    glm::mat4 model = glm::translate(at, glm::vec3((0.5f - s.pivot.x) * s.size.x, (0.5f - s.pivot.y) * s.size.y, 0));
    model = glm::scale(model, glm::vec3(s.size.x * (sr->flipX ? -1.0f : 1.0f), s.size.y, 1));
    glm::vec3 centre, half;
    WorldBounds(model, glm::vec3(-0.5f, -0.5f, 0), glm::vec3(0.5f, 0.5f, 0), &centre, &half);
    if (frustum.Outside(centre, half)) continue;
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
    DrawItem it{ItemKind::Mesh, sr->blend, sr->lit, true, glm::determinant(glm::mat3(model)) < 0, quadGpu_, 0,
                TextureFor(s.texture), nullptr, glm::dot(glm::vec3(at[3]) - camPos_, camFwd), sr->sortingOrder, 0,
                Instance{model, normalMat[0], normalMat[1], normalMat[2], ToVec4(sr->color),
                         glm::vec4(s.uvRect.z, s.uvRect.w, s.uvRect.x, s.uvRect.y)}};
    (sr->blend == BlendMode::Opaque ? opaque_ : blended_).push_back(it);
  }
}

// One camera's picture, in passes: its viewport (scaled onto the smaller target below render
// scale 1) and its clear, or the sky; its view, projection and frustum; the meshes, sprites
// and live particle systems it sees, collected as draw items; opaque items sorted by draw
// state, blended ones by order and then far to near; every mesh instance uploaded in that
// order at once; then the opaque runs, the blended runs (particles drawn where they fall) and,
// for the main camera, the debug lines.
void GlRenderer::DrawCamera(const Camera& cam, bool isMain, float scale, RenderStats& stats) {
  glm::ivec4 r = cam.PixelRect();
  if (r.z <= 0 || r.w <= 0) return;
  if (scale < 1.0f) {
    // The same part of the smaller target: its edges scaled, so neighbouring viewports meet.
    auto at = [scale](int v) { return static_cast<int>(std::lround(static_cast<float>(v) * scale)); };
    const int x0 = at(r.x), y0 = at(r.y), x1 = at(r.x + r.z), y1 = at(r.y + r.w);
    r = glm::ivec4(x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0));
  }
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
  // Pixels per metre at one metre's distance (perspective), for the choice of detail.
  pixelsPerUnitAtOne_ = cam.orthographic ? 0.0f : 0.5f * static_cast<float>(r.w) * proj_[1][1];
  viewProj_ = proj_ * view_;
  const Transform& ct = cam.GetTransform();
  camPos_ = ct.Position();
  camRight_ = ct.Right();
  camUp_ = ct.Up();
  const glm::vec3 camFwd = ct.Forward();

  // The six planes of the view, from the rows of the view-projection matrix.
  Frustum frustum;
  const glm::mat4 t = glm::transpose(viewProj_);
  frustum.planes[0] = t[3] + t[0];
  frustum.planes[1] = t[3] - t[0];
  frustum.planes[2] = t[3] + t[1];
  frustum.planes[3] = t[3] - t[1];
  frustum.planes[4] = t[3] + t[2];
  frustum.planes[5] = t[3] - t[2];

  opaque_.clear();
  blended_.clear();
  CollectMeshes(cam, frustum, camFwd);
  CollectSprites(cam, frustum, camFwd);
  for (ParticleSystem* ps : module_.particles_) {
    if (!ps->IsActiveAndEnabled() || ps->AliveCount() == 0 || !LayerVisible(cam, ps->GetEntity())) continue;
    blended_.push_back({ItemKind::Particles, ps->blend, false, true, false, nullptr, 0, 0, ps,
                        glm::dot(ps->GetTransform().Position() - camPos_, camFwd), ps->sortingOrder, 0, Instance{}});
  }
  for (TrailRenderer* tr : module_.trails_) {
    if (!tr->IsActiveAndEnabled() || !tr->Visible() || !LayerVisible(cam, tr->GetEntity())) continue;
    const TrailRenderer::Sample& newest = tr->SampleAt(tr->SampleCount() - 1);
    blended_.push_back({ItemKind::Trail, tr->blend == BlendMode::Opaque ? BlendMode::Alpha : tr->blend, false, true, false, nullptr, 0, 0, tr,
                        glm::dot(0.5f * (newest.a + newest.b) - camPos_, camFwd), tr->sortingOrder, 0, Instance{}});
  }

  // Opaque: grouped by everything a draw call fixes. Blended: order, then far to near.
  auto stateLess = [](const DrawItem& a, const DrawItem& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.submesh != b.submesh) return a.submesh < b.submesh;
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.lit != b.lit) return a.lit < b.lit;
    if (a.doubleSided != b.doubleSided) return a.doubleSided < b.doubleSided;
    return a.mirrored < b.mirrored;
  };
  // Ties keep the order of addition (std::stable_sort would allocate every frame).
  for (size_t i = 0; i < opaque_.size(); ++i) opaque_[i].sequence = static_cast<int>(i);
  std::sort(opaque_.begin(), opaque_.end(), [&](const DrawItem& a, const DrawItem& b) {
    if (stateLess(a, b)) return true;
    if (stateLess(b, a)) return false;
    return a.sequence < b.sequence;
  });
  for (size_t i = 0; i < blended_.size(); ++i) blended_[i].sequence = static_cast<int>(i);
  std::sort(blended_.begin(), blended_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.sequence < b.sequence;
  });

  // Every instance of the camera in draw order, in one upload.
  instances_.clear();
  for (const DrawItem& it : opaque_) instances_.push_back(it.instance);
  for (const DrawItem& it : blended_)
    if (it.kind == ItemKind::Mesh) instances_.push_back(it.instance);
  if (!instances_.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = instances_.size() * sizeof(Instance);
    instanceCapacity_ = std::max(bytes, instanceCapacity_);
    // A fresh store each time, so the previous camera's draws need not finish first.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
  }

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

  auto sameState = [](const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.blend == b.blend && a.mesh == b.mesh && a.submesh == b.submesh && a.texture == b.texture &&
           a.lit == b.lit && a.doubleSided == b.doubleSided && a.mirrored == b.mirrored;
  };
  size_t offset = 0;
  auto drawRuns = [&](const std::vector<DrawItem>& items) {
    for (size_t i = 0; i < items.size();) {
      if (items[i].kind == ItemKind::Particles) {
        DrawParticles(*static_cast<const ParticleSystem*>(items[i].effect), stats);
        ++i;
        continue;
      }
      if (items[i].kind == ItemKind::Trail) {
        DrawTrail(*static_cast<const TrailRenderer*>(items[i].effect), stats);
        ++i;
        continue;
      }
      size_t j = i + 1;
      while (j < items.size() && sameState(items[i], items[j])) ++j;
      DrawBatch(&items[i], &items[j], offset, stats);
      offset += j - i;
      i = j;
    }
  };
  SetBlend(BlendMode::Opaque);
  drawRuns(opaque_);
  drawRuns(blended_);
  if (isMain && !module_.lines_.empty()) DrawLines(stats);
  SetBlend(BlendMode::Opaque);
}

void GlRenderer::DrawBatch(const DrawItem* first, const DrawItem* last, size_t instanceOffset, RenderStats& stats) {
  const DrawItem& it = *first;
  const GpuMesh& g = *it.mesh;
  const auto count = static_cast<GLsizei>(last - first);
  glUseProgram(meshProgram_);
  SetBlend(it.blend);
  if (it.doubleSided == 1) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(it.doubleSided == 2 ? GL_FRONT : GL_BACK);
  }
  // A mirroring transform turns the winding over.
  glFrontFace(it.mirrored ? GL_CCW : GL_CW);
  glUniform1i(mu_.lit, it.lit ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, it.texture);
  BindInstanceAttributes(g.vao);
  const GLsizei stride = sizeof(Instance);
  auto at = [&](size_t fieldOffset) {
    return reinterpret_cast<void*>(instanceOffset * sizeof(Instance) + fieldOffset);
  };
  for (unsigned c = 0; c < 4; ++c)
    glVertexAttribPointer(INSTANCE_MODEL + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, model) + c * sizeof(glm::vec4)));
  glVertexAttribPointer(INSTANCE_NORMAL + 0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal0)));
  glVertexAttribPointer(INSTANCE_NORMAL + 1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal1)));
  glVertexAttribPointer(INSTANCE_NORMAL + 2, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal2)));
  glVertexAttribPointer(INSTANCE_COLOR, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
  glVertexAttribPointer(INSTANCE_UV, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, uvST)));
  const auto [firstIndex, indexCount] = g.submeshes[it.submesh];
  glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(firstIndex) * 4), count);
  stats.drawCalls++;
  stats.instances += count;
  stats.triangles += static_cast<int>(indexCount / 3) * count;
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
  SetBlend(ps.blend == BlendMode::Opaque ? BlendMode::Alpha : ps.blend);
  DrawScratch(GL_TRIANGLES, TextureFor(ps.texture ? ps.texture : dotTexture_), stats);
  stats.triangles += static_cast<int>(parts.size() * 2);
  stats.particles += static_cast<int>(parts.size());
}

void GlRenderer::DrawTrail(const TrailRenderer& trail, RenderStats& stats) {
  // Two strips in one call: the coloured ribbon, and a whiter core half as wide on top of it.
  // Each recorded edge shrinks towards its tip end and fades as it ages, so the ribbon tapers
  // to nothing behind the blade; across the strip the ribbon texture gives soft edges.
  scratch_.clear();
  const int n = trail.SampleCount();
  const Color c = trail.color;
  const float life = std::max(trail.lifetime, 1e-4f);
  for (int layer = 0; layer < 2; ++layer) {
    const float width = layer == 0 ? 1.0f : 0.45f;
    const glm::vec3 tint = layer == 0 ? glm::vec3(c.r, c.g, c.b) : glm::mix(glm::vec3(c.r, c.g, c.b), glm::vec3(1), 0.75f);
    for (int i = 0; i + 1 < n; ++i) {
      LineVertex quad[4];
      for (int k = 0; k < 2; ++k) {
        const TrailRenderer::Sample& s = trail.SampleAt(i + k);
        const float fresh = std::clamp(1.0f - trail.Age(s) / life, 0.0f, 1.0f);
        // The strip runs from the tip (b) back towards the hilt (a) by `fresh` of the edge.
        const glm::vec3 tip = s.b, root = glm::mix(s.b, s.a, fresh);
        const glm::vec3 mid = 0.5f * (tip + root), half = 0.5f * width * (root - tip);
        const float alpha = c.a * fresh;
        const glm::vec4 col(tint, alpha);
        const float u = static_cast<float>(i + k) / static_cast<float>(n - 1);
        quad[k * 2 + 0] = {mid - half, {u, 0.0f}, col};
        quad[k * 2 + 1] = {mid + half, {u, 1.0f}, col};
      }
      for (int idx : {0, 1, 3, 0, 3, 2}) scratch_.push_back(quad[idx]);
    }
  }
  if (scratch_.empty()) return;
  SetBlend(trail.blend == BlendMode::Opaque ? BlendMode::Alpha : trail.blend);
  DrawScratch(GL_TRIANGLES, TextureFor(ribbonTexture_), stats);
  stats.triangles += static_cast<int>(scratch_.size() / 3);
}

void GlRenderer::DrawScratch(unsigned primitive, unsigned texture, RenderStats& stats) {
  glUseProgram(particleProgram_);
  glUniformMatrix4fv(pu_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  UploadScratchVertices();
  glDrawArrays(primitive, 0, static_cast<GLsizei>(scratch_.size()));
  stats.drawCalls++;
}

void GlRenderer::UploadScratchVertices() {
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  const size_t bytes = scratch_.size() * sizeof(LineVertex);
  if (bytes > dynCapacity_) {
    // Doubling keeps a growing effect from reallocating the store every frame.
    dynCapacity_ = std::max(bytes, dynCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, dynCapacity_, nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, scratch_.data());
}

void GlRenderer::DrawLines(RenderStats& stats) {
  scratch_.clear();
  for (const DebugLine& l : module_.lines_) {
    glm::vec4 c(l.color.r, l.color.g, l.color.b, l.color.a);
    scratch_.push_back({l.from, {0.5f, 0.5f}, c});
    scratch_.push_back({l.to, {0.5f, 0.5f}, c});
  }
  SetBlend(BlendMode::Alpha);
  DrawScratch(GL_LINES, whiteTex_, stats);
}

}  // namespace fb
