#include "platform/ui/gui_host.h"

#include <algorithm>
#include <mutex>

#include <imgui.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/font_cache.h"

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
  bool drawing = false;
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
  style.FramePadding = ImVec2(10, 6);
  style.ItemSpacing = ImVec2(8, 8);
  // The debug GUI's default size becomes the atlas's first font, which ImGui uses by default.
  impl_->fonts.Get(debug.fontSize, false);
  impl_->fonts.LoadPending(*io.Fonts);
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  ImGui::SetCurrentContext(nullptr);
}

GuiHost::~GuiHost() {
  FB_ASSERT(!inFrame_, "the GUI host was destroyed inside its frame");
  std::lock_guard<std::mutex> lock(ImGuiLock());
  ImGui::SetCurrentContext(impl_->context);
  ImGui::DestroyContext(impl_->context);
  ImGui::SetCurrentContext(nullptr);
}

GuiHost* GuiHost::Current() { return currentHost; }

FontCache& GuiHost::Fonts() { return impl_->fonts; }

bool GuiHost::Drawing() const { return impl_->drawing; }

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

  if (impl_->fonts.HasPending()) {
    impl_->fonts.LoadPending(*io.Fonts);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }

  // UI coordinates are drawable pixels, whatever the window's point size.
  io.DisplaySize = ImVec2(static_cast<float>(std::max(1, engine_.screenSize.x)),
                          static_cast<float>(std::max(1, engine_.screenSize.y)));
  io.DisplayFramebufferScale = ImVec2(1, 1);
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
  inFrame_ = false;
  currentHost = nullptr;
  ImGui::SetCurrentContext(nullptr);
  impl_->frameLock.unlock();
}

}  // namespace fb
