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

}  // namespace
}  // namespace corvid::testing
