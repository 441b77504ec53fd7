#include "platform/ui/gui_host.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl_api.h"
#include "platform/render/render_module.h"
#include "platform/render/texture.h"
#include "platform/ui/font_cache.h"
#include "platform/window/window_module.h"

namespace fb {

namespace {
// ImGui's current context is one process-wide pointer; every use of any context goes
// through this lock.
std::mutex& ImGuiLock() {
  static std::mutex m;
  return m;
}
thread_local GuiHost* currentHost = nullptr;
}  // namespace

struct GuiHost::Impl {
  ImGuiContext* context = nullptr;
  FontCache fonts;
  std::unique_lock<std::mutex> frameLock;
  bool drawing = false;       // the OpenGL 3 backend runs
  bool sdl = false;           // the SDL backend runs
  int glFrames = 0;
  // Lets the window's event listener outlive this host safely.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  struct GpuTexture {
    GLuint name = 0;
    uint32_t version = 0;
    std::weak_ptr<Texture> owner;
  };
  std::unordered_map<uint64_t, GpuTexture> textures;
  // A press and release inside one engine frame are shown to ImGui over two frames, so that
  // ImGui sees the button go down and then up.
  bool releaseNextFrame = false;
};

GuiHost::GuiHost(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  std::lock_guard<std::mutex> lock(ImGuiLock());
  impl_->context = ImGui::CreateContext();
  ImGui::SetCurrentContext(impl_->context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.DisplaySize = ImVec2(static_cast<float>(std::max(1, engine.screenSize.x)),
                          static_cast<float>(std::max(1, engine.screenSize.y)));
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.FrameRounding = 6;
  style.FramePadding = ImVec2(DEBUG_PADDING_X, DEBUG_PADDING_Y);
  style.ItemSpacing = ImVec2(DEBUG_ITEM_SPACING, DEBUG_ITEM_SPACING);
  debug.buttons.reserve(8);
  debug.widgets.reserve(16);
  // The debug GUI's default size becomes the atlas's first font, which ImGui uses by default.
  impl_->fonts.Get(debug.fontSize, false);
  impl_->fonts.LoadPending(*io.Fonts);
  ImGui::SetCurrentContext(nullptr);
}

GuiHost::~GuiHost() {
  FB_ASSERT(!inFrame_, "the GUI host was destroyed inside its frame");
  *impl_->alive = false;
  std::lock_guard<std::mutex> lock(ImGuiLock());
  ImGui::SetCurrentContext(impl_->context);
  ImGuiIO& io = ImGui::GetIO();
  // The window (and its GL context) usually closes first, as it was installed first; then
  // the backends' GPU objects and cursors are already gone with it.
  const bool glAlive = SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext();
  if (impl_->drawing) {
    if (glAlive) {
      for (auto& [id, t] : impl_->textures) glDeleteTextures(1, &t.name);
      ImGui_ImplOpenGL3_Shutdown();
    } else {
      io.BackendRendererUserData = nullptr;
      io.BackendRendererName = nullptr;
    }
  }
  if (impl_->sdl) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
      ImGui_ImplSDL2_Shutdown();
    } else {
      io.BackendPlatformUserData = nullptr;
      io.BackendPlatformName = nullptr;
    }
  }
  ImGui::DestroyContext(impl_->context);
  ImGui::SetCurrentContext(nullptr);
}

void GuiHost::StartBackends() {
  if (impl_->drawing || !SDL_GL_GetCurrentContext()) return;
  if (!ImGui_ImplOpenGL3_Init(GLSL_VERSION_LINE)) {
    Log("ui: the ImGui OpenGL backend did not start; the UI is not drawn");
    return;
  }
  impl_->drawing = true;
  WindowModule* window = engine_.GetModule<WindowModule>();
  if (window && window->IsOpen() && ImGui_ImplSDL2_InitForOpenGL(window->Window(), window->GlContext())) {
    impl_->sdl = true;
    // Keyboard, wheel and text input for debug windows; the mouse comes from the engine.
    std::weak_ptr<bool> alive = impl_->alive;
    ImGuiContext* ctx = impl_->context;
    window->AddEventListener([alive, ctx](const SDL_Event& e) {
      auto a = alive.lock();
      if (!a || !*a || currentHost) return;
      std::lock_guard<std::mutex> lock(ImGuiLock());
      ImGui::SetCurrentContext(ctx);
      ImGui_ImplSDL2_ProcessEvent(&e);
      ImGui::SetCurrentContext(nullptr);
    });
  }
}

uint32_t GuiHost::TextureName(const std::shared_ptr<Texture>& texture) {
  FB_ASSERT(inFrame_, "GuiHost::TextureName is for the GUI frame");
  if (!impl_->drawing || !texture) return 0;
  auto& t = impl_->textures[texture->Id()];
  if (t.name && t.version == texture->Version()) return t.name;
  if (!t.name) glGenTextures(1, &t.name);
  t.version = texture->Version();
  t.owner = texture;
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, t.name);
  const GLint wrap = texture->Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->Pixels().data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return t.name;
}

