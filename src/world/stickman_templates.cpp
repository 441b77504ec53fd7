#include "world/stickman_templates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "world/stickman_look.h"
#include "fighter/stamina_bar.h"
#include "fighter/stickman_animator.h"
#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/math_util.h"
#include "platform/core/color.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/texture.h"
#include "slash/slash_mesh_controller.h"

namespace fb {

namespace {

using SGC = StickmanGeneralController;

// The six bars the shop shows for each character, in model order (the shop lists the models
// in its own order). Every tuning value of a character is drawn from its bars below, so what
// the bars say is what the character does. In the shop's order no bar ever shrinks and each
// character raises one or two, RANGE most: the reach of the band is what wins fights. Measured
// by play with the screen-aiming player on the levels from each offer on, a dearer character
// wins at least as often as the one before it and the free one is the weakest. A longer
// STAMINA or AREA IMPULSE bar alone wins the same rounds (it neither helps nor hurts), and
// ATTACK SPEED helps only up to a point: character 8 keeps character 7's, which won more on
// its levels than a faster sword.
// MOVE SPEED carries a fighter onto the enemy's sword, so it stays put.
struct Bars {
  float range, stability, moveSpeed, attackSpeed, stamina, areaImpulse;
};
constexpr std::array<Bars, STICKMAN_MODEL_COUNT> BARS = {{
    {0.4f, 0.6f, 0.6f, 0.6f, 0.6f, 0.4f},  // model 0, shop 0, the starting character
    {0.4f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f},  // model 1, shop 1
    {0.5f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f},  // model 2, shop 2
    {0.6f, 0.6f, 0.6f, 0.6f, 0.8f, 0.7f},  // model 3, shop 4
    {0.7f, 0.6f, 0.6f, 0.6f, 0.8f, 0.7f},  // model 4, shop 5
    {0.7f, 0.7f, 0.6f, 0.7f, 0.8f, 0.8f},  // model 5, shop 6
    {0.8f, 0.7f, 0.6f, 0.7f, 0.9f, 0.8f},  // model 6, shop 7
    {0.9f, 0.8f, 0.6f, 0.7f, 0.9f, 0.9f},  // model 7, shop 8
    {1.0f, 0.8f, 0.6f, 1.0f, 1.0f, 1.0f},  // model 8, shop 9
    {0.5f, 0.6f, 0.6f, 0.6f, 0.8f, 0.6f},  // model 9, shop 3
}};

// How long every character's slash lasts, seconds.
constexpr float SLASH_TIME = 0.54f - 0.18f * 0.6f;

CharacterTuning TuningFromBars(const Bars& b) {
  CharacterTuning t;
  // Range: how far ahead the band is when its slash ends.
  t.bandReach = 1.9f + 0.75f * b.range;
  // Attack speed: a full reversal of the sword from 0.48 s down to 0.22 s. The slash itself
  // keeps one length for every character: a shorter slash sweeps its band past an enemy in
  // less time and wins fewer fights by play, so a faster sword must not mean a briefer one.
  t.slashPrepMaxTime = 0.55f - 0.33f * b.attackSpeed;
  t.slashTime = SLASH_TIME;
  // Stability: a steadier fighter is pushed back less by parries and walls.
  const float push = 1.3f - 0.75f * b.stability;
  t.wallBounceMultiplier = t.parryHitImpulseMultiplier = t.wallHitImpulseMultiplier = push;
  // Move speed: the lunge at the end of a slash.
  t.slashSpeedMultiplierGeneral = 0.8f + 0.8f * b.moveSpeed;
  t.maxStamina = 70.0f + 100.0f * b.stamina;
  t.staminaDeltaRecovery = 26.0f + 10.0f * b.stamina;
  // Area impulse: how hard a struck body is thrown.
  t.swordImpulseMultiplier = 0.3f + 0.9f * b.areaImpulse;
  return t;
}

const std::array<CharacterTuning, STICKMAN_MODEL_COUNT> TUNING = [] {
  std::array<CharacterTuning, STICKMAN_MODEL_COUNT> t{};
  for (int i = 0; i < STICKMAN_MODEL_COUNT; ++i) t[i] = TuningFromBars(BARS[i]);
  return t;
}();

// The enemies keep their own tuning, the game's defaults, so the levels stay as fair as they
// were built: a full second to turn the sword round, half a second a slash, and a band that
// reaches about as far as the starting character's.
constexpr CharacterTuning ENEMY_TUNING = {2.15f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 1.0f, 100, 30, 0.6f};

// The kinds that wear colours of their own over a model's build. Heavy builds with long blades
// take a low-pitched model, slim ones a high-pitched one.
constexpr StickmanLook FENCER_LOOK{Color::Hex(0x1f5f78), Color::Hex(0xf4f4f4), Color::Hex(0x2a5a70), 0.18f, 0.24f, 0.55f, 1.3f, 0.035f};
constexpr StickmanLook SKIRMISHER_LOOK{Color::Hex(0x6f7f2a), Color::Hex(0xff7a00), Color::Hex(0x704808), 0.21f, 0.25f, 0.45f, 1.0f, 0.07f};
constexpr StickmanLook LURKER_LOOK{Color::Hex(0x1a2040), Color::Hex(0x0a0a12), Color::Hex(0x5a2a9a), 0.19f, 0.27f, 1.25f, 1.35f, 0.04f};
constexpr StickmanLook DANCER_LOOK{Color::Hex(0xb01040), Color::Hex(0xffc030), Color::Hex(0x684818), 0.19f, 0.24f, 0.95f, 1.15f, 0.05f};
constexpr StickmanLook VETERAN_LOOK{Color::Hex(0x8a5a20), Color::Hex(0x102060), Color::Hex(0x4a4a58), 0.33f, 0.31f, 0.8f, 1.4f, 0.13f};
constexpr StickmanLook HUNTER_LOOK{Color::Hex(0x2a5a2a), Color::Hex(0x6a3a1a), Color::Hex(0x1e6010), 0.26f, 0.28f, 0.7f, 1.25f, 0.08f};
constexpr StickmanLook SENTRY_LOOK{Color::Hex(0xc8bfa4), Color::Hex(0x506070), Color::Hex(0x45455a), 0.3f, 0.34f, 0.4f, 1.2f, 0.16f};
constexpr StickmanLook MADCAP_LOOK{Color::Hex(0x90e020), Color::Hex(0xff30c0), Color::Hex(0x8a2088), 0.2f, 0.22f, 1.05f, 1.1f, 0.06f};

// How each kind fights: its overall strategy and the weights of a random pick, its decision
// interval (mean and half-spread, seconds), the distance within which its advanced strategies
// sweep sideways, and its sword: slash and preparation time (seconds) and the band's reach.
// Every kind is slower to turn its sword than the players' characters, so a fight is won by
// striking first and well, and the later kinds answer faster.
struct EnemyKindSpec {
  EnemyKind kind;
  const char* name;
  int model;
  const StickmanLook* ownLook;  // null: the model's own look
  SGC::EnemyAttackStrategy strategy;
  float weights[4];
  float tickBase, tickVariation, sweepWithin;
  float slashTime, slashPrepMaxTime, bandReach;
};

using ST = SGC::EnemyAttackStrategy;
constexpr EnemyKindSpec ENEMY_KINDS[ENEMY_KIND_COUNT] = {
    {EnemyKind::StillDummy, "StillDummy", 4, nullptr, ST::Still, {}, 2.0f, 0.5f, 2.0f, 0.5f, 1.0f, 2.15f},
    {EnemyKind::Trainee, "Trainee", 6, nullptr, ST::MoveTowards, {}, 3.2f, 0.6f, 2.0f, 0.5f, 1.0f, 2.15f},
    {EnemyKind::Charger, "Charger", 3, nullptr, ST::MoveTowards, {}, 2.4f, 0.5f, 2.0f, 0.5f, 1.0f, 2.15f},
    {EnemyKind::Duelist, "Duelist", 8, nullptr, ST::InterchangeMoveAdvancedAndRotate, {}, 1.8f, 0.4f, 2.0f, 0.5f, 1.0f, 2.15f},
    {EnemyKind::Brawler, "Brawler", 7, nullptr, ST::RandomGlobal, {1, 1, 2, 3}, 2.0f, 0.5f, 2.0f, 0.45f, 1.0f, 2.15f},
    {EnemyKind::Fencer, "Fencer", 9, &FENCER_LOOK, ST::InterchangeMoveAndRotate, {}, 2.1f, 0.4f, 2.0f, 0.45f, 0.9f, 2.25f},
    {EnemyKind::Skirmisher, "Skirmisher", 1, &SKIRMISHER_LOOK, ST::InterchangeMoveAdvancedAndRetreat, {}, 1.9f, 0.4f, 2.0f, 0.45f, 0.9f, 2.15f},
    {EnemyKind::Lurker, "Lurker", 7, &LURKER_LOOK, ST::RetreatAdvanced, {}, 2.2f, 0.5f, 2.6f, 0.45f, 0.9f, 2.3f},
    {EnemyKind::Dancer, "Dancer", 2, &DANCER_LOOK, ST::InterchangeMoveAdvancedAndRetreatAndRotate, {}, 1.7f, 0.4f, 2.2f, 0.42f, 0.85f, 2.2f},
    {EnemyKind::Veteran, "Veteran", 4, &VETERAN_LOOK, ST::InterchangeMoveAdvancedAndRetreatAdvancedAndRotate, {}, 1.6f, 0.3f, 2.4f, 0.42f, 0.8f, 2.35f},
    {EnemyKind::Hunter, "Hunter", 3, &HUNTER_LOOK, ST::MoveTowardsAdvanced, {}, 1.9f, 0.4f, 2.0f, 0.45f, 0.9f, 2.2f},
    {EnemyKind::Sentry, "Sentry", 8, &SENTRY_LOOK, ST::RotateTowards, {}, 2.0f, 0.4f, 2.0f, 0.5f, 0.95f, 2.3f},
    {EnemyKind::Madcap, "Madcap", 9, &MADCAP_LOOK, ST::Random, {}, 1.2f, 0.4f, 2.0f, 0.4f, 0.8f, 2.1f},
};

const EnemyKindSpec& KindSpecFor(EnemyKind kind) {
  const EnemyKindSpec& k = ENEMY_KINDS[static_cast<int>(kind)];
  FB_ASSERT(k.kind == kind, "the kinds' table is in the order of EnemyKind");
  return k;
}

// The cutting band of every slash: a sheet standing across the move in the fighter's
// right-up plane, BAND_LENGTH along the move and BAND_WIDTH across it, that starts BAND_NEAR
// ahead of the feet (at the sword's tip) and flies forward while the slash lasts. Its
// colliders are the sheet BAND_DEPTH thick, so what is drawn is what cuts.
constexpr float BAND_NEAR = 0.95f;
constexpr float BAND_LENGTH = 2.6f;
constexpr float BAND_WIDTH = 1.0f;
constexpr float BAND_DEPTH = 0.4f;

// The band's picture: a blade's wake rather than a sheet. A ribbon that narrows towards the
// tail (the start side of the move, u = 0) and is widest at the head, with an opaque core
// line and edges that fade out softly; the faint glow still reaches the band's edges all
// along, so the whole cutting sheet shows. White, so the fighter's colours tint it.
std::shared_ptr<Texture> BandTexture() {
  constexpr int W = 256, H = 64;
  std::vector<uint8_t> px(W * H * 4);
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W; ++i) {
      const float u = (i + 0.5f) / W, v = (j + 0.5f) / H;
      const float across = std::abs(v - 0.5f) * 2;
      const float halfWidth = 0.45f + 0.5f * glm::smoothstep(0.0f, 0.85f, u);
      const float x = across / halfWidth;
      const float body = 1.0f - glm::smoothstep(0.3f, 1.0f, x);
      const float core = std::exp(-x * x * 18.0f);
      // No hard border anywhere: the glow thins out towards every edge of the sheet.
      const float glow = 0.2f * (1.0f - glm::smoothstep(0.55f, 1.0f, across)) * glm::smoothstep(0.0f, 0.12f, u) *
                         (1.0f - glm::smoothstep(0.9f, 1.0f, u));
      // Fades in from the tail and rounds off at the head.
      const float along = (0.25f + 0.75f * glm::smoothstep(0.0f, 0.6f, u)) * (1.0f - glm::smoothstep(0.97f, 1.0f, u) * 0.6f);
      const float a = std::clamp(std::max(glow, along * (0.55f * body + 0.45f * core)), 0.0f, 1.0f);
      uint8_t* p = &px[(j * W + i) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
    }
  return Texture::FromRgba(W, H, std::move(px));
}

// Warm for the player, cold for the enemies: the orange and blue of the colour-vision palette,
// which every common colour-vision deficiency still tells apart (they differ in lightness too).
constexpr Color PLAYER_BAND_START{1.0f, 0.45f, 0.0f, 0.95f}, PLAYER_BAND_END{0.96f, 0.62f, 0.0f, 0.6f};
constexpr Color ENEMY_BAND_START{0.0f, 0.42f, 0.75f, 0.95f}, ENEMY_BAND_END{0.2f, 0.6f, 0.9f, 0.6f};

Entity* Child(Entity& parent, const char* name, glm::vec3 pos, glm::vec3 euler = glm::vec3(0)) {
  Entity* e = parent.GetEngine().CreateEntity(name, &parent);
  e->GetTransform().SetLocalPosition(pos);
  e->GetTransform().SetLocalRotation(EulerToQuat(euler));
  return e;
}

MeshRenderer* Visual(Entity& parent, const char* name, PrimitiveType type, glm::vec3 pos, glm::vec3 scale,
                     std::shared_ptr<Material> material, glm::vec3 euler = glm::vec3(0)) {
  Entity* e = Child(parent, name, pos, euler);
  e->GetTransform().SetLocalScale(scale);
  return e->AddComponent<MeshRenderer>(Mesh::Primitive(type), std::move(material));
}

void Visual(Entity& parent, const char* name, PrimitiveType type, glm::vec3 pos, glm::vec3 scale, Color color,
            glm::vec3 euler = glm::vec3(0)) {
  Visual(parent, name, type, pos, scale, Material::Create(color), euler);
}

// Limbs and the stick torso are this thick (metres): at the usual camera distance on an upright
// phone they stand five pixels or more across, and grow with the window.
constexpr float LIMB_THICKNESS = 0.115f, TORSO_THICKNESS = 0.13f;
// The dark rim round every light part of a fighter (its face, clothes and sword), so that each
// stands out from white ice and snow: a hull this much larger on every side, drawn from inside.
constexpr float RIM = 0.022f;
constexpr Color RIM_COLOR = Color(0.05f, 0.06f, 0.08f, 1.0f);

const std::shared_ptr<Material>& RimMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto r = Material::Unlit(RIM_COLOR);
    r->outline = true;
    return r;
  }();
  return m;
}

