// The partner choice's layout and blink on a clock of the test's own: which item lies under a
// point (the edges of every hit area), and on which passes of the idle tick the cards blink.

#include <gtest/gtest.h>

#include "screens/partner_choice.h"

namespace corvid {
namespace {

TEST(PartnerChoice, HitAreas) {
  using P = PartnerChoice;
  struct Case {
    int x, y;
    bool twoCards;
    P::Item item;
  };
  const Case cases[] = {
      {30, 0, true, P::FirstCard},    {299, 319, true, P::FirstCard},
      {29, 100, true, P::None},       {300, 100, true, P::None},
      {100, 320, true, P::None},      {500, 0, true, P::SecondCard},
      {769, 319, true, P::SecondCard}, {499, 100, true, P::None},
      {770, 100, true, P::None},      {600, 100, false, P::None},  // one card: nothing there
      {265, 280, true, P::FirstCard},  // the first card lies over the button's corner
      {300, 280, true, P::ThirdButton}, {534, 599, true, P::ThirdButton},
      {264, 400, true, P::None},      {535, 400, true, P::None},
      {400, 279, true, P::None},      {520, 300, true, P::SecondCard},
  };
  for (const Case& c : cases)
    EXPECT_EQ(P::itemAt(c.x, c.y, c.twoCards), c.item) << c.x << "," << c.y;
}

// A host on a clock that moves when slept; it counts what is shown.
class Host final : public PartnerChoiceHost {
 public:
  uint32_t now = 0;
  int presents = 0;
  bool mapMode = false, busy = false, locked = false;
  uint32_t millis() override { return now; }
  void sleep(uint32_t ms) override { now += ms; }
  bool pumpMessages() override { return true; }
  void present(const Surface&) override { ++presents; }
  void lockMenus(bool l) override { locked = l; }
  void stopSkipping() override {}
  void setBusy(bool b) override { busy = b; }
  void setMapScreenMode(bool on) override { mapMode = on; }
  void setEffectRunning(bool) override {}
  bool effectRequested() const override { return false; }
  void clearEffectRequest() override {}
  void playVoice(std::string_view) override {}
  bool voicePlaying() const override { return false; }
  void hideWindowAndShow(std::string_view) override {}
};

struct Rig {
  Archives archives;  // no pictures: the cards draw nothing
  PictureLoader pictures{archives};
  VariableSpaces vars;
  Surface stage{800, 600}, screen{800, 600}, work{800, 600}, display{800, 600};
  Host host;
  PartnerChoice choice{PartnerChoiceContext{host, pictures, vars, stage, screen, work, display}};
};

// The opening takes the cross-fade (17 frames, 30 ms apart), half a second, and the button's
// slide (33 frames, 20 ms apart); then the 15th, 31st, 47th ... pass shows the other frame,
// the stage surface first.
TEST(PartnerChoice, OpeningAndBlink) {
  Rig rig;
  rig.choice.open("mt");
  EXPECT_EQ(rig.choice.first(), 1);
  EXPECT_EQ(rig.choice.second(), 2);
  EXPECT_EQ(rig.choice.phase(), PartnerChoice::Choosing);
  EXPECT_EQ(rig.host.now, 480u + 500u + 660u);
  EXPECT_TRUE(rig.host.mapMode);
  EXPECT_FALSE(rig.host.busy);
  EXPECT_FALSE(rig.host.locked);
  std::vector<int> shown;
  std::vector<bool> screenShown;
  for (int pass = 1; pass <= 48; ++pass) {
    const int before = rig.host.presents;
    rig.choice.tick();
    if (rig.host.presents == before) continue;
    shown.push_back(pass);
    screenShown.push_back(&rig.choice.shownSurface() == &rig.screen);
  }
  EXPECT_EQ(shown, (std::vector<int>{15, 31, 47}));
  EXPECT_EQ(screenShown, (std::vector<bool>{false, true, false}));
}

TEST(PartnerChoice, AnUnknownFirstLetterOpensNothing) {
  for (const char* letters : {"", "X", "xM", " M"}) {
    Rig rig;
    rig.choice.open(letters);
    EXPECT_EQ(rig.host.now, 0u) << letters;
    EXPECT_FALSE(rig.host.mapMode) << letters;
  }
}

}  // namespace
}  // namespace corvid
