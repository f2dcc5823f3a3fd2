/*
 * Draws and runs the quick-button bar and the auto-speed indicator. setPictures makes the
 * full-screen background and button surfaces, and nothing draws until it has run. Each compose of
 * the text window captures the scene beneath as the button background and the indicator's
 * background. Redraw then blends every existing button over that background into buttons_ and
 * copies rectangles to the screen, the display or the window strip, depending on kind. Hover and
 * press read geometry from the config's QB rows and keep each button's state in S(59 + number). A
 * state change is only seen after a redraw.
 */
#include "screens/quick_buttons.h"

#include <algorithm>

#include "gfx/blend.h"
#include "gfx/picture_draw.h"

namespace corvid {

namespace {

// Row indices into config_.quickButtons; field(b, row) reads column b - 1 of the chosen row.
enum Row { kMode = 0, kWidth = 1, kHeight = 2, kX = 3, kY = 4, kSheetX = 5, kSheetY = 6 };
// Each button's state lives in S(59 + number), so button 1 is S(60), button 6 is S(65) and button
// 12 is S(71).
constexpr int kSkipButton = 1, kAutoButton = 2, kHideButton = 3, kSaveButton = 4,
              kLoadButton = 5, kBacklogButton = 6, kVoiceButton = 7, kSettingsButton = 8,
              kPositionButton1 = 9, kPositionButton2 = 10, kFasterButton = 11,
              kSlowerButton = 12;
// The speed auto turns on with when the kept speed in S(27) lies outside 1..spdMax.
constexpr int32_t kDefaultAutoSpeed = 4;
constexpr uint32_t kPressedMs = 50;  // state 2 is seen this long before the function runs
constexpr int kMaxDots = 256;        // a speed a script set far out of range draws no more

// Indexed [mode - 1][state]: the three state sheets for window buttons, then the three for screen
// buttons.
const char* const kSheetNames[2][3] = {{"sys_qbtn1", "sys_qbtn1_om", "sys_qbtn1_on"},
                                       {"sys_qbtn2", "sys_qbtn2_om", "sys_qbtn2_on"}};

// A state outside 0..2 picks the normal sheet, so a script value such as 5 cannot index past the
// three sheets.
int stateOf(int32_t s) { return s >= 0 && s <= 2 ? int(s) : 0; }

// The masked blend of one button row: groups of 8 bytes through maskRow, then the bytes a group
// does not cover one at a time, so that a width that is no multiple of 8 is drawn whole.
void maskButtonRow(const uint8_t* base, const uint8_t* image, const uint8_t* mask, int bytes,
                   uint8_t* out) {
  // For a 37-pixel button the row has 111 bytes: groups is 13, maskRow covers bytes 0..103 and the
  // loop below blends bytes 104..110.
  const int groups = bytes / 8;
  maskRow(base, image, groups, mask, out);
  for (int i = groups * 8; i < bytes; ++i)
    out[i] = uint8_t((base[i] * (255 - mask[i]) + image[i] * mask[i]) >> 8);
}

}  // namespace

// ---- Start-up ---------------------------------------------------------------------------------

void QuickButtons::loadQuickButtons(PictureLoader& pictures) {
  std::array<std::array<Surface, 3>, 2> sheets;
  for (int m = 0; m < 2; ++m)
    for (int s = 0; s < 3; ++s) pictures.loadPicture(kSheetNames[m][s], sheets[size_t(m)][size_t(s)]);
  Surface autobar, dot;
  pictures.loadPicture("sys_autobar", autobar);
  pictures.loadPicture("sys_auto", dot);
  setPictures(std::move(sheets), std::move(autobar), std::move(dot));
}

void QuickButtons::setPictures(std::array<std::array<Surface, 3>, 2> sheets, Surface autobar,
                               Surface dot) {
  // Both full-screen surfaces are made here. A non-empty background_ is what lets windowComposed
  // and redraw run at all.
  background_ = Surface(kScreenWidth, kScreenHeight);
  buttons_ = Surface(kScreenWidth, kScreenHeight);
  sheets_ = std::move(sheets);
  autobar_ = std::move(autobar);
  dot_ = std::move(dot);
  // The indicator is half as wide as sys_autobar and as tall. Its background copy has the same
  // size, so copyFrame between the two matches.
  indicator_ = Surface(autobar_.width / 2, autobar_.height);
  indicatorBackground_ = indicator_;
}

bool QuickButtons::speedIndicatorSize(int& width, int& height) const {
  width = indicator_.width;
  height = indicator_.height;
  // The size is filled in even when the title has no autobar; only the return value says whether
  // it is usable.
  return !autobar_.empty();
}

// ---- The text window's compose ----------------------------------------------------------------

void QuickButtons::windowComposed(const Surface& stage, const Surface& backdrop,
                                  bool fullScreenText) {
  // Before setPictures there is no surface to capture into.
  if (background_.empty()) return;
  Surface& strip = host_.windowStrip();
  const int ox = host_.windowOriginX(), oy = host_.windowOriginY();
  // In full-screen text the buttons sit over the darkened backdrop. In window mode the background
  // is the stage with the new strip pasted at the window origin, so mode-1 buttons blend over the
  // window's own pixels.
  if (fullScreenText) {
    copyFrame(backdrop, background_);
  } else {
    copyFrame(stage, background_);
    copyRect(strip, 0, 0, strip.width, strip.height, background_, ox, oy);
  }
  const Surface& scene = fullScreenText ? backdrop : stage;
  const int w = indicator_.width, h = indicator_.height;
  // spdTw picks where the indicator lives and so where its background is taken. With 1 it comes
  // from the strip in strip coordinates. With 2 it comes from the scene at window origin plus
  // offset, and with 3 from the scene at the raw offset. Any other value captures nothing.
  switch (config_.spdTw) {
    case 1:
      copyRect(strip, config_.spdOfsX, config_.spdOfsY, w, h, indicatorBackground_, 0, 0);
      break;
    case 2:
      copyRect(scene, config_.spdOfsX + ox, config_.spdOfsY + oy, w, h, indicatorBackground_, 0, 0);
      break;
    case 3: copyRect(scene, config_.spdOfsX, config_.spdOfsY, w, h, indicatorBackground_, 0, 0); break;
    default: break;
  }
  // Kind 2 writes only into the strip, which full-screen text does not use.
  if (!fullScreenText) redrawQuickButtons(2);
}

// ---- Geometry ---------------------------------------------------------------------------------

bool QuickButtons::buttonExists(int b) const {
  // Numbers outside 1..19 and buttons whose mode is neither 1 nor 2 do not exist.
  if (b < 1 || b > kQuickButtonCount) return false;
  const int32_t mode = field(b, kMode);
  if (mode != 1 && mode != 2) return false;
  // Buttons 9 and 10 exclude each other by S[79]: at most one exists, and with S[79] other than 0
  // or 1 neither does.
  if (b == kPositionButton1) return S_[79] == 0;
  if (b == kPositionButton2) return S_[79] == 1;
  return true;
}

void QuickButtons::buttonRect(int b, int& x, int& y, int& w, int& h) const {
  const bool onWindow = field(b, kMode) == 1;
  // Mode-1 coordinates are relative to the window origin: with the origin at (0, 400), a button at
  // QB x 10, y 5 lands at (10, 405).
  x = field(b, kX) + (onWindow ? host_.windowOriginX() : 0);
  y = field(b, kY) + (onWindow ? host_.windowOriginY() : 0);
  w = field(b, kWidth);
  h = field(b, kHeight);
}

int QuickButtons::buttonAt(int x, int y) const {
  // Where buttons overlap, the lowest number wins.
  for (int b = 1; b <= kQuickButtonCount; ++b) {
    if (!buttonExists(b)) continue;
    int left, top, w, h;
    buttonRect(b, left, top, w, h);
    // Compared in 64 bits so that a config far out of range cannot overflow left + w.
    if (int64_t(x) >= left && int64_t(x) < int64_t(left) + w && int64_t(y) >= top &&
        int64_t(y) < int64_t(top) + h)
      return b;
  }
  return 0;
}

int QuickButtons::speedDots(int32_t speed) const {
  // Speed 0 means auto is off, so no dots are shown.
  if (speed == 0) return 0;
  // A smaller speed value gives more dots: with spdMax 8, speed 1 gives 8 dots and speed 8 gives
  // 1. Speeds above spdMax give none.
  return int(std::clamp<int64_t>(int64_t(config_.spdMax) - speed + 1, 0, kMaxDots));
}

// Horizontal dots go left to right; vertical ones fill from the bottom.
void QuickButtons::dotPosition(int i, int& x, int& y) const {
  const int64_t size = config_.spdDotSize;
  // Any nonzero spdDir is horizontal: dot i sits i dot sizes to the right of spdDotOfsX.
  if (config_.spdDir != 0) {
    x = int(i * size + config_.spdDotOfsX);
    y = config_.spdDotOfsY;
    return;
  }
  x = config_.spdDotOfsX;
  // Vertical dots fill a column spdMax dots tall from its bottom: with spdMax 8, size 6 and offset
  // 0, dot 0 is at y 42 and dot 7 at y 0.
  y = int(config_.spdDotOfsY + int64_t(config_.spdMax) * size - (i + 1) * size);
}

// ---- Hover ------------------------------------------------------------------------------------

// The buttons that cannot act now are not hovered (and so not pressed).
int QuickButtons::filtered(int h) const {
  // Each rule hides one group of buttons, and the first rule that matches returns 0.
  // pressQuickButton treats 0 as no click taken.
  const int32_t choice = host_.choiceActive();
  if (choice != 0 && (h == kHideButton || h == kPositionButton1 || h == kPositionButton2)) return 0;
  if (host_.inHistory() && h != kSkipButton && h != kVoiceButton) return 0;
  // Faster and slower act only while S[26] holds a speed.
  if (S_[26] == 0 && (h == kFasterButton || h == kSlowerButton)) return 0;
  // Skip is withheld on unread text while the Seen setting is on.
  if (h == kSkipButton && !host_.alreadyRead() && host_.seenSetting()) return 0;
  if (h == kBacklogButton && choice != 0) return 0;
  if ((h == kSaveButton || h == kLoadButton) &&
      (host_.replayKind() != 0 || host_.backgroundAnimationRunning() || !host_.inPlay()))
    return 0;
  return h;
}

void QuickButtons::hoverQuickButtons(int x, int y) {
  // The bar reacts only while the window is shown, in Play or in the page history.
  if (!host_.windowShown() || !(host_.inPlay() || host_.inHistory())) return;
  // All of S60..S78 are cleared on every move, including on states of 2. Redraw puts back 2 for
  // auto and skip from S(26) and skipping().
  for (int i = 60; i <= 78; ++i) S(i) = 0;
  const int h = filtered(buttonAt(x, y));
  // Only a change of hovered button redraws, so moving within one button costs nothing.
  if (h != hovered_) {
    if (h != 0) S(59 + h) = 1;
    redrawQuickButtons(1);
  }
  hovered_ = h;
}

void QuickButtons::trackPointer(int x, int y) {
  const bool inside = x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
  // Acts only when the pointer crosses the screen edge. Leaving hovers (0, 0), which clears the
  // highlight unless a button covers the top-left corner.
  if (inside == pointerInside_) return;
  pointerInside_ = inside;
  if (!inside) hoverQuickButtons(0, 0);
}

// ---- Press ------------------------------------------------------------------------------------

bool QuickButtons::pressQuickButton() {
  const int32_t choice = host_.choiceActive();
  // Choice kinds 4 and 6 and the map screen leave the click to other handlers.
  if (choice == 6 || choice == 4 || host_.inMapScreen()) return false;
  // In the page history every click steps a page, whichever button is hovered; it steps back when
  // the voice button is hovered.
  if (host_.inHistory()) {
    host_.stepPageHistory(hovered_ == kVoiceButton);
    return true;
  }
  // Shows the button in state 2 for kPressedMs, then sets S back to 0 without a redraw; the next
  // redraw shows it released.
  const auto pressed = [&](int b) {
    S(59 + b) = 2;
    redrawQuickButtons(1);
    host_.sleep(kPressedMs);
    S(59 + b) = 0;
  };
  switch (hovered_) {
    // S(61) is cleared here, but redraw sets it back to 2 while S(26) is nonzero.
    case kSkipButton:
      S(61) = 0;
      if (host_.skipping()) {
        S(60) = 0;
        host_.setSkipLevel(0);
      } else {
        S(60) = 2;
        host_.setSkipLevel(1);
      }
      redrawQuickButtons(1);
      break;
    case kAutoButton:
      // Turning auto on restores the kept speed from S(27), or 4 when that is out of range.
      // Turning it off keeps the speed in S(27) and zeroes S(26).
      if (S(26) == 0) {
        S(61) = 2;
        if (S(27) < 1 || S(27) > config_.spdMax) S(27) = kDefaultAutoSpeed;
        S(26) = S(27);
      } else {
        S(61) = 0;
        S(27) = S(26);
        S(26) = 0;
      }
      redrawQuickButtons(1);
      break;
    case kHideButton:
      // Hiding the window also stops auto.
      S(26) = 0;
      S(61) = 0;
      pressed(kHideButton);
      host_.hideTextWindow();
      break;
    case kSaveButton:
      pressed(kSaveButton);
      host_.quickSave();
      redrawQuickButtons(1);
      break;
    case kLoadButton:
      pressed(kLoadButton);
      host_.askQuickLoad();
      // This case returns before the shared reset at the end, so hovered_ is cleared here instead.
      hovered_ = 0;
      redrawQuickButtons(1);
      return true;
    // Backlog shows button 6 as on (S65 = 2) while openBacklog runs, then sets it to 0 with no
    // redraw afterwards.
    case kBacklogButton:
      S(26) = 0;
      S(61) = 0;
      S(65) = 2;
      redrawQuickButtons(1);
      host_.openBacklog();
      S(65) = 0;
      break;
    case kVoiceButton: host_.replayLastVoice(); break;
    case kSettingsButton: host_.openSettingsScreen(); return true;
    case kPositionButton1:
      if (S(79) == 0) host_.toggleWindowPosition();
      return true;
    case kPositionButton2:
      if (S(79) == 1) host_.toggleWindowPosition();
      return true;
    // Faster lowers S(26) toward 1 and slower raises it toward spdMax. Returning early keeps the
    // hover, so repeated clicks keep stepping.
    case kFasterButton:
      if (S(26) > 1) --S(26);
      redrawQuickButtons(1);
      return true;
    case kSlowerButton:
      if (S(26) < config_.spdMax) ++S(26);
      redrawQuickButtons(1);
      return true;
    // With no hovered button the click is not taken.
    case 0: return false;
    default: return true;  // the title's own buttons do nothing
  }
  // Buttons that break out here lose their hover, so a second click needs a new hover first.
  hovered_ = 0;
  return true;
}

void QuickButtons::pressQuickButtonKey(int number) {
  // Sets hovered_ directly, so the filters and the geometry are bypassed.
  hovered_ = number;
  pressQuickButton();
}

void QuickButtons::releaseQuickButtons() {
  // Only save, load and backlog (S63..S65) have a pressed state to release; skip and auto keep
  // their on state.
  for (int i = 63; i <= 65; ++i)
    if (S(i) == 2) S(i) = 0;
  redrawQuickButtons(1);
}

// ---- Redraw -----------------------------------------------------------------------------------

void QuickButtons::redrawQuickButtons(int kind) {
  // Nothing draws during an effect, a tree choice, a background animation, or outside Play and
  // history. States changed meanwhile show at the next redraw.
  if (background_.empty() || host_.effectRunning() || !(host_.inPlay() || host_.inHistory()) ||
      host_.choiceActive() == 6 || host_.backgroundAnimationRunning())
    return;
  // S(61) mirrors auto: it is 2 while S(26) holds a speed, and a leftover 2 is cleared when it
  // does not.
  if (S(26) != 0) S(61) = 2;
  else if (S(61) == 2) S(61) = 0;
  if (config_.spdTw != 0) drawSpeedIndicator(kind);
  if (S(26) != 0) S(61) = 2;
  // Puts back skip's on state after a hover cleared it.
  if (host_.skipping() && S(60) == 0) S(60) = 2;
  for (int b = 1; b <= kQuickButtonCount; ++b)
    if (buttonExists(b)) drawButton(b, kind);
}

void QuickButtons::showRect(int x, int y, int w, int h) {
  host_.presentRect(host_.display(), x, y, w, h);
}

void QuickButtons::drawSpeedIndicator(int kind) {
  shownSpeed_ = S(26);
  // The indicator is rebuilt from its captured background each time, so dots from a larger speed
  // do not linger.
  copyFrame(indicatorBackground_, indicator_);
  if (shownSpeed_ != 0) {
    drawSideBySide(indicator_, autobar_, 0, 0);
    for (int i = 0, n = speedDots(shownSpeed_); i < n; ++i) {
      int dx, dy;
      dotPosition(i, dx, dy);
      drawSideBySide(indicator_, dot_, dx, dy);
    }
  }
  const int w = indicator_.width, h = indicator_.height;
  const int ox = host_.windowOriginX(), oy = host_.windowOriginY();
  const bool shown = host_.windowShown();
  // toScreen always writes the screen surface. Only kind 1 also writes the display and shows the
  // rectangle.
  const auto toScreen = [&](int x, int y) {
    copyRect(indicator_, 0, 0, w, h, host_.screen(), x, y);
    if (kind != 1) return;
    copyRect(indicator_, 0, 0, w, h, host_.display(), x, y);
    showRect(x, y, w, h);
  };
  switch (config_.spdTw) {
    case 1:
      // For spdTw 1 the indicator is part of the strip. Kinds 1 and 2 write it at strip
      // coordinates, and kind 1 also writes the kept copy so a restore brings it back.
      if (kind != 2 && shown) toScreen(ox + config_.spdOfsX, oy + config_.spdOfsY);
      if (kind != 0) copyRect(indicator_, 0, 0, w, h, host_.windowStrip(), config_.spdOfsX, config_.spdOfsY);
      if (kind == 1)
        copyRect(indicator_, 0, 0, w, h, host_.keptWindowStrip(), config_.spdOfsX, config_.spdOfsY);
      break;
    case 2:
      if (kind != 2 && shown) toScreen(ox + config_.spdOfsX, oy + config_.spdOfsY);
      break;
    case 3:
      // spdTw 3 uses screen coordinates and still shows with the window hidden when S(160) is
      // nonzero.
      if (kind != 2 && (shown || S(160) != 0)) toScreen(config_.spdOfsX, config_.spdOfsY);
      break;
    default: break;
  }
}

// The button blended from the button background through its sheet's mask, then copied where
// its mode and the kind say. A button or sheet area that does not fit is not drawn.
void QuickButtons::drawButton(int b, int kind) {
  int X, Y, w, h;
  buttonRect(b, X, Y, w, h);
  const int mode = field(b, kMode);
  // mode is 1 or 2 here, because redraw only draws existing buttons.
  const Surface& sheet = sheets_[size_t(mode - 1)][size_t(stateOf(S(59 + b)))];
  const int64_t sx = field(b, kSheetX), sy = field(b, kSheetY);
  // The sheet holds the image at rows sy..sy + h - 1 and its mask directly below, so it must reach
  // 2 * h rows from sy.
  if (w <= 0 || h <= 0 || X < 0 || Y < 0 || int64_t(X) + w > kScreenWidth ||
      int64_t(Y) + h > kScreenHeight || sx < 0 || sy < 0 || sx + w > sheet.width ||
      sy + 2 * int64_t(h) > sheet.height)
    return;
  // Each row is 3 * w bytes, three bytes per pixel. The image row j and the mask row h + j are
  // blended over the background at the same screen place.
  for (int j = 0; j < h; ++j)
    maskButtonRow(background_.at(X, Y + j), sheet.at(int(sx), int(sy) + j),
                  sheet.at(int(sx), int(sy) + h + j), 3 * w, buttons_.at(X, Y + j));
  const bool shown = host_.windowShown();
  const int x = field(b, kX), y = field(b, kY);
  const auto toScreen = [&] {
    copyRect(buttons_, X, Y, w, h, host_.screen(), X, Y);
    if (kind != 1) return;
    copyRect(buttons_, X, Y, w, h, host_.display(), X, Y);
    showRect(X, Y, w, h);
  };
  if (mode == 1) {
    // Window buttons reach the screen only while the window is shown and S(160) is zero. They are
    // copied into the strip at window-relative x, y, while buttons_ is read at screen X, Y.
    if (kind != 2 && S(160) == 0 && shown) toScreen();
    if (kind != 0) copyRect(buttons_, X, Y, w, h, host_.windowStrip(), x, y);
    if (kind == 1) copyRect(buttons_, X, Y, w, h, host_.keptWindowStrip(), x, y);
    return;
  }
  // Screen buttons show when the window is shown or S(160) is nonzero.
  if (kind != 2 && (shown || S(160) != 0)) toScreen();
}

}  // namespace corvid
