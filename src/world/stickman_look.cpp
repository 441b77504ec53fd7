#include "world/stickman_look.h"

#include <array>

#include <glm/glm.hpp>

#include "world/stickman_templates.h"

namespace fb {

namespace {

// A longer reach carries a longer blade (the character menu's RANGE bar). Blades are deep
// tones, three times darker than the palest ice or more, so that every sword reads on the floor.
const std::array<StickmanLook, STICKMAN_MODEL_COUNT> LOOKS = {{
    {Color::Hex(0x2f6fd6), Color::Hex(0xd63a2f), Color::Hex(0x3d4d5e), 0.22f, 0.26f, 0.7f, 1.19f, 0.06f},
    {Color::Hex(0x2fa34a), Color::Hex(0xe0c030), Color::Hex(0x1a5070), 0.20f, 0.24f, 0.8f, 1.19f, 0.05f},
    {Color::Hex(0x8a4bd6), Color::Hex(0x301a50), Color::Hex(0x8a2f8a), 0.28f, 0.30f, 0.6f, 1.19f, 0.09f},
    {Color::Hex(0xe07a1f), Color::Hex(0x20202a), Color::Hex(0x9a3208), 0.24f, 0.25f, 0.9f, 1.26f, 0.07f},
    {Color::Hex(0x6b4a2a), Color::Hex(0x9a9a9a), Color::Hex(0x505050), 0.32f, 0.32f, 0.5f, 1.33f, 0.12f},
    {Color::Hex(0x1fc8c8), Color::Hex(0xffffff), Color::Hex(0x0a6060), 0.19f, 0.23f, 1.0f, 1.19f, 0.05f},
    {Color::Hex(0xd02f7a), Color::Hex(0x2fd0a0), Color::Hex(0x6e5200), 0.21f, 0.27f, 0.75f, 1.19f, 0.05f},
    {Color::Hex(0xf0f0f0), Color::Hex(0x3050ff), Color::Hex(0x3a48b0), 0.18f, 0.22f, 0.65f, 1.12f, 0.04f},
    {Color::Hex(0x3a3a3a), Color::Hex(0xa01010), Color::Hex(0x303030), 0.34f, 0.33f, 0.85f, 1.39f, 0.14f},
    {Color::Hex(0xffd700), Color::Hex(0x7a00c0), Color::Hex(0x5e5008), 0.22f, 0.28f, 1.1f, 1.12f, 0.06f},
}};

}  // namespace

const StickmanLook& StickmanLookFor(int model) { return LOOKS[glm::clamp(model, 0, STICKMAN_MODEL_COUNT - 1)]; }

}  // namespace fb
