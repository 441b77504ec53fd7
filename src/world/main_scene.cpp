#include "world/main_scene.h"

#include <cmath>
#include <string_view>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "camera/camera_controller.h"
#include "camera/camera_trigger.h"
#include "world/arena_scenery.h"
#include "world/arena_surroundings.h"
#include "world/arena_templates.h"
#include "world/level_data.h"
#include "world/scene_layers.h"
#include "world/stickman_look.h"
#include "world/stickman_templates.h"
#include "fighter/layer_setup.h"
#include "fighter/stickman_general_controller.h"
#include "fx/audio_player.h"
#include "game/ads_manager.h"
#include "game/game_controller.h"
#include "game/level_settings.h"
#include "game/session_counter.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_module.h"
#include "platform/render/texture.h"
#include "spawning/arena_spawner.h"
#include "spawning/idle_spawner.h"
#include "spawning/snowball_template.h"

namespace fb {

namespace {

using S = StickmanGeneralController;

// The floor slab's top is the height every stickman stands at.
constexpr float FLOOR_THICKNESS = 1.0f;
constexpr float WALL_THICKNESS = 0.4f;

// A static box with its collider and a renderer of `material`.
Entity* SolidBox(Engine& engine, Entity* parent, const std::string& name, const char* tag, glm::vec3 pos, glm::vec3 size,
                 const std::shared_ptr<Material>& material) {
  Entity* e = engine.CreateEntity(name, parent);
  e->SetTag(tag);
  e->GetTransform().SetLocalPosition(pos);
  e->GetTransform().SetLocalScale(size);
  e->AddComponent<BoxCollider>(glm::vec3(1));
  e->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), material);
  return e;
}

// A rail along each side of the floor in place of a wall: its bar, the only part that
// collides, runs at a fighter's hips, above a snowball resting on the ice, so fighters bounce
// off it while snowballs roll under it and off the edge. Posts hold it up every few units.
constexpr float RAIL_BAR_LOW = 1.0f, RAIL_BAR_HIGH = 1.2f, RAIL_POST_SPACING = 2.25f;

void AddSideRails(Engine& engine, Entity& root, float w, float l, float top, const std::shared_ptr<Material>& material) {
  const float barY = top + (RAIL_BAR_LOW + RAIL_BAR_HIGH) / 2, barH = RAIL_BAR_HIGH - RAIL_BAR_LOW;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (w + 0.1f);
    SolidBox(engine, &root, side < 0 ? "RailLeft" : "RailRight", S::WALL_TAG, {x, barY, 0}, {0.2f, barH, 2 * l},
             material);
    for (float z = -l + 0.5f; z <= l - 0.5f + 1e-3f; z += RAIL_POST_SPACING) {
      Entity* post = engine.CreateEntity("RailPost", &root);
      post->GetTransform().SetLocalPosition({x, top + RAIL_BAR_LOW / 2, z});
      post->GetTransform().SetLocalScale({0.12f, RAIL_BAR_LOW / 2, 0.12f});
      post->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Cylinder), material);
    }
  }
}

// The loader has checked every kind's name.
EnemyKind KindNamed(const std::string& name) {
  EnemyKind kind = EnemyKind::StillDummy;
  EnemyKindNamed(name, &kind);
  return kind;
}

// The arena's arrivals all fight back; a still dummy there would be gold for nothing.
std::vector<TemplateRef> ArenaEnemyTemplates() {
  return {EnemyTemplate(EnemyKind::Charger), EnemyTemplate(EnemyKind::Duelist), EnemyTemplate(EnemyKind::Brawler)};
}

// The main camera looks down at the arena from behind the player at this tilt: low enough to
// see the fighters from the side, so they stand tall on the screen and the band of a slash
// faces the camera, high enough to see over the player to the enemies ahead. The level files
// place the camera positions for it.
constexpr float CAMERA_PITCH = 30.0f;
// The smoothing time is this factor times the frame time, so at 120 frames per second a glide
// of a few units comes within a unit of its target in about half a second and never overshoots.
constexpr float CAMERA_DAMPS_SPEED = 50.0f;
// A slash band shows at most 2.6 by 1 metres face-on: a close-up view of 6 square metres at the
// struck body keeps it under half the frame there (an upright phone's close-up shows about
// 3.6 m of height instead of 1.7), and a view no wider than 30 degrees keeps the camera nearly
// twice the view's height away, so the part of the band that swings nearer the lens grows little.
constexpr float CLOSE_UP_MIN_AREA = 6.0f;
constexpr float CLOSE_UP_WIDEST_VIEW = 30.0f;
// The same glide by interpolation, if a scene prefers it (each second closes about 95 %).
constexpr float CAMERA_LERP_SPEED = 3.0f;

// Counts launches; its entity survives scene loads, and the copy each later load brings
// destroys itself.
void BuildSessionCounter(Engine& engine) {
  Entity* counter = engine.CreateEntity("SessionCounter");
  counter->SetTag(SessionCounter::SESSION_COUNTER_TAG);
  counter->AddComponent<SessionCounter>();
}

