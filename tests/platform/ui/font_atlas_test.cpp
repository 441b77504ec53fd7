// The font atlas as a drawing UI meets it: every text of a scene, shown or still hidden, has
// its size of font before the first frame, a panel scaling in draws from that font without
// asking for others, and a character beyond ASCII gets into the atlas.
#include <gtest/gtest.h>

#include <imgui.h>

#include <memory>
#include <string>

#include "platform/render/gl_surface.h"
#include "platform/ui/font_cache.h"
#include "platform/ui/gui_host.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace fb::test {
namespace {

class FontAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    surface = GlSurface::Create(540, 1170, &err);
    if (!surface) GTEST_SKIP() << "no OpenGL 3.3 context available (" << err << ")";
    ui = std::make_unique<UiEngine>(glm::ivec2(540, 1170));
  }
  Text* Label(Entity* parent, const std::string& s, float size, bool bold) {
    Entity* e = ui->MakeRect(parent, {0.5f, 0.5f}, {800, size * 1.3f});
    Text* t = e->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->bold = bold;
    return t;
  }
  FontCache& Fonts() { return ui->ui->Gui().Fonts(); }

  std::unique_ptr<GlSurface> surface;
  std::unique_ptr<UiEngine> ui;
};

TEST_F(FontAtlasTest, AHiddenPanelScalingInNeedsNoNewFont) {
  Entity* canvas = ui->MakeCanvas();
  Label(canvas, "LEVEL 1", 64, true);
  Entity* panel = ui->MakeRect(canvas, {0.5f, 0.5f}, {900, 900});
  Label(panel, "VICTORY", 110, true);
  Label(panel, "REWARD", 36, false);
  Label(panel, "1234", 90, true);
  panel->SetActive(false);
  panel->GetTransform().SetLocalScale(glm::vec3(0.3f));
  ui->Frame();
  const int builds = Fonts().BuildCount();
  // Shown at a third of its size, bouncing up to full size and a little past it.
  panel->SetActive(true);
  for (float s : {0.3f, 0.42f, 0.57f, 0.71f, 0.86f, 0.97f, 1.06f, 1.0f}) {
    panel->GetTransform().SetLocalScale(glm::vec3(s));
    ui->Frame();
  }
  EXPECT_EQ(Fonts().BuildCount(), builds) << "the atlas was rebuilt while the panel scaled in";
}

TEST_F(FontAtlasTest, ACharacterBeyondAsciiGetsItsGlyph) {
  Entity* canvas = ui->MakeCanvas();
  Text* label = Label(canvas, "PLAY", 48, false);
  ui->Frame();
  ui->Frame();
  const float px = FontCache::SizeFor(48 * 0.5f);
  auto glyph = [&](ImWchar c) { return Fonts().Get(px, false)->FindGlyphNoFallback(c) != nullptr; };
  EXPECT_TRUE(glyph('P'));
  EXPECT_FALSE(glyph(0x00E9)) << "the atlas holds more than it needs";
  label->text = "CAF\xC3\x89 D\xC3\xA9j\xC3\xA0";  // CAFÉ Déjà
  ui->Frame();
  ui->Frame();
  for (ImWchar c : {ImWchar(0x00C9), ImWchar(0x00E9), ImWchar(0x00E0), ImWchar('P')}) EXPECT_TRUE(glyph(c)) << c;
}

}  // namespace
}  // namespace fb::test
