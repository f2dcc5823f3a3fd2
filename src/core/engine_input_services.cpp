/*
 * Carries out the input routing's calls by handing each one to the engine or to one of its parts:
 * the sound, the backlog, the page history view, the saves, the quick buttons, the yes/no box, the
 * settings screen and the screens of the play modes. Every method reaches the engine's current
 * part on each call and keeps no state of its own beyond the engine reference. A call that has no
 * receiver in a given case is either ignored or written to the engine's trace through stillToCome.
 */
#include "core/engine_input_services.h"

#include <string>

#include "core/engine.h"
#include "data/sjis.h"

namespace corvid {

// Only records in the engine's trace that the call named by what, belonging to owner, did nothing.
void EngineInputServices::stillToCome(const char* what, const char* owner) {
  engine_.traceStillToCome(what, owner);
}

void EngineInputServices::stopVoice() { engine_.sound().stopVoice(); }

void EngineInputServices::replayLastVoice() { engine_.sound().replayLastVoice(); }

void EngineInputServices::muteAll(bool muted) { engine_.sound().setMuted(muted); }

void EngineInputServices::openBacklog() { engine_.backlog().openBacklog(); }

void EngineInputServices::closeBacklog() { engine_.backlog().closeBacklog(); }

void EngineInputServices::backlogClick(MouseButton button, int x, int y) {
  engine_.backlog().backlogPress(button == MouseButton::Left, x, y);
}

void EngineInputServices::backlogHover(int x, int y) { engine_.backlog().backlogHover(x, y); }

void EngineInputServices::backlogRelease() { engine_.backlog().backlogRelease(); }

void EngineInputServices::scrollBacklog(int wheel) { engine_.backlog().backlogWheel(wheel); }

void EngineInputServices::openPageHistory() { engine_.pageHistoryView().openPageHistory(); }

void EngineInputServices::closePageHistory() { engine_.pageHistoryView().closePageHistory(); }

// The page history view's flag runs the other way: a step forward passes false and a step back
// passes true.
void EngineInputServices::stepPageHistory(bool forward) {
  engine_.pageHistoryView().stepPageHistory(!forward);
}

void EngineInputServices::closeWindow() { engine_.closeWindow(); }

void EngineInputServices::setScreenMode(int mode) { engine_.setScreenMode(mode); }

int EngineInputServices::screenMode() const { return engine_.screenMode(); }

bool EngineInputServices::speedIndicatorSize(int& width, int& height) {
  return engine_.quickButtons().speedIndicatorSize(width, height);
}

void EngineInputServices::openLoadScreen() { engine_.saves().openSaveDialog(SaveDialogMode::Load); }

void EngineInputServices::openSaveScreen() { engine_.saves().openSaveDialog(SaveDialogMode::Save); }

void EngineInputServices::quickSave() { engine_.saves().quickSave(); }

void EngineInputServices::hoverQuickButtons(int x, int y) { engine_.quickButtons().hoverQuickButtons(x, y); }

bool EngineInputServices::pressQuickButton() { return engine_.quickButtons().pressQuickButton(); }

void EngineInputServices::pressQuickButtonKey(int number) {
  engine_.quickButtons().pressQuickButtonKey(number);
}

void EngineInputServices::releaseQuickButtons() { engine_.quickButtons().releaseQuickButtons(); }

void EngineInputServices::redrawQuickButtons() { engine_.quickButtons().redrawQuickButtons(1); }

void EngineInputServices::askYesNo(YesNoPurpose purpose) {
  // Both questions are converted to Shift JIS once, on the first call, and then kept. Any purpose
  // other than QuickLoad asks the return-to-title question.
  static const std::string quickLoad = utf8ToSjis("クイックロードしますか？");
  static const std::string toTitle = utf8ToSjis("タイトルへ戻りますか？");
  if (purpose == YesNoPurpose::QuickLoad) engine_.yesNoBox().askYesNo(quickLoad, kAskQuickLoad);
  else engine_.yesNoBox().askYesNo(toTitle, kAskReturnToTitle);
}

void EngineInputServices::yesNoHover(int x, int y) { engine_.yesNoBox().yesNoHover(x, y); }

// A click answers what lies under it: a real pointer has moved there first, a scripted click
// may come without a move.
void EngineInputServices::yesNoClick(MouseButton button, int x, int y, bool keep) {
  if (!keep) engine_.yesNoBox().yesNoHover(x, y);
  // Only the right button is told apart; every other button gives the same answer.
  engine_.yesNoBox().yesNoClick(button == MouseButton::Right, keep);
}

void EngineInputServices::screenHover(PlayMode mode, int x, int y) {
  // Modes without a screen here, such as Play, ignore the hover. The map screen also passes its
  // mode on to the roll map.
  if (mode == PlayMode::Viewer) engine_.viewer().hover(x, y);
  else if (mode == PlayMode::Recollection) engine_.recollection().hover(x, y);
  else if (mode == PlayMode::MapScreen) engine_.rollMap().hover(mode, x, y);
}

void EngineInputServices::screenClick(PlayMode mode, MouseButton button, int x, int y) {
  // The staff roll and the map screen share one handler, which takes the mode and the button but
  // not the position. Any mode not listed is traced: for example, a click in a mode named X is
  // traced as "X click".
  if (mode == PlayMode::StaffRoll || mode == PlayMode::MapScreen) {
    engine_.rollMap().click(mode, button);
    return;
  }
  if (mode == PlayMode::Viewer) {
    engine_.viewer().click(button, x, y);
    return;
  }
  if (mode == PlayMode::Recollection) {
    engine_.recollection().click(button, x, y);
    return;
  }
  const std::string what = std::string(playModeName(mode)) + " click";
  stillToCome(what.c_str(), "play-mode screens");
}

void EngineInputServices::selectionTreeHover(int x, int y) {
  engine_.selectionTree().treeHover(x, y);
}

void EngineInputServices::leaveReplay() {
  // The voice and the looping sound stop before the effect check, so they stop even when a running
  // effect keeps the replay from ending.
  engine_.sound().stopVoice();
  engine_.sound().stopLoopSound();
  if (engine_.flags().effectRunning) return;
  // replayKind 1 ends a gallery replay and 2 calls the recollection's nextScene with true. Any
  // other value leaves play as it is.
  const int32_t kind = engine_.interpreter().state().replayKind;
  if (kind == 1) engine_.viewer().endReplay();
  else if (kind == 2) engine_.recollection().nextScene(true);
}

void EngineInputServices::screenRelease(PlayMode mode, int x, int y) {
  // Only the recollection screen handles a release; other modes ignore it.
  if (mode == PlayMode::Recollection) engine_.recollection().drop(x, y);
}

bool EngineInputServices::backgroundAnimationRunning() const {
  // Running means that at least one background animation is active.
  return engine_.effects().background.active() > 0;
}

void EngineInputServices::openSettingsScreen() { engine_.settingsScreen().openSettings(); }
void EngineInputServices::settingsHover(int x, int y) { engine_.settingsScreen().settingsHover(x, y); }
// Any mouse button acts on the control under the pointer. A real pointer has always moved to
// the click first; a scripted click may come without a move.
void EngineInputServices::settingsClick(MouseButton, int x, int y) {
  // settingsClick is passed only x, so y reaches the settings screen solely through the hover call
  // made just before it.
  engine_.settingsScreen().settingsHover(x, y);
  engine_.settingsScreen().settingsClick(x);
}
void EngineInputServices::settingsRelease() { engine_.settingsScreen().settingsRelease(); }

}  // namespace corvid

namespace corvid {

void EngineInputServices::nextRecollectionScene() {
  // Acts only during a recollection replay (replayKind 2) and passes false, whereas leaving the
  // replay passes true.
  if (engine_.interpreter().state().replayKind == 2) engine_.recollection().nextScene(false);
}

}  // namespace corvid
