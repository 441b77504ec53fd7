#include "screens/round_screens.h"

#include <glm/glm.hpp>

#include "screens/menu_builder.h"
#include "screens/menu_palette.h"
#include "game/game_controller.h"
#include "platform/core/entity.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "menus/count_up_label.h"
#include "menus/idle_and_arena_overlay_controller.h"
#include "menus/layout_rules.h"
#include "menus/screen_layout.h"
#include "menus/round_result_panel_controller.h"
#include "menus/screen_anchor.h"
#include "platform/ui/canvas.h"
#include "screens/menu_pictures.h"
#include "screens/menu_screens.h"
#include "platform/core/engine.h"

namespace fb {

namespace {

// The round's panels and buttons have a tighter corner than the menus'.
constexpr float CORNER = 24;
// The controller bounces a result panel in from this scale to full size when the round ends.
constexpr float RESULT_PANEL_START_SCALE = 0.3f;

// A panel with a bold caption, 10 reference pixels in from its edges.
Button* RoundButton(MenuBuilder& ui, Entity* parent, const std::string& name, const std::string& caption, Color c,
                    glm::vec2 anchor, glm::vec2 size, glm::vec2 pos, float fontSize) {
  Entity* e = ui.Panel(parent, name, c, anchor, size, pos, CORNER);
  Button* b = e->AddComponent<Button>();
  ui.Label(e, name + "Text", caption, fontSize, {0.5f, 0.5f}, size - glm::vec2(20), {0, 0}, true);
  return b;
}

// The wide green button of the result panels and the overlay's menu layer, centred at `y`.
Button* WideButton(MenuBuilder& ui, Entity* parent, const std::string& name, const std::string& caption, float y) {
  return RoundButton(ui, parent, name, caption, palette::CLAIM, {0.5f, 0.5f}, {500, 150}, {0, y}, 64);
}

// The panels are a little taller below their CLAIM than their content above it needs: the
// personal bests sit there. CLAIM keeps its place (the recorded rounds press it there), and
// SAVE REPLAY stands beside it, a thumb's size.
constexpr glm::vec2 RESULT_PANEL_SIZE{900, 980};
constexpr float RESULT_BANNER_WIDTH = RESULT_PANEL_SIZE.x - 40;

// A bold centred line of a result panel, `box` high, centred at `y`.
Entity* PanelLine(MenuBuilder& ui, Entity* panel, const std::string& name, const std::string& text, float y, float box,
                  float fontSize, Color c = palette::TEXT) {
  return ui.Label(panel, name, text, fontSize, {0.5f, 0.5f}, {800, box}, {0, y}, true, c);
}

// The size of the captions over a panel's figures: read at arm's length.
constexpr float CAPTION_SIZE = 46;

// A figure of a result panel, in the display face, counting up to its value when shown.
Entity* PanelFigure(MenuBuilder& ui, Entity* panel, const std::string& name, float y, float box, float fontSize,
                    Color c = palette::TEXT) {
  Entity* label = MenuBuilder::Display(PanelLine(ui, panel, name, "", y, box, fontSize, c));
  CountUpLabel::Attach(*label);
  return label;
}

// A caption over one of a panel's figures.
Entity* PanelCaption(MenuBuilder& ui, Entity* panel, const std::string& name, const std::string& text, float y) {
  return PanelLine(ui, panel, name, text, y, CAPTION_SIZE * 1.25f, CAPTION_SIZE, palette::TEXT_DIM);
}

// The band across the top of a result panel that says how the round ended, edge to edge.
Entity* Banner(MenuBuilder& ui, Entity* panel, const std::string& name, const std::string& text, Color band,
               Color ink) {
  Entity* e = ui.Panel(panel, name, band, {0.5f, 0.5f}, {RESULT_BANNER_WIDTH, 200}, {0, 330}, CORNER);
  MenuBuilder::Display(ui.Label(e, name + "Text", text, 132, {0.5f, 0.5f}, {RESULT_BANNER_WIDTH - 40, 180}, {0, -6},
                                true, ink));
  return e;
}


// The round's end is stored the moment it comes; its gold only when CLAIM is pressed.
constexpr const char* CLAIM_NOTE = "CLAIM BANKS THIS GOLD";

Entity* ResultPanel(MenuBuilder& ui, Entity* place, const std::string& name) {
  Entity* panel = ui.Panel(place, name, palette::PANEL, {0.5f, 0.5f}, RESULT_PANEL_SIZE, {0, 0}, CORNER);
  panel->SetActive(false);
  panel->GetTransform().SetLocalScale(glm::vec3(RESULT_PANEL_START_SCALE));
  return panel;
}

// The bests the round competed for, below CLAIM, and the button that saves its replay.
void AddBestsAndReplay(MenuBuilder& ui, Entity* panel, const std::string& name) {
  auto* c = panel->AddComponent<RoundResultPanelController>();
  const float lineY[RoundResultPanelController::BEST_LINES] = {-410, -452};
  for (int i = 0; i < RoundResultPanelController::BEST_LINES; ++i)
    c->bestLines[i] = PanelLine(ui, panel, name + "Best" + std::to_string(i + 1), "", lineY[i], 40, 34, palette::GOLD);
  const glm::vec2 size{160, 150};
  Entity* button = ui.Panel(panel, name + "SaveReplayButton", palette::ACCENT, {0.5f, 0.5f}, size, {345, -300}, CORNER);
  Button* save = button->AddComponent<Button>();
  c->saveReplayButton = button;
  c->saveReplayCaption = ui.Label(button, name + "SaveReplayText", RoundResultPanelController::SAVE_CAPTION, 34,
                                  {0.5f, 0.5f}, size - glm::vec2(16), {0, 0}, true);
  c->saveReplayCaption->GetComponent<Text>()->wrap = true;
  Ref<RoundResultPanelController> ref = c;
  save->onClick.AddListener([ref] {
    if (ref) ref->OnSaveReplayButtonClicked();
  });
}

// A numbered level's result: the ribbon, the reward, its random part and what is paid, and
// CLAIM (or CONTINUE when the total is below zero).
void BuildLevelResultPanel(MenuBuilder& ui, Entity* canvas, GameController& gc) {
  Entity* panel = ResultPanel(ui, canvas, "EndgameResultPanel_Normal");
  gc.endgameResultPanel_Normal = panel;
  gc.winRibbon = Banner(ui, panel, "WinRibbon", "VICTORY", palette::GOLD, palette::TEXT_DARK);
  gc.lostRibbon = Banner(ui, panel, "LostRibbon", "DEFEAT", palette::ALERT, palette::TEXT);
  gc.lostRibbon->SetActive(false);
  PanelCaption(ui, panel, "BaseGoldCaption", "REWARD", 200);
  gc.baseGold = PanelFigure(ui, panel, "BaseGold", 138, 90, 76);
  Entity* variationCaption = PanelCaption(ui, panel, "VariationGoldCaption", "BONUS", 74);
  gc.variationGold = PanelFigure(ui, panel, "VariationGold", 16, 80, 64);
  // A lost level's random part may take gold away: it is called what it is.
  CountUpLabel* variation = gc.variationGold->GetComponent<CountUpLabel>();
  variation->signCaption = variationCaption;
  variation->gainCaption = "BONUS";
  variation->lossCaption = "PENALTY";
  PanelCaption(ui, panel, "TotalGoldCaption", "TOTAL", -48);
  gc.totalGold = PanelFigure(ui, panel, "TotalGold", -118, 110, 100, palette::GOLD);
  Ref<GameController> gcRef = &gc;
  Button* claim = WideButton(ui, panel, "ClaimButton", "CLAIM", -300);
  claim->isDefault = true;
  claim->onClick.AddListener([gcRef] {
    if (gcRef) gcRef->OnClaimButtonClicked();
  });
  gc.claimButton = &claim->GetEntity();
  Button* accept = WideButton(ui, panel, "AcceptButton", "CONTINUE", -300);
  accept->isDefault = true;
  accept->onClick.AddListener([gcRef] {
    if (gcRef) gcRef->OnAcceptButtonClicked();
  });
  gc.acceptButton = &accept->GetEntity();
  gc.acceptButton->SetActive(false);
  // On the button, so that it goes with it when a penalty shows CONTINUE instead.
  ui.Label(&claim->GetEntity(), "ClaimNote", CLAIM_NOTE, 30, {0.5f, 0.5f}, {800, 40}, {0, 122}, true);
  AddBestsAndReplay(ui, panel, "Normal");
}

// An idle or arena round's result: the gold before, the round's gold and the gold after.
void BuildIdleAndArenaResultPanel(MenuBuilder& ui, Entity* canvas, GameController& gc) {
  Entity* panel = ResultPanel(ui, canvas, "EndgameResultPanel_IdleAndArena");
  gc.endgameResultPanel_IdleAndArena = panel;
  PanelCaption(ui, panel, "BeforeGoldCaption", "GOLD", 200);
  gc.beforeGold = PanelFigure(ui, panel, "BeforeGold", 138, 90, 70);
  PanelCaption(ui, panel, "SessionGoldCaption", "THIS ROUND", 74);
  gc.sessionGold = PanelFigure(ui, panel, "SessionGold", 12, 90, 76, palette::GOLD);
  PanelCaption(ui, panel, "AfterGoldCaption", "TOTAL", -48);
  gc.afterGold = PanelFigure(ui, panel, "AfterGold", -118, 110, 100, palette::GOLD);
  Banner(ui, panel, "IdleAndArenaTitle", "ROUND OVER", palette::GOLD, palette::TEXT_DARK);
  // The round's gold is paid by the same handler as a won level's reward.
  Ref<GameController> gcRef = &gc;
  Button* claim = WideButton(ui, panel, "IdleAndArenaClaimButton", "CLAIM", -300);
  claim->isDefault = true;
  claim->onClick.AddListener([gcRef] {
    if (gcRef) gcRef->OnClaimButtonClicked();
  });
  PanelLine(ui, panel, "IdleAndArenaClaimNote", CLAIM_NOTE, -202, 36, 28);
  AddBestsAndReplay(ui, panel, "IdleAndArena");
}

}  // namespace

Entity* BuildNoConnectionIcon(MenuBuilder& ui, Entity* parent, const std::string& name) {
  Entity* icon = ui.Panel(parent, name, palette::ALERT, {0, 1}, {120, 120}, {90, -90}, CORNER);
  icon->SetActive(false);
  return icon;
}

void BuildRoundOverlay(MenuBuilder& ui, GameController& gc) {
  Entity* canvas = ui.Canvas("IdleAndArenaOverlayCanvas", 3);
  auto* overlay = canvas->AddComponent<IdleAndArenaOverlayController>();
  Ref<IdleAndArenaOverlayController> overlayRef = overlay;

  // The normal layer: the pause button in the header's corner and the round's gold beside it,
  // where the menus have their back button and wallet.
  Entity* normal = ui.Stretch(canvas, "NormalPanel");
  overlay->normalPanel = normal;
  Entity* goldTile = ui.Panel(normal, "GoldTile", palette::PANEL_OVER_PLAY, {0, 0}, {300, 150}, {}, CORNER);
  ui.Label(goldTile, "GoldCaption", "THIS ROUND", 34, {0.5f, 0.5f}, {280, 40}, {0, 42}, true);
  overlay->gold = ui.Label(goldTile, "Gold", "", 80, {0.5f, 0.5f}, {280, 90}, {0, -20}, true, palette::GOLD);
  Button* pause = RoundButton(ui, normal, "MenuButton", "II", palette::PANEL_OVER_PLAY, {0, 0},
                              glm::vec2(layout::CORNER_BUTTON), {}, 72);
  pause->onClick.AddListener([overlayRef] {
    if (overlayRef) overlayRef->OnMenuButtonClick();
  });

  // The menu layer, over a shade that takes every press.
  Entity* faded = ui.Screen(canvas, "FadedPanel", palette::SHADE);
  faded->SetActive(false);
  overlay->fadedPanel = faded;
  constexpr glm::vec2 MENU_SIZE{500, 390};
  Entity* menu = ui.Element(faded, "OverlayMenu", {0.5f, 0.5f}, MENU_SIZE);
  Button* resume = WideButton(ui, menu, "ResumeButton", "RESUME", 120);
  resume->isCancel = true;
  resume->onClick.AddListener([overlayRef] {
    if (overlayRef) overlayRef->OnResumeButtonClick();
  });
  Ref<GameController> gcRef = &gc;
  WideButton(ui, menu, "MainMenuButton", "MAIN MENU", -120)->onClick.AddListener([overlayRef, gcRef] {
    if (overlayRef) overlayRef->OnMainMenuButtonClick();
    if (gcRef) gcRef->OnReturnToMainMenuButtonClicked();
  });
  Entity* pauseEntity = &pause->GetEntity();
  const layout::Block menuBlock{menu, MENU_SIZE, true};
  canvas->AddComponent<ScreenLayout>()->apply = [pauseEntity, goldTile, menuBlock](const layout::LayoutFrame& f) {
    const layout::HeaderSlots h = layout::Header(f);
    layout::PlaceRect(pauseEntity, h.corner);
    layout::PlaceRect(goldTile, layout::Centred(h.wallet, {300, 150}));
    const UiRect inset{glm::vec2(layout::MARGIN), f.size - glm::vec2(layout::MARGIN)};
    layout::Place(menuBlock, inset, f);
  };

  canvas->SetActive(false);
  gc.IdleAndArenaOverlayCanvas = canvas;
}

// How far the marker's top may stand over the fighters' rectangle (reference pixels): its rise
// over the head and its bob, and half its height.
constexpr float MARKER_SIZE = 96;
constexpr float MARKER_ABOVE_FIGHTERS =
    GameController::STANDOFF_MARKER_RISE + GameController::STANDOFF_MARKER_BOB + MARKER_SIZE / 2;

void BuildStandoffHint(MenuBuilder& ui, GameController& gc) {
  Entity* canvas = ui.Canvas("StandoffHintCanvas", 3);
  // The prompt: a band across the top of the view, above the fighters, in the overlay's tiles.
  constexpr glm::vec2 HINT_SIZE{900, 200};
  Entity* hint = ui.Panel(canvas, "StandoffHint", palette::PANEL_OVER_PLAY, {0.5f, 0.5f}, HINT_SIZE, {0, 0}, CORNER);
  MenuBuilder::Display(
      ui.Label(hint, "StandoffHintTitle", "GO AFTER IT", 96, {0.5f, 0.5f}, {860, 110}, {0, 32}, true, palette::GOLD));
  ui.Label(hint, "StandoffHintText", "SWIPE TOWARDS THE MARKED ENEMY", 40, {0.5f, 0.5f}, {860, 56}, {0, -56}, true);
  // The marker over the enemy's head; the controller points it at the enemy and bobs it.
  Entity* marker = ui.Picture(canvas, "StandoffMarker", MenuPictures::Get().targetMark, {0, 0},
                               glm::vec2(MARKER_SIZE));
  auto* anchor = marker->AddComponent<ScreenAnchor>();
  anchor->canvas = canvas->GetComponent<Canvas>();
  gc.standoffMarker = anchor;
  // Above the fighters (and the marker over them), else below or beside them, wherever it is
  // largest; it stays where it is while that is nearly as good, so it does not hop about as the
  // fighters move.
  const layout::Block block{hint, HINT_SIZE, false};
  Engine& engine = ui.GetEngine();
  Ref<GameController> gcRef = &gc;
  canvas->AddComponent<ScreenLayout>()->apply = [block, &engine, gcRef, chosen = 0](const layout::LayoutFrame& f) mutable {
    const UiRect inset{glm::vec2(layout::MARGIN), f.size - glm::vec2(layout::MARGIN)};
    UiRect fighters;
    if (!gcRef || !FightersOnScreen(engine, *gcRef, f.pixelsPerUnit, &fighters)) {
      layout::Place(block, {{inset.min.x, inset.max.y - HINT_SIZE.y * f.textScale}, inset.max}, f);
      return;
    }
    fighters.max.y += MARKER_ABOVE_FIGHTERS;
    UiRect cells[4] = {inset, inset, inset, inset};
    cells[0].min.y = fighters.max.y + layout::MARGIN;
    cells[1].max.y = fighters.min.y - layout::MARGIN;
    cells[2].max.x = fighters.min.x - layout::MARGIN;
    cells[3].min.x = fighters.max.x + layout::MARGIN;
    float scales[4];
    int best = 0;
    for (int i = 0; i < 4; ++i) {
      scales[i] = layout::IsEmpty(cells[i]) ? 0.0f : layout::Fit(block, cells[i], f).scale;
      if (scales[i] > scales[best]) best = i;
    }
    if (scales[chosen] < 0.9f * scales[best]) chosen = best;
    layout::Place(block, cells[chosen], f);
  };
  canvas->SetActive(false);
  gc.standoffHintCanvas = canvas;
}

void BuildResultPanels(MenuBuilder& ui, GameController& gc) {
  Entity* canvas = ui.Canvas("EndgameCanvas", 4);
  // The layout moves and scales the place; the controller bounces the panels inside it.
  Entity* place = ui.Element(canvas, "ResultPanels", {0.5f, 0.5f}, RESULT_PANEL_SIZE);
  BuildLevelResultPanel(ui, place, gc);
  BuildIdleAndArenaResultPanel(ui, place, gc);
  const layout::Block block{place, RESULT_PANEL_SIZE, true};
  canvas->AddComponent<ScreenLayout>()->apply = [block](const layout::LayoutFrame& f) {
    layout::Place(block, {glm::vec2(layout::MARGIN), f.size - glm::vec2(layout::MARGIN)}, f);
  };
  gc.noConnectionEndgame = BuildNoConnectionIcon(ui, canvas, "NoConnectionEndgame");
  canvas->SetActive(false);
  gc.engameCanvas = canvas;
}

}  // namespace fb