// The main camera with its rig, where the first level's first trigger puts it; the rig moves
// it from there.
void BuildMainCamera(Engine& engine, const LevelData* first) {
  const glm::vec3 camStart = first && !first->cameraTriggers.empty() ? first->cameraTriggers[0].cameraPosition
                                                                      : glm::vec3(0, 10, -5);
  Entity* cam = engine.CreateEntity("Main Camera");
  cam->SetTag(Camera::MAIN_CAMERA_TAG);
  cam->GetTransform().SetLocalPosition(camStart);
  const glm::quat tilt = glm::angleAxis(glm::radians(CAMERA_PITCH), glm::vec3(1, 0, 0));
  cam->GetTransform().SetLocalRotation(tilt);
  Camera* mainCamera = cam->AddComponent<Camera>();
  mainCamera->clearFlags = CameraClear::Sky;
  mainCamera->cullingMask = ~((1u << SWIPER_LAYER) | (1u << SHOWCASE_LAYER));
  auto* rig = cam->AddComponent<CameraController>();
  rig->CameraAngleNormal = tilt;
  rig->dampsSpeed = CAMERA_DAMPS_SPEED;
  rig->lerpSpeed = CAMERA_LERP_SPEED;
  rig->lerpOrDamp = false;
  rig->closeUpMinArea = CLOSE_UP_MIN_AREA;
  rig->closeUpWidestView = CLOSE_UP_WIDEST_VIEW;
}

// Sunlight from behind the player's right shoulder, and the first level's sky until the
// controller applies the chosen level's.
void LightTheScene(Engine& engine, const LevelData* first) {
  RenderModule* render = engine.GetModule<RenderModule>();
  if (!render) return;
  render->SetLight(glm::normalize(glm::vec3(-0.3f, -1.0f, 0.45f)), Color::White(), 0.8f);
  render->SetAmbient(Color(0.35f, 0.4f, 0.5f));
  if (first) render->SetSky(MakeLevelSky(*first));
}

ArenaMaterials MakeArenaMaterials() {
  auto ice = Material::Create(Color::White());
  ice->texture = FloorIceTexture();
  // The walls are packed ice too, a coarser grain of the same pattern in the level's colour.
  auto wall = Material::Create(Color::White());
  wall->texture = WallIceTexture();
  wall->textureScale = {1.0f, 4.0f};
  return {ice, wall, PlayerShadowMaterial(), EnemyShadowMaterial()};
}

GameController& BuildGameController(Engine& engine, const ArenaMaterials& materials, AudioPlayer& audio) {
  Entity* e = engine.CreateEntity(GameController::GAME_CONTROLLER_OBJECT_NAME);
  auto* gc = e->AddComponent<GameController>();
  gc->iceMaterial = materials.ice;
  gc->wallMaterial = materials.wall;
  gc->playerShadowMaterial = materials.playerShadow;
  gc->enemyShadowMaterial = materials.enemyShadow;
  gc->fighterMarkMaterials = AllFighterMarkMaterials();
  gc->audioPlayer = &audio;
  return *gc;
}

// The characters' templates, and every level of the catalog with its costs and rewards.
void HandCatalogToController(GameController& gc, const LevelCatalog& catalog, const ArenaMaterials& materials) {
  for (int i = 0; i < GameController::NUMBER_OF_CHARACTERS; ++i)
    gc.Characters[i] = PlayerCharacterTemplate(ModelForCharacter(i));
  for (size_t i = 0; i < catalog.levels.size(); ++i) {
    const LevelEntry& e = catalog.levels[i];
    gc.Levels.push_back(MakeLevelTemplate(e.level, "Level" + std::to_string(i + 1), materials));
    gc.LevelEnergyCosts.push_back(e.energyCost);
    gc.LevelWinBases.push_back(e.winBase);
    gc.LevelWinVariations.push_back(e.winVariation);
  }
  if (catalog.idle) {
    gc.IdleLevel = MakeLevelTemplate(catalog.idle->level, "IdleLevel", materials, IdleSpawner::IDLE_SPAWNER_OBJECT_NAME);
    gc.IdleLevelEnergyCost = catalog.idle->energyCost;
  }
  if (catalog.arena) {
    gc.ArenaLevel =
        MakeLevelTemplate(catalog.arena->level, "ArenaLevel", materials, ArenaSpawner::ARENA_SPAWNER_OBJECT_NAME);
    gc.ArenaLevelEnergyCost = catalog.arena->energyCost;
  }
}

}  // namespace

