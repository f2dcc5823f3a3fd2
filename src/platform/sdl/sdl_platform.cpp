#include "platform/sdl/sdl_platform.h"
#include "platform/message_box_dialog.h"
#include "platform/termination_signals.h"

#include "platform/sdl/sdl_keys.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>

extern char** environ;

namespace corvid {

namespace {

// The pad's table is numbered as SDL numbers the buttons and axes.
static_assert(int(PadButton::A) == SDL_CONTROLLER_BUTTON_A);
static_assert(int(PadButton::Back) == SDL_CONTROLLER_BUTTON_BACK);
static_assert(int(PadButton::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(int(PadButton::LeftShoulder) == SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
static_assert(int(PadButton::RightShoulder) == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
static_assert(int(PadButton::DpadUp) == SDL_CONTROLLER_BUTTON_DPAD_UP);
static_assert(int(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(int(PadAxis::LeftX) == SDL_CONTROLLER_AXIS_LEFTX);
static_assert(int(PadAxis::LeftY) == SDL_CONTROLLER_AXIS_LEFTY);

MouseButton buttonFromSdl(uint8_t button) {
  if (button == SDL_BUTTON_RIGHT) return MouseButton::Right;
  if (button == SDL_BUTTON_MIDDLE) return MouseButton::Middle;
  return MouseButton::Left;
}

// Menus enlarged on a dense screen that the desktop does not scale by itself (X11): by its
// density in quarter steps from 96 dpi when the display reports one, else by the desktop's
// GDK_SCALE; between 1 and 3. A desktop that scales (Wayland, a pixel ratio above 1) gets 1.
float menuScale(float pixelRatio) {
  if (pixelRatio > 1.01f) return 1;
  float scale = 1;
  float dpi = 0;
  if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) == 0 && dpi > 0) {
    scale = float(int(dpi / 96 * 4 + 0.5f)) / 4;
  } else if (const char* gdk = SDL_getenv("GDK_SCALE")) {
    scale = float(SDL_atoi(gdk));
  }
  return scale < 1 ? 1 : scale > 3 ? 3 : scale;
}

}  // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
  audio_.close();
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  if (handCursor_) SDL_FreeCursor(handCursor_);
  forceClose();
  if (videoReady_) SDL_Quit();
}

bool SdlPlatform::init(std::string& error) {
  // SDL would turn SIGINT and SIGTERM into a quit event, which asks the quit question; the
  // engine's own handlers end it without asking (termination_signals.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    error = SDL_GetError();
    return false;
  }
  videoReady_ = true;
  startTicks_ = SDL_GetTicks64();
  // Game controllers are a convenience: without them the window still plays. Those already
  // plugged in arrive as added devices with the first events.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "corvid: no game controllers: %s\n", SDL_GetError());
  return true;
}

bool SdlPlatform::supports(Feature feature) const {
  return feature == Feature::Window || feature == Feature::Fullscreen || feature == Feature::Menus ||
         feature == Feature::Audio || feature == Feature::Movies || feature == Feature::Dialogs;
}

uint32_t SdlPlatform::millis() { return uint32_t(SDL_GetTicks64() - startTicks_); }

void SdlPlatform::sleep(uint32_t ms) { SDL_Delay(ms); }

bool SdlPlatform::openWindow(const std::string& caption) {
  caption_ = caption;
  window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth, kScreenHeight + int(MenuLayer::kMenuBarHeight),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return false;
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    forceClose();
    return false;
  }
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (!texture_) return false;
  layout();
  std::string error;
  menusReady_ = menus_.init(window_, renderer_, menuScale(pixelRatio_), error);
  if (!menusReady_) std::fprintf(stderr, "corvid: no menus: %s\n", error.c_str());
  // The window starts with the picture at a whole multiple of its size below the menu bar:
  // its own size, or as the menus are enlarged on a dense screen while the desktop has room
  // (a desktop that scales by itself doubles the points).
  int multiple = std::max(1, int(menuScale(pixelRatio_)));
  SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int bar = int(menus_.menuBarHeight());
  while (multiple > 1 && (kScreenWidth * multiple > usable.w || kScreenHeight * multiple + bar > usable.h))
    --multiple;
  SDL_SetWindowSize(window_, kScreenWidth * multiple, kScreenHeight * multiple + bar);
  SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kScreenHeight / 4);
  SDL_StopTextInput();  // no input method window over the picture; the keys come as keys
  layout();
  return true;
}

void SdlPlatform::setCaption(const std::string& caption) {
  caption_ = caption;
  if (window_) SDL_SetWindowTitle(window_, caption.c_str());
}

void SdlPlatform::requestClose() {
  if (!window_) return;
  if (!client_ || client_->onCloseRequest()) forceClose();
}

void SdlPlatform::forceClose() {
  if (menusReady_) menus_.shutdown();
  menusReady_ = false;
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

ScreenSize SdlPlatform::screenSize() const {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {kScreenWidth, kScreenHeight};
  return {mode.w, mode.h};
}

// The stored position was made for the window at the picture's own size; a larger window is
// kept on the desktop.
void SdlPlatform::setWindowPosition(int x, int y) {
  if (!window_ || screenMode_ == 1) return;
  SDL_Rect usable;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    x = std::max(usable.x, std::min(x, usable.x + usable.w - w));
    y = std::max(usable.y, std::min(y, usable.y + usable.h - h));
  }
  SDL_SetWindowPosition(window_, x, y);
}

// The player may have dragged the window since the engine placed it: ask where it is.
WindowPosition SdlPlatform::windowPosition() const {
  WindowPosition p;
  if (window_) SDL_GetWindowPosition(window_, &p.left, &p.top);
  return p;
}

// Full screen is the desktop's full screen with the picture scaled and letter-boxed: the
// display mode itself is never changed.
bool SdlPlatform::setScreenMode(int mode) {
  if (!window_ || mode < 0 || mode > 2) return false;
  if (mode == 1) {
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, mode == 0 ? SDL_TRUE : SDL_FALSE);
    if (mode == 2) SDL_SetWindowPosition(window_, 0, 0);
  }
  screenMode_ = mode;
  if (mode != 1) fullScreenBarShown_ = false;
  layout();
  menus_.refresh();
  render();
  return true;
}

