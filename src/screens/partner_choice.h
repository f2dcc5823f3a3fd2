#pragma once
// The partner choice (`map` and `counter` LETTERS): one or two character cards and a third
// button over the darkened screen. The cards blink between two frames; the one under the
// pointer shows its hovered frames. The pick is stored in V10 (1 first card, 2 second card,
// 3 third button) after a short animation with the picked character's voice, and the screen
// turns black. Between opening and pick the play mode is MapScreen: the idle tick runs `tick`,
// moves go to `hover` and left clicks to `click`.
//
// Pictures: four sets of seven, "0%d_c1" .. "0%d_ok" with the set's number, each colour beside
// its mask. Set 1 is the third button; sets 2, 3, 4 the characters "M", "T", "K".

#include <array>
#include <cstdint>
#include <string_view>

#include "gfx/frame_pacer.h"
#include "gfx/picture_loader.h"
#include "gfx/surface.h"
#include "script/variables.h"

namespace corvid {

class PartnerChoiceHost : public PacerClock {
 public:
  virtual void present(const Surface& display) = 0;
  // The menus' lock, with the menus brought up to date.
  virtual void lockMenus(bool locked) = 0;
  virtual void stopSkipping() = 0;              // skipLevel 0
  virtual void setBusy(bool busy) = 0;          // busyCount 1 or 0
  virtual void setMapScreenMode(bool on) = 0;   // PlayMode MapScreen, else Play
  virtual void setEffectRunning(bool running) = 0;
  virtual bool effectRequested() const = 0;     // a click came during the animation
  virtual void clearEffectRequest() = 0;
  virtual void playVoice(std::string_view name) = 0;
  virtual bool voicePlaying() const = 0;
  // The text window counts as hidden; then the picture command "gra " with `arguments`.
  virtual void hideWindowAndShow(std::string_view arguments) = 0;
};

struct PartnerChoiceContext {
  PartnerChoiceHost& host;
  PictureLoader& pictures;
  VariableSpaces& vars;
  Surface& stage;
  Surface& screen;
  Surface& work;
  Surface& display;
};

class PartnerChoice {
 public:
  enum Item : int32_t { None = 0, FirstCard = 1, SecondCard = 2, ThirdButton = 3 };
  enum Phase : int32_t { Opening = 0, Choosing = 1, Chosen = 2 };
  static constexpr int kDarken = 100;          // the background: the saved screen x 100 / 256
  static constexpr int kFadeStep = 16, kFadePeriodMs = 30;
  static constexpr int kPauseMs = 500;         // before the third button slides in
  static constexpr int kSlideStep = 10, kSlidePeriodMs = 20;
  static constexpr int kPickWaitSteps = 25, kPickWaitStepMs = 100;
  static constexpr int kResultVariable = 10;   // V10

  explicit PartnerChoice(PartnerChoiceContext context) : c_(context), pacer_(context.host) {}

  // openPartnerChoice: an unknown first letter does nothing.
  void open(std::string_view letters);
  // partnerChoiceTick: every 16th pass the display shows the other blink frame.
  void tick();
  // partnerChoiceHover: the item under (x, y), drawn hovered when it changed.
  void hover(int x, int y);
  // partnerChoiceClick (left button): the hovered item is picked.
  void click();
  // What a repaint shows: the blink frame of the moment.
  const Surface& shownSurface() const { return showsScreen() ? c_.screen : c_.stage; }

  int32_t first() const { return first_; }
  int32_t second() const { return second_; }
  int32_t phase() const { return phase_; }
  int32_t hovered() const { return hover_; }
  bool opening() const { return opening_; }

  // The item at (x, y) of the layout; the second card only when there is one.
  static Item itemAt(int x, int y, bool twoCards);

 private:
  struct PictureSet {
    Surface c1, c2, n1, n2, o1, o2, ok;
  };

  void loadSets();
  void draw();
  void drawItem(Item item, Surface& frame1, Surface* frame2);
  const PictureSet& setOf(Item item) const;
  void showBlink();
  bool showsScreen() const { return (blink_ & 16) != 0; }
  void show(const Surface& s);
  void crossFadeIn();
  void slideThirdButtonIn();
  void showPick();
  void shortExit(const PictureSet& set);
  void fullExit(const PictureSet& set);
  void fadeOutFrom(int v, const PictureSet& set, bool moving);
  bool windowGone() const { return !pacer_.windowOpen(); }

  PartnerChoiceContext c_;
  FramePacer pacer_;
  std::array<PictureSet, 4> sets_;  // set s at s - 1
  Surface saved_;                    // the scene as it was at opening
  int32_t first_ = 0;                // 1 "M", 2 "T", 3 "K"
  int32_t second_ = 0;               // likewise, 0 none
  int32_t phase_ = Opening;
  int32_t hover_ = None;
  int32_t lastHover_ = None;
  bool opening_ = false;             // opening or picking: hover and clicks wait
  uint32_t blink_ = 0;               // passes of the idle tick
};

}  // namespace corvid
