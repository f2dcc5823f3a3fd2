/*
 * Forwards each backlog and page-history request to the engine's sound, input, quick buttons,
 * glyphs, settings, play mode or platform; it keeps no state of its own beyond the engine
 * reference.
 */
#include "core/backlog_host.h"

#include "core/engine.h"
#include "data/sjis.h"

namespace corvid {

void EngineBacklogHost::playVoiceOrSound(std::string_view name) {
  engine_.sound().playVoiceOrSound(name);
}

void EngineBacklogHost::lockMenus(bool locked) { engine_.input().lockMenus(locked); }

void EngineBacklogHost::redrawQuickButtons() { engine_.inputServices().redrawQuickButtons(); }

// The default face while the glyph renderer draws plain text elsewhere; otherwise the settings'
// Shift-JIS font name, converted to UTF-8.
std::string EngineBacklogHost::systemTextFace() const {
  if (!engine_.glyphs().plainTextInTextFace()) return BacklogScreen::kDefaultFace;
  return sjisToUtf8(engine_.settings().fontName);
}

// Closing the view always returns to Play, whatever mode was set before.
void EngineBacklogHost::setHistoryMode(bool on) {
  engine_.setPlayMode(on ? PlayMode::History : PlayMode::Play);
}

void EngineBacklogHost::present(const Surface& display) { engine_.platform().present(display); }

void EngineBacklogHost::presentRect(const Surface& display, int x, int y, int w, int h) {
  engine_.platform().presentRect(display, x, y, w, h);
}

}  // namespace corvid