// Gives `part` (a primitive of `type` under its own scaled entity) its rim: a child hull whose
// extent is the part's own plus RIM on every side.
void AddRim(MeshRenderer& part, PrimitiveType type) {
  Entity& e = part.GetEntity();
  const glm::vec3 s = e.GetTransform().LocalScale();
  // Capsules and cylinders are two units tall for a scale of one; the rest one unit across.
  const float tall = (type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder) ? 0.5f : 1.0f;
  auto grow = [](float size, float add) { return size > 1e-6f ? (size + add) / size : 1.0f; };
  Entity* hull = e.GetEngine().CreateEntity("rim", &e);
  hull->GetTransform().SetLocalScale({grow(s.x, 2 * RIM), grow(s.y, 2 * RIM * tall), grow(s.z, 2 * RIM)});
  hull->AddComponent<MeshRenderer>(Mesh::Primitive(type), RimMaterial());
}

// How a skeleton is drawn, and whether its bones are a ragdoll's bodies.
struct SkeletonMake {
  std::shared_ptr<Material> limb, face;
  bool ragdoll;
  std::vector<MeshRenderer*>* drawn;  // collects every part drawn
};

// A bone: a thin limb drawn along its own -y (or nothing for the trunk and head, which grow
// upwards from their joints and are drawn apart). A ragdoll's bone also has a body and a
// collider, kinematic while the figure is alive; the ragdoll makes it dynamic.
enum class BoneShape { LimbDown, TrunkUp, Ball };

