#pragma once
// The engine's side of the input routing's calls. The engine's own (closing, the screen mode,
// the scene) are carried out here, the backlog's and the page history's go to their screens,
// and the sound, saving and loading, the quick buttons and the yes/no box to theirs; the calls
// whose owners are still to come (the settings screen, the screens of the play modes) write
// into the trace that they were not carried out yet, and do nothing.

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

  void openLoadScreen() override;
  void openSaveScreen() override;
  void quickSave() override;

  // openSettings: the in-game settings screen or the settings dialog.
  void openSettingsScreen() override;
  void settingsHover(int x, int y) override;
  void settingsClick(MouseButton button, int x, int y) override;
  void settingsRelease() override;

  void hoverQuickButtons(int x, int y) override;
  bool pressQuickButton() override;
  void pressQuickButtonKey(int number) override;
  void releaseQuickButtons() override;
  void redrawQuickButtons() override;

  void askYesNo(YesNoPurpose purpose) override;
  void yesNoHover(int x, int y) override;
  void yesNoClick(MouseButton button, int x, int y, bool keep) override;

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
};

}  // namespace corvid
