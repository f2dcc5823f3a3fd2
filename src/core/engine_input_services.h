#pragma once
// The engine's side of the input routing's calls. The engine's own (closing, the screen mode,
// the scene, the speed indicator's size) are carried out here, the backlog's and the page
// history's go to their screens; the calls whose owners are still to come (saving and loading,
// the settings screen, the quick buttons, the yes/no box, the screens of the play modes) write
// into the trace that they were not carried out yet, and do nothing.

#include <optional>

#include "core/input_services.h"

namespace corvid {

class Engine;

class EngineInputServices final : public InputServices {
 public:
  explicit EngineInputServices(Engine& engine) : engine_(engine) {}

  void closeWindow() override;
  void setScreenMode(int mode) override;
  int screenMode() const override;
  bool speedIndicatorSize(int& width, int& height) override;
  bool backgroundAnimationRunning() const override;

  void stopVoice() override;
  void replayLastVoice() override;
  void muteAll(bool muted) override;
  void stopVoiceAndSoundEffects() override {
    stillToCome("stop the voice and sound effects", "sound");
  }

  void openBacklog() override;
  void closeBacklog() override;
  void backlogClick(MouseButton button, int x, int y) override;
  void backlogHover(int x, int y) override;
  void backlogRelease() override;
  void scrollBacklog(int wheel) override;
  void openPageHistory() override;
  void closePageHistory() override;
  void stepPageHistory(bool forward) override;

  void openLoadScreen() override { stillToCome("open the load screen", "save screens"); }
  void openSaveScreen() override { stillToCome("open the save screen", "save screens"); }
  void quickSave() override { stillToCome("quick save", "save screens"); }

  // openSettings: the in-game settings screen or the settings dialog.
  void openSettingsScreen() override;
  void settingsHover(int x, int y) override;
  void settingsClick(MouseButton button, int x, int y) override;
  void settingsRelease() override;

  void hoverQuickButtons(int, int) override {}
  bool pressQuickButton() override {
    stillToCome("press a quick button", "quick buttons");
    return false;
  }
  void pressQuickButtonKey(int number) override;
  void releaseQuickButtons() override {}
  void redrawQuickButtons() override {}  // nothing is drawn yet, so nothing to redraw

  void askYesNo(YesNoPurpose purpose) override;
  void yesNoHover(int, int) override {}
  void yesNoClick(MouseButton, int, int, bool) override { stillToCome("yes/no click", "yes/no box"); }

  void screenHover(PlayMode mode, int x, int y) override;
  void screenClick(PlayMode mode, MouseButton, int, int) override;
  void screenRelease(PlayMode mode, int x, int y) override;
  void selectionTreeHover(int x, int y) override;
  // "次シーンへ" during a recollection replay.
  void nextRecollectionScene() override;
  // "回想終了": the voice and the looping sound effect stop, then the replay ends (not while a
  // blocking effect runs).
  void leaveReplay() override;

 private:
  void stillToCome(const char* what, const char* owner);

  Engine& engine_;
  std::optional<bool> speedIndicatorKnown_;  // "sys_autobar" looked up once
  int speedWidth_ = 0, speedHeight_ = 0;
};

}  // namespace corvid
