#pragma once
// The player's settings: `openSettings`, the one entry (the config command, the menus' and the
// full-screen bar's "設定", the C key, the quick button), which shows either the in-game
// settings screen or the settings dialog; the in-game screen itself (two full-screen title
// pictures, a normal and a highlighted one, whose controls are the title's "CFG_" rectangles
// and boxes); and `applySettings`, run after the dialog closes.
//
// The in-game screen is modeless: while it is up the interpreter is stopped and the engine
// hands it every mouse move, press and release. Its changes act at once on the engine's
// values and reach the store when it closes; the master volume is never stored.
//
// Rectangles are x1, y1, x2, y2 covering x1 <= x < x2, y1 <= y < y2; a box at (x, y) of size
// (w, h) covers x <= px < x + w, y <= py < y + h.

#include <cstdint>

#include "data/game_config.h"
#include "gfx/frame_pacer.h"
#include "gfx/picture_loader.h"
#include "gfx/surface.h"
#include "screens/settings_dialog.h"
#include "screens/settings_host.h"

namespace corvid {

struct VariableSpaces;

struct SettingsScreenContext {
  SettingsHost& host;
  const GameConfig& config;
  VariableSpaces& vars;  // S27 (auto-advance speed), V200..V202, GV6..GV8
  PictureLoader& pictures;
  Surface& screen;   // the screen surface; the settings screen is drawn here
  Surface& output;   // the animations' frames
  Surface& display;  // what the player sees
  uint8_t& busyCount;
  bool& scriptRunning;
  bool& settingsScreenOpen;
};

// The numbers of the controls (the value of `hovered`).
enum SettingsControl : int32_t {
  kCtlNone = 0, kCtlWindow = 1, kCtlFull = 2, kCtlGraphicsNormal = 3, kCtlGraphicsFast = 4,
  kCtlTextNormal = 5, kCtlTextFast = 6, kCtlSkipStop = 7, kCtlSkipNone = 8, kCtlDetail = 9,
  kCtlClose = 10, kCtlBar1 = 11, kCtlBar4 = 14, kCtlVoiceTest = 15, kCtlVolumeDefault = 16,
  kCtlWheelScene = 17, kCtlWheelLog = 18, kCtlSpeed = 19, kCtlRightClick0 = 20, kCtlEffect0 = 25,
  kCtlSound0 = 30, kCtlPreset0 = 34, kCtlDefault = 43,
};

class SettingsScreen {
 public:
  inline static constexpr int kFrameMs = 10;     // animation frame period
  inline static constexpr int kSqueezeStep = 32;  // rows per frame

  explicit SettingsScreen(SettingsScreenContext context);

  void openSettings();
  // Puts into effect what the dialog changed (text appearance when marked, text speed,
  // transitions, screen mode).
  void applySettings();
  SettingsDialog& dialog() { return dialog_; }

  // ---- The in-game screen, from the mouse handlers --------------------------------------
  void settingsHover(int x, int y);
  void settingsClick(int x);
  void settingsRelease();

  // ---- What tests read -----------------------------------------------------------------
  int32_t hovered() const { return hovered_; }
  int32_t drag() const { return drag_; }
  int32_t autoOffset() const { return autoOffset_; }
  // The control under (x, y), 0 for none.
  int32_t controlAt(int x, int y) const;
  // Bar i (1..4) at pointer x: -3000 .. 0.
  int32_t barValue(int bar, int x) const;
  // The squeeze frame (0 < v < 600): `top` squeezed into the top v rows, `bottom` below.
  static void squeezeFrame(int v, const Surface& top, const Surface& bottom, Surface& out);

 private:
  void openSettingsScreen();
  void drawSettingsScreen();
  void closeSettingsScreen();
  void runDialog();
  void act(int32_t control, int x);
  void volumeDefaults();
  void allDefaults();
  void setBarVolume(int bar, int32_t value);
  int32_t barVolume(int bar) const;
  void speedFrom(int x);
  int32_t openingOffset() const;
  bool sliderExists() const { return c_.config.cfgAuto[0] != 0; }
  void toggle(IntSetting setting, int32_t on);
  void hold(IntSetting setting, int32_t stored) { c_.host.holdSetting(setting, stored); }
  void showScreen();
  void copyButton(int32_t control, bool highlighted);
  bool buttonRect(int32_t control, int& x1, int& y1, int& x2, int& y2) const;
  void highlight(int x, int y, int w, int h);
  void highlightRect(const std::array<int32_t, 4>& r);

  SettingsScreenContext c_;
  SettingsDialog dialog_;
  FramePacer pacer_;
  Surface normal_, highlight_, volumeKnob_, autoKnob_, savedScreen_;
  int32_t knobWidth_ = 0;
  int32_t hovered_ = 0;
  int32_t drag_ = 0;
  int32_t lastBarValue_ = 0;
  int32_t autoOffset_ = 0;
};

}  // namespace corvid
