/*
 * Runs the in-game settings screen, drawn by copying blocks from a normal picture and a
 * highlighted picture. It falls back to the settings dialog when either picture is missing or the
 * config mode asks for it. openSettings locks the menus and picks a path. openSettingsScreen loads
 * the pictures, draws into c_.screen and squeezes it in over the saved screen. Hover, click and
 * release then change settings through hold and redraw, with drag_ tracking a volume bar (1–4) or
 * the speed slider (5). closeSettingsScreen squeezes the screen away, restores what was there,
 * writes all held values to the store in one call, applies the screen mode and unlocks the menus.
 */
#include "screens/settings_screen.h"

#include <algorithm>
#include <cstring>

#include "gfx/blend.h"
#include "script/variables.h"

// Sections: geometry; the entry and applySettings; opening and closing; drawing; the mouse.

namespace corvid {

namespace {

// Each pixel is 3 bytes, so this is one full screen row.
constexpr int kRowBytes = kScreenWidth * 3;
constexpr int32_t kSqueezeScale = kScreenHeight * 256;  // a row step in 1/256 rows

// Half-open rectangle given as {x1, y1, x2, y2}: x2 and y2 are excluded.
bool inRect(const std::array<int32_t, 4>& r, int x, int y) {
  return x >= r[0] && x < r[2] && y >= r[1] && y < r[3];
}

// The sums are done in 64 bits, so a large origin plus a width cannot overflow.
bool inBox(int32_t bx, int32_t by, int32_t w, int32_t h, int x, int y) {
  return x >= bx && int64_t(x) < int64_t(bx) + w && y >= by && int64_t(y) < int64_t(by) + h;
}

// Box i of a "w, h, then (x, y) each" key.
template <size_t N>
bool inBoxOf(const std::array<int32_t, N>& key, int i, int x, int y) {
  // The key is laid out as {w, h, x0, y0, x1, y1, ...}, so box i starts at index 2 + 2i.
  return inBox(key[size_t(2 + 2 * i)], key[size_t(3 + 2 * i)], key[0], key[1], x, y);
}

// Copies a w x h block at (x, y) from one surface to another, clipped to both.
void copyBlock(const Surface& from, Surface& to, int x, int y, int w, int h) {
  // The start is clipped to 0 but the end is clipped to both surfaces. Rows and columns are copied
  // at the same coordinates in each surface.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min({int64_t(x) + w, int64_t(from.width), int64_t(to.width)}) , y1 = std::min({int64_t(y) + h, int64_t(from.height), int64_t(to.height)});
  for (int row = y0; row < y1 && x0 < x1; ++row)
    std::memcpy(to.at(x0, row), from.at(x0, row), size_t(x1 - x0) * 3);
}

// Only the five push buttons have a key here. Every other control gets nullptr, so copyButton and
// buttonRect do nothing for them.
const std::array<int32_t, 4>* buttonKey(const GameConfig& c, int32_t control) {
  switch (control) {
    case kCtlDetail: return &c.cfgDetail;
    case kCtlClose: return &c.cfgClose;
    case kCtlVoiceTest: return &c.cfgVolCvtest;
    case kCtlVolumeDefault: return &c.cfgVolDefault;
    case kCtlDefault: return &c.cfgDefault;
    default: return nullptr;
  }
}

const IntSetting kEffectSwitches[5] = {IntSetting::Se0, IntSetting::Se1, IntSetting::Se2,
                                       IntSetting::Se3, IntSetting::Se4};
const IntSetting kVolumes[3] = {IntSetting::Vol1, IntSetting::Vol2, IntSetting::Vol3};

}  // namespace

// The dialog shares the same host, config and variables, so both views edit one set of settings.
SettingsScreen::SettingsScreen(SettingsScreenContext context)
    : c_(context), dialog_(context.host, context.config, context.vars), pacer_(context.host) {}

// ---- Geometry -------------------------------------------------------------------------------

// The controls in the order they are tried; the first that holds the point wins.
int32_t SettingsScreen::controlAt(int x, int y) const {
  // Rectangles are tried before the bars, the speed slider and the boxed groups, so an overlap
  // resolves to the earliest entry.
  const GameConfig& g = c_.config;
  const std::pair<int32_t, const std::array<int32_t, 4>*> rects[] = {
      {kCtlWindow, &g.cfgWmWin},       {kCtlFull, &g.cfgWmFull},
      {kCtlGraphicsNormal, &g.cfgGmNormal}, {kCtlGraphicsFast, &g.cfgGmFast},
      {kCtlTextNormal, &g.cfgTmNormal}, {kCtlTextFast, &g.cfgTmFast},
      {kCtlSkipStop, &g.cfgMsStop},    {kCtlSkipNone, &g.cfgMsNone},
      {kCtlDetail, &g.cfgDetail},      {kCtlClose, &g.cfgClose},
      {kCtlVoiceTest, &g.cfgVolCvtest}, {kCtlVolumeDefault, &g.cfgVolDefault},
      {kCtlDefault, &g.cfgDefault},    {kCtlWheelScene, &g.cfgMwScene},
      {kCtlWheelLog, &g.cfgMwLog},
  };
  for (const auto& [number, rect] : rects)
    if (inRect(*rect, x, y)) return number;
  // All four bars share one size, from cfgVolBar; only their positions differ.
  for (int i = 0; i < 4; ++i)
    if (inBox(g.cfgVolX[size_t(i)], g.cfgVolY[size_t(i)], g.cfgVolBar[0], g.cfgVolBar[1], x, y))
      return kCtlBar1 + i;
  if (inRect(g.cfgAuto, x, y)) return kCtlSpeed;
  for (int i = 0; i < 5; ++i)
    if (inBoxOf(g.cfgRightClick, i, x, y)) return kCtlRightClick0 + i;
  for (int i = 0; i < 5; ++i)
    if (inBoxOf(g.cfgHse, i, x, y)) return kCtlEffect0 + i;
  for (int i = 0; i < 4; ++i)
    if (inBoxOf(g.cfgSound, i, x, y)) return kCtlSound0 + i;
  // By value first: value 0 of the three groups, then value 1, then value 2.
  const std::array<int32_t, 6>* groups[3] = {&g.cfgShasel1, &g.cfgShasel2, &g.cfgShasel3};
  // Presets are numbered kCtlPreset0 + 3·group + value, whatever order they are searched in.
  for (int value = 0; value < 3; ++value)
    for (int k = 0; k < 3; ++k)
      if (inBox((*groups[k])[size_t(2 * value)], (*groups[k])[size_t(2 * value + 1)],
                g.cfgShaselSize[0], g.cfgShaselSize[1], x, y))
        return kCtlPreset0 + 3 * k + value;
  return kCtlNone;
}

// The knob's centre follows the pointer. A bar no wider than the knob has no inner range: its
// two halves give the two ends.
int32_t SettingsScreen::barValue(int bar, int x) const {
  // The result runs from -3000 to 0. Example: a bar 200 wide with a knob 20 wide gives c = 10; px
  // = 110 gives (100·3000)/180 - 3000 = -1334.
  const int32_t barW = c_.config.cfgVolBar[0];
  const int64_t px = int64_t(x) - c_.config.cfgVolX[size_t(bar - 1)];
  const int32_t c = knobWidth_ / 2;
  if (px <= c) return -3000;
  if (px >= int64_t(barW) - c || barW - knobWidth_ <= 0) return 0;
  return int32_t((px - c) * 3000 / (barW - knobWidth_) - 3000);
}

int32_t SettingsScreen::barVolume(int bar) const {
  // Bar 1 is the master volume. Bars 2–4 read volAttenuation[0..2], matching Vol1, Vol2 and Vol3
  // in kVolumes.
  if (bar == 1) return c_.host.master();
  return c_.host.settings().volAttenuation[size_t(bar - 2)];
}

void SettingsScreen::setBarVolume(int bar, int32_t value) {
  // The bar value is scaled by 5/2. For example, -3000 gives a master of -7500 (1/100 dB).
  if (bar == 1) c_.host.setMaster(value * 5 / 2);
  else hold(kVolumes[bar - 2], value);  // held as value x 2.5
}

// The knob's distance from x1 for S27 with "SPD_MAX" - 1 steps over the slider (the division
// first). Fewer than two speeds give no steps: the knob stands at x1.
int32_t SettingsScreen::openingOffset() const {
  // Example: a slider 300 wide with spdMax 5 gives 75 pixels per step; S27 = 5 puts the knob at 0,
  // and S27 = 1 puts it at 300.
  const std::array<int32_t, 4>& r = c_.config.cfgAuto;
  const int32_t spdMax = c_.config.spdMax;
  if (spdMax < 2) return 0;
  // The width is divided first, so any remainder pixels are dropped before the multiply. The clamp
  // keeps an S27 outside 1..spdMax on the slider.
  const int64_t offset = int64_t((r[2] - r[0]) / (spdMax - 1)) * (spdMax - c_.vars.S[27]);
  return int32_t(std::clamp<int64_t>(offset, 0, std::max(0, r[2] - r[0])));
}

// A slider narrower than "SPD_MAX" pixels has no pixels per speed: the knob moves, the speed
// stays.
void SettingsScreen::speedFrom(int x) {
  const std::array<int32_t, 4>& r = c_.config.cfgAuto;
  // Example: a slider 300 wide with spdMax 5 gives 60 pixels per speed; an offset of 150 gives
  // 150/60 = 2, so S27 = 3.
  autoOffset_ = std::clamp(x - r[0], 0, std::max(0, r[2] - r[0]));
  const int32_t spdMax = c_.config.spdMax;
  const int32_t perSpeed = spdMax > 0 ? (r[2] - r[0]) / spdMax : 0;
  if (perSpeed > 0) c_.vars.S[27] = spdMax - autoOffset_ / perSpeed;
}

// ---- The entry and applySettings --------------------------------------------------------------

void SettingsScreen::openSettings() {
  // The busy count is raised and the script paused before either path. Both paths clear them again
  // on their way out.
  c_.host.playVoiceOrSound("SSE07");
  c_.busyCount = 1;
  c_.scriptRunning = false;
  c_.host.lockMenus(true);
  // Without both pictures there is no in-game screen; the store keeps the player's choice.
  if (c_.config.cfgGra[0].empty() || c_.config.cfgGra[1].empty()) hold(IntSetting::ConfigMode, 1);
  // Dialog path: the menus are unlocked and the script resumed right after applySettings.
  if (c_.host.settings().configMode != 0) {
    runDialog();
    c_.host.lockMenus(false);
    c_.scriptRunning = true;
    c_.busyCount = 0;
    return;
  }
  // The menus stay locked while the in-game screen is up; closeSettingsScreen unlocks them.
  c_.busyCount = 0;
  openSettingsScreen();
}

void SettingsScreen::runDialog() {
  // open() must come first so the host runs a dialog that is filled and not already closed.
  dialog_.open();
  c_.host.runDialog(dialog_);
  applySettings();
}

void SettingsScreen::applySettings() {
  SettingsHost& h = c_.host;
  // Redraws the text and the scene only when a font or text-background control changed in the
  // dialog.
  if (dialog_.textAppearanceChanged()) {
    h.textAppearanceChanged();
    h.restoreScene();
  }
  const PlayerSettings& s = h.settings();
  // Takes the text speed and graphics mode from the store into the engine, falling back to the
  // current values.
  hold(IntSetting::Delay, h.storedSetting(IntSetting::Delay, storedSetting(s, IntSetting::Delay)));
  hold(IntSetting::GMode, h.storedSetting(IntSetting::GMode, s.gMode));
  const int32_t mode = h.storedSetting(IntSetting::SMode, s.screenMode);
  // Nothing more is done when the stored mode matches the current mode.
  if (mode == h.screenMode()) return;
  ++c_.busyCount;
  // A non-zero mode is left through mode 0 before another is entered, with a 100 ms pause on each
  // side of the switch.
  if (h.screenMode() != 0) {
    pacer_.sleepAndPump(100);
    h.enterScreenMode(0);
  }
  if (mode != 0) {
    h.enterScreenMode(mode);
    pacer_.sleepAndPump(100);
  }
  if (c_.busyCount > 0) --c_.busyCount;
  // Stores the mode actually reached, which may differ from the one asked for.
  h.writeSetting(IntSetting::SMode, h.screenMode());
}

// ---- Opening and closing ----------------------------------------------------------------------

void SettingsScreen::squeezeFrame(int v, const Surface& top, const Surface& bottom, Surface& out) {
  // v is the height of the top picture; 0 or a full screen writes nothing.
  if (v <= 0 || v >= kScreenHeight) return;
  // Top rows are sampled every s1/256 source rows. Example: a screen 480 high with v = 120 gives
  // s1 = 1024, so every 4th top row is used; the bottom then gets s2 = 341, about every 1.33 rows.
  const int32_t s1 = kSqueezeScale / v;
  int row = 0;
  for (int32_t k = 0; int64_t(k) * s1 < kSqueezeScale && row < kScreenHeight; ++k, ++row)
    std::memcpy(out.row(row), top.row(std::min(k * s1 / 256, kScreenHeight - 1)), kRowBytes);
  const int32_t s2 = kSqueezeScale / (kScreenHeight - v);
  for (int32_t j = 0; row < kScreenHeight; ++j, ++row)
    std::memcpy(out.row(row), bottom.row(std::min(j * s2 / 256, kScreenHeight - 1)), kRowBytes);
}

// A picture that cannot be read leaves its surface as it was; the screen still opens.
void SettingsScreen::openSettingsScreen() {
  // Keeps what was on screen so the squeeze and the close can show it again.
  savedScreen_ = c_.screen;
  c_.pictures.loadPicture(c_.config.cfgGra[0], normal_);
  c_.pictures.loadPicture(c_.config.cfgGra[1], highlight_);
  c_.pictures.loadPicture(c_.config.cfgVolKnob, volumeKnob_);
  if (!c_.config.cfgAutoKnob.empty()) c_.pictures.loadPicture(c_.config.cfgAutoKnob, autoKnob_);
  // The knob picture holds two images side by side; each is half the width.
  knobWidth_ = volumeKnob_.width / 2;
  c_.settingsScreenOpen = true;
  hovered_ = drag_ = 0;
  // The speed knob starts where S27 puts it, and only when the speed slider exists.
  if (sliderExists()) autoOffset_ = openingOffset();
  drawSettingsScreen();
  pacer_.pacerStart();
  // The new screen grows from the top. Each step advances kSqueezeStep times whatever pacerWait
  // returns, so late frames skip ahead.
  for (int v = kSqueezeStep; v < kScreenHeight;) {
    squeezeFrame(v, c_.screen, savedScreen_, c_.output);
    c_.display = c_.output;
    c_.host.present(c_.display);
    v += kSqueezeStep * pacer_.pacerWait(kFrameMs);
  }
  showScreen();
}

void SettingsScreen::closeSettingsScreen() {
  c_.busyCount = 1;
  pacer_.pacerStart();
  // The same squeeze run in reverse, shrinking the settings screen back to the saved one.
  for (int v = kScreenHeight - kSqueezeStep; v > 0;) {
    squeezeFrame(v, c_.screen, savedScreen_, c_.output);
    c_.display = c_.output;
    c_.host.present(c_.display);
    v -= kSqueezeStep * pacer_.pacerWait(kFrameMs);
  }
  c_.screen = savedScreen_;
  // Releases the pictures; the next open loads them again.
  savedScreen_ = normal_ = highlight_ = volumeKnob_ = autoKnob_ = Surface();
  c_.settingsScreenOpen = false;

  SettingsHost& h = c_.host;
  const PlayerSettings& s = h.settings();
  // Everything held while the screen was open goes to the store in one writeSettings call, in this
  // order.
  std::vector<std::pair<IntSetting, int32_t>> stored;
  for (IntSetting setting : {IntSetting::GMode, IntSetting::SMode, IntSetting::Seen, IntSetting::Delay,
                             IntSetting::BreakonSelect})
    stored.emplace_back(setting, storedSetting(s, setting));
  // Volumes are stored at 2/5 of the held value, the inverse of the 5/2 used when they are held.
  for (int i = 0; i < 3; ++i) stored.emplace_back(kVolumes[i], s.volAttenuation[size_t(i)] * 2 / 5);
  for (IntSetting setting : {IntSetting::Cv1, IntSetting::Cv2, IntSetting::BgmEna, IntSetting::SeEna,
                             IntSetting::Se0, IntSetting::Se1, IntSetting::Se2, IntSetting::Se3,
                             IntSetting::Se4, IntSetting::RcMode, IntSetting::WheelMode, IntSetting::CsSwap})
    stored.emplace_back(setting, storedSetting(s, setting));
  h.writeSettings(stored);

  // The held mode is applied the same way as in applySettings: through mode 0, with 100 ms pauses.
  const int32_t mode = s.screenMode;
  if (mode != h.screenMode()) {
    if (h.screenMode() != 0) {
      pacer_.sleepAndPump(100);
      h.enterScreenMode(0);
    }
    if (mode != 0) {
      h.enterScreenMode(mode);
      pacer_.sleepAndPump(100);
    }
    h.writeSetting(IntSetting::SMode, mode);
  }
  c_.busyCount = 0;
  h.lockMenus(false);
  showScreen();
}

// ---- Drawing ----------------------------------------------------------------------------------

void SettingsScreen::showScreen() {
  // The whole settings screen is sent to the display, replacing any button highlight drawn there
  // alone.
  c_.display = c_.screen;
  c_.host.present(c_.display);
}

void SettingsScreen::highlight(int x, int y, int w, int h) { copyBlock(highlight_, c_.screen, x, y, w, h); }

void SettingsScreen::highlightRect(const std::array<int32_t, 4>& r) {
  highlight(r[0], r[1], r[2] - r[0], r[3] - r[1]);
}

// Values outside the boxes a key gives (a right-click action or a preset answer past the last
// box) highlight nothing.
void SettingsScreen::drawSettingsScreen() {
  const GameConfig& g = c_.config;
  const PlayerSettings& s = c_.host.settings();
  // Starts from the full normal picture, then copies highlighted blocks for each current choice.
  copyBlock(normal_, c_.screen, 0, 0, normal_.width, normal_.height);
  highlightRect(s.screenMode != 0 ? g.cfgWmFull : g.cfgWmWin);
  highlightRect(s.gMode != 0 ? g.cfgGmFast : g.cfgGmNormal);
  // When text is paced, the normal text-speed box is highlighted; otherwise the fast one is.
  highlightRect(s.textPaced ? g.cfgTmNormal : g.cfgTmFast);
  highlightRect(s.seen ? g.cfgMsStop : g.cfgMsNone);
  highlightRect(s.wheelMode != 0 ? g.cfgMwLog : g.cfgMwScene);
  if (!volumeKnob_.empty()) {
    for (int i = 0; i < 4; ++i) {
      const double v = barVolume(i + 1);
      // The value is in 1/100 dB, and v·0.4 maps -7500..0 onto -3000..0. Example: v = -3750 gives
      // 1500/3000, so the knob sits halfway along the bar width minus the knob width.
      const int x = g.cfgVolX[size_t(i)] + int((g.cfgVolBar[0] - knobWidth_) * (v * 0.4 + 3000) / 3000);
      drawSideBySide(c_.screen, volumeKnob_, x, g.cfgVolY[size_t(i)]);
    }
  }
  // Raises S27 to at least 1; this writes the script variable itself, not just the drawing.
  if (c_.vars.S[27] < 1) c_.vars.S[27] = 1;
  if (sliderExists() && !autoKnob_.empty())
    drawSideBySide(c_.screen, autoKnob_, g.cfgAuto[0] + autoOffset_, g.cfgAuto[1]);
  const auto box = [this](const auto& key, int i) {
    highlight(key[size_t(2 + 2 * i)], key[size_t(3 + 2 * i)], key[0], key[1]);
  };
  // A zero first key value means the group has no boxes, so nothing is highlighted.
  if (g.cfgRightClick[0] != 0 && s.rcMode >= 0 && s.rcMode < 5) box(g.cfgRightClick, s.rcMode);
  for (int i = 0; i < 5; ++i)
    if (s.se[size_t(i)] != 0 && g.cfgHse[size_t(2 + 2 * i)] != 0) box(g.cfgHse, i);
  // Sound boxes 0–3 are music, voice, effects and the second voice, the same order act() uses.
  const int32_t sound[4] = {s.bgmEna, s.cv1, s.seEna, s.cv2};
  for (int i = 0; i < 4; ++i)
    if (sound[i] != 0 && g.cfgSound[size_t(2 + 2 * i)] != 0) box(g.cfgSound, i);
  if (g.cfgShaselSize[0] != 0) {
    const std::array<int32_t, 6>* groups[3] = {&g.cfgShasel1, &g.cfgShasel2, &g.cfgShasel3};
    for (int k = 0; k < 3; ++k) {
      // Reads the preset answers from V[200..202]; a value outside 0–2 draws no highlight.
      const int32_t v = c_.vars.V[size_t(200 + k)];
      if (v < 0 || v > 2) continue;
      highlight((*groups[k])[size_t(2 * v)], (*groups[k])[size_t(2 * v + 1)], g.cfgShaselSize[0],
                g.cfgShaselSize[1]);
    }
  }
}

// Fills x1, y1, x2 and y2 from the button's key and returns false for any control that is not a
// push button.
bool SettingsScreen::buttonRect(int32_t control, int& x1, int& y1, int& x2, int& y2) const {
  const std::array<int32_t, 4>* r = buttonKey(c_.config, control);
  if (!r) return false;
  x1 = (*r)[0], y1 = (*r)[1], x2 = (*r)[2], y2 = (*r)[3];
  return true;
}

// A push button's look goes to the display only.
void SettingsScreen::copyButton(int32_t control, bool highlighted) {
  int x1, y1, x2, y2;
  if (!buttonRect(control, x1, y1, x2, y2)) return;
  copyBlock(highlighted ? highlight_ : normal_, c_.display, x1, y1, x2 - x1, y2 - y1);
  c_.host.presentRect(c_.display, x1, y1, x2 - x1, y2 - y1);
}

// ---- The mouse --------------------------------------------------------------------------------

void SettingsScreen::settingsHover(int x, int y) {
  // While a bar is dragged, the redraw and the volume apply happen only when the bar's value
  // changes.
  if (drag_ >= 1 && drag_ <= 4) {
    const int32_t v = barValue(drag_, x);
    if (v == lastBarValue_) return;
    lastBarValue_ = v;
    setBarVolume(drag_, v);
    drawSettingsScreen();
    showScreen();
    c_.host.applyVolumes();
    return;
  }
  if (drag_ == 5) {
    speedFrom(x);
    drawSettingsScreen();
    showScreen();
    return;
  }
  const int32_t now = controlAt(x, y);
  // Hover changes only swap the push-button highlight on the display; the screen itself is not
  // redrawn.
  if (now == hovered_) return;
  copyButton(hovered_, false);
  copyButton(now, true);
  hovered_ = now;
}

// Holds 0 when the setting is currently on and 1 otherwise.
void SettingsScreen::toggle(IntSetting setting, int32_t on) { hold(setting, on != 0 ? 0 : 1); }

void SettingsScreen::settingsClick(int x) {
  // A click acts on the control last found by hover, so x matters only for the bars and the speed
  // slider.
  if (hovered_ == kCtlNone) return;
  const int32_t control = hovered_;
  if (control == kCtlDetail) {
    // Closes the screen first, so its held values reach the store before the dialog reads them.
    closeSettingsScreen();
    runDialog();
    c_.scriptRunning = true;
    c_.busyCount = 0;
    return;
  }
  if (control == kCtlClose) {
    // The script resumes before the close squeeze runs.
    c_.scriptRunning = true;
    c_.busyCount = 0;
    closeSettingsScreen();
    return;
  }
  act(control, x);
  drawSettingsScreen();
  showScreen();
}

void SettingsScreen::act(int32_t control, int x) {
  const PlayerSettings& s = c_.host.settings();
  switch (control) {
    // For each two-choice pair here, the first control holds 0 and the second holds 1.
    case kCtlWindow: case kCtlFull: hold(IntSetting::SMode, control - kCtlWindow); return;
    case kCtlGraphicsNormal: case kCtlGraphicsFast: hold(IntSetting::GMode, control - kCtlGraphicsNormal); return;
    case kCtlTextNormal: case kCtlTextFast: hold(IntSetting::Delay, control - kCtlTextNormal); return;
    // Reversed: kCtlSkipNone holds 0, and kCtlSkipStop holds kCtlSkipNone - kCtlSkipStop.
    case kCtlSkipStop: case kCtlSkipNone: hold(IntSetting::Seen, kCtlSkipNone - control); return;
    case kCtlWheelScene: case kCtlWheelLog: hold(IntSetting::WheelMode, control - kCtlWheelScene); return;
    case kCtlVoiceTest:
      c_.host.playSound("SAMPLECV");
      // A push button is drawn unhighlighted while pressed; settingsRelease highlights it again.
      copyButton(control, false);
      return;
    case kCtlVolumeDefault:
      copyButton(control, false);
      volumeDefaults();
      return;
    case kCtlSpeed:
      speedFrom(x);
      // Dragging continues in settingsHover until settingsRelease clears drag_.
      drag_ = 5;
      return;
    case kCtlDefault: allDefaults(); return;
    default: break;
  }
  if (control >= kCtlBar1 && control <= kCtlBar4) {
    const int bar = control - kCtlBar1 + 1;
    // Stored so that settingsHover skips redraws until the value changes.
    lastBarValue_ = barValue(bar, x);
    setBarVolume(bar, lastBarValue_);
    c_.host.applyVolumes();
    drag_ = bar;
  } else if (control >= kCtlRightClick0 && control < kCtlRightClick0 + 5) {
    hold(IntSetting::RcMode, control - kCtlRightClick0);
  } else if (control >= kCtlEffect0 && control < kCtlEffect0 + 5) {
    toggle(kEffectSwitches[control - kCtlEffect0], s.se[size_t(control - kCtlEffect0)]);
  } else if (control == kCtlSound0) {
    toggle(IntSetting::BgmEna, s.bgmEna);
    // Music restarts so that the new on or off state takes effect at once.
    c_.host.restartMusic();
  } else if (control == kCtlSound0 + 1) {
    toggle(IntSetting::Cv1, s.cv1);
  } else if (control == kCtlSound0 + 2) {
    toggle(IntSetting::SeEna, s.seEna);
  } else if (control == kCtlSound0 + 3) {
    toggle(IntSetting::Cv2, s.cv2);
  } else if (control >= kCtlPreset0 && control < kCtlPreset0 + 9) {
    const int k = (control - kCtlPreset0) / 3;
    // Only V[200 + k] changes here. The dialog also sets G[6 + k], but this screen does not.
    c_.vars.V[size_t(200 + k)] = (control - kCtlPreset0) % 3;
  }
}

void SettingsScreen::volumeDefaults() {
  // Config volumes are held in the same units that setBarVolume passes to hold.
  for (int i = 0; i < 3; ++i) hold(kVolumes[i], c_.config.volume[size_t(i)]);
  c_.host.applyVolumes();
}

void SettingsScreen::allDefaults() {
  volumeDefaults();
  // Music is restarted only when it was off, since turning it on changes playback.
  if (c_.host.settings().bgmEna == 0) {
    hold(IntSetting::BgmEna, 1);
    c_.host.restartMusic();
  }
  const std::pair<IntSetting, int32_t> values[] = {
      {IntSetting::SeEna, 1},   {IntSetting::Delay, 0},     {IntSetting::GMode, 0},
      {IntSetting::SMode, 0},   {IntSetting::Seen, 1},      {IntSetting::BreakonSelect, 1},
      {IntSetting::RcMode, 0},  {IntSetting::WheelMode, 0}, {IntSetting::CsSwap, 0},
      {IntSetting::EfxCut, 1},  {IntSetting::Cv1, 1},       {IntSetting::Cv2, 1},
      {IntSetting::Se0, 1},     {IntSetting::Se1, 1},       {IntSetting::Se2, 1},
      {IntSetting::Se3, 1},     {IntSetting::Se4, 1},
  };
  for (const auto& [setting, value] : values) hold(setting, value);
  for (int k = 0; k < 3; ++k) c_.vars.V[size_t(200 + k)] = 0;
  // The text speed returns to 5, and the speed knob is moved to match it.
  c_.vars.S[27] = 5;
  if (sliderExists()) autoOffset_ = openingOffset();
}

void SettingsScreen::settingsRelease() {
  // Ends any bar or speed drag started in act().
  drag_ = 0;
  if (hovered_ == kCtlVoiceTest || hovered_ == kCtlVolumeDefault) copyButton(hovered_, true);
}

}  // namespace corvid