// The picture fills what the menu bar leaves of the window, letter-boxed. The menu bar stands
// only in the normal window; full screen and the borderless window have none.
void SdlPlatform::layout() {
  if (!renderer_) return;
  int ow = 0, oh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  SDL_GetWindowSize(window_, &ww, &wh);
  pixelRatio_ = ww > 0 ? float(ow) / float(ww) : 1;
  const int bar = menuBarShown() && menusReady_ ? int(menus_.menuBarHeight() * pixelRatio_ + 0.5f) : 0;
  shown_ = fitPicture(PixelRect{0, bar, ow, oh - bar}, kScreenWidth, kScreenHeight);
  // Whole multiples of the picture stay crisp; other sizes are smoothed.
  const bool whole = shown_.w % kScreenWidth == 0 && shown_.h % kScreenHeight == 0;
  if (texture_) SDL_SetTextureScaleMode(texture_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

bool SdlPlatform::windowToPicture(int wx, int wy, int& px, int& py) const {
  return outputToPicture(shown_, kScreenWidth, kScreenHeight, wx * pixelRatio_, wy * pixelRatio_,
                         px, py);
}

void SdlPlatform::setMenus(const std::vector<MenuItemState>& items) {
  menus_.setItems(items);
  render();
}

void SdlPlatform::openPopupMenu(int x, int y) {
  double ox, oy;
  pictureToOutput(shown_, kScreenWidth, kScreenHeight, x, y, ox, oy);
  menus_.openPopup(float(ox / pixelRatio_), float(oy / pixelRatio_));
}

void SdlPlatform::showFullScreenBar(bool shown) {
  if (shown == fullScreenBarShown_) return;
  fullScreenBarShown_ = shown;
  menus_.refresh();
  render();
}

void SdlPlatform::setCursorShape(int shape) {
  if (!videoReady_) return;
  if (shape == 0) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    return;
  }
  if (!handCursor_) handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  if (handCursor_) SDL_SetCursor(handCursor_);
}

void SdlPlatform::warpPointer(int x, int y) {
  if (!window_) return;
  double ox, oy;
  pictureToOutput(shown_, kScreenWidth, kScreenHeight, x, y, ox, oy);
  SDL_WarpMouseInWindow(window_, int(ox / pixelRatio_), int(oy / pixelRatio_));
}

// SDL's event as the engine's; false for one the engine does not take.
bool SdlPlatform::translate(const SDL_Event& e, InputEvent& in) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // The paint box gets only the clicks on the picture, not those on the black bars.
      if (!windowToPicture(e.button.x, e.button.y, in.x, in.y)) return false;
      in.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
      in.button = buttonFromSdl(e.button.button);
      pointer_ = {in.x, in.y};
      return true;
    case SDL_MOUSEMOTION:
      // Moves outside the picture still count: the full-screen bar shows above it.
      windowToPicture(e.motion.x, e.motion.y, in.x, in.y);
      in.type = InputEvent::Type::MouseMove;
      pointer_ = {std::clamp(in.x, 0, kScreenWidth - 1), std::clamp(in.y, 0, kScreenHeight - 1)};
      return true;
    case SDL_MOUSEWHEEL:
      if (e.wheel.y == 0) return false;
      in.type = InputEvent::Type::Wheel;
      in.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      SDL_Keycode code = e.key.keysym.sym;
      // Alt+Enter switches full screen as F11 does.
      if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))
        code = SDLK_F11;
      if (!keyFromSdl(code, in.key, in.character)) return false;
      // A held Shift or Ctrl repeats nothing: skipping lasts while Ctrl is held.
      if (e.key.repeat && (in.key == Key::Shift || in.key == Key::Control || in.key == Key::F11))
        return false;
      in.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      return true;
    }
    default:
      return false;
  }
}

