// The settings menu: the slow-motion probability and the two volumes as sliders on one half,
// the three swipe aids, the two accessibility options and the render scale as buttons on the
// other.
#include <functional>
#include <string>

#include "screens/menu_builder.h"
#include "screens/menu_palette.h"
#include "screens/menu_screen_context.h"
#include "world/render_scale_setting.h"
#include "screens/sub_menu.h"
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

Entity* BuildSettingsMenu(MenuScreenContext& c) {
  MenuBuilder& ui = c.ui;
  // The three sliders; the three swipe aids, the accessibility options and the render scale.
  SubMenu sub = SubMenu::Build(c, "SettingsMenu", "SETTINGS", {{880, 700}}, {{860, 750}});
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
    ui.Label(sub.first, n + "Label", r.caption, 50, {0.5f, 0.5f}, {820, 70}, {0, r.y + 95}, true, palette::TEXT,
             TextAlign::Left);
    ui.Label(sub.first, n + "Hint", r.hint, 34, {0.5f, 0.5f}, {820, 50}, {0, r.y + 45}, false, palette::TEXT_DIM,
             TextAlign::Left);
    // Tall enough to take a thumb.
    sliders[i] = ui.Bar(sub.first, n + "Slider", {0.5f, 0.5f}, {820, 96}, {0, r.y - 60}, true, palette::ACCENT);
    // The fill is the knob: a round handle this tall would cover the row above.
    sliders[i]->showHandle = false;
    auto* percent = sliders[i]->GetEntity().AddComponent<PercentLabel>();
    percent->slider = sliders[i];
    percent->label = ui.Label(sub.first, n + "Percent", "", 46, {0.5f, 0.5f}, {200, 70}, {310, r.y + 95}, true,
                              palette::ACCENT, TextAlign::Right);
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
  // Six rows 125 apart, the render scale's last.
  const Option options[] = {
      {"Silhouette", "SILHOUETTE", "preview figure by the finger", 312.5f,
       [smRef] { if (smRef) smRef->OnSwiperSilhuetteButtonClicked(); }, &sm->swiperSilhuetteToggleOn,
       &sm->swiperSilhuetteToggleOff, nullptr},
      {"Arrow", "ARROW", "direction arrow at your feet", 187.5f, [smRef] { if (smRef) smRef->OnSwiperArrowButtonClicked(); },
       &sm->swiperArrowToggleOn, &sm->swiperArrowToggleOff, nullptr},
      {"Stamina", "STAMINA", "stamina bar over your head", 62.5f, [smRef] { if (smRef) smRef->OnSwiperStaminaButtonClicked(); },
       &sm->swiperStaminaToggleOn, &sm->swiperStaminaToggleOff, nullptr},
      {"ColourMarks", "COLOUR MARKS", "shapes under fighters, safe colours", -62.5f,
       [amRef] { if (amRef) amRef->OnColourMarksButtonClicked(); }, &am->colourMarksToggleOn, &am->colourMarksToggleOff,
       nullptr},
      {"TextSize", "TEXT SIZE", "menus' text: 100, 125 or 150 %", -187.5f,
       [amRef] { if (amRef) amRef->OnTextSizeButtonClicked(); }, nullptr, nullptr, &am->textSizeText},
  };
  for (const Option& o : options) {
    const std::string n = o.name;
    ui.Label(sub.second, n + "Label", o.caption, 52, {0.5f, 0.5f}, {540, 70}, {-140, o.y + 25}, true, palette::TEXT,
             TextAlign::Left);
    ui.Label(sub.second, n + "Hint", o.hint, 34, {0.5f, 0.5f}, {540, 50}, {-140, o.y - 35}, false, palette::TEXT_DIM,
             TextAlign::Left);
    Button* b = ui.MakeButton(sub.second, n + "Toggle", "", Color::Clear(), {0.5f, 0.5f}, {240, 110}, {300, o.y});
    if (o.on) {
      Entity* on = ui.Panel(&b->GetEntity(), "On", palette::ON, {0.5f, 0.5f}, {240, 110}, {0, 0}, 42);
      ui.Label(on, "OnText", "ON", 56, {0.5f, 0.5f}, {220, 96}, {0, 0}, true);
      Entity* off = ui.Panel(&b->GetEntity(), "Off", palette::OFF, {0.5f, 0.5f}, {240, 110}, {0, 0}, 42);
      ui.Label(off, "OffText", "OFF", 56, {0.5f, 0.5f}, {220, 96}, {0, 0}, true, palette::TEXT_DIM);
      *o.on = on;
      *o.off = off;
    } else {
      Entity* face = ui.Panel(&b->GetEntity(), "Value", palette::ACCENT, {0.5f, 0.5f}, {240, 110}, {0, 0}, 42);
      *o.value = ui.Label(face, "ValueText", "", 52, {0.5f, 0.5f}, {220, 96}, {0, 0}, true);
    }
    b->onClick.AddListener([fn = o.fn, s = Ref<MenuSounds>(&c.sounds)] {
      if (s) s->PlayToggleSound();
      fn();
    });
  }

  // The render scale, a row like the aids under them; each press takes the next choice.
  constexpr float SCALE_ROW = -312.5f;
  Engine& engine = ui.GetEngine();
  ui.Label(sub.second, "RenderScaleLabel", "RENDER SCALE", 52, {0.5f, 0.5f}, {540, 70}, {-140, SCALE_ROW + 25}, true,
           palette::TEXT, TextAlign::Left);
  ui.Label(sub.second, "RenderScaleHint", "3D detail; AUTO keeps the pace", 34, {0.5f, 0.5f}, {540, 50}, {-140, SCALE_ROW - 35},
           false, palette::TEXT_DIM, TextAlign::Left);
  Button* scale = ui.MakeButton(sub.second, "RenderScaleButton", RenderScaleCaption(StoredRenderScale(engine)),
                                palette::CARD_LIGHT, {0.5f, 0.5f}, {240, 110}, {300, SCALE_ROW}, 56);
  auto* caption = scale->GetEntity().GetComponentInChildren<MenuLabel>(true);
  scale->onClick.AddListener([&engine, caption = Ref<MenuLabel>(caption), s = Ref<MenuSounds>(&c.sounds)] {
    if (s) s->PlayToggleSound();
    const float next = NextRenderScale(StoredRenderScale(engine));
    ChooseRenderScale(engine, next);
    if (caption) caption->SetText(RenderScaleCaption(next));
  });
  return sub.screen;
}

}  // namespace fb
