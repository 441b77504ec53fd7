#pragma once
// The colours of the menus and the round's screens: deep night-blue screens, icy cards, one
// accent per kind of action (blue to move between screens, green to go, gold for money, cyan
// for energy), and the round's panels over the arena.
#include "platform/core/color.h"

namespace fb::palette {

inline constexpr Color SCREEN = Color::Hex(0x101c2b, 0.94f);
inline constexpr Color CARD = Color::Hex(0x1f3149, 0.96f);
inline constexpr Color CARD_LIGHT = Color::Hex(0x2c4566);
inline constexpr Color STAGE = Color::Hex(0x3b5b80);
inline constexpr Color ACCENT = Color::Hex(0x3fa9f5);
inline constexpr Color GO = Color::Hex(0x3dbb63);
inline constexpr Color GOLD = Color::Hex(0xf2c14e);
inline constexpr Color ENERGY = Color::Hex(0x7fe0ff);
inline constexpr Color TEXT = Color::Hex(0xffffff);
inline constexpr Color TEXT_DIM = Color::Hex(0xa9bdd3);
inline constexpr Color TEXT_DARK = Color::Hex(0x142235);
inline constexpr Color ON = Color::Hex(0x3dbb63);
inline constexpr Color OFF = Color::Hex(0x4a5d75);

// The round's screens. The result panels are solid, so nothing of the fight shows through
// their numbers; the overlay's tiles let a little of the arena through.
inline constexpr Color PANEL = Color::Hex(0x14202e);
inline constexpr Color PANEL_OVER_PLAY = Color::Hex(0x14202e, 0.9f);
// The overlay's menu layer dims the fight behind its buttons.
inline constexpr Color SHADE = Color::Hex(0x0b1320, 0.7f);
// The result panels' and the overlay menu's buttons.
inline constexpr Color CLAIM = Color::Hex(0x4cc46a);
// A lost round, a missing connection.
inline constexpr Color ALERT = Color::Hex(0xef476f);

}  // namespace fb::palette
