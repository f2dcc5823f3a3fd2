#include "platform/gamepad_map.h"

#include <algorithm>
#include <cstdlib>

namespace corvid {

namespace {

enum class Act {
  Click,  // a mouse button at the pointer, down and up with the pad's button
  Hold,   // a key down and up with the pad's button
  Press,  // a key pressed and released when the pad's button goes down
};

struct PadBinding {
  PadButton button;
  Act act;
  MouseButton mouse;
  Key key;
};

constexpr PadBinding kPadTable[] = {
    {PadButton::A, Act::Click, MouseButton::Left, Key::None},
    {PadButton::B, Act::Click, MouseButton::Right, Key::None},
    {PadButton::DpadUp, Act::Press, MouseButton::Left, Key::Up},
    {PadButton::DpadDown, Act::Press, MouseButton::Left, Key::Down},
    {PadButton::DpadLeft, Act::Press, MouseButton::Left, Key::Left},
    {PadButton::DpadRight, Act::Press, MouseButton::Left, Key::Right},
    {PadButton::LeftShoulder, Act::Hold, MouseButton::Left, Key::Control},
    {PadButton::RightShoulder, Act::Press, MouseButton::Left, Key::Space},
    {PadButton::Start, Act::Press, MouseButton::Left, Key::Tab},
    {PadButton::Back, Act::Press, MouseButton::Left, Key::BackSpace},
};

const PadBinding* binding(int button) {
  for (const PadBinding& b : kPadTable)
    if (int(b.button) == button) return &b;
  return nullptr;
}

InputEvent keyEvent(InputEvent::Type type, Key key) {
  InputEvent e;
  e.type = type;
  e.key = key;
  return e;
}

InputEvent mouseEvent(InputEvent::Type type, MouseButton button, PadPoint at) {
  InputEvent e;
  e.type = type;
  e.button = button;
  e.x = at.x;
  e.y = at.y;
  return e;
}

// The releasing half of a binding's events.
InputEvent release(const PadBinding& b, PadPoint pointer) {
  if (b.act == Act::Click) return mouseEvent(InputEvent::Type::MouseUp, b.mouse, pointer);
  return keyEvent(InputEvent::Type::KeyUp, b.key);
}

}  // namespace

std::vector<InputEvent> GamepadMap::button(int button, bool down, PadPoint pointer) {
  const PadBinding* b = binding(button);
  if (!b) return {};
  const uint32_t bit = 1u << button;
  if (!down) {
    // Only a release whose press was seen: a button held while the controller was plugged
    // in lets go of nothing.
    if (!(held_ & bit)) return {};
    held_ &= ~bit;
    return {release(*b, pointer)};
  }
  switch (b->act) {
    case Act::Click:
      if (held_ & bit) return {};
      held_ |= bit;
      return {mouseEvent(InputEvent::Type::MouseDown, b->mouse, pointer)};
    case Act::Hold:
      if (held_ & bit) return {};
      held_ |= bit;
      return {keyEvent(InputEvent::Type::KeyDown, b->key)};
    case Act::Press:
      return {keyEvent(InputEvent::Type::KeyDown, b->key), keyEvent(InputEvent::Type::KeyUp, b->key)};
  }
  return {};
}

std::vector<InputEvent> GamepadMap::axis(int axis, int value, uint32_t nowMs, PadPoint pointer) {
  if (axis != int(PadAxis::LeftX) && axis != int(PadAxis::LeftY)) return {};
  int& dir = axis == int(PadAxis::LeftX) ? dirX_ : dirY_;
  const int magnitude = std::abs(value);
  int now = dir;
  if (magnitude >= kPushed) now = value < 0 ? -1 : 1;
  else if (magnitude < kReleased) now = 0;
  if (now == dir) return {};
  dir = now;
  if (now == 0) return {};
  // A new push steps at once, along this axis only; the other axis joins in the repeats.
  nextRepeatMs_ = nowMs + kRepeatDelayMs;
  if (axis == int(PadAxis::LeftX)) return step(pointer, now, 0);
  return step(pointer, 0, now);
}

std::vector<InputEvent> GamepadMap::repeat(uint32_t nowMs, PadPoint pointer) {
  if ((dirX_ == 0 && dirY_ == 0) || int32_t(nowMs - nextRepeatMs_) < 0) return {};
  nextRepeatMs_ = nowMs + kRepeatMs;
  return step(pointer, dirX_, dirY_);
}

std::vector<InputEvent> GamepadMap::releaseAll(PadPoint pointer) {
  std::vector<InputEvent> out;
  for (const PadBinding& b : kPadTable) {
    const uint32_t bit = 1u << int(b.button);
    if (held_ & bit) out.push_back(release(b, pointer));
  }
  held_ = 0;
  dirX_ = dirY_ = 0;
  return out;
}

// The pointer moved one step the stick's way, kept on the picture; nothing at its edge.
std::vector<InputEvent> GamepadMap::step(PadPoint pointer, int dx, int dy) {
  InputEvent e;
  e.type = InputEvent::Type::MouseMove;
  e.x = std::clamp(pointer.x + dx * kStep, 0, kScreenWidth - 1);
  e.y = std::clamp(pointer.y + dy * kStep, 0, kScreenHeight - 1);
  if (e.x == pointer.x && e.y == pointer.y) return {};
  return {e};
}

}  // namespace corvid