void SdlPlatform::deliver(const InputEvent& in) {
  if (client_) client_->onInput(in);
}

// Picks of the frames drawn since the last pump; a popup closed without a pick is the
// Escape key, as the desktop's popup menus take it.
void SdlPlatform::deliverMenuResults() {
  std::vector<std::string> picks;
  picks.swap(picks_);
  for (std::string& id : picks) {
    InputEvent in;
    in.type = InputEvent::Type::Menu;
    in.menuId = std::move(id);
    deliver(in);
  }
  if (!popupDismissed_) return;
  popupDismissed_ = false;
  InputEvent escape;
  escape.key = Key::Escape;
  escape.type = InputEvent::Type::KeyDown;
  deliver(escape);
  escape.type = InputEvent::Type::KeyUp;
  deliver(escape);
}

void SdlPlatform::pumpEvents() {
  if (terminationRequested()) forceClose();
  SDL_Event e;
  while (window_ && SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      requestClose();
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        requestClose();
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        layout();
        if (client_) client_->onPaint();
        render();
      }
      continue;
    }
    if (gamepadDevice(e) || gamepadInput(e)) continue;
    handleEvent(e);
  }
  if (window_) deliverPad(padMap_.repeat(millis(), pointer_));
  // The menus draw only while they follow the pointer or a change settles.
  if (window_ && menusReady_ && menus_.active()) render();
  deliverMenuResults();
  deliverTimer();
}

// Input of the mouse and keys: the menus first, then the engine.
void SdlPlatform::handleEvent(const SDL_Event& e) {
  const float barBottom = !menusReady_                                ? 0
                          : menuBarShown()                            ? menus_.menuBarHeight()
                          : screenMode_ == 1 && fullScreenBarShown_ ? menus_.fullScreenBarHeight()
                                                                      : 0;
  if (menusReady_ && menus_.processEvent(e, barBottom)) return;
  InputEvent in;
  if (translate(e, in)) deliver(in);
}

// ---- Game controllers -------------------------------------------------------------------------