TemplateRef MakeLevelTemplate(const LevelData& d, const std::string& name, const ArenaMaterials& materials,
                              const std::string& spawner) {
  return MakeTemplate(name, [d, materials, spawner](Entity& root) {
    Engine& engine = root.GetEngine();
    auto* ls = root.AddComponent<LevelSettings>();
    ls->iceColor = d.iceColor;
    ls->wallColor = d.wallColor;
    ls->enemyShadowColor = d.enemyShadowColor;
    ls->playerShadowColor = d.playerShadowColor;
    ls->skyboxMaterial = MakeLevelSky(d);
    ls->startCameraPositionIndex = d.startCameraPositionIndex;
    ls->IntroModeType = static_cast<S::IntroModeType>(d.introModeType);

    const float top = GameController::FLOOR_HEIGHT;
    const float w = d.halfWidth, l = d.halfLength, h = d.wallHeight;
    SolidBox(engine, &root, "Floor", S::FLOOR_TAG, {0, top - FLOOR_THICKNESS / 2, 0},
             {2 * w + 2 * WALL_THICKNESS, FLOOR_THICKNESS, 2 * l + 2 * WALL_THICKNESS}, materials.ice);
    const float wy = top + h / 2, t2 = WALL_THICKNESS / 2;
    if (d.railedSides) {
      AddSideRails(engine, root, w, l, top, materials.wall);
    } else {
      SolidBox(engine, &root, "WallLeft", S::WALL_TAG, {-w - t2, wy, 0}, {WALL_THICKNESS, h, 2 * l}, materials.wall);
      SolidBox(engine, &root, "WallRight", S::WALL_TAG, {w + t2, wy, 0}, {WALL_THICKNESS, h, 2 * l}, materials.wall);
    }
    SolidBox(engine, &root, "WallFar", S::WALL_TAG, {0, wy, l + t2}, {2 * w + 2 * WALL_THICKNESS, h, WALL_THICKNESS},
             materials.wall);
    SolidBox(engine, &root, "WallNear", S::WALL_TAG, {0, wy, -l - t2}, {2 * w + 2 * WALL_THICKNESS, h, WALL_THICKNESS},
             materials.wall);
    // One repeat of the ice pattern per few units, whatever the arena's size.
    if (materials.ice) materials.ice->textureScale = glm::vec2(2 * l, 2 * w) / ICE_TILE_SIZE;
    AddArenaScenery(root, d, top, WALL_THICKNESS);
    AddArenaSurroundings(root, d, top);

    for (size_t i = 0; i < d.cameraTriggers.size(); ++i) {
      const LevelCameraTriggerData& c = d.cameraTriggers[i];
      Entity* te = engine.CreateEntity("CameraTrigger" + std::to_string(i), &root);
      te->SetLayer(LAYER_CAMERA_TRIGGER);
      te->GetTransform().SetLocalPosition(c.center);
      auto* box = te->AddComponent<BoxCollider>(c.size);
      box->SetTrigger(true);
      auto* trigger = te->AddComponent<CameraTrigger>();
      Entity* marker = engine.CreateEntity("CameraPosition", te);
      marker->GetTransform().SetPosition(c.cameraPosition);
      trigger->CameraPositionTransform = marker;
      ls->cameraTriggers.push_back(trigger);
    }

    for (const LevelEnemyData& en : d.enemies) {
      glm::quat rot = glm::angleAxis(glm::radians(en.facing), glm::vec3(0, 1, 0));
      Entity* e = engine.Instantiate(EnemyTemplate(KindNamed(en.kind)), en.position, rot, &root);
      if (en.listed)
        if (auto* s = e->GetComponent<S>()) ls->enemies.push_back(s);
    }

    // The spawn area is the same for both spawners; each calls its band width by its own name.
    auto place = [&](GridSpawner& sp) {
      const LevelSpawnAreaData& a = *d.spawnArea;
      sp.minZ = a.minZ;
      sp.maxZ = a.maxZ;
      sp.minX = a.minX;
      sp.maxX = a.maxX;
      sp.particleSystemHeightOffset = a.particleSystemHeightOffset;
    };
    if (d.spawnArea && spawner == IdleSpawner::IDLE_SPAWNER_OBJECT_NAME) {
      auto* sp = engine.CreateEntity(IdleSpawner::IDLE_SPAWNER_OBJECT_NAME, &root)->AddComponent<IdleSpawner>();
      place(*sp);
      sp->snowmanZBounds = d.spawnArea->bandWidth;
      sp->snowballPrefab = MakeSnowballTemplate();
    } else if (d.spawnArea && spawner == ArenaSpawner::ARENA_SPAWNER_OBJECT_NAME) {
      auto* sp = engine.CreateEntity(ArenaSpawner::ARENA_SPAWNER_OBJECT_NAME, &root)->AddComponent<ArenaSpawner>();
      place(*sp);
      sp->stickmanZBounds = d.spawnArea->bandWidth;
      sp->characterPrefabs = ArenaEnemyTemplates();
    }
  });
}

void BuildMainScene(Engine& engine, const std::shared_ptr<const LevelCatalog>& catalog, const BuildScreens& buildScreens) {
  const LevelData* first = catalog->levels.empty() ? nullptr : &catalog->levels[0].level;
  BuildSessionCounter(engine);
  BuildMainCamera(engine, first);
  LightTheScene(engine, first);
  engine.CreateEntity(AdsManager::ADS_MANAGER_OBJECT_NAME)->AddComponent<AdsManager>();
  CreateGameObjectPool(engine);
  AudioPlayer& audio = CreateAudioPlayer(engine);
  const ArenaMaterials materials = MakeArenaMaterials();
  GameController& gc = BuildGameController(engine, materials, audio);
  buildScreens(engine, gc, audio);

  HandCatalogToController(gc, *catalog, materials);
}

}  // namespace fb