Entity* Bone(Entity& parent, const char* name, glm::vec3 pos, float length, float radius, const SkeletonMake& make,
             BoneShape shape = BoneShape::LimbDown) {
  Entity* b = Child(parent, name, pos);
  if (shape == BoneShape::LimbDown)
    make.drawn->push_back(Visual(*b, "limb", PrimitiveType::Capsule, glm::vec3(0, -length * 0.5f, 0),
                                 glm::vec3(LIMB_THICKNESS, (length + LIMB_THICKNESS) * 0.5f, LIMB_THICKNESS), make.limb));
  if (!make.ragdoll) return b;
  auto* rb = b->AddComponent<RigidBody>(1.0f);
  rb->SetKinematic(true);
  rb->SetAngularDrag(2.0f);
  rb->SetDrag(0.3f);
  // A limb left on the floor lies still instead of rolling on.
  rb->SetRollingFriction(0.02f);
  switch (shape) {
    case BoneShape::Ball:
      b->AddComponent<SphereCollider>(radius, glm::vec3(0, length * 0.5f, 0));
      break;
    case BoneShape::TrunkUp:
      b->AddComponent<CapsuleCollider>(radius, length + 2 * radius, glm::vec3(0, length * 0.5f, 0));
      break;
    case BoneShape::LimbDown:
      b->AddComponent<CapsuleCollider>(radius, length + 2 * radius, glm::vec3(0, -length * 0.5f, 0));
      break;
  }
  return b;
}

