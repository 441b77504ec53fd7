#pragma once
// The menus' colours: deep night-blue screens, icy cards, one accent per kind of action
// (blue to move between screens, green to go, gold for money, cyan for energy).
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

}  // namespace fb::palette
