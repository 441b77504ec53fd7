// The settings menu: the slow-motion probability and the two volumes as sliders on one half,
// beside them the screen shake and the smooth edges as buttons, the three swipe aids, the two
// accessibility options, the render scale and vsync as buttons on the other. Both halves are as
// tall as an upright phone leaves room for at full size, and together as wide as a 16:9 window
// leaves room for with some to spare for a larger text size.
#include <functional>
#include <memory>
#include <utility>
#include <string>

#include "screens/menu_builder.h"
#include "screens/menu_palette.h"
#include "screens/menu_screen_context.h"
#include "screens/sub_menu.h"
#include "world/anti_aliasing_setting.h"
#include "world/render_scale_setting.h"
#include "world/vsync_setting.h"
#include "fx/audio_player.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "menus/menu_label.h"
#include "menus/menu_open_hook.h"
#include "menus/percent_label.h"
#include "menus/menu_sounds.h"
#include "menus/accessibility_menu_controller.h"
#include "menus/settings_menu_controller.h"

namespace fb {

namespace {
// The buttons' half: seven rows in its 750 reference pixels, each a caption over a hint with
// its button to the right.
constexpr int OPTION_ROWS = 7;
constexpr float OPTION_ROW = 750.0f / OPTION_ROWS;
constexpr glm::vec2 OPTION_BUTTON{240, 98};
constexpr float OptionY(int row) { return (0.5f * (OPTION_ROWS - 1) - static_cast<float>(row)) * OPTION_ROW; }

// A row's caption and, under it, its hint, left of the row's button.
void OptionCaption(MenuBuilder& ui, Entity* half, const std::string& name, const char* caption, const char* hint, float y) {
  ui.Label(half, name + "Label", caption, 52, {0.5f, 0.5f}, {540, 60}, {-140, y + 22}, true, palette::TEXT,
           TextAlign::Left);
  ui.Label(half, name + "Hint", hint, 34, {0.5f, 0.5f}, {540, 44}, {-140, y - 30}, false, palette::TEXT_DIM,
           TextAlign::Left);
}

// The ON and OFF faces of an on/off button; the controller shows one of them.
void OnOffFaces(MenuBuilder& ui, Button* b, Ref<Entity>* on, Ref<Entity>* off) {
  Entity* onFace = ui.Panel(&b->GetEntity(), "On", palette::ON, {0.5f, 0.5f}, OPTION_BUTTON, {0, 0}, 42);
  ui.Label(onFace, "OnText", "ON", 56, {0.5f, 0.5f}, OPTION_BUTTON - glm::vec2(20, 14), {0, 0}, true);
  Entity* offFace = ui.Panel(&b->GetEntity(), "Off", palette::OFF, {0.5f, 0.5f}, OPTION_BUTTON, {0, 0}, 42);
  ui.Label(offFace, "OffText", "OFF", 56, {0.5f, 0.5f}, OPTION_BUTTON - glm::vec2(20, 14), {0, 0}, true,
           palette::TEXT_DIM);
  *on = onFace;
  *off = offFace;
}
}  // namespace

Entity* BuildSettingsMenu(MenuScreenContext& c) {
  MenuBuilder& ui = c.ui;
  // The three sliders and a column of two buttons; the three swipe aids, the accessibility
  // options and the render scale.
  SubMenu sub = SubMenu::Build(c, "SettingsMenu", "SETTINGS", {{900, 700}}, {{860, 750}});
  // The sliders' column and the buttons' column beside it (x of their middles, and widths).
  constexpr float SLIDERS_X = -190, SLIDERS_W = 500, BUTTONS_X = 275, BUTTONS_W = 330;
  auto* sm = sub.screen->AddComponent<SettingsMenuController>();
  Ref<SettingsMenuController> smRef = sm;
  Ref<AudioPlayer> audioRef = &c.audio;

  struct SliderRow {
    const char* name;
    const char* caption;
    const char* hint;
    float y;
  };
  const SliderRow rows[] = {{"Slomo", "SLOW MOTION", "chance of a slow-motion kill", 214},
                            {"Sound", "SOUND VOLUME", "swords, hits and buttons", -11},
                            {"Music", "MUSIC VOLUME", "the menu's music", -236}};
  Slider* sliders[3];
  for (int i = 0; i < 3; ++i) {
    const SliderRow& r = rows[i];
    const std::string n = r.name;
    ui.Label(sub.first, n + "Label", r.caption, 44, {0.5f, 0.5f}, {SLIDERS_W - 150, 70}, {SLIDERS_X - 75, r.y + 95}, true,
             palette::TEXT, TextAlign::Left);
    ui.Label(sub.first, n + "Hint", r.hint, 34, {0.5f, 0.5f}, {SLIDERS_W, 50}, {SLIDERS_X, r.y + 45}, false,
             palette::TEXT_DIM, TextAlign::Left);
    // Tall enough to take a thumb.
    sliders[i] = ui.Bar(sub.first, n + "Slider", {0.5f, 0.5f}, {SLIDERS_W, 96}, {SLIDERS_X, r.y - 60}, true,
                        palette::ACCENT);
    // The fill is the knob: a round handle this tall would cover the row above.
    sliders[i]->showHandle = false;
    auto* percent = sliders[i]->GetEntity().AddComponent<PercentLabel>();
    percent->slider = sliders[i];
    percent->label = ui.Label(sub.first, n + "Percent", "", 44, {0.5f, 0.5f}, {150, 70},
                              {SLIDERS_X + SLIDERS_W * 0.5f - 75, r.y + 95}, true, palette::ACCENT, TextAlign::Right);
  }
  sliders[0]->onValueChanged.AddListener([smRef](float v) {
    if (smRef) smRef->OnSlomoSliderValueChanged(v);
  });
  sm->slomoSlider = &sliders[0]->GetEntity();
  // The sound player keeps the volumes; the sliders show them each time the menu opens.
  Ref<Slider> soundSlider = sliders[1], musicSlider = sliders[2];
  sub.screen->AddComponent<MenuOpenHook>()->onEnable = [audioRef, soundSlider, musicSlider] {
    if (!audioRef) return;
    if (soundSlider) soundSlider->SetValueWithoutNotify(audioRef->AudioVolume());
    if (musicSlider) musicSlider->SetValueWithoutNotify(audioRef->MusicVolume());
  };
  sliders[1]->onValueChanged.AddListener([audioRef](float v) {
    if (audioRef) audioRef->SetAudioVolume(v);
  });
  sliders[2]->onValueChanged.AddListener([audioRef](float v) {
    if (audioRef) audioRef->SetMusicVolume(v);
  });

  auto* am = sub.screen->AddComponent<AccessibilityMenuController>();
  Ref<AccessibilityMenuController> amRef = am;

  // Beside the sliders, a caption over an on/off button each: the screen shake (an
  // accessibility option, kept by the session) and the smooth edges (the renderer's, kept
  // beside the render scale).
  Engine& engine = ui.GetEngine();
  const auto toggle = [&](const char* name, const char* caption, const char* hint, float y, std::function<void()> fn,
                          Ref<Entity>* onOut, Ref<Entity>* offOut) {
    const std::string n = name;
    ui.Label(sub.first, n + "Label", caption, 46, {0.5f, 0.5f}, {BUTTONS_W, 64}, {BUTTONS_X, y + 150}, true, palette::TEXT);
    ui.Label(sub.first, n + "Hint", hint, 32, {0.5f, 0.5f}, {BUTTONS_W, 46}, {BUTTONS_X, y + 100}, false, palette::TEXT_DIM);
    Button* b = ui.MakeButton(sub.first, n + "Toggle", "", Color::Clear(), {0.5f, 0.5f}, {240, 110}, {BUTTONS_X, y});
    Entity* on = ui.Panel(&b->GetEntity(), "On", palette::ON, {0.5f, 0.5f}, {240, 110}, {0, 0}, 42);
    ui.Label(on, "OnText", "ON", 56, {0.5f, 0.5f}, {220, 96}, {0, 0}, true);
    Entity* off = ui.Panel(&b->GetEntity(), "Off", palette::OFF, {0.5f, 0.5f}, {240, 110}, {0, 0}, 42);
    ui.Label(off, "OffText", "OFF", 56, {0.5f, 0.5f}, {220, 96}, {0, 0}, true, palette::TEXT_DIM);
    *onOut = on;
    *offOut = off;
    b->onClick.AddListener([fn = std::move(fn), s = Ref<MenuSounds>(&c.sounds)] {
      if (s) s->PlayToggleSound();
      fn();
    });
  };
  toggle("ScreenShake", "SCREEN SHAKE", "a jolt on kills and parries", 110, [amRef] {
    if (amRef) amRef->OnScreenShakeButtonClicked();
  }, &am->screenShakeToggleOn, &am->screenShakeToggleOff);
  auto edgeFaces = std::make_shared<std::pair<Ref<Entity>, Ref<Entity>>>();
  const auto showEdges = [&engine, edgeFaces] {
    const bool on = StoredAntiAliasing(engine);
    if (edgeFaces->first) edgeFaces->first->SetActive(on);
    if (edgeFaces->second) edgeFaces->second->SetActive(!on);
  };
  toggle("SmoothEdges", "SMOOTH EDGES", "anti-aliased 3D scene", -230, [&engine, showEdges] {
    ChooseAntiAliasing(engine, !StoredAntiAliasing(engine));
    showEdges();
  }, &edgeFaces->first, &edgeFaces->second);
  sub.first->AddComponent<MenuOpenHook>()->onEnable = showEdges;
  struct Option {
    const char* name;
    const char* caption;
    const char* hint;
    float y;
    std::function<void()> fn;
    Ref<Entity>* on;   // with `off`: an on/off button; without: a button showing a value
    Ref<Entity>* off;
    Ref<Entity>* value;
  };
  // Seven rows of OPTION_ROW, the render scale and vsync last.
  const Option options[] = {
      {"Silhouette", "SILHOUETTE", "preview figure by the finger", OptionY(0),
       [smRef] { if (smRef) smRef->OnSwiperSilhuetteButtonClicked(); }, &sm->swiperSilhuetteToggleOn,
       &sm->swiperSilhuetteToggleOff, nullptr},
      {"Arrow", "ARROW", "direction arrow at your feet", OptionY(1), [smRef] { if (smRef) smRef->OnSwiperArrowButtonClicked(); },
       &sm->swiperArrowToggleOn, &sm->swiperArrowToggleOff, nullptr},
      {"Stamina", "STAMINA", "stamina bar over your head", OptionY(2), [smRef] { if (smRef) smRef->OnSwiperStaminaButtonClicked(); },
       &sm->swiperStaminaToggleOn, &sm->swiperStaminaToggleOff, nullptr},
      {"ColourMarks", "COLOUR MARKS", "shapes under fighters, safe colours", OptionY(3),
       [amRef] { if (amRef) amRef->OnColourMarksButtonClicked(); }, &am->colourMarksToggleOn, &am->colourMarksToggleOff,
       nullptr},
      {"TextSize", "TEXT SIZE", "menus' text: 100, 125 or 150 %", OptionY(4),
       [amRef] { if (amRef) amRef->OnTextSizeButtonClicked(); }, nullptr, nullptr, &am->textSizeText},
  };
  for (const Option& o : options) {
    const std::string n = o.name;
    OptionCaption(ui, sub.second, n, o.caption, o.hint, o.y);
    Button* b = ui.MakeButton(sub.second, n + "Toggle", "", Color::Clear(), {0.5f, 0.5f}, OPTION_BUTTON, {300, o.y});
    if (o.on) {
      OnOffFaces(ui, b, o.on, o.off);
    } else {
      Entity* face = ui.Panel(&b->GetEntity(), "Value", palette::ACCENT, {0.5f, 0.5f}, OPTION_BUTTON, {0, 0}, 42);
      *o.value = ui.Label(face, "ValueText", "", 52, {0.5f, 0.5f}, OPTION_BUTTON - glm::vec2(20, 14), {0, 0}, true);
    }
    b->onClick.AddListener([fn = o.fn, s = Ref<MenuSounds>(&c.sounds)] {
      if (s) s->PlayToggleSound();
      fn();
    });
  }

  // The render scale, a row like the aids under them; each press takes the next choice.
  const float SCALE_ROW = OptionY(5);
  OptionCaption(ui, sub.second, "RenderScale", "RENDER SCALE", "3D detail; AUTO keeps the pace", SCALE_ROW);
  Button* scale = ui.MakeButton(sub.second, "RenderScaleButton", RenderScaleCaption(StoredRenderScale(engine)),
                                palette::CARD_LIGHT, {0.5f, 0.5f}, OPTION_BUTTON, {300, SCALE_ROW}, 56);
  auto* caption = scale->GetEntity().GetComponentInChildren<MenuLabel>(true);
  scale->onClick.AddListener([&engine, caption = Ref<MenuLabel>(caption), s = Ref<MenuSounds>(&c.sounds)] {
    if (s) s->PlayToggleSound();
    const float next = NextRenderScale(StoredRenderScale(engine));
    ChooseRenderScale(engine, next);
    if (caption) caption->SetText(RenderScaleCaption(next));
  });

  // Vertical sync, an on/off row under the render scale.
  const float VSYNC_ROW = OptionY(6);
  OptionCaption(ui, sub.second, "Vsync", "VSYNC", "wait for the display; no tearing", VSYNC_ROW);
  Button* vsync = ui.MakeButton(sub.second, "VsyncToggle", "", Color::Clear(), {0.5f, 0.5f}, OPTION_BUTTON, {300, VSYNC_ROW});
  Ref<Entity> vsyncOn, vsyncOff;
  OnOffFaces(ui, vsync, &vsyncOn, &vsyncOff);
  auto showVsync = [&engine, on = vsyncOn, off = vsyncOff] {
    const bool v = StoredVsync(engine);
    if (on) on->SetActive(v);
    if (off) off->SetActive(!v);
  };
  showVsync();
  sub.screen->AddComponent<MenuOpenHook>()->onEnable = showVsync;
  vsync->onClick.AddListener([&engine, showVsync, s = Ref<MenuSounds>(&c.sounds)] {
    if (s) s->PlayToggleSound();
    ChooseVsync(engine, !StoredVsync(engine));
    showVsync();
  });
  return sub.screen;
}

}  // namespace fb