// The ragdoll's joints sit on the child bone at its joint point. Limits count from the pose
// the figure has when it goes limp. Cones run along the bone (down a limb, up the trunk);
// elbows and knees bend about the bone's own x (the body's right while the arm reaches
// forward), a knee only backwards.
void Cone(Entity& child, Entity& parent, float alongY, float swing1, float swing2, float twist) {
  Joint::ConeTwist(child, *parent.GetComponent<RigidBody>(), glm::vec3(0, alongY, 0), swing1, swing2, twist);
}

void Hinge(Entity& child, Entity& parent, float lower, float upper) {
  Joint::Hinge(child, *parent.GetComponent<RigidBody>(), glm::vec3(1, 0, 0), lower, upper);
}

struct Skeleton {
  Entity* armature;
  Entity* chest;
  Entity* swordHolder;
};

// The bone tree under a new "armature" child of `root`, posed by a StickmanAnimator added to
// `root`.
Skeleton BuildSkeleton(Entity& root, const SkeletonMake& make) {
  auto* anim = root.AddComponent<StickmanAnimator>();
  Entity* armature = Child(root, "armature", glm::vec3(0));
  // The trunk: pelvis, spine and chest each carry the segment above them up to the next joint.
  Entity* pelvis = Bone(*armature, "pelvis", glm::vec3(0, 0.95f, 0), 0.0f, 0.13f, make, BoneShape::Ball);
  Entity* spine = Bone(*pelvis, "spine", glm::vec3(0, 0.2f, 0), 0.08f, 0.1f, make, BoneShape::TrunkUp);
  Entity* chest = Bone(*spine, "chest", glm::vec3(0, 0.22f, 0), 0.1f, 0.13f, make, BoneShape::TrunkUp);
  Entity* head = Bone(*chest, "head", glm::vec3(0, 0.22f, 0), 0.2f, 0.12f, make, BoneShape::Ball);
  MeshRenderer* face = Visual(*head, "face", PrimitiveType::Sphere, glm::vec3(0, 0.12f, 0), glm::vec3(0.24f), make.face);
  // The swipe preview's see-through figure has no rim.
  if (make.ragdoll) AddRim(*face, PrimitiveType::Sphere);
  make.drawn->push_back(face);
  make.drawn->push_back(Visual(*chest, "torso", PrimitiveType::Capsule, glm::vec3(0, -0.2f, 0),
                               glm::vec3(TORSO_THICKNESS, 0.3f, TORSO_THICKNESS), make.limb));
  Entity* uar = Bone(*chest, "upperArmR", glm::vec3(0.2f, 0.12f, 0), 0.32f, 0.05f, make);
  Entity* lar = Bone(*uar, "lowerArmR", glm::vec3(0, -0.32f, 0), 0.3f, 0.05f, make);
  Entity* swordHolder = Child(*lar, "swordHolder", glm::vec3(0, -0.3f, 0));
  Entity* ual = Bone(*chest, "upperArmL", glm::vec3(-0.2f, 0.12f, 0), 0.32f, 0.05f, make);
  Entity* lal = Bone(*ual, "lowerArmL", glm::vec3(0, -0.32f, 0), 0.3f, 0.05f, make);
  Entity* ulr = Bone(*pelvis, "upperLegR", glm::vec3(0.1f, -0.05f, 0), 0.45f, 0.06f, make);
  Entity* llr = Bone(*ulr, "lowerLegR", glm::vec3(0, -0.45f, 0), 0.42f, 0.06f, make);
  Entity* ull = Bone(*pelvis, "upperLegL", glm::vec3(-0.1f, -0.05f, 0), 0.45f, 0.06f, make);
  Entity* lll = Bone(*ull, "lowerLegL", glm::vec3(0, -0.45f, 0), 0.42f, 0.06f, make);
  if (make.ragdoll) {
    Cone(*spine, *pelvis, 1, 25, 25, 15);
    Cone(*chest, *spine, 1, 25, 25, 15);
    Cone(*head, *chest, 1, 35, 35, 30);
    Cone(*uar, *chest, -1, 60, 60, 30);
    Cone(*ual, *chest, -1, 60, 60, 30);
    Hinge(*lar, *uar, -45, 45);
    Hinge(*lal, *ual, -45, 45);
    // Legs swing further forwards and backwards than sideways.
    Cone(*ulr, *pelvis, -1, 55, 30, 20);
    Cone(*ull, *pelvis, -1, 55, 30, 20);
    Hinge(*llr, *ulr, -2, 75);
    Hinge(*lll, *ull, -2, 75);
  }
  anim->bones = {pelvis, spine, chest, head, uar, lar, ual, lal, ulr, llr, ull, lll};
  anim->swordHolder = swordHolder;
  return {armature, chest, swordHolder};
}

