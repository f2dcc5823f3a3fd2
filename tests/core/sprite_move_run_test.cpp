// sprmv in small titles played headless: the layout variables and the sprite on the display at
// moments of a move (30 ms steps, truncating division), a group of 0 frames, a click that jumps
// to the targets and sets S19, the flags while it moves, a stalled engine, a click left over
// from an earlier effect, INIT, and malformed argument counts.

#include "effect_fixture.h"

namespace corvid::testing {
namespace {

constexpr uint32_t kGrey = 0x808080, kSprite = 0x0000C0, kOther = 0x00C000;

// A sprite through its full mask: floor(192 * 255 / 256).
const Bytes kSpriteShown = {0, 0, 191};

// Sprites CA and CB, 100 x 200, drawn opaque (their masks MA and MB are white).
std::string writeTitle(TitleFixture& title, const std::vector<std::string>& main) {
  return title.script("_config", {"TITLE:Moves", "MAKER_REG:Software\\Corvid", "GAME_ID:ETEST"})
      .script("main", main)
      .entry("qd_gra.cvd", "ABG", entryOf(solid(kGrey)))
      .entry("qd_gra.cvd", "CA", entryOf(solid(kSprite, 100, 200)))
      .entry("qd_gra.cvd", "MA", entryOf(solid(0xFFFFFF, 100, 200)))
      .entry("qd_gra.cvd", "CB", entryOf(solid(kOther, 100, 200)))
      .entry("qd_gra.cvd", "MB", entryOf(solid(0xFFFFFF, 100, 200)))
      .entry("qd_gra.cvd", "FX_000", entryOf(solid(0, 1600, 600)))
      .write();
}

std::vector<int32_t> s80(const EffectRun& run) {
  std::vector<int32_t> out;
  for (const Capture::Moment& m : run.capture.moments) out.push_back(sVar(m.state, 80));
  return out;
}

// From S80 = 400 to 600 in 10 steps from 20 ms: x = 400 + 20 t at 20 + 30 t ms; the sprite is
// centred on it.
TEST(SpriteMoveRun, MovesInStepsOfThirtyMilliseconds) {
  TitleFixture title;
  const std::string dir = writeTitle(title, {"*gra ABG,4", "*spr CA,4", "*sprmv CA,600,0,10"});
  EffectRun run(dir, at({35, 50, 51, 305, 400}), 500);
  run.run();
  EXPECT_EQ(s80(run), (std::vector<int32_t>{400, 400, 420, 580, 600}));
  const std::string moving = run.state(0), after = run.state(4);
  EXPECT_TRUE(has(moving, "\"busyCount\":1,")) << moving;
  EXPECT_TRUE(has(moving, "\"effectRunning\":true")) << moving;
  EXPECT_TRUE(has(after, "\"busyCount\":0,"));
  EXPECT_TRUE(has(after, "\"effectRunning\":false"));
  EXPECT_EQ(sVar(after, 19), 0);
  const Surface& mid = run.shot(3);
  EXPECT_EQ(px(mid, 580 - 50, 100), kSpriteShown);
  EXPECT_EQ(px(mid, 580 + 49, 100), kSpriteShown);
  EXPECT_EQ(px(mid, 580 - 51, 100), bgr(kGrey));
  EXPECT_EQ(px(run.engine.screen(), 600 + 49, 199), kSpriteShown);  // the screen takes the end
}

// Two groups on the two-sprite layout (S81, S82): the second, of 0 frames, stays; a negative
// distance truncates toward zero: 250 + (-3 * t) / 7 ... A click at 100 ms puts every group at
// its target at once and sets S19.
TEST(SpriteMoveRun, AClickJumpsToTheTargetsAndSetsS19) {
  TitleFixture title;
  const std::string dir = writeTitle(title, {"*gra ABG,4", "*spr CA,CB,4", "*sprmv CA,247,10,7,CB,0,0,0"});
  EffectRun run(dir, at({55}, "100 click 5 5\n") + at({200}), 400);
  run.run();
  // t = 1 at 50 ms: 250 + (-3 * 1) / 7 = 250 (toward zero), y = 0 + 10 / 7 = 1.
  EXPECT_EQ(sVar(run.state(0), 81), 250);
  EXPECT_EQ(sVar(run.state(0), 91), 1);
  EXPECT_EQ(sVar(run.state(0), 82), 550);
  const std::string after = run.state(1);
  EXPECT_EQ(sVar(after, 81), 247);
  EXPECT_EQ(sVar(after, 91), 10);
  EXPECT_EQ(sVar(after, 82), 550);
  EXPECT_EQ(sVar(after, 92), 0);
  EXPECT_EQ(sVar(after, 19), 1);
  EXPECT_EQ(px(run.shot(1), 247, 100), kSpriteShown);
}

// A stall of 100 ms from 100: the step due at 110 comes at 200 (t = 3), the next wait reports
// four periods (t = 7 at 230), and the move still ends at 320.
TEST(SpriteMoveRun, AStalledMoveCatchesUp) {
  TitleFixture title;
  const std::string dir = writeTitle(title, {"*gra ABG,4", "*spr CA,4", "*sprmv CA,600,0,10"});
  EffectRun run(dir, "100 stall 100\n215 state /dev/null\n235 state /dev/null\n"
                     "320 state /dev/null\n321 state /dev/null\n",
                500);
  run.run();
  EXPECT_EQ(s80(run), (std::vector<int32_t>{460, 540, 580, 600}));
}

// A click during efxanim (which leaves its request) does not cut the next move short.
TEST(SpriteMoveRun, AnEarlierClickDoesNotEndTheMove) {
  TitleFixture title;
  const std::string dir = writeTitle(
      title, {"*gra ABG,4", "*spr CA,4", "*efxanim FX,100,0", "*sprmv CA,600,0,10"});
  EffectRun run(dir, "50 click 5 5\n" + at({200}), 600);
  run.run();
  EXPECT_LT(sVar(run.state(0), 80), 600);
  EXPECT_EQ(sVar(run.state(0), 19), 0);
}

// INIT in any case resets the layout; malformed counts (not a multiple of 4, more than four
// groups, nothing) change nothing and keep the text window as it was.
TEST(SpriteMoveRun, InitAndMalformedArguments) {
  struct Case {
    const char* command;
    int32_t s80, s88;
  };
  const Case cases[] = {
      {"*sprmv init", 400, 500},
      {"*sprmv INIT,", 7, 8},
      {"*sprmv CA,600,0", 7, 8},
      {"*sprmv CA,1,1,1,CA,1,1,1,CA,1,1,1,CA,1,1,1,CA,1,1,1", 7, 8},
      {"*sprmv ", 7, 8},
  };
  for (const Case& c : cases) {
    TitleFixture title;
    HeadlessRun run(writeTitle(title, {"!S080=7;S088=8", c.command}), "", 1000);
    run.runUntil(200);
    EXPECT_EQ(run.engine.vars().S[80], c.s80) << c.command;
    EXPECT_EQ(run.engine.vars().S[88], c.s88) << c.command;
    EXPECT_EQ(run.engine.flags().busyCount, 0) << c.command;
  }
}

}  // namespace
}  // namespace corvid::testing
