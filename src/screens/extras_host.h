#pragma once
// What the extras' screens (the gallery viewer, the recollection screen) ask of the engine
// beyond the subsystems they are given: the play mode, the menus, presenting the display,
// the text window's flags, and the clock and message pump their paced loops run on.

#include <string>

#include "core/play_mode.h"
#include "gfx/frame_pacer.h"
#include "gfx/surface.h"

namespace corvid {

class ExtrasHost : public PacerClock {
 public:
  virtual PlayMode playMode() const = 0;
  virtual void setPlayMode(PlayMode mode) = 0;

  // The popup's "クイックロード", "クイックセーブ", "ロード" and "セーブ".
  virtual void enableSaveAndLoadEntries(bool enabled) = 0;
  // Both "回想終了" entries (menu bar, full-screen bar) and the menu bar's "次シーンへ".
  virtual void showReplayEntries(bool endReplay, bool nextScene) = 0;
  // updateMenus by the lock, S0 and S28.
  virtual void updateMenus() = 0;

  virtual void present(const Surface& display) = 0;
  virtual void presentRect(const Surface& display, int x, int y, int w, int h) = 0;

  // The window picture tinted anew (a replayed scene whose name starts with K, V or F).
  virtual void retintWindow() = 0;
  // windowShown := false (the text grid is cleared, nothing is drawn).
  virtual void forgetWindowShown() = 0;
  // Back from a replay: full-screen text mode off, skipping off, the background animation
  // stopped and the sleep countdown cleared.
  virtual void endReplayPlay() = 0;
  virtual bool effectRunning() const = 0;

  // A picture that could not be read (UTF-8), for the trace.
  virtual void pictureProblem(const std::string& what) {}
};

}  // namespace corvid
