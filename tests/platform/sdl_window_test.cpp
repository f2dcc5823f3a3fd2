// The real window on SDL's dummy video driver (no display needed): clicks on the scaled
// window reach the picture coordinate they cover, the menu bar and the black bars keep theirs,
// desktop full screen letter-boxes the picture, and a game controller (SDL's virtual joystick)
// plugged in while the window runs gives the mouse's and keyboard's events.

#ifdef CORVID_HAVE_SDL

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/gamepad_map.h"
#include "platform/sdl/sdl_platform.h"

namespace corvid {
namespace {

struct Recorder final : PlatformClient {
  std::vector<InputEvent> events;
  void onInput(const InputEvent& e) override { events.push_back(e); }
  void onTimerTick() override {}
  bool onCloseRequest() override { return true; }
  void onPaint() override {}
  std::string stateJson() override { return "{}"; }
};

class SdlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::unsetenv("GDK_SCALE");  // menus and window at scale 1
    std::string error;
    ASSERT_TRUE(platform.init(error)) << error;
    platform.setClient(&client);
    ASSERT_TRUE(platform.openWindow("test"));
    for (uint32_t id = 1; id < 1000 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { platform.setClient(nullptr); }

  // A press of the left button at window point (x, y); the events the engine got.
  std::vector<InputEvent> click(int x, int y) {
    client.events.clear();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    platform.pumpEvents();
    std::vector<InputEvent> downs;
    for (const InputEvent& in : client.events)
      if (in.type == InputEvent::Type::MouseDown) downs.push_back(in);
    return downs;
  }
  void resize(int w, int h) {
    SDL_SetWindowSize(window, w, h);
    platform.pumpEvents();  // the size change lays the picture out again
  }

  SdlPlatform platform;
  Recorder client;
  SDL_Window* window = nullptr;
};

// Message boxes are modal dialogs of the window, in the Japanese font: Return answers OK,
// Escape the close box (Cancel; OK for a box with OK alone), and a close request to the
// window under the box asks nothing.
TEST_F(SdlWindow, MessageBoxesAreAnsweredByReturnAndEscape) {
  struct Case {
    SDL_Keycode key;
    MessageBoxButtons buttons;
    bool ok;
  };
  for (const Case c : {Case{SDLK_RETURN, MessageBoxButtons::OkCancel, true},
                       Case{SDLK_ESCAPE, MessageBoxButtons::OkCancel, false},
                       Case{SDLK_ESCAPE, MessageBoxButtons::Ok, true}}) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(window);
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = c.key;
    SDL_PushEvent(&key);
    EXPECT_EQ(platform.messageBox("ゲームを終了しますか？", "test", c.buttons,
                                  MessageBoxIcon::Question),
              c.ok);
    EXPECT_TRUE(platform.windowOpen());
  }
}

TEST_F(SdlWindow, ClicksReachThePicturePixelTheyCover) {
  resize(1200, 920);  // the 20-point menu bar above a picture of 1200 x 900
  EXPECT_EQ(platform.pictureRect(), (PixelRect{0, 20, 1200, 900}));
  struct Case {
    int x, y;
    bool delivered;
    int px, py;
  };
  const Case cases[] = {
      {600, 470, true, 400, 300}, {0, 20, true, 0, 0},     {1199, 919, true, 799, 599},
      {3, 22, true, 2, 1},        {600, 10, false, 0, 0},  // on the menu bar: the menus take it
  };
  for (const Case& c : cases) {
    const std::vector<InputEvent> downs = click(c.x, c.y);
    ASSERT_EQ(downs.size(), c.delivered ? 1u : 0u) << c.x << "," << c.y;
    if (!c.delivered) continue;
    EXPECT_EQ(downs[0].x, c.px) << c.x << "," << c.y;
    EXPECT_EQ(downs[0].y, c.py) << c.x << "," << c.y;
  }
}

TEST_F(SdlWindow, BlackBarsTakeNoClicks) {
  resize(1620, 620);  // picture 800 x 600 centred, bars left and right
  EXPECT_EQ(platform.pictureRect(), (PixelRect{410, 20, 800, 600}));
  EXPECT_TRUE(click(100, 300).empty());
  const std::vector<InputEvent> downs = click(410 + 799, 619);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].x, 799);
  EXPECT_EQ(downs[0].y, 599);
}