struct Built {
  SGC* controller;
  Entity* chest;
  Entity* swordHolder;
};

Built BuildStickman(Entity& root, const CharacterTuning& t) {
  auto* rb = root.AddComponent<RigidBody>(1.0f);
  rb->FreezeRotation(true, false, true);
  rb->SetFriction(0.0f);
  rb->SetDrag(0.0f);
  rb->SetAngularDrag(0.0f);
  root.AddComponent<CapsuleCollider>(0.3f, 1.8f, glm::vec3(0, 0.9f, 0));

  std::vector<MeshRenderer*> drawn;
  const Skeleton sk = BuildSkeleton(
      root, {Material::Create(Color::Hex(0x151515)), Material::Create(Color::Hex(0xf1d2b0)), true, &drawn});
  Entity* armature = sk.armature;
  Entity* chest = sk.chest;
  Entity* swordHolder = sk.swordHolder;

  // The slash volume rests 1.85 ahead of the feet; the band sits nearer, at the sword's tip,
  // along the volume's own y (the move) with its depth along the volume's x (forward). All the
  // volume's colliders are the whole band: whichever is on, the band cuts all over.
  Entity* slash = Child(root, "slashMesh", glm::vec3(0, 1, 1.85f));
  auto* srb = slash->AddComponent<RigidBody>(1.0f);
  srb->SetKinematic(true);
  srb->SetUseGravity(false);
  auto* smc = slash->AddComponent<SlashMeshController>();
  smc->swordImpulseMultiplier = t.swordImpulseMultiplier;
  const float sheet = BAND_NEAR - 1.85f;
  for (int i = 0; i < SlashMeshController::NUMBER_OF_COLLIDERS; ++i) {
    Entity* c = Child(*slash, ("slashCollider" + std::to_string(i)).c_str(), glm::vec3(sheet, 0, 0));
    auto* box = c->AddComponent<BoxCollider>(glm::vec3(BAND_DEPTH, BAND_LENGTH, BAND_WIDTH), glm::vec3(0));
    box->SetTrigger(true);
    box->SetEnabled(false);
    smc->colliders.emplace_back(box);
  }

  // The band's picture in the middle of its depth, facing forward, its length along the
  // volume's y with the tail at the start side of the move.
  Entity* trail = Child(*slash, "slashTrail", glm::vec3(sheet, -BAND_LENGTH * 0.5f, 0));
  trail->GetTransform().SetLocalRotation(glm::quat_cast(glm::mat3(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0))));
  auto* trailRenderer = trail->AddComponent<SpriteRenderer>();
  trailRenderer->blend = BlendMode::Alpha;
  trailRenderer->sortingOrder = 2;

  // The swipe arrow turns in its parent's x-y plane, which lies on the ice: x to the fighter's
  // right, y backwards, so that the arrow points where the slash goes on the ice: a swipe down
  // the screen is a forward slash and points it ahead, up the screen away from the camera.
  // Its picture lies flat in the arrow's x-z plane with the tip along the arrow's z, starting
  // at the feet.
  const glm::quat floorPlane = glm::quat_cast(glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, -1, 0)));
  const glm::quat iceBackwards = glm::quat_cast(glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)));
  Entity* arrowParent = Child(root, "arrowParent", glm::vec3(0, 0.03f, 0));
  arrowParent->GetTransform().SetLocalRotation(iceBackwards);
  Entity* arrow = Child(*arrowParent, "arrow", glm::vec3(0));
  Entity* arrowPicture = Child(*arrow, "arrowPicture", glm::vec3(0, 0, 0.7f));
  arrowPicture->GetTransform().SetLocalRotation(floorPlane);
  // One picture for every fighter's arrow, painted once.
  static const std::shared_ptr<Texture> arrowTexture = Texture::Arrow();
  arrowPicture->AddComponent<SpriteRenderer>(Sprite::WithSize(arrowTexture, glm::vec2(1.2f, 1.2f)))->color =
      Color(1, 1, 1, 0.85f);
  arrow->SetActive(false);

  const StaminaBar stamina = BuildStaminaBar(root);

  // Flat on the ice; the player's is a little wider so it reads as a marker under the hero.
  Entity* sh = Child(root, "shadow", glm::vec3(0, 0.015f, 0), glm::vec3(0));
  // The plane primitive is ten units across.
  sh->GetTransform().SetLocalScale(glm::vec3(0.1f, 1.0f, 0.1f));
  sh->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Plane), EnemyShadowMaterial());
  Entity* outline = Child(root, "playerShadowOutline", glm::vec3(0, 0.018f, 0), glm::vec3(0));
  outline->GetTransform().SetLocalScale(glm::vec3(0.13f, 1.0f, 0.13f));
  outline->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Plane), PlayerShadowMaterial());

  auto* c = root.AddComponent<SGC>();
  c->armature = armature;
  c->slashMesh = slash;
  c->slashTrail = trailRenderer;
  static const Sprite trailSprite = [] {
    Sprite s = Sprite::WithSize(BandTexture(), glm::vec2(BAND_LENGTH, BAND_WIDTH));
    s.pivot = {0.0f, 0.5f};
    return s;
  }();
  c->slashSprite = &trailSprite;
  // A hot orange: it stands out on white and blue ice, on snow and against every sky. The
  // enemies' bands are red.
  c->slashStartColor = PLAYER_BAND_START;
  c->slashEndColor = PLAYER_BAND_END;
  c->arrow = arrow;
  c->staminaCanvas = stamina.canvas;
  c->staminaSlider = stamina.slider;
  c->shadow = sh;
  c->playerShadowOutline = outline;
  c->slashTime = t.slashTime;
  c->slashPrepMaxTime = t.slashPrepMaxTime;
  // The band flies from the sword's tip out to the character's reach while the slash lasts.
  c->slashFlySpeed = (t.bandReach - BAND_NEAR) / t.slashTime;
  c->wallBounceMultiplier = t.wallBounceMultiplier;
  c->parryHitImpulseMultiplier = t.parryHitImpulseMultiplier;
  c->wallHitImpulseMultiplier = t.wallHitImpulseMultiplier;
  c->slashSpeedMultiplierGeneral = t.slashSpeedMultiplierGeneral;
  c->maxStamina = t.maxStamina;
  c->staminaDeltaRecovery = t.staminaDeltaRecovery;
  return {c, chest, swordHolder};
}

