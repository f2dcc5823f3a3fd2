// The quick buttons: which exist and where, the hover filters, what each press does, the keys'
// presses, the speed indicator's dots, and the masked blend with where each mode's buttons go.

#include "screens/quick_buttons.h"

#include <gtest/gtest.h>

#include "screen_fakes.h"

namespace corvid {
namespace {

using testing::FakeHost;
using testing::filled;

// A sheet of 100 x 40: buttons 10 high take colour rows 0..9 over coverage rows 10..19, the
// one 8 high colour rows 20..27 over 28..35; colour 200, coverage 128 in every byte.
Surface sheet() {
  Surface s = filled(100, 40, 0xC8C8C8);
  for (int y : {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 28, 29, 30, 31, 32, 33, 34, 35})
    std::fill(s.row(y), s.row(y) + s.stride(), 128);
  return s;
}

struct ButtonRig {
  GameConfig config;
  VariableSpaces vars;
  FakeHost host;
  QuickButtons buttons{config, vars, host};

  void button(int b, int mode, int w, int h, int x, int y, int sx = 0, int sy = 0) {
    const int values[7] = {mode, w, h, x, y, sx, sy};
    for (int row = 0; row < 7; ++row) config.quickButtons[size_t(row)][size_t(b - 1)] = values[row];
  }
  int32_t& S(int i) { return vars.S[size_t(i)]; }

