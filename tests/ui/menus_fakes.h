/*
 * Stands in for the game behind the menus, so a test can set up a situation in plain fields and
 * read back what a menu did. FakeSession and FakeSounds append calls to string lists, which tests
 * compare for content and order. MenuFixture puts both on entities of an Engine and adds an
 * inactive menu root; a derived fixture adds its controller and widgets to that root, the test
 * fills the session, and Open activates it all.
 */
#pragma once
// A session controller, a sound player and widgets small enough to read in a test.
#include <array>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "ui/menu_bar.h"
#include "ui/menu_label.h"
#include "ui/menu_session.h"
#include "ui/menu_sounds.h"
#include "ui/menu_widgets.h"

namespace fb::test {

// Getters read the public fields and setters write them, so a menu sees its own changes at once.
// Most setters also log to calls, but the game state and the three swiper switches do not, so
// tests must check those through the fields.
class FakeSession : public MenuSession {
 public:
  int state = 0, levelType = 0, currentLevel = 0, maxLevel = 0, currentCharacter = 0, gold = 0;
  // Tables for 20 levels, zero unless a test fills a slot, so a menu that reads the wrong slot
  // shows 0.
  std::vector<int> costs = std::vector<int>(20, 0), bases = std::vector<int>(20, 0), variations = std::vector<int>(20, 0);
  // Different values, so a label tells the idle cost from the arena cost.
  int idleCost = 5, arenaCost = 7;
  std::array<bool, 10> forSale{}, sold{};
  float slomo = 0.2f;
  bool silhouette = false, arrow = true, staminaBar = true;
  std::vector<std::string> calls;

  int CurrentGameState() const override { return state; }
  void SetCurrentGameState(int s) override { state = s; }
  int LevelTypeSelected() const override { return levelType; }
  int CurrentLevelIndex() const override { return currentLevel; }
  int MaxAvailableLevelIndex() const override { return maxLevel; }
  // Indices start at 0 and names at 1: index 4 is "Level 5".
  std::string GetLevelName(int i) const override { return "Level " + std::to_string(i + 1); }
  int LevelEnergyCost(int i) const override { return At(costs, i); }
  int LevelWinBase(int i) const override { return At(bases, i); }
  int LevelWinVariation(int i) const override { return At(variations, i); }
  int IdleLevelEnergyCost() const override { return idleCost; }
  int ArenaLevelEnergyCost() const override { return arenaCost; }
  void SetLevelTypeSelected(int t) override { levelType = t; calls.push_back("SetLevelTypeSelected " + std::to_string(t)); }
  void SetLevel(int i) override { currentLevel = i; calls.push_back("SetLevel " + std::to_string(i)); }
  // Only logged; the stored level and character stay as they are.
  void ResetLevelAndCharacter() override { calls.push_back("ResetLevelAndCharacter"); }
  int CurrentCharacterIndex() const override { return currentCharacter; }
  bool CharacterAvailableForSale(int i) const override { return forSale[i]; }
  bool CharacterSold(int i) const override { return sold[i]; }
  int Gold() const override { return gold; }
  void SetGold(int g) override { gold = g; calls.push_back("SetGold " + std::to_string(g)); }
  void SetCharacter(int i) override { currentCharacter = i; calls.push_back("SetCharacter " + std::to_string(i)); }
  // to_string turns the bool into 0 or 1, so selling character 2 logs "SetCharacterSold 2 1".
  void SetCharacterSold(int i, bool s) override { sold[i] = s; calls.push_back("SetCharacterSold " + std::to_string(i) + " " + std::to_string(s)); }
  void SetCharacterAvailableForSale(int i, bool a) override {
    forSale[i] = a;
    calls.push_back("SetCharacterAvailableForSale " + std::to_string(i) + " " + std::to_string(a));
  }
  void ReplacePlayerCharacter() override { calls.push_back("ReplacePlayerCharacter"); }
  float SlomoProbability() const override { return slomo; }
  bool SwiperSilhuetteEnabled() const override { return silhouette; }
  bool SwiperArrowEnabled() const override { return arrow; }
  bool SwiperStaminaEnabled() const override { return staminaBar; }
  void SetSlomo(float p) override { slomo = p; calls.push_back("SetSlomo"); }
  void SetSwiperSilhuette(bool e) override { silhouette = e; }
  void SetSwiperArrow(bool e) override { arrow = e; }
  void SetSwiperStamina(bool e) override { staminaBar = e; }

 private:
  // Gives 0 for an index outside the table. The character arrays have no such check, so their
  // index must be 0 to 9.
  static int At(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : 0; }
};

class FakeSounds : public MenuSounds {
 public:
  std::vector<std::string> calls;
  void PlayButtonSound() override { calls.push_back("button"); }
  void PlayToggleSound() override { calls.push_back("toggle"); }
  void SetMusic(bool on) override { calls.push_back(on ? "music on" : "music off"); }
  void PlayFailedAction() override { calls.push_back("failed"); }
  void PlayCoinsSound() override { calls.push_back("coins"); }
  int Count(const std::string& s) const {
    int n = 0;
    // The comparison binds tighter than +=, so each exact match adds 1.
    for (auto& c : calls) n += c == s;
    return n;
  }
};

// An engine with the two singletons in place; menus are built inactive so that a test can
// fill the session before the menu opens.
struct MenuFixture {
  Engine engine;
  FakeSession* session;
  FakeSounds* sounds;
  Entity* root;

  MenuFixture() {
    // The entities carry the names that the interfaces define. The fixtures never hand the session
    // to a menu themselves, so keep these names and create both before any menu opens.
    session = engine.CreateEntity(MenuSession::GAME_CONTROLLER_OBJECT_NAME)->AddComponent<FakeSession>();
    sounds = engine.CreateEntity(MenuSounds::AUDIO_PLAYER_OBJECT_NAME)->AddComponent<FakeSounds>();
    root = engine.CreateEntity("Menu");
    root->SetActive(false);
  }
  Entity* Widget(const std::string& name) { return engine.CreateEntity(name, root); }
  // The MenuLabel component is what menu::LabelText reads in the tests; a plain Widget has no
  // text. Bar does the same with MenuBar for menu::Bar.
  Entity* Label(const std::string& name) {
    Entity* e = Widget(name);
    e->AddComponent<MenuLabel>();
    return e;
  }
  Entity* Bar(const std::string& name) {
    Entity* e = Widget(name);
    e->AddComponent<MenuBar>();
    return e;
  }
  void Open() { root->SetActive(true); }
  // Followed by Open, this shows what a menu keeps and what it reads afresh from the session.
  void Close() { root->SetActive(false); }
  void Tick(float dt = 0.01f) { engine.Tick(dt); }
};

}  // namespace fb::test
