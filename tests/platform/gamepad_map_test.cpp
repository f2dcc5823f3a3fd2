// The pad's table: each button and the left stick give the events a mouse and keyboard would.

#include "platform/gamepad_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvid {
namespace {

// Events as short words, so a case reads as the events it expects.
std::string describe(const std::vector<InputEvent>& events) {
  static const char* const kKeys[] = {"None", "Return", "Escape", "Tab", "Space", "BackSpace",
                                      "Shift", "Control", "Left", "Right", "Up", "Down", "F11"};
  std::string out;
  for (const InputEvent& e : events) {
    if (!out.empty()) out += ' ';
    const std::string at = std::to_string(e.x) + "," + std::to_string(e.y);
    const char* side = e.button == MouseButton::Right ? "right" : "left";
    switch (e.type) {
      case InputEvent::Type::MouseDown: out += std::string("down:") + side + "@" + at; break;
      case InputEvent::Type::MouseUp: out += std::string("up:") + side + "@" + at; break;
      case InputEvent::Type::MouseMove: out += "move@" + at; break;
      case InputEvent::Type::KeyDown: out += std::string("keydown:") + kKeys[int(e.key)]; break;
      case InputEvent::Type::KeyUp: out += std::string("keyup:") + kKeys[int(e.key)]; break;
      default: out += "?"; break;
    }
  }
  return out;
}

constexpr PadPoint kAt{100, 200};

TEST(GamepadMap, EachButtonPressAndRelease) {
  struct Case {
    PadButton button;
    const char* press;
    const char* release;
  };
  const Case cases[] = {
      {PadButton::A, "down:left@100,200", "up:left@100,200"},
      {PadButton::B, "down:right@100,200", "up:right@100,200"},
      {PadButton::DpadUp, "keydown:Up keyup:Up", ""},
      {PadButton::DpadDown, "keydown:Down keyup:Down", ""},
      {PadButton::DpadLeft, "keydown:Left keyup:Left", ""},
      {PadButton::DpadRight, "keydown:Right keyup:Right", ""},
      {PadButton::LeftShoulder, "keydown:Control", "keyup:Control"},  // skips while held
      {PadButton::RightShoulder, "keydown:Space keyup:Space", ""},
      {PadButton::Start, "keydown:Tab keyup:Tab", ""},
      {PadButton::Back, "keydown:BackSpace keyup:BackSpace", ""},
      {PadButton::X, "", ""},
      {PadButton::Y, "", ""},
      {PadButton::Guide, "", ""},  // the desktop's own
      {PadButton::LeftStick, "", ""},
  };
  for (const Case& c : cases) {
    GamepadMap map;
    EXPECT_EQ(describe(map.button(int(c.button), true, kAt)), c.press) << int(c.button);
    EXPECT_EQ(describe(map.button(int(c.button), false, kAt)), c.release) << int(c.button);
  }
}

TEST(GamepadMap, HeldButtonsAreLetGoOnceAndWhenThePadGoes) {
  GamepadMap map;
  // A release never pressed (held while plugged in), numbers SDL may add, a second press.
  EXPECT_EQ(describe(map.button(int(PadButton::A), false, kAt)), "");
  EXPECT_EQ(describe(map.button(-1, true, kAt)), "");
  EXPECT_EQ(describe(map.button(31, true, kAt)), "");
  EXPECT_EQ(describe(map.button(int(PadButton::LeftShoulder), true, kAt)), "keydown:Control");
  EXPECT_EQ(describe(map.button(int(PadButton::LeftShoulder), true, kAt)), "");
  EXPECT_EQ(describe(map.button(int(PadButton::A), true, kAt)), "down:left@100,200");
  // The pointer moved while A was held: the button comes up where the pointer is.
  EXPECT_EQ(describe(map.releaseAll({5, 6})), "up:left@5,6 keyup:Control");
  EXPECT_EQ(describe(map.releaseAll({5, 6})), "");
  EXPECT_EQ(describe(map.button(int(PadButton::LeftShoulder), false, kAt)), "");
}

TEST(GamepadMap, StickStepsOncePerPushWithDeadzone) {
  struct Case {
    int axis, value;
    const char* events;
  };
  const int x = int(PadAxis::LeftX), y = int(PadAxis::LeftY);
  const Case steps[] = {
      {x, GamepadMap::kPushed - 1, ""},          // not yet pushed
      {x, GamepadMap::kPushed, "move@124,200"},  // pushed right: one step
      {x, 32767, ""},                            // further, still the same push
      {x, GamepadMap::kReleased, ""},            // between the two: still pushed
      {x, GamepadMap::kReleased - 1, ""},        // back
      {x, -GamepadMap::kPushed, "move@76,200"},  // left
      {x, -32768, ""},
      {x, 0, ""},
      {y, 20000, "move@100,224"},  // down the picture
      {y, 0, ""},
      {y, -20000, "move@100,176"},
      {int(PadAxis::RightX), 32767, ""},  // the other stick and the triggers do nothing
      {int(PadAxis::RightTrigger), 32767, ""},
  };
  GamepadMap map;
  for (const Case& c : steps)
    EXPECT_EQ(describe(map.axis(c.axis, c.value, 0, kAt)), c.events) << c.axis << " " << c.value;
}

TEST(GamepadMap, HeldStickRepeatsAndStopsAtThePictureEdge) {
  GamepadMap map;
  const PadPoint corner{790, 590};
  EXPECT_EQ(describe(map.axis(int(PadAxis::LeftX), 30000, 1000, corner)), "move@799,590");
  EXPECT_EQ(describe(map.axis(int(PadAxis::LeftY), 30000, 1100, {799, 590})), "move@799,599");
  EXPECT_EQ(describe(map.axis(int(PadAxis::LeftX), 30000, 1100, {799, 599})), "");  // at the edge
  // The last push came at 1100: its repeats start kRepeatDelayMs later, then every kRepeatMs,
  // moving both ways the stick is held.
  const uint32_t first = 1100 + GamepadMap::kRepeatDelayMs;
  EXPECT_EQ(describe(map.repeat(first - 1, {400, 300})), "");
  EXPECT_EQ(describe(map.repeat(first, {400, 300})), "move@424,324");
  EXPECT_EQ(describe(map.repeat(first + GamepadMap::kRepeatMs - 1, {424, 324})), "");
  EXPECT_EQ(describe(map.repeat(first + GamepadMap::kRepeatMs, {424, 324})), "move@448,348");
  EXPECT_EQ(describe(map.repeat(first + 2 * GamepadMap::kRepeatMs, {799, 599})), "");  // corner
  map.axis(int(PadAxis::LeftX), 0, 2000, {400, 300});
  EXPECT_EQ(describe(map.repeat(5000, {400, 300})), "move@400,324");  // only down is held
  map.releaseAll({400, 300});
  EXPECT_EQ(describe(map.repeat(9000, {400, 300})), "");
}

}  // namespace
}  // namespace corvid
