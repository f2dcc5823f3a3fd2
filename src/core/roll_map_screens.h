#pragma once
// The engine's side of the staff rolls, the day panel and the partner choice: it owns the four
// screens, carries out their commands (roll, sroll, map, counter, chgprm), runs their part of
// the two clocks, passes them the input of their play modes, and gives them what they need of
// the engine (the clock and message pump, the display, the play mode, the menus, sound, the
// engine flags).

#include "core/play_mode.h"
#include "platform/platform.h"
#include "screens/day_panel.h"
#include "screens/partner_choice.h"
#include "screens/picture_roll.h"
#include "screens/text_roll.h"
#include "script/command_owners.h"

namespace corvid {

class Engine;

struct RollMapSurfaces {
  Surface& stage;
  Surface& screen;
  Surface& work;
  Surface& display;
};

class RollMapScreens final : public RollHost, public PartnerChoiceHost {
 public:
  RollMapScreens(Engine& engine, RollMapSurfaces surfaces);

  // ---- Commands -----------------------------------------------------------------------------
  // roll, sroll, map, counter and chgprm.
  int carryOut(const OwnedCommand& command);

  // ---- Start-up, clocks, paint ----------------------------------------------------------------
  void loadDayPanel() { dayPanel_.loadDayPanel(); }
  // The idle tick's work in StaffRoll (the picture roll's fade) and MapScreen (the blink).
  void idleTick(PlayMode mode);
  // The timer's work in StaffRoll; true when it ends the tick there.
  bool timerTick(PlayMode mode);
  // What the paint shows in MapScreen.
  const Surface& mapScreenPicture() const { return partnerChoice_.shownSurface(); }
  // The text window was restored onto the screen surface: the day panel goes over it in Play
  // with S4 set outside full-screen text mode.
  void textWindowRestored();

  // ---- Input and the close question ------------------------------------------------------------
  void hover(PlayMode mode, int x, int y);
  void click(PlayMode mode, MouseButton button);
  // The quit question is up (the text roll pauses) or gone; confirmed stops the text roll.
  void closeQuestion(bool up) { textRoll_.setPaused(up); }
  void closeConfirmed() { textRoll_.abort(); }

  TextRoll& textRoll() { return textRoll_; }
  PictureRoll& pictureRoll() { return pictureRoll_; }
  DayPanel& dayPanel() { return dayPanel_; }
  PartnerChoice& partnerChoice() { return partnerChoice_; }

  // ---- RollHost and PartnerChoiceHost ----------------------------------------------------------
  uint32_t millis() override;
  void sleep(uint32_t ms) override;
  bool pumpMessages() override;
  void present(const Surface& display) override;
  void lockMenus(bool locked) override;
  const ScriptImage* loadRollScript(std::string_view name) override;
  void setStaffRollMode(bool on) override;
  void playMusic(int32_t track) override;
  void stopSkipping() override;
  void setBusy(bool busy) override;
  void setMapScreenMode(bool on) override;
  void setEffectRunning(bool running) override;
  bool effectRequested() const override;
  void clearEffectRequest() override;
  void playVoice(std::string_view name) override;
  bool voicePlaying() const override;
  void hideWindowAndShow(std::string_view arguments) override;

 private:
  Engine& engine_;
  RollMapSurfaces s_;
  TextRoll textRoll_;
  PictureRoll pictureRoll_;
  DayPanel dayPanel_;
  PartnerChoice partnerChoice_;
};

}  // namespace corvid
