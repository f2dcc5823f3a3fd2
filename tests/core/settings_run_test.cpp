#include "picture_fixture.h"
#include "title_fixture.h"

namespace corvid::testing {
namespace {

std::vector<std::string> screenConfig(const std::string& spdMax = "5") {
  return {"TITLE:Settings", "MAKER_REG:Software\\Corvid", "GAME_ID:CTEST",
          "CFG_GRA:cfgn,cfgh", "CFG_WM_WIN:10,10,60,30", "CFG_WM_FULL:60,10,110,30",
          "CFG_GM_NORMAL:10,40,60,60", "CFG_GM_FAST:60,40,110,60",
          "CFG_CLOSE:700,550,780,590", "CFG_DETAIL:600,550,680,590",
          "CFG_VOL_CVTEST:500,550,580,590", "CFG_VOL_DEFAULT:400,550,480,590",
          "CFG_DEFAULT:300,550,380,590", "CFG_VOL_BAR:220,20", "CFG_VOL1:200,10",
          "CFG_VOL2:200,40", "CFG_VOL3:200,70", "CFG_VOL4:200,100", "CFG_VOL_KNOB:knob",
          "CFG_AUTO:200,200,400,220", "CFG_AUTO_KNOB:knob", "SPD_MAX:" + spdMax,
          "CFG_SOUND:20,20,10,400,40,400,70,400,100,400", "VOLUME1:-1000", "VOLUME2:-500",
          "VOLUME3:-200"};
}

Surface filled(int w, int h, uint32_t colour) {
  Surface s(w, h);
  s.fill(colour);
  return s;
}

std::string makeTitle(TitleFixture& title, const std::vector<std::string>& config) {
  title.script("_config", config).script("main", {"*config", "終わり\\"});
  title.entry("qd_gra.cvd", "cfgn", entryOf(filled(800, 600, 0x202020)));
  title.entry("qd_gra.cvd", "cfgh", entryOf(filled(800, 600, 0xE0E0E0)));
  title.entry("qd_gra.cvd", "knob", entryOf(filled(40, 20, 0xFFFFFF)));
  return title.write();
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(SettingsRun, InGameScreenActsAtOnceAndStoresAtClose) {
  TitleFixture title;
  const std::string dir = makeTitle(title, screenConfig());
  HeadlessRun run(dir,
                  "500 click 210 50\n"      // bar 2 at its left end
                  "510 key Space\n"         // keys do not reach play under the screen
                  "520 wheel 1\n"
                  "600 down left 300 80\n"  // bar 3: dragged past its right end
                  "610 move 900 80\n"
                  "620 up left 900 80\n"
                  "700 move 750 570\n"      // hover CLOSE: the display only
                  "800 click 65 20\n",      // full screen
                  6000);
  run.runUntil(450);
  EXPECT_TRUE(run.engine.flags().settingsScreenOpen);
  EXPECT_FALSE(run.engine.flags().scriptRunning);
  EXPECT_TRUE(contains(run.engine.stateJson(), "\"settingsScreenOpen\":true"));
  EXPECT_EQ(run.platform.display().at(100, 300)[0], 0x20);  // the normal picture, shown whole
  run.runUntil(550);
  EXPECT_EQ(run.engine.settings().volAttenuation[0], -7500);
  EXPECT_EQ(run.engine.vars().S[26], 0);
  run.runUntil(605);
  EXPECT_EQ(run.engine.settingsScreen().drag(), 3);
  EXPECT_EQ(run.engine.settings().volAttenuation[1], -1650 * 5 / 2);  // bar 3 is Vol2
  run.runUntil(650);
  EXPECT_EQ(run.engine.settings().volAttenuation[1], 0);
  run.runUntil(750);
  EXPECT_EQ(run.platform.display().at(750, 570)[0], 0xE0);
  EXPECT_EQ(run.engine.screen().at(750, 570)[0], 0x20);
  run.runUntil(850);
  EXPECT_EQ(run.engine.settings().screenMode, 1);
  EXPECT_EQ(run.engine.screenMode(), 0);  // switched when the screen closes
  const std::string beforeClose = run.engine.stateJson();
  EXPECT_FALSE(contains(beforeClose, "\"Vol1\""));  // nothing stored yet
}

// CLOSE: the closing animation, the values stored, the screen mode switched after it.
TEST(SettingsRun, CloseStoresAndSwitchesTheScreenMode) {
  TitleFixture title;
  const std::string dir = makeTitle(title, screenConfig());
  HeadlessRun run(dir, "500 click 210 50\n510 click 65 20\n520 click 750 570\n", 6000);
  run.runUntil(1500);
  EXPECT_FALSE(run.engine.flags().settingsScreenOpen);
  EXPECT_TRUE(run.engine.flags().scriptRunning);
  EXPECT_EQ(run.engine.flags().busyCount, 0);
  EXPECT_EQ(run.engine.screenMode(), 1);
  EXPECT_EQ(run.platform.screenMode(), 1);
  const std::string json = run.engine.stateJson();
  EXPECT_TRUE(contains(json, "\"SMode\":\"1\"")) << json.substr(json.find("\"settings\""), 400);
  EXPECT_TRUE(contains(json, "\"Vol1\":\"-3000\""));
  EXPECT_TRUE(contains(json, "\"screenMode\":1"));
  EXPECT_FALSE(run.engine.input().menus().locked());
}

TEST(SettingsRun, BarValueEdges) {
  TitleFixture title;
  const std::string dir = makeTitle(title, screenConfig());
  HeadlessRun run(dir, "", 2000);
  run.runUntil(450);
  SettingsScreen& s = run.engine.settingsScreen();
  // Bar 2 at x 200, 220 wide, knob 20: the centre follows the pointer from 210 to 410.
  struct Case {
    int x;
    int32_t value;
  };
  const Case cases[] = {{150, -3000}, {210, -3000}, {211, -2985}, {309, -1515},
                        {409, -15},   {410, 0},     {900, 0}};
  for (const Case& c : cases) EXPECT_EQ(s.barValue(2, c.x), c.value) << c.x;
  EXPECT_EQ(s.controlAt(10, 10), 1);
  EXPECT_EQ(s.controlAt(59, 29), 1);
  EXPECT_EQ(s.controlAt(60, 29), 2);
  EXPECT_EQ(s.controlAt(110, 10), 0);
  EXPECT_EQ(s.controlAt(419, 40), 12);
  EXPECT_EQ(s.controlAt(420, 40), 0);
  EXPECT_EQ(s.controlAt(399, 219), 19);
  EXPECT_EQ(s.controlAt(29, 419), 30);
  EXPECT_EQ(s.controlAt(119, 419), 33);
  // S27 = 5 of 5 speeds: the knob at x1; 200 pixels in 4 steps of 50.
  EXPECT_EQ(s.autoOffset(), 0);
}

// "SPD_MAX" 1 and a slider narrower than its speeds divide by nothing: the screen still works.
TEST(SettingsRun, DegenerateSliderNeverCrashes) {
  for (const char* spd : {"1", "0", "500"}) {
    TitleFixture title;
    const std::string dir = makeTitle(title, screenConfig(spd));
    HeadlessRun run(dir, "500 down left 250 210\n510 move 390 210\n520 up left 390 210\n", 2000);
    run.runUntil(600);
    EXPECT_EQ(run.engine.settingsScreen().autoOffset(), 190) << spd;
  }
}

// Without both pictures the dialog opens; its changes are stored at once, the screen mode when
// it closes.
TEST(SettingsRun, DialogWithoutPictures) {
  TitleFixture title;
  std::vector<std::string> config = screenConfig();
  config.erase(config.begin() + 3);  // no CFG_GRA
  const std::string dir = makeTitle(title, config);
  TempDir out;
  const std::string during = out.path() + "/during.json";
  HeadlessRun run(dir,
                  "500 dialog set Vol1 -3000\n"
                  "510 dialog set SMode 1\n"
                  "520 dialog set FONTSIZE 40\n"
                  "530 dialog set CV2 0\n"
                  "540 state " + during + "\n"
                  "600 dialog ok\n",
                  3000);
  run.runUntil(800);
  const std::string open = readText(during);
  EXPECT_TRUE(contains(open, "\"kind\":\"settings\",\"caption\":\"設定\"")) << open.substr(open.find("\"dialog\""), 300);
  EXPECT_TRUE(contains(open, "\"Vol1\":\"-3000\""));
  EXPECT_TRUE(contains(open, "\"FONTSIZE\":\"23\""));
  EXPECT_TRUE(contains(open, "\"CV2\":1"));  // hidden: unchanged
  EXPECT_TRUE(contains(open, "\"hidden\":[\"CONFIG_MODE\",\"CV2\","));
  EXPECT_TRUE(contains(open, "\"CONFIG_MODE\""));
  EXPECT_EQ(run.engine.openDialog(), nullptr);
  EXPECT_EQ(run.engine.screenMode(), 1);
  EXPECT_EQ(run.engine.settings().volAttenuation[0], -7500);
  EXPECT_EQ(run.engine.settings().configMode, 1);  // in memory only
  EXPECT_FALSE(contains(run.engine.stateJson(), "\"CONFIG_MODE\":\"1\""));
  EXPECT_TRUE(run.engine.flags().scriptRunning);
}

// DETAIL: the closing animation, then the dialog; play resumes when it closes.
TEST(SettingsRun, DetailGoesFromTheScreenToTheDialog) {
  TitleFixture title;
  const std::string dir = makeTitle(title, screenConfig());
  TempDir out;
  const std::string during = out.path() + "/during.json";
  HeadlessRun run(dir, "500 click 640 570\n900 state " + during + "\n1000 dialog ok\n", 3000);
  run.runUntil(1100);
  const std::string open = readText(during);
  EXPECT_TRUE(contains(open, "\"dialog\":{\"kind\":\"settings\""));
  EXPECT_TRUE(contains(open, "\"settingsScreenOpen\":false"));
  EXPECT_FALSE(contains(open, "\"hidden\":[\"CONFIG_MODE\""));  // the title has the pictures
  EXPECT_EQ(run.engine.openDialog(), nullptr);
  EXPECT_TRUE(run.engine.flags().scriptRunning);
  EXPECT_EQ(run.engine.flags().busyCount, 0);
}

// The speed slider: 200 pixels, "SPD_MAX" 5; DEFAULT keeps the master volume and turns the
// music on again; a reopened screen puts the knob where S27 maps with four steps.
TEST(SettingsRun, SpeedSliderAndDefaults) {
  TitleFixture title;
  const std::string dir = makeTitle(title, screenConfig());
  HeadlessRun run(dir,
                  "500 click 300 210\n"   // the slider: offset 100, S27 = 5 - 100 / 40 = 3
                  "510 click 200 20\n"    // master bar at its left end
                  "520 click 15 405\n"    // music off
                  "600 click 750 570\n"   // CLOSE
                  "1000 key c\n"          // open again
                  "1500 click 340 570\n",  // DEFAULT
                  4000);
  run.runUntil(550);
  EXPECT_EQ(run.engine.settingsScreen().autoOffset(), 100);
  EXPECT_EQ(run.engine.vars().S[27], 3);
  EXPECT_EQ(run.engine.sound().master(), -7500);
  EXPECT_EQ(run.engine.settings().bgmEna, 0);
  run.runUntil(1400);
  EXPECT_TRUE(run.engine.flags().settingsScreenOpen);
  EXPECT_EQ(run.engine.settingsScreen().autoOffset(), 50 * (5 - 3));
  run.runUntil(1600);
  EXPECT_EQ(run.engine.vars().S[27], 5);
  EXPECT_EQ(run.engine.settingsScreen().autoOffset(), 0);
  EXPECT_EQ(run.engine.sound().master(), -7500);
  EXPECT_EQ(run.engine.settings().bgmEna, 1);
  EXPECT_EQ(run.engine.settings().volAttenuation, (std::array<int32_t, 4>{-2500, -1250, -500, 0}));
}

// The voice-test button: lit while hovered, plain while pressed, lit again on release; the
// screen surface itself never shows the hover.
TEST(SettingsRun, PushButtonHighlights) {
  TitleFixture title;
  const std::string dir = makeTitle(title, screenConfig());
  HeadlessRun run(dir, "500 move 540 570\n600 down left 540 570\n700 up left 540 570\n", 2000);
  const auto shown = [&] { return run.platform.display().at(540, 570)[0]; };
  run.runUntil(550);
  EXPECT_EQ(shown(), 0xE0);
  EXPECT_EQ(run.engine.screen().at(540, 570)[0], 0x20);
  run.runUntil(650);
  EXPECT_EQ(shown(), 0x20);
  run.runUntil(750);
  EXPECT_EQ(shown(), 0xE0);
}

}  // namespace
}  // namespace corvid::testing
