#pragma once
// A sound player and widgets small enough to read in a test, beside the shared fake session.
#include <string>
#include <vector>

#include "fx/audio_player.h"
#include "platform/core/engine.h"
#include "support/fake_session.h"
#include "menus/menu_bar.h"
#include "menus/menu_label.h"
#include "menus/menu_sounds.h"
#include "menus/menu_widgets.h"

namespace fb::test {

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
    session = FakeSession::Install(engine);
    sounds = engine.CreateEntity(AudioPlayer::AUDIO_PLAYER_OBJECT_NAME)->AddComponent<FakeSounds>();
    root = engine.CreateEntity("Menu");
    root->SetActive(false);
  }
  Entity* Widget(const std::string& name) { return engine.CreateEntity(name, root); }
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
  void Close() { root->SetActive(false); }
  void Tick(float dt = 0.01f) { engine.Tick(dt); }
};

}  // namespace fb::test
