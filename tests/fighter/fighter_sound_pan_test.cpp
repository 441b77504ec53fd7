// A fighter's sounds are panned by where the main camera shows them: the scene's services
// pass the screen position on to the sound player, and the device records the pan it got.
#include <gtest/gtest.h>

#include "fighter/fighter_services.h"
#include "fx/audio_output.h"
#include "fx/audio_player.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/render/camera.h"
#include "platform/render/render_module.h"

namespace fb {
namespace {

TEST(FighterSoundPanTest, SoundsArePannedByTheirPlaceOnTheScreen) {
  EngineConfig cfg;
  cfg.seed = 5;
  Engine engine(cfg);
  engine.screenSize = {540, 1170};
  RenderModule::Install(engine);
  auto dev = std::make_unique<SilentAudioDevice>();
  SilentAudioDevice* silent = dev.get();
  engine.AddModule<AudioOutput>(engine, std::move(dev));
  engine.CreateEntity(AudioPlayer::AUDIO_PLAYER_OBJECT_NAME)->AddComponent<AudioPlayer>();
  auto services = MakeSceneFighterServices(engine);

  // Without a camera every sound is centred.
  EXPECT_EQ(ScreenPan(engine, {3, 0, 0}), 0.0f);

  Entity* camEntity = engine.CreateEntity("Camera");
  camEntity->SetTag(Camera::MAIN_CAMERA_TAG);
  camEntity->GetTransform().SetPosition({0, 5, -10});
  camEntity->GetTransform().LookAt({0, 0, 0});
  Camera* cam = camEntity->AddComponent<Camera>();

  struct Case {
    const char* where;
    float screenX;  // fraction of the width; < 0: behind the camera
    float pan;
  };
  const Case cases[] = {{"middle", 0.5f, 0.0f},
                        {"a quarter from the left", 0.25f, -0.5f},
                        {"right edge", 1.0f, 1.0f},
                        {"far off to the left", -3.0f, -1.0f},
                        {"behind the camera", -100.0f, 0.0f}};
  for (const Case& c : cases) {
    glm::vec3 world = cam->ScreenToWorldPoint({c.screenX * 540, 600, 12});
    if (c.screenX < -10) world = camEntity->GetTransform().Position() - camEntity->GetTransform().Forward() * 5.0f;
    services->PlayRandomClipAt(FighterClipList::RagdollHits, 1.0f, 0.0f, false, 0.0f, 20.0f, world);
    ASSERT_FALSE(silent->Records().empty());
    EXPECT_NEAR(silent->Records().back().pan, c.pan, 0.01f) << c.where;
  }
  // The plain call, as stand-ins make it, stays centred.
  services->PlayRandomClip(FighterClipList::Parries, 1.0f, 0.0f, false, 0.0f, 20.0f);
  EXPECT_EQ(silent->Records().back().pan, 0.0f);
}

}  // namespace
}  // namespace fb
