// bg_anim in small titles played headless: the order and rate of the frames of a looping
// animation on the idle ticks, a one-shot run (also with a stalled engine), END and RELEASE,
// a new shorter sequence, the menus while it runs, the displaced (OFS) frames' blend, and the
// text window kept on every frame.

#include "effect_fixture.h"

namespace corvid::testing {
namespace {

constexpr uint32_t kGrey = 0x808080, kA = 0x0000C0, kB = 0x00C000, kC = 0xC00000, kD = 0x404040;

std::string writeTitle(TitleFixture& title, const std::vector<std::string>& main,
                       const std::vector<std::string>& config = {}) {
  std::vector<std::string> lines = {"TITLE:Anim", "MAKER_REG:Software\\Corvid", "GAME_ID:ETEST"};
  lines.insert(lines.end(), config.begin(), config.end());
  return title.script("_config", lines)
      .script("main", main)
      .entry("qd_gra.cvd", "ABG", entryOf(solid(kGrey)))
      .entry("qd_gra.cvd", "A", entryOf(solid(kA)))
      .entry("qd_gra.cvd", "B", entryOf(solid(kB)))
      .entry("qd_gra.cvd", "C", entryOf(solid(kC)))
      .entry("qd_gra.cvd", "D", entryOf(solid(kD)))
      .write();
}

// The colour each moment shows at the screen's centre.
std::vector<Bytes> centres(const EffectRun& run) {
  std::vector<Bytes> out;
  for (const Capture::Moment& m : run.capture.moments) out.push_back(px(m.display, 400, 300));
  return out;
}

// The step at 20 ms builds the frames; idle tick n starts at 20 (n - 1) ms and the tick on
// passes that are multiples of the speed (3) draws: at 40, 100, 160, 220 ms. The position
// starts at frame 0 as shown, so B comes first. A moment at a draw's very time still shows the
// frame before (events are handled before the tick).
TEST(BgAnimRun, LoopingFramesFollowTheSequenceEverySpeedPasses) {
  struct Case {
    const char* command;
    std::vector<uint32_t> frames;
  };
  const Case cases[] = {
      {"*bg_anim 3,A,B,C", {kGrey, kB, kB, kC, kA, kB}},
      {"*bg_anim 3,a,b,c,#0121", {kGrey, kB, kB, kC, kB, kA}},
  };
  for (const Case& c : cases) {
    TitleFixture title;
    EffectRun run(writeTitle(title, {"*gra ABG,4", c.command}), at({30, 60, 100, 101, 170, 230}), 300);
    run.run();
    std::vector<Bytes> expected;
    for (uint32_t f : c.frames) expected.push_back(bgr(f));
    EXPECT_EQ(centres(run), expected) << c.command;
    EXPECT_EQ(run.engine.effects().background.active(), 3) << c.command;
  }
}

// ">0101": A, B, A, B, 2 x 30 ms each from 20 ms, then the display keeps B and the text window
// counts as hidden. A stall of 130 ms from 100 makes the frame due at 140 late (shown at 230):
// the pacer reports two periods, so the B due at 200 is skipped and A stays.
TEST(BgAnimRun, OneShotPlaysOnceAndCatchesUpAfterAStall) {
  TitleFixture title;
  const std::string dir = writeTitle(title, {"*gra ABG,4", "*bg_anim 2,A,B,>0101"});
  EffectRun run(dir, at({50, 110, 170, 230, 400}), 500);
  run.run();
  EXPECT_EQ(centres(run), (std::vector<Bytes>{bgr(kA), bgr(kB), bgr(kA), bgr(kB), bgr(kB)}));
  const std::string end = run.state(4);
  EXPECT_TRUE(has(end, "\"windowShown\":false")) << end;
  EXPECT_TRUE(has(end, "\"busyCount\":0,")) << end;
  EXPECT_EQ(run.engine.effects().background.active(), 0);

  EffectRun stalled(dir, "90 state /dev/null\n100 stall 130\n240 state /dev/null\n400 state /dev/null\n", 500);
  stalled.run();
  EXPECT_EQ(centres(stalled), (std::vector<Bytes>{bgr(kB), bgr(kA), bgr(kA)}));
}

// While a looping animation runs, saving, loading, 制御 and 設定 are disabled; END makes the
// frame shown last the background under its own name and gives them back.
TEST(BgAnimRun, EndMakesTheLastFrameTheBackgroundAndTheMenusReturn) {
  TitleFixture title;
  const std::string dir =
      writeTitle(title, {"!S028=1;S000=0", "*gra ABG,4", "*bg_anim 1,A,B,C,#1", "%4",
                         "*bg_anim END", "%100"});
  EffectRun run(dir, at({150, 600}), 700);
  run.run();
  const std::string during = run.state(0), after = run.state(1);
  for (const char* id : {"bar:セーブ", "bar:ロード", "bar:制御", "bar:設定"}) {
    const std::string off = std::string("\"") + id + "\":{\"enabled\":false";
    EXPECT_TRUE(has(during, off)) << id;
    EXPECT_FALSE(has(after, off)) << id;
  }
  EXPECT_EQ(px(run.shot(0), 400, 300), bgr(kB));
  EXPECT_EQ(px(run.shot(1), 400, 300), bgr(kB));
  EXPECT_EQ(run.engine.scene().state().backgroundName, "B");
  EXPECT_EQ(px(run.engine.screen(), 10, 10), bgr(kB));
  EXPECT_TRUE(has(after, "\"busyCount\":0,"));
  EXPECT_EQ(run.engine.effects().background.active(), 0);
}

// A new animation with a shorter sequence goes on from the old position only while that lies
// inside the new sequence: from position 3 of A, B, C, D it wraps to the start of A, B and never
// shows a frame it did not build. A speed alone only changes the speed.
TEST(BgAnimRun, AShorterSequenceWrapsAndASpeedAloneOnlyChangesTheSpeed) {
  TitleFixture title;
  HeadlessRun run(writeTitle(title, {"*gra ABG,4", "*bg_anim 1,A,B,C,D"}), "", 5000);
  BackgroundAnimation& animation = run.engine.effects().background;
  uint32_t t = 40;
  for (; t < 400 && animation.position() != 3; t += 20) run.runUntil(t);
  ASSERT_EQ(animation.position(), 3);
  animation.bgAnim("1,A,B");
  EXPECT_EQ(animation.active(), 2);
  EXPECT_EQ(animation.position(), 0);
  for (int i = 0; i < 5; ++i) {
    run.runUntil(t += 20);
    EXPECT_LT(animation.position(), 2);
    const Bytes shown = px(run.platform.display(), 400, 300);
    EXPECT_TRUE(shown == bgr(kA) || shown == bgr(kB)) << i;
  }
  animation.bgAnim("5");
  EXPECT_EQ(animation.speed(), 5);
  EXPECT_EQ(animation.active(), 2);
  EXPECT_EQ(run.engine.flags().busyCount, 0);
}

// RELEASE stops the animation; in memory-save mode it also gives up the frames, which the next
// animation then makes and loads anew.
TEST(BgAnimRun, ReleaseGivesUpTheFramesInMemorySaveMode) {
  for (const char* settings : {"", "MemorySaveMode=1\n"}) {
    TitleFixture title;
    EffectRun run(writeTitle(title, {"*gra ABG,4", "*bg_anim 1,A,B,C", "%2", "*bg_anim RELEASE", "%100"}),
                  "", 400, settings);
    run.run();
    const BackgroundAnimation& animation = run.engine.effects().background;
    EXPECT_EQ(animation.active(), 0) << settings;
    EXPECT_EQ(animation.allocated(), *settings ? 0 : 3) << settings;
    EXPECT_EQ(animation.frame(1).name, *settings ? "" : "B") << settings;
    EXPECT_EQ(run.engine.flags().busyCount, 0) << settings;
  }
}

// A sequence entry naming a frame not built is left out; a speed of 0 counts as 1.
TEST(BgAnimRun, UnbuiltFramesAreLeftOutAndSpeedZeroIsOne) {
  TitleFixture title;
  HeadlessRun run(writeTitle(title, {"*gra ABG,4", "*bg_anim 0,A,B,#0Z5171"}), "", 5000);
  run.runUntil(40);
  const BackgroundAnimation& animation = run.engine.effects().background;
  EXPECT_EQ(animation.length(), 3);  // 0, 1, 1
  EXPECT_EQ(animation.speed(), 1);
  std::vector<Bytes> shown;
  for (uint32_t t = 60; t <= 120; t += 20) {
    run.runUntil(t);
    shown.push_back(px(run.platform.display(), 1, 1));
  }
  // Every pass draws: positions 1, 2, 0, 1, 2 at 20, 40, 60, 80, 100 ms.
  EXPECT_EQ(shown, (std::vector<Bytes>{bgr(kB), bgr(kA), bgr(kB), bgr(kB)}));
}

// A picture whose pixel (x, y) is (x, y, x + y) modulo 256 (blue, green, red).
Surface gradient() {
  Surface s(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      uint8_t* p = s.at(x, y);
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x + y);
    }
  return s;
}

Bytes average(const Surface& s, int x1, int y1, int x2, int y2) {
  Bytes out(3);
  for (int i = 0; i < 3; ++i) out[size_t(i)] = uint8_t((s.at(x1, y1)[i] * 128 + s.at(x2, y2)[i] * 128) >> 8);
  return out;
}

// OFS,2,128,DX,5: the stage displaced by (DX, 5) over itself; rows whose row 5 below exists
// take the even blend of that row and their own, moved by DX; the last five rows keep the plain
// displaced copy. A negative DX moves the blend left (read from column |DX|). END loads the
// background again.
TEST(BgAnimRun, DisplacedFramesBlendTheScreenWithItsDisplacedCopy) {
  for (int dx : {10, -10}) {
    TitleFixture title;
    title.entry("qd_gra.cvd", "AGRAD", entryOf(gradient()));
    EffectRun run(writeTitle(title, {"*gra AGRAD,4", "*bg_anim OFS,2,128," + std::to_string(dx) + ",5",
                                     "%4", "*bg_anim END"}),
                  at({100, 600}), 700);
    run.run();
    const Surface g = gradient();
    const Surface& f = run.shot(0);
    if (dx > 0) {
      EXPECT_EQ(px(f, 5, 100), px(g, 5, 100));            // left of the displaced copy
      EXPECT_EQ(px(f, 100, 100), average(g, 90, 105, 90, 100));
      EXPECT_EQ(px(f, 798, 100), average(g, 788, 105, 788, 100));
      EXPECT_EQ(px(f, 100, 597), px(g, 90, 592));         // the displaced copy alone
    } else {
      EXPECT_EQ(px(f, 0, 100), average(g, 10, 105, 10, 100));
      EXPECT_EQ(px(f, 788, 100), average(g, 798, 105, 798, 100));
      EXPECT_EQ(px(f, 795, 100), px(g, 795, 100));        // right of the blend: not displaced
      EXPECT_EQ(px(f, 100, 597), px(g, 110, 592));
    }
    EXPECT_EQ(px(run.shot(1), 100, 100), px(g, 100, 100)) << dx;
  }
}

// Colour rows of one colour (0x00BBGGRR) over coverage rows of one grey.
Surface stacked(int w, int h, uint32_t colour, uint8_t coverage) {
  Surface s(w, 2 * h);
  s.fill(colour);
  for (int y = h; y < 2 * h; ++y) std::fill(s.row(y), s.row(y) + s.stride(), coverage);
  return s;
}

// Pixels of the rectangle that are not `colour`.
int pixelsOtherThan(const Surface& s, int x0, int y0, int w, int h, const Bytes& colour) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += px(s, x, y) != colour;
  return n;
}

