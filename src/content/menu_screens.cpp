#include "content/menu_screens.h"

#include <string>

#include "fighter/stickman_general_controller.h"
#include "fx/audio_player.h"
#include "game/game_controller.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "swipe/swipe_to_attack_canvas_controller.h"
#include "ui/character_menu_controller.h"
#include "ui/character_showcase.h"
#include "ui/level_menu_controller.h"
#include "ui/menu_bar.h"
#include "ui/menu_label.h"
#include "ui/menu_controller.h"
#include "ui/menu_session.h"
#include "ui/menu_sounds.h"
#include "ui/settings_menu_controller.h"

namespace fb {

namespace {

// ---- Adapters ------------------------------------------------------------------------------

class GameControllerMenuSession : public MenuSession {
 public:
  Ref<GameController> gc;
  int CurrentGameState() const override { return static_cast<int>(gc->CurrentGameState); }
  void SetCurrentGameState(int s) override { gc->CurrentGameState = static_cast<GameController::GameState>(s); }
  int LevelTypeSelected() const override { return gc->LevelTypeSelected(); }
  int CurrentLevelIndex() const override { return gc->CurrentLevelIndex(); }
  int MaxAvailableLevelIndex() const override { return gc->MaxAvailableLevelIndex(); }
  std::string GetLevelName(int i) const override { return GameController::GetLevelName(i); }
  int LevelEnergyCost(int i) const override { return At(gc->LevelEnergyCosts, i); }
  int LevelWinBase(int i) const override { return At(gc->LevelWinBases, i); }
  int LevelWinVariation(int i) const override { return At(gc->LevelWinVariations, i); }
  int IdleLevelEnergyCost() const override { return gc->IdleLevelEnergyCost; }
  int ArenaLevelEnergyCost() const override { return gc->ArenaLevelEnergyCost; }
  void SetLevelTypeSelected(int t) override { gc->SetLevelTypeSelected(t); }
  void SetLevel(int i) override { gc->SetLevel(i); }
  void ResetLevelAndCharacter() override { gc->ResetLevelAndCharacter(); }
  int CurrentCharacterIndex() const override { return gc->CurrentCharacterIndex(); }
  bool CharacterAvailableForSale(int i) const override { return gc->CharacterAvailableForSale()[i]; }
  bool CharacterSold(int i) const override { return gc->CharacterSold()[i]; }
  int Gold() const override { return gc->Gold(); }
  void SetGold(int g) override { gc->SetGold(g); }
  void SetCharacter(int i) override { gc->SetCharacter(i); }
  void SetCharacterSold(int i, bool s) override { gc->SetCharacterSold(i, s); }
  void SetCharacterAvailableForSale(int i, bool a) override { gc->SetCharacterAvailableForSale(i, a); }
  void ReplacePlayerCharacter() override {
    gc->ClearCharacter();
    gc->InitializeCharacter();
  }
  float SlomoProbability() const override { return gc->SlomoProbability(); }
  bool SwiperSilhuetteEnabled() const override { return gc->SwiperSilhuetteEnabled(); }
  bool SwiperArrowEnabled() const override { return gc->SwiperArrowEnabled(); }
  bool SwiperStaminaEnabled() const override { return gc->SwiperStaminaEnabled(); }
  void SetSlomo(float p) override { gc->SetSlomo(p); }
  void SetSwiperSilhuette(bool e) override { gc->SetSwiperSilhuette(e); }
  void SetSwiperArrow(bool e) override { gc->SetSwiperArrow(e); }
  void SetSwiperStamina(bool e) override { gc->SetSwiperStamina(e); }

