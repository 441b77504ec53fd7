// Where the window opens: an asked size made to fit the screen, the last rectangle kept while
// it is still on a display, the phone shape fitted to the usable area and centred.
#include <gtest/gtest.h>

#include "platform/window/window_placement.h"

namespace fb {
namespace {

// A 1080p screen under a 30-point top panel, and a second one to its right.
const ScreenRect HD{{0, 30}, {1920, 1050}};
const ScreenRect RIGHT{{1920, 0}, {1280, 1024}};

TEST(WindowPlacement, FitsAskedRememberedAndDefaultWindowsToTheDisplays) {
  struct Case {
    const char* name;
    WindowRequest request;
    glm::ivec2 size;
    std::optional<glm::ivec2> pos;
    bool noted;
  } cases[] = {
      {"asked, fits", {glm::ivec2(1600, 900), {}, {HD}}, {1600, 900}, glm::ivec2(160, 105), false},
      {"asked, too large", {glm::ivec2(2560, 1440), {}, {HD}}, {1920, 1050}, glm::ivec2(0, 30), true},
      {"asked, wins over remembered", {glm::ivec2(800, 600), ScreenRect{{5, 40}, {700, 700}}, {HD}}, {800, 600},
       glm::ivec2(560, 255), false},
      {"asked, no screen known", {glm::ivec2(2560, 1440), {}, {}}, {2560, 1440}, std::nullopt, false},
      // 90 % of the usable height, never above the panel (the title bar fits above it).
      {"default, 1080p", {{}, {}, {HD}}, {436, 945}, glm::ivec2(742, 82), false},
      {"default, 4K grows", {{}, {}, {ScreenRect{{0, 0}, {3840, 2160}}}}, {897, 1944}, glm::ivec2(1471, 108), false},
      {"default, landscape laptop", {{}, {}, {ScreenRect{{0, 0}, {1366, 720}}}}, {299, 648}, glm::ivec2(533, 36), false},
      {"default, no screen known", {{}, {}, {}}, PHONE_WINDOW_SIZE, std::nullopt, false},
      {"remembered", {{}, ScreenRect{{100, 200}, {900, 700}}, {HD, RIGHT}}, {900, 700}, glm::ivec2(100, 200), false},
      {"remembered, second display", {{}, ScreenRect{{2000, 50}, {600, 800}}, {HD, RIGHT}}, {600, 800},
       glm::ivec2(2000, 50), false},
      {"remembered, its display gone", {{}, ScreenRect{{2000, 50}, {600, 800}}, {HD}}, {600, 800},
       glm::ivec2(660, 155), false},
      {"remembered, hanging off the bottom", {{}, ScreenRect{{1500, 600}, {600, 800}}, {HD}}, {600, 800},
       glm::ivec2(1320, 280), false},
      {"remembered, larger than the display now", {{}, ScreenRect{{0, 40}, {2400, 1300}}, {HD}}, {1920, 1050},
       glm::ivec2(0, 30), false},
      {"remembered, no screen known", {{}, ScreenRect{{-5000, 0}, {700, 700}}, {}}, {700, 700}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowPlacement p = PlaceWindow(c.request);
    EXPECT_EQ(p.size, c.size);
    EXPECT_EQ(p.pos, c.pos);
    EXPECT_EQ(!p.note.empty(), c.noted) << p.note;
    if (p.pos && !c.request.usable.empty()) {
      bool inside = false;
      for (const ScreenRect& d : c.request.usable)
        inside = inside || (glm::all(glm::greaterThanEqual(*p.pos, d.pos)) &&
                            glm::all(glm::lessThanEqual(*p.pos + p.size, d.pos + d.size)));
      EXPECT_TRUE(inside) << "the window lies on a display's usable area";
    }
  }
}

}  // namespace
}  // namespace fb
