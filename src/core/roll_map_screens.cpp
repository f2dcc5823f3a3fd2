/*
 * Routes the roll, sroll, map, counter and chgprm commands to the text roll, the picture roll and
 * the partner choice, and passes them the idle tick, timer tick, hover and click of the StaffRoll
 * and MapScreen play modes. It also answers their host calls by reaching into the engine's
 * platform, input, interpreter, sound and flags. All four screens are built over the same stage
 * and screen surfaces, so what one draws on them the others see. The screens switch the engine's
 * play mode themselves, through setStaffRollMode and setMapScreenMode.
 */
#include "core/roll_map_screens.h"

#include "core/engine.h"
#include "gfx/picture_draw.h"

namespace corvid {

namespace {

// A roll's name: the first word of the argument.
std::string_view rollName(std::string_view argument) {
  // Leading blanks and tabs are skipped, and the name ends at the next blank or tab, or at the end
  // of the text when there is none: " ending 2" gives "ending". An argument of only blanks gives
  // an empty name, which loadRollScript turns away before the interpreter is asked.
  const size_t start = argument.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  argument.remove_prefix(start);
  return argument.substr(0, argument.find_first_of(" \t"));
}

}  // namespace

// Both rolls get the same context, with this object as their host; the partner choice also gets
// the work surface, and the day panel gets no host at all.
RollMapScreens::RollMapScreens(Engine& engine, RollMapSurfaces surfaces)
    : engine_(engine),
      s_(surfaces),
      textRoll_(RollContext{*this, engine.pictures(), engine.glyphs(), surfaces.stage,
                            surfaces.screen, surfaces.display}),
      pictureRoll_(RollContext{*this, engine.pictures(), engine.glyphs(), surfaces.stage,
                               surfaces.screen, surfaces.display}),
      dayPanel_(engine.pictures(), engine.vars(), surfaces.stage, surfaces.screen),
      partnerChoice_(PartnerChoiceContext{*this, engine.pictures(), engine.vars(), surfaces.stage,
                                          surfaces.screen, surfaces.work, surfaces.display}) {}

// ---- Commands -------------------------------------------------------------------------------

int RollMapScreens::carryOut(const OwnedCommand& command) {
  // map and counter both open the partner choice with the whole argument text, not only its first
  // word. chgprm only copies the screen surface onto the display and shows it. Other ids do
  // nothing here, and for every id the command table's result is returned.
  const std::string_view a = command.arguments;
  switch (command.id) {
    case CommandId::Roll: textRoll_.roll(rollName(a)); break;
    case CommandId::SRoll: pictureRoll_.sroll(rollName(a)); break;
    case CommandId::Map:
    case CommandId::Counter: partnerChoice_.open(a); break;
    case CommandId::ChgPrm:
      copyFrame(s_.screen, s_.display);
      present(s_.display);
      break;
    default: break;
  }
  return commandInfo(command.id).result;
}

// ---- Clocks and the day panel ----------------------------------------------------------------

void RollMapScreens::idleTick(PlayMode mode) {
  // The picture roll's fade is stepped from the idle tick as well as from the timer.
  if (mode == PlayMode::StaffRoll) pictureRoll_.fadeTick();
  if (mode == PlayMode::MapScreen) partnerChoice_.tick();
}

bool RollMapScreens::timerTick(PlayMode mode) {
  // Outside StaffRoll the caller's timer work goes on; in StaffRoll this returns true after the
  // fade step.
  if (mode != PlayMode::StaffRoll) return false;
  pictureRoll_.fadeTick();
  return true;
}

void RollMapScreens::textWindowRestored() {
  // The panel is skipped outside Play and whenever S[160] is nonzero. It is drawn for the
  // interpreter's current replay kind.
  if (engine_.playMode() != PlayMode::Play || engine_.vars().S[160] != 0) return;
  dayPanel_.drawDayPanel(engine_.interpreter().state().replayKind);
}

// ---- Input ----------------------------------------------------------------------------------

void RollMapScreens::hover(PlayMode mode, int x, int y) {
  if (mode == PlayMode::MapScreen) partnerChoice_.hover(x, y);
}

// Any click asks the picture roll to end (the text roll takes no notice); the partner choice
// takes the left button.
void RollMapScreens::click(PlayMode mode, MouseButton button) {
  if (mode == PlayMode::StaffRoll) pictureRoll_.click();
  // A right or middle click in MapScreen is dropped.
  if (mode == PlayMode::MapScreen && button == MouseButton::Left) partnerChoice_.click();
}

// ---- What the screens need of the engine ----------------------------------------------------------

uint32_t RollMapScreens::millis() { return engine_.platform().millis(); }

void RollMapScreens::sleep(uint32_t ms) { engine_.platform().sleep(ms); }

bool RollMapScreens::pumpMessages() {
  // Reports whether the window is still open after the pump, so a screen's wait can stop when the
  // window was closed during it.
  engine_.pumpMessages();
  return engine_.platform().windowOpen();
}

void RollMapScreens::present(const Surface& display) { engine_.platform().present(display); }

void RollMapScreens::lockMenus(bool locked) { engine_.input().lockMenus(locked); }

const ScriptImage* RollMapScreens::loadRollScript(std::string_view name) {
  // Returns null for an empty name or a failed load; otherwise it returns the interpreter's aux
  // image, which that load targeted.
  if (name.empty() || !engine_.interpreter().loadScript(name, ScriptTarget::Aux)) return nullptr;
  return &engine_.interpreter().images().aux;
}

void RollMapScreens::setStaffRollMode(bool on) {
  // Leaving the staff roll always returns to Play, whatever mode was set before it.
  engine_.setPlayMode(on ? PlayMode::StaffRoll : PlayMode::Play);
}

void RollMapScreens::playMusic(int32_t track) { engine_.sound().playMusic(track); }

void RollMapScreens::stopSkipping() { engine_.flags().skipLevel = 0; }

// busyCount is set, not counted up or down, so setBusy(false) clears any count other code had
// raised.
void RollMapScreens::setBusy(bool busy) { engine_.flags().busyCount = busy ? 1 : 0; }

void RollMapScreens::setMapScreenMode(bool on) {
  // As with the staff roll, leaving the map screen always returns to Play.
  engine_.setPlayMode(on ? PlayMode::MapScreen : PlayMode::Play);
}

void RollMapScreens::setEffectRunning(bool running) { engine_.flags().effectRunning = running; }

// Any nonzero request counts, including the value 2 that ScriptHost::askAfterCloseRequest treats
// as a recorded close, and clearEffectRequest drops that too.
bool RollMapScreens::effectRequested() const { return engine_.flags().effectRequest != 0; }

void RollMapScreens::clearEffectRequest() { engine_.flags().effectRequest = 0; }

void RollMapScreens::playVoice(std::string_view name) { engine_.sound().playVoiceOrSound(name); }

bool RollMapScreens::voicePlaying() const { return engine_.sound().isVoicePlaying(); }

// Only the shown flag matters: the next text starts a new page, which clears the grid.
void RollMapScreens::hideWindowAndShow(std::string_view arguments) {
  engine_.textWindow().declareWindowShown(false);
  // The argument text goes unchanged to the picture operation of gra.
  engine_.scene().gra(arguments);
}

}  // namespace corvid