// A page shown while the animation loops: every frame carries the window (blue 200 at coverage
// 128 over the frame: floor(frame * 127 / 256) + floor(200 * 128 / 256)) and the character,
// whatever frame is up, and the click-wait mark is not drawn over them.
TEST(BgAnimRun, TheTextWindowStaysOnEveryFrame) {
  constexpr int kOx = 40, kOy = 400;
  TitleFixture title;
  Surface marks(64, 32);
  marks.fill(0xFFFFFF);
  Surface tint(720, 160);
  tint.fill(0xFFFFFF);
  title.entry("qd_gra.cvd", "sys_tw", entryOf(stacked(720, 160, 0xC80000, 128)))
      .entry("qd_gra.cvd", "sys_tw1", entryOf(tint))
      .entry("qd_gra.cvd", "sys_clickw", entryOf(marks));
  const std::string dir = writeTitle(
      title, {"!S028=1", "*gra ABG,4", "*bg_anim 2,A,B", "あ\\"},
      {"FONT_NAME:ＭＳ ゴシック", "FONT_SIZE:22", "TXW_OFS_X:40", "TXW_OFS_Y:400", "TXW_SIZE_X:720",
       "TXW_SIZE_Y:160", "TXW_COLOR_R:0", "TXW_COLOR_G:0", "TXW_COLOR_B:200", "TXW_ALPHA:128",
       "TX_OFS_X:10", "TX_OFS_Y:8", "TX_PITCH_X:16", "TX_PITCH_Y:36", "MOJI_MAX_X:40",
       "MOJI_MAX_Y:4", "CLICK_WAIT_OFS_X:680", "CLICK_WAIT_OFS_Y:120", "CLICK_WAIT_SIZE_X:16",
       "CLICK_WAIT_SIZE_Y:16", "CLICK_WAIT_PAT:4", "CLICK_WAIT_TIMING:0"});
  EffectRun run(dir, at({270, 310, 350}, "360 key w\n") + at({390, 430}), 500);
  run.run();
  const Bytes overA = {100, 0, 95}, overB = {100, 95, 0};
  const Bytes windows[] = {overB, overA, overB};
  const Bytes frames[] = {bgr(kB), bgr(kA), bgr(kB)};
  for (size_t i = 0; i < 3; ++i) {
    const Surface& d = run.shot(i);
    EXPECT_EQ(px(d, 400, 100), frames[i]) << i;
    EXPECT_EQ(px(d, kOx + 700, kOy + 150), windows[i]) << i;
    EXPECT_EQ(px(d, kOx + 680, kOy + 120), windows[i]) << i;  // no click-wait mark
    // The character, first row (1) at column 2: x = 40 + 10 + 2 * 16, y = 400 + 8 + 36.
    EXPECT_GT(pixelsOtherThan(d, kOx + 10 + 32, kOy + 8 + 36, 32, 36, windows[i]), 20) << i;
  }
  // The player hides the window (W): the frames go on, their window rectangles clean.
  EXPECT_TRUE(has(run.state(3), "\"playMode\":1"));
  EXPECT_NE(px(run.shot(3), kOx + 700, kOy + 150), px(run.shot(4), kOx + 700, kOy + 150));
  for (size_t i = 3; i < 5; ++i) {
    const Bytes frame = px(run.shot(i), 400, 100);
    EXPECT_TRUE(frame == bgr(kA) || frame == bgr(kB)) << i;
    EXPECT_EQ(pixelsOtherThan(run.shot(i), kOx, kOy, 720, 160, frame), 0) << i;
  }
}

}  // namespace
}  // namespace corvid::testing