void AddLook(Built& b, int model, const StickmanLook& l) {
  Entity* ch = Child(*b.chest, ("character" + std::to_string(model)).c_str(), glm::vec3(0));
  // A tunic over the dark stick torso and a cap that sits above the face, so the figure keeps
  // its stickman build and its face whatever the model's girth and head size. Each light part
  // has its dark rim.
  const auto rimmed = [](Entity& parent, const char* name, PrimitiveType type, glm::vec3 pos, glm::vec3 scale, Color c) {
    AddRim(*Visual(parent, name, type, pos, scale, Material::Create(c)), type);
  };
  rimmed(*ch, "vest", PrimitiveType::Capsule, glm::vec3(0, -0.1f, 0), glm::vec3(l.girth * 1.05f, 0.24f, l.girth * 0.7f), l.body);
  rimmed(*ch, "helmet", PrimitiveType::Sphere, glm::vec3(0, 0.41f, -0.01f),
         glm::vec3(0.2f + l.helmet * 0.25f, l.helmet * 0.45f, 0.2f + l.helmet * 0.25f), l.body);
  b.controller->Characters.emplace_back(ch);

  Entity* cl = Child(*b.chest, ("cloak" + std::to_string(model)).c_str(), glm::vec3(0, 0.1f, -l.girth * 0.6f), glm::vec3(-8, 0, 0));
  rimmed(*cl, "cape", PrimitiveType::Box, glm::vec3(0, -l.cloakLength * 0.4f, 0), glm::vec3(0.3f, l.cloakLength * 0.8f, 0.03f), l.cloak);
  b.controller->Cloaks.emplace_back(cl);

  // The blade is at least BLADE_MIN_WIDTH across and BLADE_THICKNESS through, so that edge-on
  // it still stands three pixels wide with its rim on an upright phone.
  constexpr float BLADE_MIN_WIDTH = 0.06f, BLADE_THICKNESS = 0.03f;
  Entity* sw = Child(*b.swordHolder, ("sword" + std::to_string(model)).c_str(), glm::vec3(0));
  Visual(*sw, "grip", PrimitiveType::Cylinder, glm::vec3(0, -0.05f, 0), glm::vec3(0.04f, 0.08f, 0.04f), Color::Hex(0x3a2a1a));
  rimmed(*sw, "guard", PrimitiveType::Box, glm::vec3(0, 0.04f, 0), glm::vec3(0.22f, 0.035f, 0.05f), l.cloak);
  rimmed(*sw, "blade", PrimitiveType::Box, glm::vec3(0, 0.06f + l.bladeLength * 0.5f, 0),
         glm::vec3(std::max(l.bladeWidth, BLADE_MIN_WIDTH), l.bladeLength, BLADE_THICKNESS), l.blade);
  // The blade's wake while it slashes, from a third of the way up to the tip (coloured by the
  // fighter when a slash starts).
  auto* wake = sw->AddComponent<TrailRenderer>();
  wake->localA = glm::vec3(0, 0.06f + l.bladeLength * 0.3f, 0);
  wake->localB = glm::vec3(0, 0.06f + l.bladeLength, 0);
  b.controller->Swords.emplace_back(sw);
}

}  // namespace

