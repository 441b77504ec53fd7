#include "screens/menu_pictures.h"

#include <algorithm>

#include "screens/picture_painter.h"
#include "world/stickman_look.h"
#include "platform/render/texture.h"

namespace fb {

namespace {

constexpr Color LIMB = Color::Hex(0x151515);
constexpr Color SKIN = Color::Hex(0xf1d2b0);
constexpr Color GRIP = Color::Hex(0x3a2a1a);

Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

std::shared_ptr<Texture> Coin() {
  PicturePainter p(64, 64);
  p.Disc({32, 32}, 30, Color::Hex(0xb8860b));
  p.Disc({32, 32}, 26, Color::Hex(0xf2c14e));
  p.Ring({32, 32}, 19, 3, Color::Hex(0xd9a032));
  p.Ellipse({25, 41}, {7, 4}, Color(1, 1, 1, 0.55f));
  return p.ToTexture();
}

std::shared_ptr<Texture> Bolt() {
  PicturePainter p(64, 64);
  const Color c = Color::Hex(0x7fe0ff);
  // Two convex halves of a lightning bolt.
  p.Polygon({{38, 62}, {16, 28}, {34, 28}, {44, 44}}, c);
  p.Polygon({{30, 36}, {48, 36}, {26, 2}, {22, 20}}, c);
  return p.ToTexture();
}

std::shared_ptr<Texture> Lock() {
  PicturePainter p(64, 64);
  const Color metal = Color::Hex(0x9fb3c8);
  p.Ring({32, 40}, 12, 6, metal);
  p.Box({32, 22}, {20, 16}, 5, Color::Hex(0xc9d6e3));
  p.Disc({32, 25}, 5, Color::Hex(0x22344a));
  p.Capsule({32, 23}, {32, 13}, 2.5f, Color::Hex(0x22344a));
  return p.ToTexture();
}

// A chevron pointing right, or left when `left`.
std::shared_ptr<Texture> Chevron(bool left) {
  PicturePainter p(64, 64);
  const float tip = left ? 20 : 44, tail = left ? 42 : 22;
  p.Capsule({tail, 54}, {tip, 32}, 6, Color::White());
  p.Capsule({tip, 32}, {tail, 10}, 6, Color::White());
  return p.ToTexture();
}

std::shared_ptr<Texture> BackArrow() {
  PicturePainter p(64, 64);
  p.Capsule({14, 32}, {52, 32}, 5, Color::White());
  p.Capsule({14, 32}, {30, 48}, 5, Color::White());
  p.Capsule({14, 32}, {30, 16}, 5, Color::White());
  return p.ToTexture();
}

// A fat arrowhead pointing down, gold in a dark rim, that reads over ice, snow and sky alike.
std::shared_ptr<Texture> TargetMark() {
  PicturePainter p(64, 64);
  p.Polygon({{4, 60}, {60, 60}, {32, 4}}, Color::Hex(0x142235));
  p.Polygon({{13, 54}, {51, 54}, {32, 16}}, Color::Hex(0xf2c14e));
  p.Polygon({{21, 50}, {43, 50}, {32, 28}}, Color::Hex(0xffe08a));
  return p.ToTexture();
}

// A hand pointing up under a double arrow: press here and drag sideways.
std::shared_ptr<Texture> SwipeHand() {
  PicturePainter p(256, 192);
  const Color arrow = Color::White();
  p.Capsule({40, 160}, {216, 160}, 7, arrow);
  p.Polygon({{16, 160}, {52, 136}, {52, 184}}, arrow);
  p.Polygon({{240, 160}, {204, 184}, {204, 136}}, arrow);
  const Color outline = Color::Hex(0x22344a);
  const Color hand = Color::Hex(0xffffff);
  // Outline first, then the same shapes a little thinner on top.
  for (int pass = 0; pass < 2; ++pass) {
    const float g = pass == 0 ? 5.0f : 0.0f;
    const Color c = pass == 0 ? outline : hand;
    p.Capsule({128, 126}, {128, 74}, 13 + g, c);        // index finger
    p.Capsule({150, 88}, {150, 62}, 12 + g, c);         // folded fingers
    p.Capsule({170, 82}, {170, 60}, 11 + g, c);
    p.Capsule({188, 74}, {188, 58}, 10 + g, c);
    p.Capsule({100, 66}, {112, 46}, 11 + g, c);         // thumb
    p.Box({152, 36}, {40 + g, 34 + g}, 18, c);          // palm
  }
  p.Ring({128, 130}, 22, 4, Color(1, 1, 1, 0.7f));     // the touch
  return p.ToTexture();
}

// The model's upper body, front on: cape behind, vest and helmet in the body colour, black
// limbs, and the sword raised in the right hand with its guard in the cloak colour.
std::shared_ptr<Texture> Portrait(const StickmanLook& l) {
  constexpr float K = 150;  // pixels per metre
  PicturePainter p(128, 128);
  const glm::vec2 chest{60, 46};
  const float capeHalf = 0.42f * K * 0.5f;
  p.Box({chest.x, chest.y + 0.1f * K - l.cloakLength * K * 0.5f}, {capeHalf, l.cloakLength * K * 0.5f}, 6,
        Darker(l.cloak, 0.85f));
  // Arms: the left hangs, the right lifts the sword.
  const glm::vec2 shoulderL = chest + glm::vec2(-0.2f * K, 0.1f * K), shoulderR = chest + glm::vec2(0.2f * K, 0.1f * K);
  p.Capsule(shoulderL, shoulderL + glm::vec2(-8, -40), 5, LIMB);
  const glm::vec2 hand = shoulderR + glm::vec2(26, -16);
  p.Capsule(shoulderR, hand, 5, LIMB);
  // Vest over the torso.
  const float vestHalfW = l.girth * 1.4f * K * 0.5f;
  p.Box(chest + glm::vec2(0, -0.12f * K), {vestHalfW, 34}, vestHalfW * 0.8f, l.body);
  p.Box(chest + glm::vec2(0, -0.12f * K), {vestHalfW * 0.35f, 30}, 3, Darker(l.body, 0.8f));
  // Neck, face and helmet.
  const glm::vec2 head = chest + glm::vec2(0, 0.34f * K);
  p.Capsule(chest + glm::vec2(0, 0.12f * K), head, 4, LIMB);
  p.Disc(head, 0.12f * K, SKIN);
  p.Ellipse(head + glm::vec2(0, 8), {l.helmet * K * 0.5f, l.helmet * K * 0.28f}, l.body);
  p.Disc(head + glm::vec2(-6, -5), 2.2f, LIMB);
  p.Disc(head + glm::vec2(6, -5), 2.2f, LIMB);
  // The sword, tilted outwards; long blades run off the top edge.
  const glm::vec2 up = glm::normalize(glm::vec2(0.35f, 1.0f));
  const glm::vec2 across{up.y, -up.x};
  p.Capsule(hand - up * 10.0f, hand + up * 4.0f, 3.5f, GRIP);
  p.Capsule(hand + up * 6.0f - across * 14.0f, hand + up * 6.0f + across * 14.0f, 3.5f, l.cloak);
  const float halfBlade = std::max(2.5f, l.bladeWidth * K * 0.5f);
  p.Capsule(hand + up * 10.0f, hand + up * (10.0f + l.bladeLength * K * 0.7f), halfBlade, Darker(l.blade, 0.7f));
  p.Capsule(hand + up * 10.0f, hand + up * (10.0f + l.bladeLength * K * 0.7f), halfBlade - 1.2f, l.blade);
  return p.ToTexture();
}

MenuPictures Paint() {
  MenuPictures m;
  m.coin = Coin();
  m.bolt = Bolt();
  m.lock = Lock();
  m.swipeHand = SwipeHand();
  m.chevronLeft = Chevron(true);
  m.chevronRight = Chevron(false);
  m.back = BackArrow();
  m.targetMark = TargetMark();
  for (int i = 0; i < static_cast<int>(m.portraits.size()); ++i) m.portraits[i] = Portrait(StickmanLookFor(i));
  return m;
}

}  // namespace

const MenuPictures& MenuPictures::Get() {
  static const MenuPictures pictures = Paint();
  return pictures;
}

}  // namespace fb
