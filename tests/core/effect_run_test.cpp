// effect, manpu and efxanim in small titles played headless: what the display shows at moments
// inside each step or frame, the window position, the mark's variables, skipping, missing labels
// and pictures, and a stalled engine during the animation.

#include "effect_fixture.h"

namespace corvid::testing {
namespace {

constexpr uint32_t kGrey = 0x808080, kDark = 0x1E140A;

TitleFixture& baseTitle(TitleFixture& title, const std::vector<std::string>& main) {
  return title.script("_config", {"TITLE:Effects", "MAKER_REG:Software\\Corvid", "GAME_ID:ETEST"})
      .script("main", main)
      .script("effect", {"; flashes", ":Flash", "F,100,Fg00,60,F000C,200", ":NEG",
                         "N,50,50,50", "", ":SHAKE", "S,30,4,0,-4,0,0,4", ":LAST", "x,1,2"})
      .entry("qd_gra.cvd", "ABG", entryOf(solid(kGrey)))
      .entry("qd_gra.cvd", "ADARK", entryOf(solid(kDark)));
}

// ---- effect -----------------------------------------------------------------------------------

// The script's first step runs at 20 ms. "F,100,Fg00,60,F000C,200": the screen 20-120, red
// 120-180, black washed over the screen at level 192 180-380, then the screen. A moment at a
// step's very end still shows that step (its wait's last pump comes before the next step).
TEST(EffectRun, ColourFillAndWash) {
  TitleFixture title;
  const std::string dir = baseTitle(title, {"*gra ABG,4", "*effect flash"}).write();
  EffectRun run(dir, at({100, 120, 121, 179, 181, 379, 381}), 600);
  run.run();
  const Bytes grey = bgr(kGrey), red = {0, 0, 255}, washed = {32, 32, 32};  // 128 * 64 >> 8
  const std::vector<Bytes> expected = {grey, grey, red, red, washed, washed, grey};
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(px(run.shot(i), 400, 300), expected[i]) << run.capture.moments[i].ms;
}

// "N,50,50,50": negative 20-70, the screen 70-120, negative 120-170 (255 minus every byte).
TEST(EffectRun, NegativeFlashes) {
  TitleFixture title;
  const std::string dir = baseTitle(title, {"*gra ADARK,4", "*effect NEG"}).write();
  EffectRun run(dir, at({40, 90, 140, 200}), 400);
  run.run();
  const Bytes dark = bgr(kDark), negative = {255 - 0x1E, 255 - 0x14, 255 - 0x0A};
  EXPECT_EQ(px(run.shot(0), 0, 0), negative);
  EXPECT_EQ(px(run.shot(1), 799, 599), dark);
  EXPECT_EQ(px(run.shot(2), 10, 500), negative);
  EXPECT_EQ(px(run.shot(3), 10, 500), dark);
}

// "S,30,4,0,-4,0,0,4": the window (centred at 108, 82 on a 1024x768 desktop) right, left and
// down by 4 for 30 ms each, then back.
TEST(EffectRun, WindowShakeMovesRelativeToWhereItWas) {
  TitleFixture title;
  const std::string dir = baseTitle(title, {"*gra ABG,4", "*effect shake"}).write();
  EffectRun run(dir, at({10, 35, 65, 95, 200}), 300);
  run.run();
  const char* expected[] = {"[108,82]", "[112,82]", "[104,82]", "[108,86]", "[108,82]"};
  for (size_t i = 0; i < 5; ++i)
    EXPECT_TRUE(has(run.state(i), std::string("\"windowPos\":") + expected[i])) << i;
}

// A label the script lacks, a line of no kind, and no "effect" script at all change nothing.
TEST(EffectRun, MissingLabelOrScriptDoesNothing) {
  for (bool withScript : {true, false}) {
    TitleFixture title;
    title.script("_config", {"TITLE:Effects"})
        .script("main", {"*gra ABG,4", "*effect NOPE", "*effect LAST", "*gra ADARK,4"})
        .entry("qd_gra.cvd", "ABG", entryOf(solid(kGrey)))
        .entry("qd_gra.cvd", "ADARK", entryOf(solid(kDark)));
    if (withScript) title.script("effect", {":FLASH", "F000,500", ":LAST", "x,1,2"});
    EffectRun run(title.write(), at({25, 45, 65}), 200);
    run.run();
    // Each effect ends the pass: the three commands take the steps at 20, 40 and 60 ms.
    EXPECT_EQ(px(run.shot(0), 5, 5), bgr(kGrey)) << withScript;
    EXPECT_EQ(px(run.shot(1), 5, 5), bgr(kGrey)) << withScript;
    EXPECT_EQ(px(run.shot(2), 5, 5), bgr(kDark)) << withScript;
    EXPECT_TRUE(has(run.state(2), "\"windowPos\":[108,82]"));
  }
}

// While skipping, "EFX_CUT" (on by default) leaves effects out; with it off they play.
TEST(EffectRun, SkippingWithEffectCutLeavesTheEffectOut) {
  for (const char* settings : {"", "EFX_CUT=0\n"}) {
    TitleFixture title;
    const std::string dir = baseTitle(title, {"*gra ABG,4", "*effect FLASH"}).write();
    EffectRun run(dir, at({150}), 300, settings);
    run.engine.flags().skipLevel = 1;
    run.run();
    const Bytes expected = std::string(settings).empty() ? bgr(kGrey) : Bytes{0, 0, 255};
    EXPECT_EQ(px(run.shot(0), 400, 300), expected) << settings;
  }
}

// ---- manpu ------------------------------------------------------------------------------------

// A 16 x 8 mark, red, its left 8 columns through a full mask and its right 8 through none:
// marked pixels are floor(255 * 255 / 256) red on the left and the stage on the right.
Surface markPicture() {
  Surface s(32, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 32; ++x) {
      uint8_t* p = s.at(x, y);
      const uint8_t v = x < 16 ? 0 : x < 24 ? 255 : 0;
      p[0] = x < 16 ? 0 : v, p[1] = x < 16 ? 0 : v, p[2] = x < 16 ? 255 : v;
    }
  return s;
}

const Bytes kMarked = {0, 0, 254};

// Blinking (mode 2): shown at once, then on timer ticks 4, 8, 12 ... (at 220, 440, 660 ms) on
// and off by bit 2 of the count; static (mode 0): shown until taken away. The next screen
// refresh (gra at 840 ms) takes it away and the ticks no longer draw it.
TEST(EffectRun, CartoonMarkBlinksAndGoesWithTheNextRefresh) {
  struct Case {
    const char* mode;
    std::vector<bool> on;  // at 100, 230, 450, 670, 1200 ms
  };
  const Case cases[] = {{"2", {true, true, false, true, false}},
                        {"0", {true, true, true, true, false}}};
  for (const Case& c : cases) {
    TitleFixture title;
    title.entry("qd_gra.cvd", "MK", entryOf(markPicture()));
    const std::string dir = baseTitle(title, {"*gra ABG,4", std::string("*manpu MK,") + c.mode + ",100,50",
                                              "%15", "*gra ABG,4", "%100"})
                                .write();
    EffectRun run(dir, at({100, 230, 450, 670, 1200}), 1300);
    run.run();
    for (size_t i = 0; i < c.on.size(); ++i) {
      const Surface& d = run.shot(i);
      EXPECT_EQ(px(d, 100, 50), c.on[i] ? kMarked : bgr(kGrey)) << c.mode << " " << i;
      EXPECT_EQ(px(d, 107, 57), c.on[i] ? kMarked : bgr(kGrey)) << c.mode << " " << i;
      EXPECT_EQ(px(d, 108, 50), bgr(kGrey)) << c.mode << " " << i;  // through no mask
    }
    EXPECT_EQ(sVar(run.state(0), 32), 100);
    EXPECT_EQ(sVar(run.state(0), 33), 50);
    EXPECT_FALSE(run.engine.effects().mark.active());
  }
}

// A picture that is missing keeps the mark loaded before; the place comes from S32 and S33
// (start 520, 30) when the command gives none.
TEST(EffectRun, CartoonMarkKeepsItsPictureAndPlace) {
  TitleFixture title;
  title.entry("qd_gra.cvd", "MK", entryOf(markPicture()));
  const std::string dir =
      baseTitle(title, {"*gra ABG,4", "*manpu MK", "*manpu NOPE,0,300,200", "%100"}).write();
  EffectRun run(dir, at({100}), 200);
  run.run();
  EXPECT_EQ(px(run.shot(0), 520, 30), kMarked);
  EXPECT_EQ(px(run.shot(0), 300, 200), kMarked);
  EXPECT_EQ(run.engine.effects().mark.width(), 16);
}

// ---- efxanim ----------------------------------------------------------------------------------

// Frame k: colour (40 k, 0, 0) over 800 columns; a mask of 255 on the left half and 128 on the
// right: floor(c * 255 / 256) on the left, floor(128 * 127 / 256) + floor(c * 128 / 256) on the
// right.
Surface effectFrame(int k) {
  Surface s(1600, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 1600; ++x) {
      uint8_t* p = s.at(x, y);
      const uint8_t v = x < 800 ? uint8_t(40 * (k + 1)) : x < 1200 ? 255 : 128;
      p[0] = x < 800 ? 0 : v, p[1] = x < 800 ? 0 : v, p[2] = v;
    }
  return s;
}

std::string effectTitle(TitleFixture& title, const std::vector<std::string>& main) {
  for (int k = 0; k < 3; ++k) title.entry("qd_gra.cvd", "FX_00" + std::to_string(k), entryOf(effectFrame(k)));
  return baseTitle(title, main).write();
}

// The frame number a moment shows (its left half), -1 for the plain screen.
int frameShown(const Surface& d) {
  for (int k = 0; k < 3; ++k)
    if (px(d, 100, 300) == Bytes{0, 0, uint8_t(40 * (k + 1) * 255 / 256)} &&
        px(d, 600, 300) == Bytes{63, 63, uint8_t(63 + 20 * (k + 1))})
      return k;
  return px(d, 100, 300) == bgr(kGrey) ? -1 : -2;
}

std::vector<int> framesShown(const EffectRun& run) {
  std::vector<int> out;
  for (const Capture::Moment& m : run.capture.moments) out.push_back(frameShown(m.display));
  return out;
}

// "FX,40,0,1,2,1,0": 40 ms each from 20 ms, then the screen; with no sequence 0, 1, 2 ... every
// 50 ms until FX_003, which is missing. A stall of 60 ms from 50 makes the frame due at 60 late
// (shown at 110); the next wait reports two periods, so entry 2 is skipped.
TEST(EffectRun, EffectAnimationPlaysItsFramesOverTheScreen) {
  struct Case {
    const char* command;
    std::string events;
    std::vector<int> frames;
  };
  const Case cases[] = {
      {"*efxanim FX,40,0,1,2,1,0", at({40, 80, 120, 160, 200, 300}), {0, 1, 2, 1, 0, -1}},
      {"*efxanim FX", at({40, 90, 140, 170, 171, 300}), {0, 1, 2, 2, -1, -1}},
      {"*efxanim FX,40,0,1,2,1,0", "50 stall 60\n" + at({115, 135, 175, 179, 185, 300}),
       {1, 1, 1, 1, 0, -1}},
  };
  for (const Case& c : cases) {
    TitleFixture title;
    EffectRun run(effectTitle(title, {"*gra ABG,4", c.command}), c.events, 400);
    run.run();
    EXPECT_EQ(framesShown(run), c.frames) << c.command << " " << c.events;
    EXPECT_TRUE(has(run.state(5), "\"busyCount\":0,"));
    EXPECT_TRUE(has(run.state(5), "\"effectRunning\":false"));
  }
}

}  // namespace
}  // namespace corvid::testing