  // Origin (100, 400). Skip and auto on the window, the position pair at one place, the quick
  // load on the screen, faster and slower on the window; width 13 is no multiple of 8.
  ButtonRig() {
    button(1, 1, 20, 10, 10, 5);
    button(2, 1, 20, 10, 40, 5, 20);
    button(5, 2, 13, 8, 600, 20, 0, 20);
    button(6, 1, 20, 10, 200, 5);
    button(9, 1, 20, 10, 70, 5);
    button(10, 1, 20, 10, 70, 5);
    button(11, 1, 10, 10, 100, 5);
    button(12, 1, 10, 10, 130, 5);
    button(13, 3, 10, 10, 0, 0);  // no mode of a button: none
    config.spdMax = 8;
    std::array<std::array<Surface, 3>, 2> sheets;
    for (auto& mode : sheets) mode = {sheet(), sheet(), sheet()};
    buttons.setPictures(std::move(sheets), filled(40, 10, 0), filled(4, 4, 0));
  }
};

TEST(QuickButtons, ButtonsLieWhereTheirModesPutThem) {
  ButtonRig rig;
  const struct { int x, y, s79, button; } cases[] = {
      {110, 405, 0, 1}, {129, 414, 0, 1}, {130, 405, 0, 0}, {110, 415, 0, 0}, {109, 405, 0, 0},
      {170, 405, 0, 9}, {170, 405, 1, 10},
      {600, 20, 0, 5}, {612, 27, 0, 5}, {613, 27, 0, 0},
      {0, 0, 0, 0},  // the button of mode 3 does not exist
  };
  for (const auto& c : cases) {
    rig.S(79) = c.s79;
    EXPECT_EQ(rig.buttons.buttonAt(c.x, c.y), c.button) << c.x << "," << c.y << " S79=" << c.s79;
  }
}

TEST(QuickButtons, HoverFilters) {
  struct Case {
    const char* what;
    int x, y;
    std::function<void(ButtonRig&)> set;
    int hovered;
  };
  const Case cases[] = {
      {"skip", 110, 405, [](ButtonRig&) {}, 1},
      {"skip unread with Seen", 110, 405, [](ButtonRig& r) { r.host.read = false; }, 0},
      {"skip unread without Seen", 110, 405, [](ButtonRig& r) { r.host.read = false; r.host.seen = false; }, 1},
      {"faster with auto off", 200, 405, [](ButtonRig&) {}, 0},
      {"faster with auto on", 200, 405, [](ButtonRig& r) { r.S(26) = 3; }, 11},
      {"position with a choice", 170, 405, [](ButtonRig& r) { r.host.choice = 1; }, 0},
      {"backlog with a choice", 300, 405, [](ButtonRig& r) { r.host.choice = 1; }, 0},
      {"quick load in a replay", 605, 22, [](ButtonRig& r) { r.host.replay = 1; }, 0},
      {"quick load with an animation", 605, 22, [](ButtonRig& r) { r.host.animation = true; }, 0},
      {"quick load", 605, 22, [](ButtonRig&) {}, 5},
      {"history: skip", 110, 405, [](ButtonRig& r) { r.host.play = false; r.host.history = true; }, 1},
      {"history: auto", 140, 405, [](ButtonRig& r) { r.host.play = false; r.host.history = true; }, 0},
  };
  for (const Case& c : cases) {
    ButtonRig rig;
    c.set(rig);
    rig.buttons.hoverQuickButtons(c.x, c.y);
    EXPECT_EQ(rig.buttons.hoveredButton(), c.hovered) << c.what;
    if (c.hovered != 0) {
      EXPECT_EQ(rig.S(59 + c.hovered), 1) << c.what;
    }
  }
  ButtonRig hidden;
  hidden.host.shown = false;  // no hover at all while the window is hidden
  hidden.buttons.hoverQuickButtons(110, 405);
  EXPECT_EQ(hidden.buttons.hoveredButton(), 0);
}

TEST(QuickButtons, MovingOffTheButtonsChangesOnlyTheirStates) {
  ButtonRig rig;
  rig.S(26) = 3;
  rig.buttons.hoverQuickButtons(140, 405);
  std::array<int32_t, 200> before = rig.vars.S;
  rig.buttons.hoverQuickButtons(5, 5);
  for (int i = 0; i < 200; ++i)
    if (i < 60 || i > 78) {
      EXPECT_EQ(rig.S(i), before[size_t(i)]) << "S" << i;
    }
  EXPECT_EQ(rig.S(61), 2);  // auto-advance still shows on
  EXPECT_EQ(rig.S(62), 0);
}

TEST(QuickButtons, TheAutoButtonStartsAtFourAndKeepsTheSpeed) {
  const struct { int32_t s27, speed; } cases[] = {{0, 4}, {9, 4}, {8, 8}, {1, 1}, {-1, 4}};
  for (const auto& c : cases) {
    ButtonRig rig;
    rig.S(27) = c.s27;
    rig.buttons.pressQuickButtonKey(2);
    EXPECT_EQ(rig.S(26), c.speed) << c.s27;
    EXPECT_EQ(rig.S(61), 2);
    rig.buttons.pressQuickButtonKey(2);
    EXPECT_EQ(rig.S(26), 0);
    EXPECT_EQ(rig.S(27), c.speed);
    EXPECT_EQ(rig.S(61), 0);
  }
}

TEST(QuickButtons, FasterAndSlowerStopAtTheEnds) {
  const struct { int button; int32_t from, to; } cases[] = {
      {11, 3, 2}, {11, 2, 1}, {11, 1, 1}, {12, 7, 8}, {12, 8, 8},
  };
  for (const auto& c : cases) {
    ButtonRig rig;
    rig.S(26) = c.from;
    rig.buttons.pressQuickButtonKey(c.button);
    EXPECT_EQ(rig.S(26), c.to) << c.button << " from " << c.from;
  }
}

TEST(QuickButtons, PressesCarryOutTheirFunctions) {
  const struct { int button; int32_t s79; bool history; std::vector<std::string> done; bool taken; } cases[] = {
      {1, 0, false, {"skip 1"}, true},
      {3, 0, false, {"hide"}, true},
      {4, 0, false, {"quick save"}, true},
      {5, 0, false, {"ask quick load"}, true},
      {6, 0, false, {"backlog"}, true},
      {7, 0, false, {"voice"}, true},
      {8, 0, false, {"settings"}, true},
      {9, 0, false, {"position"}, true},
      {9, 1, false, {}, true},           // Up with the window in its second place: nothing
      {10, 1, false, {"position"}, true},
      {13, 0, false, {}, true},          // the title's own buttons do nothing
      {0, 0, false, {}, false},
      {7, 0, true, {"page back"}, true},
      {1, 0, true, {"page forward"}, true},
      {0, 0, true, {"page forward"}, true},
  };
  for (const auto& c : cases) {
    ButtonRig rig;
    rig.S(79) = c.s79;
    rig.host.play = !c.history;
    rig.host.history = c.history;
    const uint32_t before = rig.host.now;
    if (c.button == 0) EXPECT_EQ(rig.buttons.pressQuickButton(), c.taken);
    else rig.buttons.pressQuickButtonKey(c.button);
    EXPECT_EQ(rig.host.done, c.done) << c.button;
    // Buttons 3 to 5 show their pressed picture for 50 ms, then come up.
    if (!c.history && c.button >= 3 && c.button <= 5) {
      EXPECT_EQ(rig.host.now - before, 50u) << c.button;
      EXPECT_EQ(rig.S(59 + c.button), 0);
    }
  }
  ButtonRig map;
  map.host.map = true;
  map.buttons.hoverQuickButtons(110, 405);
  EXPECT_FALSE(map.buttons.pressQuickButton());
}

TEST(QuickButtons, TheIndicatorShowsADotPerStepFaster) {
  ButtonRig rig;
  const struct { int32_t speed; int dots; } cases[] = {{8, 1}, {1, 8}, {0, 0}, {4, 5}, {9, 0}};
  for (const auto& c : cases) EXPECT_EQ(rig.buttons.speedDots(c.speed), c.dots) << c.speed;
  rig.config.spdDotSize = 6;
  rig.config.spdDotOfsX = 3;
  rig.config.spdDotOfsY = 2;
  int x, y;
  rig.buttons.dotPosition(0, x, y);  // vertical: the first dot at the bottom
  EXPECT_EQ(y, 2 + 8 * 6 - 6);
  rig.buttons.dotPosition(7, x, y);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(x, 3);
  rig.config.spdDir = 1;
  rig.buttons.dotPosition(2, x, y);
  EXPECT_EQ(x, 3 + 2 * 6);
  EXPECT_EQ(y, 2);
}

// Over a background of 100, colour 200 through coverage 128 gives 49 + 100 = 149 in every byte,
// the bytes past the last whole group of 8 as well.
TEST(QuickButtons, ButtonsAreBlendedWhereTheirModesSay) {
  for (int32_t s160 : {0, 1}) {
    ButtonRig rig;
    rig.S(160) = s160;
    Surface stage = filled(800, 600, 0x646464);
    rig.host.strip = filled(200, 100, 0x646464);
    rig.buttons.windowComposed(stage, stage, s160 != 0);
    rig.buttons.redrawQuickButtons(1);
    const Surface& screen = rig.host.screenSurface;
    // Button 1 (window): screen (110, 405); the strip and its copy at (10, 5).
    EXPECT_EQ(screen.at(110, 405)[2], s160 == 0 ? 149 : 0) << s160;
    EXPECT_EQ(rig.host.strip.at(29, 14)[2], 149);
    EXPECT_EQ(rig.host.kept.at(10, 5)[0], 149);
    EXPECT_EQ(rig.host.strip.at(30, 5)[0], 100);
    // Button 5 (screen, 13 wide: 39 bytes, the last 7 past the groups): at (600..612, 20..27).
    EXPECT_EQ(screen.at(600, 20)[0], 149);
    EXPECT_EQ(screen.at(612, 27)[2], 149);
    EXPECT_EQ(screen.at(613, 27)[2], 0);
    EXPECT_EQ(rig.host.displaySurface.at(612, 27)[2], 149);
  }
}

TEST(QuickButtons, SkippingShowsTheSkipButtonOnButUnderThePointer) {
  ButtonRig rig;
  rig.host.skip = true;
  rig.buttons.redrawQuickButtons(1);
  EXPECT_EQ(rig.S(60), 2);
  rig.buttons.hoverQuickButtons(110, 405);
  EXPECT_EQ(rig.S(60), 1);
  rig.S(26) = 4;
  rig.buttons.hoverQuickButtons(140, 405);  // on the auto button: on all the same
  EXPECT_EQ(rig.S(61), 2);
}

TEST(QuickButtons, ReleaseBringsPressedButtonsUp) {
  ButtonRig rig;
  rig.S(63) = 2;
  rig.S(65) = 2;
  rig.S(62) = 2;
  rig.buttons.releaseQuickButtons();
  EXPECT_EQ(rig.S(63), 0);
  EXPECT_EQ(rig.S(65), 0);
  EXPECT_EQ(rig.S(62), 2);
}

}  // namespace
}  // namespace corvid