// Controllers come and go at any time, a dialog open or not.
bool SdlPlatform::gamepadDevice(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      // A controller present at start-up may be announced twice.
      const bool known = std::any_of(pads_.begin(), pads_.end(), [&](SDL_GameController* p) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id;
      });
      if (known) SDL_GameControllerClose(pad);
      else pads_.push_back(pad);
    }
    return true;
  }
  if (e.type != SDL_CONTROLLERDEVICEREMOVED) return false;
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != e.cdevice.which) continue;
    SDL_GameControllerClose(*it);
    pads_.erase(it);
    break;
  }
  // What the pad held (skipping, a button) ends with it.
  if (pads_.empty()) deliverPad(padMap_.releaseAll(pointer_));
  return true;
}

bool SdlPlatform::gamepadInput(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      deliverPad(padMap_.button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, pointer_));
      return true;
    case SDL_CONTROLLERAXISMOTION:
      deliverPad(padMap_.axis(e.caxis.axis, e.caxis.value, millis(), pointer_));
      return true;
    default: return false;
  }
}

// The pad's keys go to the engine as keys. Its clicks and pointer moves go the way the mouse's
// own go, at the pointer's place in the window, so that the popup menu and the menu bar take
// them as they take the mouse's; a move also puts the visible pointer there.
void SdlPlatform::deliverPad(const std::vector<InputEvent>& events) {
  for (const InputEvent& in : events) {
    if (in.type == InputEvent::Type::KeyDown || in.type == InputEvent::Type::KeyUp) {
      deliver(in);
      continue;
    }
    double ox, oy;
    pictureToOutput(shown_, kScreenWidth, kScreenHeight, in.x, in.y, ox, oy);
    const int wx = int(ox / pixelRatio_), wy = int(oy / pixelRatio_);
    SDL_Event e{};
    if (in.type == InputEvent::Type::MouseMove) {
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = window_ ? SDL_GetWindowID(window_) : 0;
      e.motion.x = wx;
      e.motion.y = wy;
      if (window_) SDL_WarpMouseInWindow(window_, wx, wy);
    } else {
      e.type = in.type == InputEvent::Type::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = window_ ? SDL_GetWindowID(window_) : 0;
      e.button.button = in.button == MouseButton::Right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
      e.button.state = in.type == InputEvent::Type::MouseDown ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = wx;
      e.button.y = wy;
    }
    handleEvent(e);
    pointer_ = {in.x, in.y};
  }
}

// The timer is delivered on the engine's thread; periods that passed while the engine was busy
// are coalesced into one tick, as a windowing system's timer does.
void SdlPlatform::deliverTimer() {
  const uint32_t now = millis();
  if (window_ && nextTimerMs_ <= now) {
    while (nextTimerMs_ <= now) nextTimerMs_ += kTimerIntervalMs;
    if (client_) client_->onTimerTick();
  }
}

// ---- Modal dialogs ----------------------------------------------------------------------------

// The dialog's own loop, as a modal dialog's: its events, a frame about every 16 ms, and the
// engine's timer. Typed text arrives as SDL text input (committed input-method text); the
// pre-edit text is shown by the dialog and the candidate window placed at the caret.
void SdlPlatform::runDialog(DialogModel& model) {
  if (!window_ || !menusReady_) {
    std::fprintf(stderr, "corvid: the dialog \"%s\" cannot be shown without a Japanese font\n",
                 model.description().caption.c_str());
    return;
  }
  DialogSession session(model);
  DialogSession* outer = dialog_;
  dialog_ = &session;
  SDL_StartTextInput();
  while (window_ && !session.closed()) {
    if (terminationRequested()) forceClose();
    SDL_Event e;
    while (window_ && SDL_PollEvent(&e)) dialogEvent(e, session);
    if (!window_) break;
    menus_.addCharacters(DialogLayer::texts(session.description()) + session.preedit());
    render();
    std::vector<DialogLayer::Act> acts;
    acts.swap(dialogActs_);
    for (DialogLayer::Act& act : acts) act(session);
    int cx, cy, ch;
    if (dialogLayer_.caretRect(cx, cy, ch)) {
      SDL_Rect rect{cx, cy, 1, ch};
      SDL_SetTextInputRect(&rect);
    }
    deliverTimer();
    SDL_Delay(16);
  }
  dialog_ = outer;
  if (!outer) SDL_StopTextInput();
  picks_.clear();
  render();
}