 private:
  static int At(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : 0; }
};

class AudioPlayerMenuSounds : public MenuSounds {
 public:
  Ref<AudioPlayer> player;
  void PlayButtonSound() override { if (player) player->PlayButtonSound(); }
  void PlayToggleSound() override { if (player) player->PlayToggleSound(); }
  void SetMusic(bool on) override { if (player) player->SetMusic(on); }
  void PlayFailedAction() override { if (player) player->PlayFailedActionSound(); }
  void PlayCoinsSound() override { if (player) player->PlayCoinsSound(); }
};

class StickmanShowcase : public CharacterShowcase {
 public:
  Ref<StickmanGeneralController> stickman;
  void SetCharacterForShow(int index) override { if (stickman) stickman->SetCharacterForShow(index); }
};

// ---- Building blocks ----------------------------------------------------------------------

constexpr Color BACKGROUND = Color::Hex(0x14202e, 0.92f);
constexpr Color PANEL = Color::Hex(0x22344a);
constexpr Color ACCENT = Color::Hex(0x3fa9f5);
constexpr Color START = Color::Hex(0x4cc46a);
constexpr Color GOLD = Color::Hex(0xf2c14e);

Entity* Element(Engine& e, Entity* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                glm::vec2 pos = {0, 0}) {
  Entity* x = e.CreateEntity(name, parent);
  x->AddComponent<RectTransform>()->SetFixed(anchor, size, pos);
  return x;
}

Entity* Panel(Engine& e, Entity* parent, const std::string& name, Color c, glm::vec2 anchor, glm::vec2 size,
              glm::vec2 pos = {0, 0}, float radius = 24) {
  Entity* x = Element(e, parent, name, anchor, size, pos);
  Image* img = x->AddComponent<Image>();
  img->color = c;
  img->cornerRadius = radius;
  return x;
}

Entity* FullScreen(Engine& e, Entity* parent, const std::string& name) {
  Entity* x = e.CreateEntity(name, parent);
  x->AddComponent<RectTransform>()->SetStretch();
  Image* img = x->AddComponent<Image>();
  img->color = BACKGROUND;
  img->raycastTarget = true;
  return x;
}

// A label whose text the menus write through MenuLabel.
Entity* Label(Engine& e, Entity* parent, const std::string& name, const std::string& text, float size,
              glm::vec2 anchor, glm::vec2 box, glm::vec2 pos = {0, 0}, bool bold = false) {
  Entity* x = Element(e, parent, name, anchor, box, pos);
  Text* t = x->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->bold = bold;
  Ref<Text> ref = t;
  x->AddComponent<MenuLabel>()->onTextChanged = [ref](const std::string& s) {
    if (ref) ref->text = s;
  };
  return x;
}

Button* MakeButton(Engine& e, Entity* parent, const std::string& name, const std::string& text, Color c,
                   glm::vec2 anchor, glm::vec2 size, glm::vec2 pos = {0, 0}) {
  Entity* x = Panel(e, parent, name, c, anchor, size, pos);
  Button* b = x->AddComponent<Button>();
  if (!text.empty()) Label(e, x, name + "Text", text, 64, {0.5f, 0.5f}, size, {0, 0}, true);
  return b;
}

// A bar the menus drive through MenuBar; `interactive` lets the player drag it.
Slider* Bar(Engine& e, Entity* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos,
            bool interactive) {
  Entity* x = Element(e, parent, name, anchor, size, pos);
  Slider* s = x->AddComponent<Slider>();
  s->interactable = interactive;
  s->showHandle = interactive;
  Ref<Slider> ref = s;
  x->AddComponent<MenuBar>()->onChanged = [ref](float v, float m) {
    if (!ref) return;
    ref->maxValue = m;
    ref->SetValueWithoutNotify(v);
  };
  return s;
}

constexpr std::array<Color, 10> CHARACTER_COLOURS{
    Color::Hex(0xe8eef5), Color::Hex(0x5cc8ff), Color::Hex(0xff7a59), Color::Hex(0x8be07a), Color::Hex(0xc792ea),
    Color::Hex(0xffd166), Color::Hex(0x4f6d7a), Color::Hex(0xef476f), Color::Hex(0x06d6a0), Color::Hex(0x9a8c98)};

// A small stickman portrait from the character's colour.
Entity* CharacterIcon(Engine& e, Entity* parent, int i, glm::vec2 pos) {
  Entity* icon = Panel(e, parent, "CharacterIcon" + std::to_string(i), PANEL, {0.5f, 0.5f}, {180, 180}, pos);
  Panel(e, icon, "Head", CHARACTER_COLOURS[i], {0.5f, 0.5f}, {44, 44}, {0, 46}, 22);
  Panel(e, icon, "Body", CHARACTER_COLOURS[i], {0.5f, 0.5f}, {14, 70}, {0, -10}, 7);
  Panel(e, icon, "Sword", Color::Hex(0xcfd8e3), {0.5f, 0.5f}, {8, 90}, {40, 0}, 4);
  return icon;
}

}  // namespace

MenuScreens BuildMenuScreens(Engine& e, GameController& gc, AudioPlayer& audio, StickmanGeneralController* showStickman) {
  MenuScreens out;
  auto* session = gc.GetEntity().AddComponent<GameControllerMenuSession>();
  session->gc = &gc;
  auto* sounds = audio.GetEntity().AddComponent<AudioPlayerMenuSounds>();
  sounds->player = &audio;
  Ref<GameController> gcRef = &gc;
  Ref<AudioPlayer> audioRef = &audio;

  // ---- Prompt --------------------------------------------------------------------------------
  Entity* prompt = e.CreateEntity("SwipeToAttackCanvas");
  prompt->AddComponent<Canvas>()->sortOrder = 5;
  Button* promptButton = MakeButton(e, prompt, "SwipeToAttackButton", "", ACCENT, {0.5f, 0.3f}, {760, 260});
  Label(e, &promptButton->GetEntity(), "PromptText", "SWIPE TO ATTACK", 80, {0.5f, 0.5f}, {700, 120}, {0, -50}, true);
  Label(e, &promptButton->GetEntity(), "PromptArrow", "\u2190  \u2192", 90, {0.5f, 0.5f}, {700, 120}, {0, 60}, true);
  // The prompt invites a swipe; it must not take the press itself.
  promptButton->interactable = false;
  auto* pulse = prompt->AddComponent<SwipeToAttackCanvasController>();
  pulse->swipeToAttackButton = &promptButton->GetEntity();
  prompt->SetActive(false);
  out.swipeToAttackCanvas = prompt;

  // ---- Main menu -----------------------------------------------------------------------------
  Entity* canvas = e.CreateEntity("MenuCanvas");
  canvas->AddComponent<Canvas>()->sortOrder = 2;
  Entity* main = e.CreateEntity("MainPanel", canvas);
  main->AddComponent<RectTransform>()->SetStretch();
  Label(e, main, "Title", "FROSTBLADE", 140, {0.5f, 0.85f}, {1000, 200}, {0, 0}, true);
  Panel(e, main, "LevelCard", PANEL, {0.5f, 0.58f}, {760, 300});
  Entity* levelName = Label(e, main, "LevelName", "", 90, {0.5f, 0.58f}, {700, 120}, {0, 50}, true);
  Entity* levelCost = Label(e, main, "LevelCost", "", 64, {0.5f, 0.58f}, {700, 100}, {0, -70});
  auto* menu = canvas->AddComponent<MenuController>();
  menu->menuCanvas = canvas;
  menu->swipeToAttackCanvas = prompt;
  menu->audioPlayer = sounds;
  menu->levelName = levelName;
  menu->levelCost = levelCost;
  Ref<MenuController> menuRef = menu;
  Button* start = MakeButton(e, main, "StartButton", "START", START, {0.5f, 0.2f}, {700, 200});
  start->onClick.AddListener([menuRef, gcRef] {
    if (gcRef) gcRef->DeductEnergyOnStart();
    if (menuRef) menuRef->OnStartButtonClicked();
  });

  auto subMenu = [&](const std::string& name) {
    Entity* s = FullScreen(e, canvas, name);
    Ref<Entity> sRef = s, mainRef = main;
    Button* back = MakeButton(e, s, name + "Back", "BACK", PANEL, {0.5f, 0.07f}, {500, 150});
    back->onClick.AddListener([sRef, mainRef, sounds = Ref<MenuSounds>(sounds)] {
      if (sounds) sounds->PlayButtonSound();
      if (sRef) sRef->SetActive(false);
      if (mainRef) mainRef->SetActive(true);
    });
    return std::pair<Entity*, Button*>{s, back};
  };
  auto opener = [&](Entity* target, const std::string& text, float x) {
    Button* b = MakeButton(e, main, text + "Button", text, ACCENT, {0.5f, 0.38f}, {320, 150}, {x, 0});
    b->GetEntity().FindChild(text + "ButtonText")->GetComponent<Text>()->fontSize = 48;
    Ref<Entity> t = target, m = main;
    b->onClick.AddListener([t, m, sounds = Ref<MenuSounds>(sounds)] {
      if (sounds) sounds->PlayButtonSound();
      if (m) m->SetActive(false);
      if (t) t->SetActive(true);
    });
  };

  // ---- Level menu ----------------------------------------------------------------------------
  auto [levelMenu, levelBack] = subMenu("LevelMenu");
  auto* lm = levelMenu->AddComponent<LevelMenuController>();
  Ref<LevelMenuController> lmRef = lm;
  levelBack->onClick.AddListener([menuRef] { if (menuRef) menuRef->OnBackFromLevelSettingsButtonClicked(); });
  Label(e, levelMenu, "LevelMenuTitle", "CHOOSE A ROUND", 90, {0.5f, 0.9f}, {1000, 140}, {0, 0}, true);
  struct Mode { const char* name; float y; void (LevelMenuController::*fn)(); Ref<Entity>* highlight; Ref<Entity>* cost; };
  const Mode modes[] = {{"LEVELS", 0.74f, &LevelMenuController::OnLevelButtonClicked, &lm->levelHighlight, nullptr},
                        {"IDLE", 0.62f, &LevelMenuController::OnIdleButtonClicked, &lm->idleHighlight, &lm->idleLevelCost},
                        {"ARENA", 0.50f, &LevelMenuController::OnArenaButtonClicked, &lm->arenaHighlight, &lm->arenaLevelCost}};
  for (const Mode& m : modes) {
    *m.highlight = Panel(e, levelMenu, std::string(m.name) + "Highlight", GOLD, {0.5f, m.y}, {840, 150});
    Button* b = MakeButton(e, levelMenu, std::string(m.name) + "Mode", m.name, PANEL, {0.5f, m.y}, {820, 130});
    auto fn = m.fn;
    b->onClick.AddListener([lmRef, fn] { if (lmRef) ((*lmRef).*fn)(); });
    if (m.cost) *m.cost = Label(e, &b->GetEntity(), std::string(m.name) + "Cost", "", 48, {0.9f, 0.5f}, {160, 100});
  }
  lm->levelNumberText = Label(e, levelMenu, "LevelNumber", "", 80, {0.5f, 0.36f}, {600, 120}, {0, 0}, true);
  lm->levelCostText = Label(e, levelMenu, "LevelCostText", "", 52, {0.5f, 0.36f}, {600, 80}, {0, -90});
  Button* next = MakeButton(e, levelMenu, "NextArrow", ">", ACCENT, {0.5f, 0.36f}, {160, 160}, {400, 0});
  Button* prev = MakeButton(e, levelMenu, "PreviousArrow", "<", ACCENT, {0.5f, 0.36f}, {160, 160}, {-400, 0});
  next->onPointerDown.AddListener([lmRef] { if (lmRef) lmRef->OnNextPointerDown(); });
  next->onPointerUp.AddListener([lmRef] { if (lmRef) lmRef->OnNextPointerUp(); });
  prev->onPointerDown.AddListener([lmRef] { if (lmRef) lmRef->OnPreviousPointerDown(); });
  prev->onPointerUp.AddListener([lmRef] { if (lmRef) lmRef->OnPreviousPointerUp(); });
  lm->rightArrowButton = &next->GetEntity();
  lm->leftArrowButton = &prev->GetEntity();
  lm->questPanel = Panel(e, levelMenu, "QuestPanel", PANEL, {0.5f, 0.24f}, {760, 130});
  Label(e, lm->questPanel.Get(), "RewardLabel", "REWARD", 44, {0.2f, 0.5f}, {260, 80});
  lm->questPanelBaseNumberText = Label(e, lm->questPanel.Get(), "Base", "", 56, {0.55f, 0.5f}, {200, 80}, {0, 0}, true);
  lm->questPanelVariationNumberText = Label(e, lm->questPanel.Get(), "Variation", "", 44, {0.82f, 0.5f}, {200, 80});
  Button* chooseLevel = MakeButton(e, levelMenu, "ChooseLevel", "CHOOSE", START, {0.5f, 0.15f}, {500, 140});
  chooseLevel->onClick.AddListener([lmRef] { if (lmRef) lmRef->OnChooseButtonClicked(); });
  lm->chooseButton = &chooseLevel->GetEntity();
  levelMenu->SetActive(false);
  out.levelMenu = levelMenu;

  // ---- Character menu ------------------------------------------------------------------------
  auto [charMenu, charBack] = subMenu("CharacterMenu");
  (void)charBack;
  auto* cm = charMenu->AddComponent<CharacterMenuController>();
  Ref<CharacterMenuController> cmRef = cm;
  cm->audioPlayer = sounds;
  cm->prices = CHARACTER_PRICES;
  if (showStickman) {
    auto* showcase = charMenu->AddComponent<StickmanShowcase>();
    showcase->stickman = showStickman;
    cm->showStickman = showcase;
  }
  Label(e, charMenu, "CharacterTitle", "CHARACTERS", 90, {0.5f, 0.93f}, {1000, 140}, {0, 0}, true);
  for (int i = 0; i < 10; ++i) {
    const glm::vec2 pos{-400.0f + 200.0f * (i % 5), 860.0f - 230.0f * (i / 5)};
    Entity* icon = CharacterIcon(e, charMenu, i, pos);
    Button* b = icon->AddComponent<Button>();
    b->onClick.AddListener([cmRef, i] { if (cmRef) cmRef->OnCharacterIconClicked(i); });
    cm->characterIcons[i] = icon;
    cm->lockIcons[i] = Label(e, charMenu, "Lock" + std::to_string(i), "\u25a0", 90, {0.5f, 0.5f}, {180, 180}, pos);
    cm->goldIcons[i] = Panel(e, charMenu, "GoldIcon" + std::to_string(i), GOLD, {0.5f, 0.5f}, {30, 30}, pos + glm::vec2(-60, -110), 15);
    cm->goldPricesTexts[i] = Label(e, charMenu, "Price" + std::to_string(i), "", 40, {0.5f, 0.5f}, {140, 50}, pos + glm::vec2(20, -110));
  }
  struct Stat { const char* name; Ref<Entity>* bar; };
  const Stat stats[] = {{"RANGE", &cm->range}, {"STABILITY", &cm->stability}, {"MOVE SPEED", &cm->moveSpeed},
                        {"ATTACK SPEED", &cm->attackSpeed}, {"STAMINA", &cm->stamina}, {"AREA IMPULSE", &cm->areaImpulse}};
  for (int i = 0; i < 6; ++i) {
    const float y = -120.0f - 90.0f * i;
    Label(e, charMenu, std::string(stats[i].name) + "Label", stats[i].name, 40, {0.5f, 0.5f}, {360, 70}, {-280, y});
    *stats[i].bar = &Bar(e, charMenu, std::string(stats[i].name) + "Bar", {0.5f, 0.5f}, {480, 40}, {200, y}, false)->GetEntity();
  }
  Button* chooseChar = MakeButton(e, charMenu, "ChooseCharacter", "CHOOSE", START, {0.5f, 0.16f}, {460, 140}, {-250, 0});
  chooseChar->onClick.AddListener([cmRef] { if (cmRef) cmRef->OnChooseButtonClicked(); });
  Button* buy = MakeButton(e, charMenu, "BuyCharacter", "BUY", GOLD, {0.5f, 0.16f}, {460, 140}, {250, 0});
  buy->onClick.AddListener([cmRef] { if (cmRef) cmRef->OnBuyButtonClicked(); });
  cm->chooseButton = &chooseChar->GetEntity();
  cm->buyButton = &buy->GetEntity();
  charMenu->SetActive(false);
  out.characterMenu = charMenu;

  // ---- Settings menu -------------------------------------------------------------------------
  auto [settings, settingsBack] = subMenu("SettingsMenu");
  (void)settingsBack;
  auto* sm = settings->AddComponent<SettingsMenuController>();
  Ref<SettingsMenuController> smRef = sm;
  Label(e, settings, "SettingsTitle", "SETTINGS", 90, {0.5f, 0.9f}, {1000, 140}, {0, 0}, true);
  auto sliderRow = [&](const std::string& name, float y) {
    Label(e, settings, name + "Label", name, 48, {0.5f, y}, {900, 80}, {0, 60});
    return Bar(e, settings, name + "Slider", {0.5f, y}, {800, 60}, {0, -20}, true);
  };
  Slider* slomo = sliderRow("SLOW MOTION", 0.78f);
  slomo->onValueChanged.AddListener([smRef](float v) { if (smRef) smRef->OnSlomoSliderValueChanged(v); });
  sm->slomoSlider = &slomo->GetEntity();
  Slider* sfx = sliderRow("SOUND VOLUME", 0.68f);
  sfx->SetValueWithoutNotify(audio.AudioVolume());
  sfx->onValueChanged.AddListener([audioRef](float v) { if (audioRef) audioRef->SetAudioVolume(v); });
  Slider* music = sliderRow("MUSIC VOLUME", 0.58f);
  music->SetValueWithoutNotify(audio.MusicVolume());
  music->onValueChanged.AddListener([audioRef](float v) { if (audioRef) audioRef->SetMusicVolume(v); });
  struct Option { const char* name; float y; void (SettingsMenuController::*fn)(); Ref<Entity>* on; Ref<Entity>* off; };
  const Option options[] = {
      {"SILHOUETTE", 0.46f, &SettingsMenuController::OnSwiperSilhuetteButtonClicked, &sm->swiperSilhuetteToggleOn, &sm->swiperSilhuetteToggleOff},
      {"ARROW", 0.36f, &SettingsMenuController::OnSwiperArrowButtonClicked, &sm->swiperArrowToggleOn, &sm->swiperArrowToggleOff},
      {"STAMINA", 0.26f, &SettingsMenuController::OnSwiperStaminaButtonClicked, &sm->swiperStaminaToggleOn, &sm->swiperStaminaToggleOff}};
  for (const Option& o : options) {
    Label(e, settings, std::string(o.name) + "Label", o.name, 52, {0.5f, o.y}, {500, 100}, {-200, 0});
    Button* b = MakeButton(e, settings, std::string(o.name) + "Toggle", "", PANEL, {0.5f, o.y}, {260, 110}, {250, 0});
    *o.on = Label(e, &b->GetEntity(), "On", "ON", 52, {0.5f, 0.5f}, {240, 100}, {0, 0}, true);
    (*o.on)->GetComponent<Text>()->color = START;
    *o.off = Label(e, &b->GetEntity(), "Off", "OFF", 52, {0.5f, 0.5f}, {240, 100});
    auto fn = o.fn;
    b->onClick.AddListener([smRef, fn, sounds = Ref<MenuSounds>(sounds)] {
      if (sounds) sounds->PlayToggleSound();
      if (smRef) ((*smRef).*fn)();
    });
  }
  settings->SetActive(false);
  out.settingsMenu = settings;

  opener(levelMenu, "LEVELS", -360);
  opener(charMenu, "HEROES", 0);
  opener(settings, "SETTINGS", 360);
  out.menuCanvas = canvas;
  return out;
}

}  // namespace fb
