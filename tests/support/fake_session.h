/*
 * Stands in for the game session in tests, with no game rules behind it. A test presets the public
 * fields directly, which leaves no trace in `calls`, and the component under test then reads them
 * back through the GameSession getters. Most setters write the same field their getter reads, so a
 * change shows at the next query, and many also append a line to `calls`, whose order a test can
 * compare. Resets, restarts and spending are only logged: no field moves because of them.
 */
#pragma once
// A session small enough to read in a test: it answers from plain fields and records what it
// is asked to do (the menus' changes in `calls`, the fighters' reports in their own lists).
// Install puts it where components look for the session.
#include <array>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "session/game_session.h"
#include "session/personal_bests.h"
#include "session/player_record.h"

namespace fb::test {

class FakeSession : public GameSession {
 public:
  // On an entity of its own, named as the session controller's.
  static FakeSession* Install(Engine& engine) {
    // Returns the component so that the test can preset its fields and inspect what was recorded.
    return engine.CreateEntity(GAME_CONTROLLER_OBJECT_NAME)->AddComponent<FakeSession>();
  }

  LevelType levelType = LevelType::Normal;
  int currentLevel = 0, maxLevel = 0, currentCharacter = 0, gold = 0;
  // The length of `costs` is also what LevelCount reports, 20 by default. `bases` and `variations`
  // are sized separately, and an index past their end reads as 0.
  std::vector<int> costs = std::vector<int>(20, 0), bases = std::vector<int>(20, 0), variations = std::vector<int>(20, 0);
  int idleCost = 5, arenaCost = 7;
  // Empty braces start every character as neither for sale nor sold.
  std::array<bool, NUMBER_OF_CHARACTERS> forSale{}, sold{};
  float slomoProbability = 0.2f;
  bool silhouette = false, arrow = true, staminaBar = true;
  // The menus' and the debug panel's changes, in order ("SetLevel 5").
  std::vector<std::string> calls;
  // What the fighters report.
  int setGameActiveCalls = 0;
  // Raw pointers kept in the order of the reports. A fighter reported twice appears twice, so a
  // test can catch double reporting.
  std::vector<StickmanGeneralController*> deaths;
  std::vector<Entity*> snowballs;
  int parries = 0, slowMotions = 0;
  PlayerRecord record;
  PersonalBests bests;

  void SetGameActive() override {
    ++setGameActiveCalls;
    // Really switches the state, so code that checks it sees an active round after this call.
    CurrentGameState = GameState::Active;
  }
  void CharacterDead(StickmanGeneralController* s) override { deaths.push_back(s); }
  void SnowballDead(Entity* e, bool) override { snowballs.push_back(e); }
  void SaveAndRestart() override { calls.push_back("SaveAndRestart"); }

  LevelType LevelTypeSelected() const override { return levelType; }
  int CurrentLevelIndex() const override { return currentLevel; }
  int MaxAvailableLevelIndex() const override { return maxLevel; }
  int LevelCount() const override { return static_cast<int>(costs.size()); }
  int RoundEnergyCost(LevelType type, int i) const override {
    // Idle and arena rounds have one flat price and ignore `i`. Any other type looks up `costs`:
    // with the defaults, idle at index 3 costs 5 and arena costs 7.
    return type == LevelType::Idle ? idleCost : type == LevelType::Arena ? arenaCost : At(costs, i);
  }
  int LevelWinBase(int i) const override { return At(bases, i); }
  int LevelWinVariation(int i) const override { return At(variations, i); }
  void SetLevelTypeSelected(LevelType t) override { Set(levelType, t, "SetLevelTypeSelected"); }
  void SetLevel(int i) override { Set(currentLevel, i, "SetLevel"); }
  void SetMaxAbailableLevel(int i) override { Set(maxLevel, i, "SetMaxAbailableLevel"); }
  void ResetLevelAndCharacter() override { calls.push_back("ResetLevelAndCharacter"); }
  void RecalculateMaxAvailableLevelAndCharacter() override { calls.push_back("RecalculateMaxAvailableLevelAndCharacter"); }

  int CurrentCharacterIndex() const override { return currentCharacter; }
  // The index is not checked here or in the other per-character methods, so it must lie in 0 to
  // NUMBER_OF_CHARACTERS - 1.
  bool CharacterAvailableForSale(int i) const override { return forSale[i]; }
  bool CharacterSold(int i) const override { return sold[i]; }
  int Gold() const override { return gold; }
  void SetGold(int g) override { Set(gold, g, "SetGold"); }
  void SetCharacter(int i) override { Set(currentCharacter, i, "SetCharacter"); }
  void SetCharacterSold(int i, bool s) override {
    sold[i] = s;
    // The flag is logged as a digit: selling character 2 records "SetCharacterSold 2 1".
    calls.push_back("SetCharacterSold " + std::to_string(i) + " " + std::to_string(s));
  }
  void SetCharacterAvailableForSale(int i, bool a) override {
    forSale[i] = a;
    calls.push_back("SetCharacterAvailableForSale " + std::to_string(i) + " " + std::to_string(a));
  }
  void ResetCharacter() override { calls.push_back("ResetCharacter"); }

  float SlomoProbability() const override { return slomoProbability; }
  bool SwiperSilhuetteEnabled() const override { return silhouette; }
  bool SwiperArrowEnabled() const override { return arrow; }
  bool SwiperStaminaEnabled() const override { return staminaBar; }
  void SetSlomo(float p) override {
    slomoProbability = p;
    // Logged without its value, so a test reads the new probability from `slomoProbability`.
    calls.push_back("SetSlomo");
  }
  void SetSwiperSilhuette(bool e) override { silhouette = e; }
  void SetSwiperArrow(bool e) override { arrow = e; }
  void SetSwiperStamina(bool e) override { staminaBar = e; }

  const PlayerRecord& Record() const override { return record; }
  const PersonalBests& Bests() const override { return bests; }
  const RoundResult* LastRoundResult() const override { return nullptr; }
  void SlashParried() override { ++parries; }
  void SlowMotionStarted() override { ++slowMotions; }
  // Leaves `gold` as it is; the balance changes only through SetGold or a direct write.
  void GoldSpent(int amount) override { calls.push_back("GoldSpent " + std::to_string(amount)); }
  bool SaveReplay(std::string*) override { return false; }
  float CumulativeWinTime() const override { return 0; }
  float CumulativeLoseTime() const override { return 0; }
  bool ColourVisionMarks() const override { return marks; }
  void SetColourVisionMarks(bool e) override { marks = e; }
  bool ScreenShake() const override { return shake; }
  void SetScreenShake(bool e) override { shake = e; }
  int TextSizePercent() const override { return textSize; }
  void SetTextSizePercent(int p) override { textSize = p; }
  bool marks = false;
  bool shake = true;
  int textSize = 100;

 private:
  // Keeps `value` in `field` and records the call as "<call> <value>".
  template <class T>
  void Set(T& field, T value, const char* call) {
    field = value;
    // The cast lets an enum such as LevelType be logged, as its number.
    calls.push_back(std::string(call) + " " + std::to_string(static_cast<int>(value)));
  }
  // Out-of-range indexes give 0 instead of failing: with 20 entries, 19 is read, while -1 and 20
  // both return 0.
  static int At(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : 0; }
};

}  // namespace fb::test
