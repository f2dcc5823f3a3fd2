#pragma once
// The quick-button bar: up to 19 small picture buttons from the "QB_" keys, placed on the text
// window (mode 1, relative to its origin; they become part of the window strip) or on the
// screen (mode 2), each drawn from one of three sheets per mode by its state S(59 + number):
// 0 normal, 1 under the pointer, 2 on. With them the auto-advance speed indicator ("SPD_" keys):
// "sys_autobar" with one "sys_auto" dot per step of speed, dots from the bottom when vertical.
//
// Sections: what the bar asks of the engine; the bar (start-up, the window's compose and
// restore, hover, press, redraw, leave tracking, state); the geometry tests read.

#include <array>
#include <cstdint>

#include "data/game_config.h"
#include "gfx/picture_loader.h"
#include "gfx/surface.h"
#include "gfx/text_window.h"
#include "script/variables.h"
#include "screens/screen_host.h"

namespace corvid {

inline constexpr int kQuickButtonCount = 19;

// The play state the bar reads and the functions its buttons carry out.
class QuickButtonHost : public ScreenHost {
 public:
  // ---- The play state ------------------------------------------------------------------
  virtual bool inPlay() const = 0;         // PlayMode Play
  virtual bool inHistory() const = 0;      // PlayMode History (the page history)
  virtual bool inMapScreen() const = 0;
  virtual int32_t choiceActive() const = 0;  // 0 none, 1/2 select, 4 click map, 6 tree
  virtual bool windowShown() const = 0;
  virtual int windowOriginX() const = 0;
  virtual int windowOriginY() const = 0;
  virtual bool skipping() const = 0;
  virtual bool effectRunning() const = 0;
  virtual bool backgroundAnimationRunning() const = 0;
  virtual int32_t replayKind() const = 0;
  virtual bool alreadyRead() const = 0;  // the current text was read before
  virtual bool seenSetting() const = 0;  // "Seen": skip only what was read
  // The window strip and the copy it is restored from (mode-1 buttons are drawn into both).
  virtual Surface& windowStrip() = 0;
  virtual Surface& keptWindowStrip() = 0;
  virtual Surface& screen() = 0;
  virtual Surface& display() = 0;

  // ---- What the buttons do -------------------------------------------------------------
  virtual void setSkipLevel(int32_t level) = 0;
  virtual void hideTextWindow() = 0;
  virtual void quickSave() = 0;
  virtual void askQuickLoad() = 0;  // the yes/no box "ロードしてよろしいですか？"
  virtual void openBacklog() = 0;
  virtual void replayLastVoice() = 0;
  virtual void openSettingsScreen() = 0;
  virtual void toggleWindowPosition() = 0;
  virtual void stepPageHistory(bool back) = 0;
};

class QuickButtons final : public WindowDecorations {
 public:
  QuickButtons(const GameConfig& config, VariableSpaces& vars, QuickButtonHost& host)
      : config_(config), S_(vars.S), host_(host) {}

  // ---- Start-up ----------------------------------------------------------------------------
  // The two 800x600 surfaces, the six sheets and the speed indicator's pictures.
  void loadQuickButtons(PictureLoader& pictures);
  // The pictures as loaded: sheets[mode - 1][state], "sys_autobar" and "sys_auto".
  void setPictures(std::array<std::array<Surface, 3>, 2> sheets, Surface autobar, Surface dot);
  // The indicator's size (half the width of "sys_autobar"); false when the title has none.
  bool speedIndicatorSize(int& width, int& height) const;

  // ---- The text window's compose and restore ------------------------------------------------
  // composeTextWindow made the strip (window mode) or the darkened backdrop (full-screen text):
  // the button background and the indicator's background are captured from it, and in window
  // mode the indicator and the mode-1 buttons are drawn into the strip.
  void windowComposed(const Surface& stage, const Surface& backdrop, bool fullScreenText) override;
  // restoreTextWindow: the buttons and the indicator onto the screen surface (kind 0).
  void windowRestored() override { redrawQuickButtons(0); }

  // ---- Input -----------------------------------------------------------------------------
  void hoverQuickButtons(int x, int y);
  // The function of the hovered button; true when the click was taken.
  bool pressQuickButton();
  // Up presses button 9, Down button 10, without looking at the pointer or the filters.
  void pressQuickButtonKey(int number);
  // A mouse button released in Play: a pressed button (S63 to S65) comes up.
  void releaseQuickButtons();
  // The 55 ms timer's leave tracking: the pointer's last place, when it moved since the last
  // tick. Leaving the picture takes the highlight away.
  void trackPointer(int x, int y);

  // ---- Redraw ----------------------------------------------------------------------------
  // kind 0: the screen surface; 1: the screen surface and the display (every state change),
  // mode-1 buttons also into the strip and its copy; 2: the strip only (while composing it).
  void redrawQuickButtons(int kind);

  // ---- State -------------------------------------------------------------------------------
  int hoveredButton() const { return hovered_; }
  // Whether button b (1..19) exists now, and its rectangle on the screen.
  bool buttonExists(int b) const;
  void buttonRect(int b, int& x, int& y, int& w, int& h) const;
  // The first existing button containing (x, y), before the filters; 0 none.
  int buttonAt(int x, int y) const;
  // The dots the indicator shows for speed s (0 for s = 0) and where dot i goes within it.
  int speedDots(int32_t speed) const;
  void dotPosition(int i, int& x, int& y) const;

 private:
  int32_t& S(int i) { return S_[size_t(i)]; }
  int32_t field(int b, int row) const { return config_.quickButtons[size_t(row)][size_t(b - 1)]; }
  int filtered(int h) const;
  void drawSpeedIndicator(int kind);
  void drawButton(int b, int kind);
  void showRect(int x, int y, int w, int h);

  const GameConfig& config_;
  std::array<int32_t, 200>& S_;
  QuickButtonHost& host_;
  int hovered_ = 0;
  bool pointerInside_ = true;

  Surface background_;  // the scene the buttons are blended over
  Surface buttons_;     // the buttons blended, copied out by rectangle
  std::array<std::array<Surface, 3>, 2> sheets_;  // [mode - 1][state]
  Surface autobar_, dot_;
  Surface indicator_, indicatorBackground_;
  int32_t shownSpeed_ = 0;
};

}  // namespace corvid