TEST_F(SdlWindow, FullScreenHasNoMenuBarAndLetterBoxes) {
  ASSERT_TRUE(platform.setScreenMode(1));
  platform.pumpEvents();
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const PixelRect shown = platform.pictureRect();
  EXPECT_EQ(shown.y, (h - shown.h) / 2) << "no menu bar above the picture";
  EXPECT_EQ(shown.w * 600, shown.h * 800) << "the aspect is kept";
  const std::vector<InputEvent> downs = click(shown.x + shown.w / 2, shown.y + shown.h / 2);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].x, 400);
  EXPECT_EQ(downs[0].y, 300);
  ASSERT_TRUE(platform.setScreenMode(0));
}

// A virtual controller plugged in after the window opened, held buttons and all.
class SdlGamepad : public SdlWindow {
 protected:
  void SetUp() override {
    // The dummy window never has the focus, without which SDL drops controller events.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SdlWindow::SetUp();
    if (HasFatalFailure()) return;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));
    pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    resize(kScreenWidth, kScreenHeight + 20);  // the picture 1:1 below the 20-point menu bar
    moveMouse(300, 220);                       // picture (300, 200); the controller is opened
  }
  void TearDown() override {
    if (pad) {
      SDL_JoystickClose(pad);
      SDL_JoystickDetachVirtual(0);
    }
    SdlWindow::TearDown();
  }

  void moveMouse(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    platform.pumpEvents();
  }
  // The events the engine got for the pad's button going down or up.
  std::vector<InputEvent> button(SDL_GameControllerButton b, bool down) {
    client.events.clear();
    SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
    platform.pumpEvents();
    return client.events;
  }
  std::vector<InputEvent> stick(SDL_GameControllerAxis axis, int16_t value) {
    client.events.clear();
    SDL_JoystickSetVirtualAxis(pad, axis, value);
    platform.pumpEvents();
    return client.events;
  }

  SDL_Joystick* pad = nullptr;
};

void expectMouse(const std::vector<InputEvent>& events, InputEvent::Type type, MouseButton button,
                 int x, int y) {
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, type);
  EXPECT_EQ(events[0].button, button);
  EXPECT_EQ(events[0].x, x);
  EXPECT_EQ(events[0].y, y);
}

void expectKeyPress(const std::vector<InputEvent>& events, Key key) {
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, InputEvent::Type::KeyDown);
  EXPECT_EQ(events[1].type, InputEvent::Type::KeyUp);
  EXPECT_EQ(events[0].key, key);
  EXPECT_EQ(events[1].key, key);
}

TEST_F(SdlGamepad, ButtonsClickAtThePointerAndPressKeys) {
  using T = InputEvent::Type;
  expectMouse(button(SDL_CONTROLLER_BUTTON_A, true), T::MouseDown, MouseButton::Left, 300, 200);
  expectMouse(button(SDL_CONTROLLER_BUTTON_A, false), T::MouseUp, MouseButton::Left, 300, 200);
  expectMouse(button(SDL_CONTROLLER_BUTTON_B, true), T::MouseDown, MouseButton::Right, 300, 200);
  button(SDL_CONTROLLER_BUTTON_B, false);
  expectKeyPress(button(SDL_CONTROLLER_BUTTON_START, true), Key::Tab);  // the popup menu
  EXPECT_TRUE(button(SDL_CONTROLLER_BUTTON_START, false).empty());
  expectKeyPress(button(SDL_CONTROLLER_BUTTON_BACK, true), Key::BackSpace);
  button(SDL_CONTROLLER_BUTTON_BACK, false);
  expectKeyPress(button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true), Key::Down);
  button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);

  // The stick moves the pointer a step; the next click of A comes there.
  const std::vector<InputEvent> moved = stick(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  ASSERT_FALSE(moved.empty());
  for (const InputEvent& in : moved) {
    EXPECT_EQ(in.type, T::MouseMove);
    EXPECT_EQ(in.x, 300 + GamepadMap::kStep);
    EXPECT_EQ(in.y, 200);
  }
  stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  expectMouse(button(SDL_CONTROLLER_BUTTON_A, true), T::MouseDown, MouseButton::Left,
              300 + GamepadMap::kStep, 200);
  button(SDL_CONTROLLER_BUTTON_A, false);
}

TEST_F(SdlGamepad, UnpluggingLetsGoOfWhatThePadHeld) {
  const std::vector<InputEvent> held = button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].type, InputEvent::Type::KeyDown);
  EXPECT_EQ(held[0].key, Key::Control);  // skipping while held
  client.events.clear();
  SDL_JoystickClose(pad);
  pad = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
  platform.pumpEvents();
  ASSERT_EQ(client.events.size(), 1u);
  EXPECT_EQ(client.events[0].type, InputEvent::Type::KeyUp);
  EXPECT_EQ(client.events[0].key, Key::Control);
}

}  // namespace
}  // namespace corvid

#endif  // CORVID_HAVE_SDL