namespace {
std::shared_ptr<Material> MarkMaterial(int sides, bool hollow, Color color) {
  color.a = 0;  // shown by the option
  auto m = Material::Create(color, false, BlendMode::Alpha);
  m->texture = Texture::Mark(sides, hollow);
  return m;
}

// A flat mark on the ice, under the shadow's parent so that it goes when the shadow goes.
void AddMark(Entity& shadow, const std::shared_ptr<Material>& material, float scale) {
  Entity* mark = shadow.GetEngine().CreateEntity("kindMark", &shadow);
  mark->GetTransform().SetLocalPosition(glm::vec3(0, 0.004f, 0));
  mark->GetTransform().SetLocalScale(glm::vec3(scale, 1.0f, scale));
  mark->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Plane), material);
}
}  // namespace

int EnemyModel(EnemyKind kind) { return KindSpecFor(kind).model; }

const char* EnemyKindName(EnemyKind kind) { return KindSpecFor(kind).name; }

bool EnemyKindNamed(const std::string& name, EnemyKind* out) {
  for (const EnemyKindSpec& k : ENEMY_KINDS)
    if (name == k.name) return *out = k.kind, true;
  return false;
}

const CharacterTuning& CharacterTuningFor(int model) { return TUNING[glm::clamp(model, 0, STICKMAN_MODEL_COUNT - 1)]; }

std::array<float, 6> CharacterBarsFor(int model) {
  const Bars& b = BARS[glm::clamp(model, 0, STICKMAN_MODEL_COUNT - 1)];
  return {b.range, b.stability, b.moveSpeed, b.attackSpeed, b.stamina, b.areaImpulse};
}

TemplateRef PlayerCharacterTemplate(int model) {
  model = glm::clamp(model, 0, STICKMAN_MODEL_COUNT - 1);
  return MakeTemplate("Character " + std::to_string(model), [model](Entity& root) {
    Built b = BuildStickman(root, TUNING[model]);
    for (int i = 0; i < STICKMAN_MODEL_COUNT; ++i) AddLook(b, i, StickmanLookFor(i));
    b.controller->CharacterIndex = b.controller->CloakIndex = b.controller->SwordIndex = model;
    b.controller->IsPlayer = true;
    // The player's outline stays with the player; its mark with it.
    if (b.controller->playerShadowOutline) AddMark(*b.controller->playerShadowOutline, PlayerMarkMaterial(), 0.5f);
  });
}

PosableFigure BuildPosableFigure(Entity& root, const std::shared_ptr<Material>& limbs, const std::shared_ptr<Material>& face) {
  PosableFigure f;
  const Skeleton sk = BuildSkeleton(root, {limbs, face, false, &f.parts});
  f.animator = root.GetComponent<StickmanAnimator>();
  f.chest = sk.chest;
  f.swordHolder = sk.swordHolder;
  return f;
}