void GuiHost::ReleaseDeadTextures() {
  // Rarely anything to do; textures die with screens, not every frame.
  for (auto it = impl_->textures.begin(); it != impl_->textures.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.name);
      it = impl_->textures.erase(it);
    } else {
      ++it;
    }
  }
}

GuiHost* GuiHost::Current() { return currentHost; }

FontCache& GuiHost::Fonts() { return impl_->fonts; }

bool GuiHost::Drawing() const { return impl_->drawing; }

bool GuiHost::WillDraw() const { return impl_->drawing || SDL_GL_GetCurrentContext() != nullptr; }

ImDrawList* GuiHost::BackgroundDrawList() {
  FB_ASSERT(inFrame_, "the background draw list exists only inside the GUI frame");
  return ImGui::GetBackgroundDrawList();
}

void GuiHost::BeginFrame() {
  FB_ASSERT(!inFrame_, "GuiHost::BeginFrame twice without EndFrame");
  FB_ASSERT(currentHost == nullptr, "another GUI frame is open on this thread");
  impl_->frameLock = std::unique_lock<std::mutex>(ImGuiLock());
  ImGui::SetCurrentContext(impl_->context);
  currentHost = this;
  inFrame_ = true;
  ImGuiIO& io = ImGui::GetIO();
  StartBackends();

  if (impl_->fonts.HasPending()) {
    // The GL backend keeps the atlas as a texture; it is rebuilt with the new sizes.
    const bool reupload = impl_->drawing && impl_->glFrames > 0;
    if (reupload) ImGui_ImplOpenGL3_DestroyFontsTexture();
    impl_->fonts.LoadPending(*io.Fonts);
    if (reupload) ImGui_ImplOpenGL3_CreateFontsTexture();
  }
  if (impl_->drawing) {
    ImGui_ImplOpenGL3_NewFrame();
    // The atlas's pixels live on in the GL texture; the CPU copies (a quarter of them in RGBA)
    // are freed. A rebuild makes them again.
    io.Fonts->ClearTexData();
    if (impl_->sdl) ImGui_ImplSDL2_NewFrame();
    if ((engine_.GetTime().frameCount & 255) == 0) ReleaseDeadTextures();
  }

  // UI coordinates are drawable pixels, whatever the window's point size.
  io.DisplaySize = ImVec2(static_cast<float>(std::max(1, engine_.screenSize.x)),
                          static_cast<float>(std::max(1, engine_.screenSize.y)));
  // Laid out in screen pixels, drawn into the renderer's smaller picture when it asks.
  const RenderModule* render = engine_.GetModule<RenderModule>();
  const glm::vec2 k = render ? render->UiScale() : glm::vec2(1);
  io.DisplayFramebufferScale = ImVec2(k.x, k.y);
  io.DeltaTime = std::max(engine_.GetTime().unscaledDeltaTime, 1e-4f);

  const Input& in = engine_.GetInput();
  const glm::vec2 p = in.PointerPosition();
  io.MousePos = ImVec2(p.x, io.DisplaySize.y - p.y);
  bool down = in.GetPointer();
  if (impl_->releaseNextFrame) {
    impl_->releaseNextFrame = false;
  } else if (in.GetPointerDown() && in.GetPointerUp() && !in.GetPointer()) {
    down = true;
    impl_->releaseNextFrame = true;
  }
  io.MouseDown[0] = down;

  ImGui::NewFrame();
  debug.openAreas = 0;
  debug.areaCounter = 0;
  debug.fontPushed = false;
  debug.buttons.clear();
  debug.widgets.clear();
}

void GuiHost::EndFrame() {
  FB_ASSERT(inFrame_, "GuiHost::EndFrame without BeginFrame");
  if (debug.openAreas > 0) {
    Log("debug gui: %d area(s) left open in OnGUI; closing them", debug.openAreas);
    if (debug.fontPushed) ImGui::PopFont();
    while (debug.openAreas-- > 0) ImGui::End();
    debug.openAreas = 0;
    debug.fontPushed = false;
  }
  ImGui::Render();
  lastDrawCalls_ = 0;
  if (impl_->drawing) {
    const ImDrawData* data = ImGui::GetDrawData();
    // The backend issues one draw per command that is not a callback.
    for (int l = 0; l < data->CmdListsCount; ++l)
      for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer) lastDrawCalls_ += cmd.UserCallback == nullptr;
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    impl_->glFrames++;
  }
  inFrame_ = false;
  currentHost = nullptr;
  ImGui::SetCurrentContext(nullptr);
  impl_->frameLock.unlock();
}

}  // namespace fb
