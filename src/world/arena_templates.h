#pragma once
// The arena systems' templates: the seven pooled effects, and the scene singletons that hold
// the pools and the sound player. The snowball's template is the spawning's
// (spawning/snowball_template.h).
#include "platform/core/entity_template.h"

namespace fb {

class AudioPlayer;
class Engine;
class GameObjectPool;

TemplateRef MakeParryClashTemplate();
TemplateRef MakeBodyClashTemplate();
TemplateRef MakeBloodSplashTemplate();
TemplateRef MakeSpawnPuffTemplate();
TemplateRef MakeSnowballBurstTemplate();
TemplateRef MakeParrySparkTemplate();
TemplateRef MakeLandingChipsTemplate();

// Pool sizes that cover a busy arena (30 fighters, several clashes a second) without growing.
// In the arena's narrow lane many slashes strike a wall, and each wall hit shows a clash too.
inline constexpr int PARRY_CLASH_POOL_SIZE = 24;
inline constexpr int BODY_CLASH_POOL_SIZE = 8;
inline constexpr int BLOOD_SPLASH_POOL_SIZE = 8;
inline constexpr int SPAWN_POOL_SIZE = 4;
inline constexpr int SNOWBALL_SLICE_POOL_SIZE = 6;
// A parry lights one spark burst; a killed fighter's landing one spray of chips.
inline constexpr int PARRY_SPARK_POOL_SIZE = 8;
inline constexpr int LANDING_CHIPS_POOL_SIZE = 8;

// The pools' entity with its templates and sizes, and the sound player's entity, each under
// its class's entity name.
GameObjectPool& CreateGameObjectPool(Engine& engine);
AudioPlayer& CreateAudioPlayer(Engine& engine);

}  // namespace fb