TemplateRef ShowFigureTemplate() {
  return MakeTemplate("ShowFigure", [](Entity& root) {
    Built b = BuildStickman(root, TUNING[0]);
    for (int i = 0; i < STICKMAN_MODEL_COUNT; ++i) AddLook(b, i, StickmanLookFor(i));
    b.controller->IsForShowOnly = true;
  });
}

namespace {
std::shared_ptr<Material> ShadowMaterial(Color color) {
  auto m = Material::Create(color, false, BlendMode::Alpha);
  m->texture = Texture::SoftShadow();
  return m;
}
}  // namespace


// Colours of the Okabe-Ito palette, told apart with any of the common colour-vision
// deficiencies: blue for the player, five others for the enemies.
const std::shared_ptr<Material>& PlayerMarkMaterial() {
  static const std::shared_ptr<Material> m = MarkMaterial(0, false, Color::Hex(0x0072b2));
  return m;
}

namespace {
constexpr int MARKED_KINDS = 16;
// Not the player's blue, nor the sky blue that reads as it.
constexpr uint32_t ENEMY_MARK_COLOURS[] = {0xd55e00, 0xe69f00, 0xf0e442, 0x009e73, 0xcc79a7};

const std::vector<std::shared_ptr<Material>>& EnemyMarkMaterials() {
  static const std::vector<std::shared_ptr<Material>> marks = [] {
    std::vector<std::shared_ptr<Material>> m;
    for (int k = 0; k < MARKED_KINDS; ++k) {
      // Kinds six apart share a polygon, one solid and one hollow, and never a colour.
      const int colour = (k + k / 6) % 5;
      m.push_back(MarkMaterial(3 + k % 6, (k / 6) % 2 == 1, Color::Hex(ENEMY_MARK_COLOURS[colour])));
    }
    return m;
  }();
  return marks;
}
}  // namespace

const std::shared_ptr<Material>& EnemyMarkMaterial(EnemyKind kind) {
  const auto& marks = EnemyMarkMaterials();
  return marks[static_cast<size_t>(kind) % marks.size()];
}

std::vector<std::shared_ptr<Material>> AllFighterMarkMaterials() {
  std::vector<std::shared_ptr<Material>> all = EnemyMarkMaterials();
  all.insert(all.begin(), PlayerMarkMaterial());
  return all;
}

const std::shared_ptr<Material>& PlayerShadowMaterial() {
  static const std::shared_ptr<Material> m = ShadowMaterial(Color(0.1f, 0.3f, 1.0f, 0.6f));
  return m;
}

const std::shared_ptr<Material>& EnemyShadowMaterial() {
  static const std::shared_ptr<Material> m = ShadowMaterial(Color(0, 0, 0, 0.5f));
  return m;
}

TemplateRef EnemyTemplate(EnemyKind kind) {
  return MakeTemplate(std::string("Enemy") + EnemyKindName(kind), [kind](Entity& root) {
    const EnemyKindSpec& k = KindSpecFor(kind);
    CharacterTuning tuning = ENEMY_TUNING;
    tuning.slashTime = k.slashTime;
    tuning.slashPrepMaxTime = k.slashPrepMaxTime;
    tuning.bandReach = k.bandReach;
    Built b = BuildStickman(root, tuning);
    SGC* c = b.controller;
    c->slashStartColor = ENEMY_BAND_START;
    c->slashEndColor = ENEMY_BAND_END;
    // Only the enemy's own look is built; the slots before it stay empty, so that its index is
    // the model's and the swoosh pitch of that model is the enemy's too. Set-up destroys the
    // empty slots with the other alternatives.
    for (int i = 0; i < k.model; ++i) {
      c->Characters.emplace_back(Child(*b.chest, "noCharacter", glm::vec3(0)));
      c->Cloaks.emplace_back(Child(*b.chest, "noCloak", glm::vec3(0)));
      c->Swords.emplace_back(Child(*b.swordHolder, "noSword", glm::vec3(0)));
    }
    AddLook(b, k.model, k.ownLook ? *k.ownLook : StickmanLookFor(k.model));
    c->CharacterIndex = c->CloakIndex = c->SwordIndex = k.model;
    if (c->shadow) AddMark(*c->shadow, EnemyMarkMaterial(kind), 0.65f);
    c->IntroMode = SGC::IntroModeType::Random;
    c->globalStrategy = k.strategy;
    c->enemyDecisionTickBase = k.tickBase;
    c->enemyDecisionTickVariationBounds = k.tickVariation;
    c->moveTowardsAndHorizontalSlashTHreshold = k.sweepWithin;
    if (k.strategy == SGC::EnemyAttackStrategy::RandomGlobal)
      c->strategyProbabilityWeightDistribution.assign(std::begin(k.weights), std::end(k.weights));
  });
}

}  // namespace fb
