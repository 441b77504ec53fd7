#include "content/game_setup.h"

#include "platform/core/engine.h"

namespace fb {

namespace {

// Until the real arena is built, the start scene holds a floor marker and a clock so that a
// headless run exercises the whole frame.
class PlaceholderClock : public Component {
 public:
  void Update() override { frames++; }
  int frames = 0;
};

void BuildPlaceholderScene(Engine& engine) {
  Entity* floor = engine.CreateEntity("Floor");
  floor->SetTag("Floor");
  Entity* clock = engine.CreateEntity("GameController");
  clock->AddComponent<PlaceholderClock>();
}

}  // namespace

GameSetup MakeGameSetup() {
  GameSetup g;
  g.install = [](Engine& engine, const AppOptions&) {
    engine.targetFrameRate = 120;
    engine.RegisterScene("MainScene", BuildPlaceholderScene);
  };
  return g;
}

}  // namespace fb