void SdlPlatform::dialogEvent(const SDL_Event& e, DialogSession& session) {
  if (gamepadDevice(e)) return;
  switch (e.type) {
    // Under a message box the main window takes no close request, as under a modal box of
    // the desktop: the quit question is not asked again over itself.
    case SDL_QUIT:
      if (!messageBoxOpen_) requestClose();
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (!messageBoxOpen_) requestClose();
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        layout();
        if (client_) client_->onPaint();
      }
      return;
    case SDL_TEXTINPUT: session.typeText(e.text.text); return;
    case SDL_TEXTEDITING: session.setPreedit(e.edit.text); return;
    case SDL_KEYDOWN: {
      Key key;
      char character;
      // Characters and the space come as text input; the keys that edit or answer come here.
      if (keyFromSdl(e.key.keysym.sym, key, character) && key != Key::Character && key != Key::Space)
        session.keyDown(key, character);
      return;
    }
    default: menus_.feed(e); return;
  }
}

void SdlPlatform::present(const Surface& display) {
  presentRect(display, 0, 0, display.width, display.height);
}

void SdlPlatform::presentRect(const Surface& display, int x, int y, int w, int h) {
  if (!texture_ || display.width != kScreenWidth || display.height != kScreenHeight) return;
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, kScreenWidth), y1 = std::min(y + h, kScreenHeight);
  if (x0 >= x1 || y0 >= y1) return;
  SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
  SDL_UpdateTexture(texture_, &rect, display.at(x0, y0), display.stride());
  render();
}

// The picture, then the menus over the window. Picks found while drawing are delivered by the
// next pump, never from inside a present.
void SdlPlatform::render() {
  if (!renderer_ || rendering_) return;
  rendering_ = true;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect target{shown_.x, shown_.y, shown_.w, shown_.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  if (menusReady_ && dialog_) {
    const float area[4] = {shown_.x / pixelRatio_, shown_.y / pixelRatio_, shown_.w / pixelRatio_,
                           shown_.h / pixelRatio_};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    std::vector<std::string> ignored;  // the menus are disabled under a modal dialog
    menus_.frame(menuBarShown(), screenMode_ == 1 && fullScreenBarShown_, pixelRatio_, ignored,
                 popupDismissed_, [&] {
                   dialogLayer_.build(*dialog_, menus_.uiScale(), area, float(ww), float(wh),
                                      dialogActs_);
                 });
  } else if (menusReady_) {
    menus_.frame(menuBarShown(), screenMode_ == 1 && fullScreenBarShown_, pixelRatio_, picks_,
                 popupDismissed_);
  }
  SDL_RenderPresent(renderer_);
  rendering_ = false;
}

// Drawn by Dear ImGui in the Japanese font once the window and its font are ready (SDL's own
// box draws Japanese as garbage on X11); before that, as at start-up, the text goes to stderr
// and OK is taken.
bool SdlPlatform::messageBox(const std::string& text, const std::string& caption,
                             MessageBoxButtons buttons, MessageBoxIcon icon) {
  if (!window_ || !menusReady_) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return true;
  }
  MessageBoxDialog box(text, caption, buttons);
  const bool outer = messageBoxOpen_;
  messageBoxOpen_ = true;
  runDialog(box);
  messageBoxOpen_ = outer;
  return box.accepted();
}

int SdlPlatform::audioDeviceCount() {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  int n = SDL_GetNumAudioDevices(0);
  return n > 0 ? n : 0;
}

// The engine counts as active while its window has the input focus. A window that never had
// it (a dummy video driver, a window manager that gives none) counts as active.
bool SdlPlatform::windowActive() const {
  if (!window_) return false;
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) focusSeen_ = true;
  else if (focusSeen_) return false;
  return true;
}

bool SdlPlatform::openAddress(const std::string& url) {
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return false;
  // xdg-open hands the address on and returns; reap it without holding up the engine.
  int status;
  waitpid(pid, &status, WNOHANG);
  return true;
}

}  // namespace corvid
