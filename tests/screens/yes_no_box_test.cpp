// The yes/no box: the plain band's darkening by rows, its texts and colours, the one answer area
// of the plain box, the panel where the no answer wins an overlap, and what each click answers.

#include "screens/yes_no_box.h"

#include <gtest/gtest.h>

#include "data/sjis.h"
#include "screen_fakes.h"

namespace corvid {
namespace {

using testing::FakeHost;
using testing::FakeText;
using testing::filled;

struct BoxRig {
  GameConfig config;
  FakeHost host;
  FakeText text;
  int32_t open = 0;
  int quickLoads = 0, titleReturns = 0, redraws = 0;
  YesNoBox box{config, YesNoSurfaces{host.screenSurface, host.displaySurface}, text, text, host,
               open,
               YesNoActions{[this] { ++quickLoads; }, [this] { ++titleReturns; },
                            [this] { ++redraws; }}};
  BoxRig() {
    host.screenSurface.fill(0xC8C8C8);  // grey 200
    host.displaySurface = host.screenSurface;
  }
};

TEST(YesNoBox, ThePlainBandDarkensTowardsItsMiddle) {
  BoxRig rig;
  rig.box.askYesNo("Q", kAskQuickLoad);
  EXPECT_EQ(rig.open, kAskQuickLoad);
  EXPECT_TRUE(rig.host.locked);
  const struct { int row; uint8_t value; } rows[] = {
      {149, 200}, {150, 199}, {151, 189}, {165, 58}, {166, 49}, {221, 49}, {222, 58},
      {237, 199}, {238, 200},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(rig.host.screenSurface.at(400, r.row)[0], r.value) << "row " << r.row;
    EXPECT_EQ(rig.host.displaySurface.at(0, r.row)[2], r.value) << "row " << r.row;
  }
  // The question centred (10 px a byte here), "はい" grey and "いいえ" yellow.
  const std::vector<std::string> printed = {
      "Q@395,12#16777215", utf8ToSjis("はい") + "@300,44#8421504",
      utf8ToSjis("いいえ") + "@390,44#65535"};
  EXPECT_EQ(rig.text.printed, printed);
}

TEST(YesNoBox, OnlyHaiHasAnAreaInThePlainBox) {
  BoxRig rig;
  const struct { int x, y; int32_t answer; } cases[] = {
      {300, 194, 1}, {369, 223, 1}, {299, 194, 0}, {370, 200, 0}, {300, 193, 0}, {300, 224, 0},
      {420, 200, 0},  // "いいえ" has none
  };
  for (const auto& c : cases) EXPECT_EQ(rig.box.answerAt(c.x, c.y), c.answer) << c.x << "," << c.y;
}

TEST(YesNoBox, HoverSwapsTheColoursOnTheDisplayOnly) {
  BoxRig rig;
  rig.box.askYesNo("Q", kAskReturnToTitle);
  const Surface screen = rig.host.screenSurface;
  rig.text.printed.clear();
  rig.box.yesNoHover(310, 200);
  EXPECT_EQ(rig.box.yesNoAnswer(), 1);
  const std::vector<std::string> lit = {utf8ToSjis("はい") + "@300,44#65535",
                                        utf8ToSjis("いいえ") + "@390,44#8421504"};
  EXPECT_EQ(rig.text.printed, lit);
  rig.box.yesNoHover(311, 201);  // no change: nothing drawn
  EXPECT_EQ(rig.text.printed.size(), 2u);
  rig.box.yesNoHover(10, 10);
  EXPECT_EQ(rig.box.yesNoAnswer(), 0);
  EXPECT_EQ(rig.text.printed.back(), utf8ToSjis("いいえ") + "@390,44#65535");
  EXPECT_EQ(rig.host.screenSurface.pixels, screen.pixels);
}

TEST(YesNoBox, ClicksAnswer) {
  const struct { bool right; int x, y; int32_t purpose; int loads, returns; } cases[] = {
      {false, 310, 200, kAskQuickLoad, 1, 0},
      {false, 310, 200, kAskReturnToTitle, 0, 1},
      {true, 310, 200, kAskQuickLoad, 0, 0},   // the right button answers no
      {false, 500, 200, kAskQuickLoad, 0, 0},  // anywhere else answers no
  };
  for (const auto& c : cases) {
    BoxRig rig;
    const Surface before = rig.host.screenSurface;
    rig.box.askYesNo("Q", c.purpose);
    rig.box.yesNoHover(c.x, c.y);
    rig.box.yesNoClick(c.right, false);
    EXPECT_EQ(rig.quickLoads, c.loads);
    EXPECT_EQ(rig.titleReturns, c.returns);
    EXPECT_EQ(rig.open, 0);
    EXPECT_EQ(rig.redraws, 1);
    EXPECT_FALSE(rig.host.locked);
    EXPECT_EQ(rig.host.screenSurface.pixels, before.pixels) << "the box is taken off";
    EXPECT_EQ(rig.host.displaySurface.pixels, before.pixels);
  }
}

TEST(YesNoBox, KeepClearsTheStateButLeavesTheBox) {
  BoxRig rig;
  rig.box.askYesNo("Q", kAskQuickLoad);
  const Surface drawn = rig.host.screenSurface;
  rig.box.yesNoClick(false, true);
  EXPECT_EQ(rig.open, 0);
  EXPECT_EQ(rig.quickLoads, 0);
  EXPECT_EQ(rig.host.screenSurface.pixels, drawn.pixels);
}

// Panel at (100, 200), 300 x 100; yes 60 x 30 at (20, 50), no at (60, 50): they overlap in
// screen columns 160..179.
struct PanelRig : BoxRig {
  PanelRig() {
    config.panelUse = 1;
    config.panelBase = {100, 200};
    config.panelYes = {20, 50};
    config.panelNo = {60, 50};
    Surface panel = filled(300, 200, 0x102030);
    Surface answer = filled(60, 60, 0x405060), lit = filled(60, 60, 0x708090);
    for (Surface* s : {&panel, &answer, &lit})  // opaque coverage rows
      for (int y = s->height / 2; y < s->height; ++y) std::fill(s->row(y), s->row(y) + s->stride(), 255);
    box.setPanelPictures(panel, answer, lit, answer, lit);
  }
};

TEST(YesNoBox, ThePanelsNoAnswerWinsWhereTheAnswersOverlap) {
  PanelRig rig;
  rig.box.askYesNo("Q", kAskQuickLoad);
  EXPECT_EQ(rig.text.printed, std::vector<std::string>{"Q@140,30/13"});
  const struct { int x, y; int32_t answer; } cases[] = {
      {120, 250, 1}, {159, 279, 1}, {160, 250, 2}, {179, 250, 2}, {219, 279, 2},
      {119, 250, 0}, {220, 250, 0}, {150, 249, 0}, {150, 280, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(rig.box.answerAt(c.x, c.y), c.answer) << c.x << "," << c.y;
  // The lit answer is shown over the box on the display; the screen keeps the box.
  rig.box.yesNoHover(130, 260);
  const uint8_t* shown = rig.host.displaySurface.at(130, 260);
  EXPECT_EQ(shown[0], 0x70 * 255 / 256);
  EXPECT_EQ(rig.host.screenSurface.at(130, 260)[0], 0x40 * 255 / 256);
  rig.box.yesNoHover(170, 260);
  rig.box.yesNoClick(false, false);
  EXPECT_EQ(rig.quickLoads, 0);
  EXPECT_EQ(rig.host.screenSurface.at(130, 260)[0], 200);
}

}  // namespace
}  // namespace corvid
