/*
 * Implements the quick buttons' host by reading and setting engine state. The clock, pump and
 * display go to the platform, the play-mode queries compare the engine's current mode, and the
 * other queries read the engine flags, interpreter state, settings and text window. The button
 * actions pass on to the saves, the yes/no box, the sound engine, the text window and the input
 * services. The file also holds Engine::loadPlayScreens and the glyph renderer's plain-text
 * adapter.
 */
#include "core/screen_host.h"

#include "core/engine.h"
#include "data/sjis.h"

namespace corvid {

uint32_t EngineScreenHost::millis() { return engine_.platform().millis(); }

void EngineScreenHost::sleep(uint32_t ms) { engine_.platform().sleep(ms); }

bool EngineScreenHost::pumpMessages() {
  // Returns false once the window has closed during the pump, so a caller's wait can end.
  engine_.pumpMessages();
  return engine_.platform().windowOpen();
}

void EngineScreenHost::present(const Surface& display) { engine_.platform().present(display); }

void EngineScreenHost::presentRect(const Surface& display, int x, int y, int w, int h) {
  engine_.platform().presentRect(display, x, y, w, h);
}

void EngineScreenHost::lockMenus(bool locked) { engine_.input().lockMenus(locked); }

bool EngineScreenHost::inPlay() const { return engine_.playMode() == PlayMode::Play; }

bool EngineScreenHost::inHistory() const { return engine_.playMode() == PlayMode::History; }

bool EngineScreenHost::inMapScreen() const { return engine_.playMode() == PlayMode::MapScreen; }

int32_t EngineScreenHost::choiceActive() const { return engine_.wait().choiceActive; }

bool EngineScreenHost::windowShown() const { return engine_.textWindow().windowShown(); }

int EngineScreenHost::windowOriginX() const { return engine_.textWindow().originX(); }

int EngineScreenHost::windowOriginY() const { return engine_.textWindow().originY(); }

bool EngineScreenHost::skipping() const { return engine_.flags().skipLevel != 0; }

bool EngineScreenHost::effectRunning() const { return engine_.flags().effectRunning; }

bool EngineScreenHost::backgroundAnimationRunning() const {
  // Asked of the input services rather than read from the effects, so the answer is whatever the
  // engine's InputServices implementation reports.
  return engine_.inputServices().backgroundAnimationRunning();
}

int32_t EngineScreenHost::replayKind() const { return engine_.interpreter().state().replayKind; }

bool EngineScreenHost::alreadyRead() const { return engine_.interpreter().state().alreadyRead; }

bool EngineScreenHost::seenSetting() const { return engine_.settings().seen; }

Surface& EngineScreenHost::windowStrip() { return engine_.textWindow().strip(); }

Surface& EngineScreenHost::keptWindowStrip() { return engine_.textWindow().keptStrip(); }

Surface& EngineScreenHost::screen() { return engine_.screenSurface(); }

Surface& EngineScreenHost::display() { return engine_.displaySurface(); }

// The level is written straight to the flags with no range check; skipping() reads any nonzero
// level as skipping.
void EngineScreenHost::setSkipLevel(int32_t level) { engine_.flags().skipLevel = level; }

void EngineScreenHost::hideTextWindow() { engine_.input().hideTextWindow(); }

void EngineScreenHost::quickSave() { engine_.saves().quickSave(); }

void EngineScreenHost::askQuickLoad() {
  // The question is converted to SJIS once, on the first call, and kept in a function-local
  // static; kAskQuickLoad is the purpose handed to the box with it.
  static const std::string question = utf8ToSjis("ロードしてよろしいですか？");
  engine_.yesNoBox().askYesNo(question, kAskQuickLoad);
}

void EngineScreenHost::openBacklog() { engine_.inputServices().openBacklog(); }

void EngineScreenHost::replayLastVoice() { engine_.sound().replayLastVoice(); }

void EngineScreenHost::openSettingsScreen() { engine_.inputServices().openSettingsScreen(); }

void EngineScreenHost::toggleWindowPosition() { engine_.textWindow().toggleWindowPosition(true); }

// The host's flag means back and the input services' flag means forward, so it is inverted:
// stepPageHistory(true) asks for forward = false.
void EngineScreenHost::stepPageHistory(bool back) { engine_.inputServices().stepPageHistory(!back); }

void Engine::loadPlayScreens() {
  // The text window is given the quick buttons as its decorations; then the quick buttons and the
  // yes/no box load their pictures from the engine's picture store.
  textWindow_.setDecorations(&quickButtons_);
  quickButtons_.loadQuickButtons(pictures_);
  yesNoBox_.loadPanelPictures(pictures_);
}

int GlyphPlainText::print(Surface& surface, std::string_view text, int x, int y, int pixelHeight,
                          uint32_t colour) {
  // Returns whatever the renderer returns; width measures the same text at the same pixel height
  // without drawing.
  return glyphs_.drawPlainText(surface, text, x, y, pixelHeight, colour);
}

int GlyphPlainText::width(std::string_view text, int pixelHeight) {
  return glyphs_.plainTextWidth(text, pixelHeight);
}

}  // namespace corvid
