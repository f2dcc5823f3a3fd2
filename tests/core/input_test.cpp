// Input on the headless engine: clicks, the wheel, keys (down, up, press) and menu picks
// against small titles, and the state after each: the wait, skipping, auto-advance, the
// special click states, the play mode, the menus with their locking, the popup menu and the
// cover screen. Then the speed indicator's hit test as a table, the Up and Down keys on a
// window-mode choice, and a recorded session played back.

#include <fstream>

#include "core/menus.h"
#include "data/bmp_file.h"
#include "title_fixture.h"

namespace corvid::testing {
namespace {

// Title settings shared by every test here. MAKER_REG and GAME_ID appear again in the section
// header that InputRun writes into settings.ini, so keep the two in step. The SPD_ entries place
// the speed indicator inside the text window: SPD_TW:1 with TXW_OFS_X/Y.
const std::vector<std::string> kConfig = {
    "TITLE:Input", "MAKER_REG:Software\\Corvid", "GAME_ID:ITEST", "MOJI_MAX_X:40", "SPD_MAX:5",
    "TXW_OFS_X:20", "TXW_OFS_Y:430", "SPD_TW:1", "SPD_OFS_X:600", "SPD_OFS_Y:10", "SPD_DIR:1",
    "SPD_DOT_OFS_X:10", "SPD_DOT_SIZE:8"};

// Pages that wait for a click each.
const std::vector<std::string> kPages = {
    "!S028=1;S000=0", "一ページ目。\\", "二ページ目。\\", "三ページ目。\\", "四ページ目。\\",
    "五ページ目。\\", "六ページ目。\\", "七ページ目。\\", "八ページ目。\\", ":END", "終わり。\\", "*go END"};

// The engine on the headless clock with player settings of its own and a trace.
struct InputRun {
  // Declared before platform and engine. Members are built in declaration order, so both
  // directories exist when options() runs in engine's initializer. They are also destroyed only
  // after the engine.
  TempDir settingsDir, dataDir;
  // Comes before engine because the engine is built with a reference to it. It is destroyed after
  // the engine.
  HeadlessPlatform platform;
  Engine engine;

  // Writes the player settings and builds the engine options. It runs inside the member
  // initializer list, so settings.ini is on disk before the Engine constructor reads the options.
  // The trace goes into settingsDir, which is where trace() reads it back.
  static EngineOptions options(const std::string& title, const TempDir& settingsDir,
                               const TempDir& dataDir, const std::string& settings,
                               const std::string& record) {
    // The text in settings goes under the section header unchanged, so each entry must be a
    // complete "KEY=value\n" line, as in "RC_MODE=2\n".
    std::ofstream(settingsDir.path() + "/settings.ini")
        << "[Software\\Corvid\\ITEST]\n" << settings;
    // testOptions supplies the title and settings locations. This function then adds the data
    // directory, the trace file and the record path.
    EngineOptions o = testOptions(title, settingsDir);
    o.dataDir = dataDir.path();
    o.traceFile = settingsDir.path() + "/trace.txt";
    o.recordFile = record;
    return o;
  }
  // Events are parsed once into the headless platform's queue. Every run in this file therefore
  // has its whole input fixed before it starts, except for what a test injects by hand through
  // onInput.
  InputRun(const std::string& title, const std::string& events, const std::string& settings = "",
           const std::string& record = "")
      : platform(HeadlessOptions{parseEvents(events), 60000, {1024, 768}}),
        engine(platform, options(title, settingsDir, dataDir, settings, record)) {
    // The client is set before formCreate so that events the platform delivers reach this engine
    // from the start.
    platform.setClient(&engine);
    engine.formCreate();
  }
  // Runs before the members are destroyed, so the platform no longer points at the engine when the
  // engine goes away.
  ~InputRun() { platform.setClient(nullptr); }
  // Alternates pumpEvents and appIdle until the clock reaches ms or the window closes. The second
  // windowOpen check keeps appIdle from running after an event has just closed the window. A test
  // then reads state at a moment just past the events it wants handled.
  void runUntil(uint32_t ms) {
    while (platform.windowOpen() && platform.millis() < ms) {
      platform.pumpEvents();
      if (!platform.windowOpen()) break;
      engine.appIdle();
    }
  }
  // Reads script variable S[i] straight from the engine.
  int32_t S(int i) { return engine.vars().S[size_t(i)]; }
  // Counts finished lines in the message log. Each kPages line ends its page, so this serves as
  // the number of pages done.
  int pages() const { return int(engine.messageLog().finishedLines().size()); }
  // Reads the whole trace file each time it is called, so it reflects everything the engine has
  // logged so far.
  std::string trace() const { return readText(settingsDir.path() + "/trace.txt"); }
  // Reports whether the menu item with this id is enabled, as the engine's own menu table has it.
  bool enabled(const std::string& id) const { return engine.input().menus().find(id)->enabled; }
};

// Registers _config and main, then writes the title to disk and returns its directory. kPages is
// used when no script is given.
std::string writeTitle(TitleFixture& title, const std::vector<std::string>& main = kPages) {
  return title.script("_config", kConfig).script("main", main).write();
}

// ---- Clicks and the wheel ----------------------------------------------------------------------

TEST(Input, ClickShowsThePageAtOnceThenEndsTheWait) {
  // The first line is long, so the click at 200 arrives while it is still being shown.
  TitleFixture title;
  const std::string dir = writeTitle(title, {"!S028=1", "長い一行目の文章がゆっくり流れていく。\\",
                                             "二ページ目。\\"});
  InputRun run(dir, "200 click 10 10\n1000 click 10 10\n");
  // At 260 the engine is already in the page wait (waitKind 1), but no page has finished yet.
  run.runUntil(260);
  EXPECT_EQ(run.engine.wait().waitKind, 1) << "the rest of the page appeared at once";
  run.runUntil(990);
  EXPECT_EQ(run.pages(), 1);
  run.runUntil(1030);
  // Only the click at 1000 ends the wait. The run to 1400 then gives the second page time to
  // finish.
  EXPECT_EQ(run.engine.wait().waitKind, 0) << "the second click ended the wait";
  run.runUntil(1400);
  EXPECT_EQ(run.pages(), 2);
}

// Wheel down at 500 ends the first page. By default, wheel up at 900 switches to History play
// mode. With WHEEL_MODE=1 it opens the backlog instead, and the page count and wait stay as they
// were.
TEST(Input, WheelDownEndsTheWaitAndWheelUpOpensHistoryOrBacklog) {
  TitleFixture title;
  const std::string dir = writeTitle(title);
  {
    // Scoped so the first engine is gone before the second run uses the same title directory.
    InputRun run(dir, "500 wheel -1\n900 wheel 1\n");
    run.runUntil(800);
    EXPECT_EQ(run.pages(), 2);
    run.runUntil(1000);
    EXPECT_EQ(run.engine.playMode(), PlayMode::History);
  }
  InputRun run(dir, "900 wheel 1\n", "WHEEL_MODE=1\n");
  run.runUntil(1000);
  EXPECT_TRUE(run.engine.backlog().open());
  EXPECT_EQ(run.S(65), 1) << "the backlog's quick button is shown released once it is open";
  EXPECT_EQ(run.pages(), 1);
  EXPECT_EQ(run.engine.wait().waitKind, 1);
}

// "*sleep 0" holds sleepCountdown at -1 until a click. The right click at 400 sets it to 0 and S19
// to 1, so the script goes on to set V1. It does not open the popup.
TEST(Input, ClickEndsSleepAndSetsS19) {
  TitleFixture title;
  const std::string dir = writeTitle(title, {"!S019=0", "*sleep 0", "!V001=1", "*go END", ":END", "終わり。\\", "*go END"});
  InputRun run(dir, "400 rclick 10 10\n");
  run.runUntil(390);
  EXPECT_EQ(run.engine.flags().sleepCountdown, -1);
  EXPECT_EQ(run.engine.vars().V[1], 0);
  run.runUntil(500);
  EXPECT_EQ(run.engine.flags().sleepCountdown, 0);
  EXPECT_EQ(run.S(19), 1);
  EXPECT_EQ(run.engine.vars().V[1], 1);
  EXPECT_FALSE(run.engine.input().popupOpen()) << "the click only ended the sleep";
}

// Each block has its own title and run, so the S56 values never meet. Only the last block's run
// lives outside braces.
TEST(Input, SpecialClickStates) {
  TitleFixture title;
  {  // 56: the click ends the sleep, unlocks the menus, and S56 goes back to 0; no wait ends.
    const std::string dir = writeTitle(title, {"!S028=1;S056=56", "一ページ目。\\", "*sleep 0", "*go END", ":END", "終わり。\\", "*go END"});
    InputRun run(dir, "400 rclick 10 10\n500 click 10 10\n");
    run.runUntil(450);
    // While S56 is 56, a right click neither changes S56 nor opens the popup. Only the left click
    // at 500 resets it.
    EXPECT_EQ(run.S(56), 56) << "a right click does nothing";
    EXPECT_FALSE(run.engine.input().popupOpen());
    run.runUntil(600);
    EXPECT_EQ(run.S(56), 0);
    EXPECT_EQ(run.engine.wait().waitKind, 1) << "the page wait is still there";
  }
  {  // 57: any button jumps to the label in $8.
    TitleFixture t57;
    const std::string dir = writeTitle(t57, {"*string 8 THERE", "!S056=57", "一ページ目。\\",
                                             ":THERE", "!V002=7", "*go END", ":END", "終わり。\\", "*go END"});
    // The page wait stays; the click after it goes on from the label.
    InputRun run(dir, "400 mclick 10 10\n600 click 10 10\n");
    run.runUntil(500);
    EXPECT_EQ(run.S(56), 0);
    EXPECT_EQ(run.engine.wait().waitKind, 1);
    run.runUntil(700);
    EXPECT_EQ(run.engine.vars().V[2], 7);
  }
  // With S56 at 66, both clicks are consumed: S56 stays 66, the first page never finishes and its
  // wait remains.
  TitleFixture t66;  // 66: every click is taken so, and S56 stays.
  const std::string dir = writeTitle(t66, {"!S028=1;S056=66", "一ページ目。\\", "二ページ目。\\"});
  InputRun run(dir, "400 click 10 10\n500 click 10 10\n");
  run.runUntil(600);
  EXPECT_EQ(run.S(56), 66);
  EXPECT_EQ(run.pages(), 1);
  EXPECT_EQ(run.engine.wait().waitKind, 1);
}

// Each case sets S0 just before the key press and checks which save/load list or settings dialog
// the key opened.
TEST(Input, LettersAndKeysActAsTheirMenusWhereS0AllowsIt) {
  TitleFixture title;
  const std::string dir = writeTitle(title);
  struct Case {
    const char* key;
    int32_t s0;
    const char* list = "";      // the save/load list it opens ("save", "load"); empty: none
    bool settings = false;      // the settings dialog opens (the title has no "CFG_GRA")
  };
  const Case cases[] = {
      {"l", 1, "load"}, {"L", 0, "load"}, {"l", 2},
      {"s", 0, "save"}, {"s", 1},
      {"c", 3, "", true}, {"v", 3},  // the voice replays
  };  // BackSpace and Left (the backlog, the page history): backlog_run_test.cpp
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << " S0=" << c.s0);
    // A fresh run per case. The "dialog cancel" at 420 answers whatever dialog the key at 400
    // opened.
    InputRun run(dir, std::string("400 key ") + c.key + "\n420 dialog cancel\n");
    run.runUntil(390);
    // Set at 390, after kPages' first line has put S0 to 0 and before the key arrives at 400.
    run.engine.vars().S[0] = c.s0;
    run.runUntil(450);
    EXPECT_EQ(run.trace().find(": input "), std::string::npos) << run.trace();
    EXPECT_EQ(run.engine.saves().dialog().description().kind, c.list);
    // A dialog that was opened and answered is closed; one never opened is not.
    EXPECT_EQ(run.engine.settingsScreen().dialog().description().closed, c.settings);
  }
  // Lowercase z acts as a left click and ends the page wait. Uppercase X acts as a right click and
  // opens the popup.
  InputRun run(dir, "400 key z\n500 key X\n");
  run.runUntil(450);
  EXPECT_EQ(run.engine.wait().waitKind, 0) << "z clicks";
  run.runUntil(550);
  EXPECT_TRUE(run.engine.input().popupOpen()) << "X right-clicks";
}

// Events go straight to onInput, with no pumping in between, so the flags set by hand are exactly
// what the engine sees. They are put back to false and 0 afterwards.
TEST(Input, AClickDuringABlockingEffectOnlyAsksItToFinish) {
  TitleFixture title;
  const std::string dir = writeTitle(title);
  InputRun run(dir, "");
  run.runUntil(400);
  run.engine.flags().effectRunning = true;
  // Only the type is set; every other field keeps its default.
  InputEvent click;
  click.type = InputEvent::Type::MouseDown;
  run.engine.onInput(click);
  EXPECT_EQ(run.engine.flags().effectRequest, 1);
  EXPECT_EQ(run.engine.wait().waitKind, 1);
  InputEvent key;
  key.type = InputEvent::Type::KeyDown;
  key.key = Key::Space;
  run.engine.onInput(key);
  EXPECT_EQ(run.S(26), 0) << "keys wait for the effect";
  run.engine.flags().effectRunning = false;
  run.engine.flags().busyCount = 1;
  InputEvent wheel;
  wheel.type = InputEvent::Type::Wheel;
  wheel.wheel = -1;
  run.engine.onInput(wheel);
  EXPECT_EQ(run.engine.wait().waitKind, 1) << "the wheel waits while the engine is busy";
  run.engine.flags().busyCount = 0;
}

// ---- Skipping and auto-advance ------------------------------------------------------------------

TEST(Input, ControlHeldSkipsAndShiftDoesWithCsSwap) {
  // With default settings, holding Control skips. With CS_SWAP=1, Shift does instead. The key goes
  // down at 400 and up at 700.
  TitleFixture title;
  const std::string dir = writeTitle(title);
  struct Case {
    const char* settings;
    const char* key;
  };
  for (const Case& c : {Case{"", "Control"}, Case{"CS_SWAP=1\n", "Shift"}}) {
    SCOPED_TRACE(c.key);
    const std::string k = c.key;
    InputRun run(dir, "400 keydown " + k + "\n700 keyup " + k + "\n", c.settings);
    run.runUntil(500);
    EXPECT_EQ(run.engine.flags().skipLevel, 1);
    EXPECT_EQ(run.S(60), 2);
    EXPECT_EQ(run.S(26), 0);
    run.runUntil(690);
    // The page count just before the release. Afterwards at most one more page may finish, which
    // allows for a page that was mid-skip when the key came up.
    const int skipped = run.pages();
    EXPECT_GE(skipped, 3) << "pages flip by themselves";
    run.runUntil(900);
    EXPECT_EQ(run.engine.flags().skipLevel, 0);
    EXPECT_EQ(run.S(60), 0);
    EXPECT_LE(run.pages(), skipped + 1) << "skipping stopped with the release";
  }
}

// A right click at 400 opens the popup at the pointer (x 100). Picking SM02 at 450 closes it and
// starts skipping. The click at 600 stops skipping and clears S60.
TEST(Input, ClickStopsSkippingFromThePopupMenu) {
  TitleFixture title;
  const std::string dir = writeTitle(title);
  InputRun run(dir, "400 rclick 100 100\n450 menu SM02\n600 click 10 10\n");
  run.runUntil(440);
  EXPECT_TRUE(run.engine.input().popupOpen());
  EXPECT_TRUE(run.platform.popupShown());
  EXPECT_EQ(run.platform.popupX(), 100);
  run.runUntil(500);
  EXPECT_FALSE(run.engine.input().popupOpen()) << "a pick closes the popup";
  EXPECT_EQ(run.engine.flags().skipLevel, 1);
  run.runUntil(700);
  EXPECT_EQ(run.engine.flags().skipLevel, 0);
  EXPECT_EQ(run.S(60), 0);
}

// The first Space sets S26 to S27's value of 5 and S61 to 2. The second clears S26 and S61 but
// leaves S27 at 5. A Shift keydown switches it on again, and the next Shift keydown at 600
// switches it off without any keyup between.
TEST(Input, SpaceTogglesAutoAdvanceAndKeepsTheSpeed) {
  TitleFixture title;
  const std::string dir = writeTitle(title);
  InputRun run(dir, "300 key Space\n400 key Space\n500 keydown Shift\n550 keyup Shift\n"
                    "600 keydown Shift\n");
  run.runUntil(350);
  EXPECT_EQ(run.S(26), 5) << "S27 starts at 5";
  EXPECT_EQ(run.S(61), 2);
  run.runUntil(450);
  EXPECT_EQ(run.S(26), 0);
  EXPECT_EQ(run.S(27), 5);
  EXPECT_EQ(run.S(61), 0);
  run.runUntil(560);
  EXPECT_EQ(run.S(26), 5) << "Shift switches it on again";
  run.runUntil(650);
  EXPECT_EQ(run.S(26), 0);
}

// The SM01 pick turns on auto-advance at speed 5. With no clicks queued, at least two pages still
// finish by 5000.
TEST(Input, AutoAdvanceEndsPagesWithoutClicks) {
  TitleFixture title;
  const std::string dir = writeTitle(title);
  InputRun run(dir, "100 menu SM01\n");
  run.runUntil(5000);
  EXPECT_EQ(run.S(26), 5);
  EXPECT_GE(run.pages(), 2);
}

// ---- The right-click actions -------------------------------------------------------------------

TEST(Input, RightClickActionsByRcMode) {
  // What one right click does for each RC_MODE: 0 opens the popup, 1 hides the window and locks
  // the menus, 2 starts skipping, 3 starts auto-advance at 5.
  TitleFixture title;
  const std::string dir = writeTitle(title);
  struct Case {
    int rcMode;
    int32_t skipLevel, s26;
    PlayMode mode;
    bool popup, locked;
  };
  const Case cases[] = {
      {0, 0, 0, PlayMode::Play, true, false},
      {1, 0, 0, PlayMode::WindowHidden, false, true},
      {2, 1, 0, PlayMode::Play, false, false},
      {3, 0, 5, PlayMode::Play, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rcMode);
    // RC_MODE comes from the settings file, not the title, so each case differs only in
    // settings.ini.
    InputRun run(dir, "400 rclick 50 60\n", "RC_MODE=" + std::to_string(c.rcMode) + "\n");
    run.runUntil(450);
    EXPECT_EQ(run.engine.flags().skipLevel, c.skipLevel);
    EXPECT_EQ(run.S(26), c.s26);
    EXPECT_EQ(run.engine.playMode(), c.mode);
    EXPECT_EQ(run.engine.input().popupOpen(), c.popup);
    EXPECT_EQ(run.engine.input().menus().locked(), c.locked);
  }
}

// A second right click closes the popup, both in the engine and on the platform. Tab reopens it,
// as the right-click action, and Escape closes it. The page wait survives all of this.
TEST(Input, RightClickTwiceOpensAndClosesThePopup) {
  TitleFixture title;
  const std::string dir = writeTitle(title);
  InputRun run(dir, "400 rclick 50 60\n450 rclick 50 60\n500 key Tab\n550 key Escape\n");
  run.runUntil(420);
  EXPECT_TRUE(run.engine.input().popupOpen());
  run.runUntil(470);
  EXPECT_FALSE(run.engine.input().popupOpen());
  EXPECT_FALSE(run.platform.popupShown());
  run.runUntil(520);
  EXPECT_TRUE(run.engine.input().popupOpen()) << "Tab is the right-click action";
  run.runUntil(570);
  EXPECT_FALSE(run.engine.input().popupOpen()) << "Escape closes it";
  EXPECT_EQ(run.engine.wait().waitKind, 1) << "no click wait ended";
}

// With S028=0, w at 400 leaves play as it is. The click at 600 ends page one, and the script then
// sets S028=1. Then w hides the window, a second w shows it again, SM04 hides it, and the click at
// 1000 shows it again.
TEST(Input, HidingTheWindowShowsTheStageUntilTheNextClickOrW) {
  TitleFixture title;
  const std::string dir =
      writeTitle(title, {"!S028=0", "一ページ目。\\", "!S028=1", "二ページ目。\\"});
  InputRun run(dir, "400 key w\n600 click 1 1\n700 key w\n800 key w\n900 menu SM04\n1000 click 5 5\n");
  run.runUntil(450);
  EXPECT_EQ(run.engine.playMode(), PlayMode::Play) << "S28 = 0: the window is not hidden";
  run.runUntil(750);
  EXPECT_EQ(run.engine.playMode(), PlayMode::WindowHidden);
  EXPECT_TRUE(run.engine.input().menus().locked());
  EXPECT_FALSE(run.enabled("bar:終了"));
  run.runUntil(850);
  EXPECT_EQ(run.engine.playMode(), PlayMode::Play) << "W again";
  EXPECT_FALSE(run.engine.input().menus().locked());
  EXPECT_TRUE(run.enabled("bar:終了"));
  run.runUntil(950);
  EXPECT_EQ(run.engine.playMode(), PlayMode::WindowHidden) << "the popup's ウィンドウ消去";
  run.runUntil(1050);
  EXPECT_EQ(run.engine.playMode(), PlayMode::Play);
  run.runUntil(1400);
  EXPECT_EQ(run.pages(), 2);
}

// The cover picture is panic.bmp in the title directory. Under RC_MODE=4 a right click shows it,
// and only the click at 500 removes it; the Space at 450 in between is ignored.
TEST(Input, CoverScreenWithPanicBmp) {
  TitleFixture title;
  const std::string dir = writeTitle(title);
  Surface picture(40, 30);
  picture.fill(0x0000FF);  // red
  // encodeBmp gives the file's bytes. They are written in binary mode so no byte is changed.
  const std::vector<uint8_t> bmp = encodeBmp(picture);
  std::ofstream(dir + "/panic.bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
  InputRun run(dir, "400 rclick 10 10\n450 key Space\n500 click 10 10\n", "RC_MODE=4\n");
  run.runUntil(420);
  EXPECT_TRUE(run.engine.input().coverShown());
  // While the cover is up, busyCount is 1, the menus are locked and sound is muted. All three are
  // undone when the cover goes away.
  EXPECT_EQ(run.engine.flags().busyCount, 1);
  EXPECT_TRUE(run.engine.input().menus().locked());
  const uint8_t* p = run.platform.display().at(799, 599);
  EXPECT_EQ((std::vector<uint8_t>{p[0], p[1], p[2]}), (std::vector<uint8_t>{0, 0, 255}))
      << "the picture fills the 800x600 frame";
  EXPECT_TRUE(run.engine.sound().muted());
  run.runUntil(470);
  EXPECT_EQ(run.S(26), 0) << "keys are ignored while covered";
  run.runUntil(520);
  EXPECT_FALSE(run.engine.input().coverShown());
  EXPECT_EQ(run.engine.flags().busyCount, 0);
  EXPECT_FALSE(run.engine.input().menus().locked());
  EXPECT_FALSE(run.engine.sound().muted());
  p = run.platform.display().at(799, 599);
  EXPECT_EQ(p[2], 0) << "the screen is back";
  EXPECT_EQ(run.engine.wait().waitKind, 1) << "the click only took the cover away";
}

// Runs once with no panic.bmp and once with a file that is not a bitmap. In both cases the right
// click changes nothing except a message on stderr naming the file.
TEST(Input, CoverScreenWithoutAReadablePictureChangesNothing) {
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present);
    TitleFixture title;
    const std::string dir = writeTitle(title);
    if (present) std::ofstream(dir + "/panic.bmp") << "not a bitmap";
    InputRun run(dir, "400 rclick 10 10\n", "RC_MODE=4\n");
    ::testing::internal::CaptureStderr();
    run.runUntil(450);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(run.engine.input().coverShown());
    EXPECT_EQ(run.engine.flags().busyCount, 0);
    EXPECT_FALSE(run.engine.input().menus().locked());
    EXPECT_FALSE(run.engine.sound().muted()) << "nothing was muted";
    EXPECT_NE(err.find("panic.bmp"), std::string::npos) << err;
  }
}

// ---- Menus -------------------------------------------------------------------------------------

TEST(Menus, UpdateMenusByS0AndS28AndTheLock) {
  // One row per combination of S0, S28 and lock. A locked table disables everything checked except
  // the log item N4, and N18 is always enabled. The S28=0 row matches the S0=1 row: loading on,
  // saving off.
  struct Case {
    int32_t s0, s28;
    bool locked;
    bool barLoad, barSave, quickLoad, quickSave, fsLoad, fsSave, barSettings, log;
  };
  const Case cases[] = {
      {0, 1, false, true, true, true, true, true, true, true, true},
      {1, 1, false, true, false, true, false, true, false, true, true},
      {2, 1, false, false, false, false, false, false, false, true, true},
      {3, 1, false, false, false, false, false, false, false, true, true},
      {0, 0, false, true, false, true, false, true, false, true, true},
      {0, 1, true, false, false, false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "S0=" << c.s0 << " S28=" << c.s28 << " locked=" << c.locked);
    Menus menus;
    menus.setLocked(c.locked);
    // The third value is false throughout. OtherS0ValuesKeepLoadingAndSaving sets it to true,
    // which disables bar:制御 and N4.
    menus.updateMenus({c.s0, c.s28, false});
    auto on = [&](const char* id) { return menus.find(id)->enabled; };
    EXPECT_EQ(on("bar:ロード"), c.barLoad);
    EXPECT_EQ(on("bar:セーブ"), c.barSave);
    EXPECT_EQ(on("N5"), c.quickLoad);
    // N5 and N9 follow the quick-load column; N8 and N10 follow quick save.
    EXPECT_EQ(on("N9"), c.quickLoad);
    EXPECT_EQ(on("N8"), c.quickSave);
    EXPECT_EQ(on("N10"), c.quickSave);
    EXPECT_EQ(on("fsbar:ロード"), c.fsLoad);
    EXPECT_EQ(on("fsbar:セーブ"), c.fsSave);
    EXPECT_EQ(on("bar:設定"), c.barSettings);
    EXPECT_EQ(on("fsbar:Window モード"), c.barSettings);
    EXPECT_EQ(on("N4"), c.log);
    EXPECT_TRUE(on("N18"));
  }
}

// After S0=1, an S0 of 7 leaves load on and save off, the same states as the S0=1 row above.
TEST(Menus, OtherS0ValuesKeepLoadingAndSaving) {
  Menus menus;
  menus.updateMenus({1, 1, false});
  menus.updateMenus({7, 1, false});
  EXPECT_TRUE(menus.find("bar:ロード")->enabled);
  EXPECT_FALSE(menus.find("bar:セーブ")->enabled);
  menus.updateMenus({0, 1, true});
  EXPECT_FALSE(menus.find("bar:制御")->enabled) << "a background animation";
  EXPECT_FALSE(menus.find("N4")->enabled);
  EXPECT_TRUE(menus.find("bar:終了")->enabled);
}

// Walks the items in table order. The popup captions, the three items followed by separators and
// the four hidden ids must each match in that order.
TEST(Menus, CaptionsSeparatorsAndHiddenItems) {
  Menus menus;
  std::vector<std::string> popup, separators, hidden;
  for (const MenuItemState& i : menus.items()) {
    if (i.place == MenuPlace::Popup) popup.push_back(i.caption);
    if (i.separatorAfter) separators.push_back(i.id);
    if (!i.visible) hidden.push_back(i.id);
  }
  EXPECT_EQ(popup, (std::vector<std::string>{"自動送り", "スキップ", "ログ", "ウィンドウ消去",
                                             "直前の音声を再生", "クイックロード", "クイックセーブ",
                                             "ロード", "セーブ", "設定", "タイトルへ戻る", "終了"}));
  EXPECT_EQ(separators, (std::vector<std::string>{"SM05", "N10", "N13"}));
  EXPECT_EQ(hidden, (std::vector<std::string>{"bar:終了/次シーンへ", "bar:終了/回想終了", "bar:制御",
                                              "fsbar:終了/回想終了"}));
  // An item under a hidden menu cannot be picked, and neither can an id that is not in the table.
  EXPECT_FALSE(menus.pickable("bar:制御/スキップ")) << "under a hidden menu";
  EXPECT_TRUE(menus.pickable("bar:終了/ゲーム終了"));
  EXPECT_FALSE(menus.pickable("nothing"));
}

// The script changes S0 and S28 between pages. Each step checks the load and save menus in the gap
// before the next click, at 500, 1100, 1700 and 2300.
TEST(Input, MenusFollowS0AndS28AsScriptsAssignThem) {
  TitleFixture title;
  const std::string dir = writeTitle(title, {"一ページ目。\\", "!S000=1;S028=1", "二ページ目。\\",
                                             "!S000=0", "三ページ目。\\", "!S028=0", "四ページ目。\\"});
  InputRun run(dir, "600 click 1 1\n1200 click 1 1\n1800 click 1 1\n");
  struct Step {
    uint32_t at;
    bool load, save;
  };
  for (const Step& s : {Step{500, false, false}, Step{1100, true, false}, Step{1700, true, true},
                        Step{2300, true, false}}) {
    run.runUntil(s.at);
    SCOPED_TRACE(s.at);
    EXPECT_EQ(run.enabled("bar:ロード"), s.load);
    EXPECT_EQ(run.enabled("bar:セーブ"), s.save);
  }
  // The platform's menu list has as many items as the engine's table.
  EXPECT_EQ(run.platform.menus().size(), run.engine.input().menus().items().size())
      << "the platform has the menus";
}

TEST(Input, MenuPicksDoNothingWhenDisabledOrHidden) {
  TitleFixture title;
  const std::string dir = writeTitle(title);
  // S0 = 0 and S28 = 1 allow saving: both save menus open the list, which is closed again.
  InputRun run(dir, "300 menu bar:制御/スキップ\n350 menu N10\n360 dialog cancel\n"
                    "400 menu bar:セーブ\n410 dialog cancel\n450 menu fsbar:Window モード\n"
                    "500 menu bar:設定\n510 dialog cancel\n");
  // Set before anything runs, so auto-advance is on from the start. The bar:設定 pick must be what
  // turns it off.
  run.engine.vars().S[26] = 3;
  run.runUntil(370);
  EXPECT_EQ(run.engine.flags().skipLevel, 0) << "bar:制御 is hidden";
  EXPECT_EQ(run.engine.saves().dialog().description().kind, "save");
  run.runUntil(520);
  EXPECT_TRUE(run.engine.settingsScreen().dialog().description().closed) << "opened, cancelled";
  EXPECT_EQ(run.S(26), 0) << "the settings menu stops auto-advance";
  EXPECT_EQ(run.engine.screenMode(), 0);
}

// F11 switches the platform to full screen and stores screenMode 1 in the settings. A pointer at y
// 10 shows the full-screen bar and one at y 200 hides it. The bar's Window モード pick returns both
// values to 0.
TEST(Input, FullScreenByF11AndTheBarsWindowButton) {
  TitleFixture title;
  const std::string dir = writeTitle(title);
  InputRun run(dir, "300 key F11\n350 move 100 10\n400 move 100 200\n450 menu fsbar:Window モード\n");
  run.runUntil(320);
  EXPECT_EQ(run.platform.screenMode(), 1);
  EXPECT_EQ(run.engine.settings().screenMode, 1) << "stored as SMode";
  run.runUntil(370);
  EXPECT_TRUE(run.platform.fullScreenBarShown());
  run.runUntil(420);
  EXPECT_FALSE(run.platform.fullScreenBarShown());
  run.runUntil(470);
  EXPECT_EQ(run.platform.screenMode(), 0);
  EXPECT_EQ(run.engine.settings().screenMode, 0);
}

// stateJson lists each menu by id with its enabled and visible flags, next to menusLocked,
// popupOpen and coverShown.
TEST(Input, StateFileHasTheInputFields) {
  TitleFixture title;
  const std::string dir = writeTitle(title);
  InputRun run(dir, "400 rclick 1 1\n");
  run.runUntil(450);
  const std::string json = run.engine.stateJson();
  EXPECT_NE(json.find("\"menusLocked\":false"), std::string::npos);
  EXPECT_NE(json.find("\"popupOpen\":true"), std::string::npos);
  EXPECT_NE(json.find("\"coverShown\":false"), std::string::npos);
  EXPECT_NE(json.find("\"bar:制御\":{\"enabled\":true,\"visible\":false}"), std::string::npos) << json;
  EXPECT_NE(json.find("\"fsbar:Window モード\":{"), std::string::npos);
}

// ---- The speed indicator -------------------------------------------------------------------------

TEST(SpeedIndicator, HitTestTable) {
  // With spdTw 3 the indicator sits at SPD_OFS alone (100, 50). Horizontal is 70 x 20, so it
  // covers x 100-169 and y 50-69. Dots start at 100 + 10 = 110, five of 8 px, up to 149. The left
  // dot is 5 and the right one 1, with 0 before the dots, 6 after them, and -1 outside.
  GameConfig horizontal;
  horizontal.spdTw = 3;  // on the screen, no text-window origin
  horizontal.spdOfsX = 100;
  horizontal.spdOfsY = 50;
  horizontal.spdMax = 5;
  horizontal.spdDir = 1;
  horizontal.spdDotOfsX = 10;
  horizontal.spdDotSize = 8;
  // Vertical covers y 50-119 and its dots run from 60 to 99. The top dot is 1 and the bottom dot
  // 5, with 6 above the dots and 0 below them.
  GameConfig vertical = horizontal;
  vertical.spdDir = 0;
  vertical.spdDotOfsY = 10;
  // spdTw 1 adds the text-window offset, giving the origin (120, 480). So (130, 490) is the first
  // dot, 5, and the on-screen origin (100, 50) misses.
  GameConfig windowed = horizontal;
  windowed.spdTw = 1;
  windowed.txwOfsX = 20;
  windowed.txwOfsY = 430;
  // With spdTw 0 there is no indicator, and every point gives -1.
  GameConfig none = horizontal;
  none.spdTw = 0;
  struct Case {
    const GameConfig* config;
    int x, y, hit;
  };
  // W x H = 70 x 20 horizontal, 20 x 70 vertical. Dots from d = 110 (x) or 60 (y), 5 of 8 px.
  const Case cases[] = {
      {&horizontal, 100, 50, 0},  {&horizontal, 109, 69, 0},  {&horizontal, 110, 60, 5},
      {&horizontal, 117, 60, 5},  {&horizontal, 118, 60, 4},  {&horizontal, 149, 60, 1},
      {&horizontal, 150, 60, 6},  {&horizontal, 169, 60, 6},  {&horizontal, 170, 60, -1},
      {&horizontal, 120, 49, -1}, {&horizontal, 120, 70, -1}, {&horizontal, 99, 60, -1},
      {&vertical, 105, 50, 6},    {&vertical, 105, 59, 6},    {&vertical, 105, 60, 1},
      {&vertical, 105, 99, 5},    {&vertical, 105, 100, 0},   {&vertical, 105, 119, 0},
      {&vertical, 105, 120, -1},  {&vertical, 120, 80, -1},
      {&windowed, 120, 480, 0},   {&windowed, 130, 490, 5},   {&windowed, 100, 50, -1},
      {&none, 100, 50, -1},
  };
  for (const Case& c : cases) {
    // The width and height passed follow the direction, 20 x 70 or 70 x 20, matching the sizes the
    // table assumes.
    const bool isVertical = c.config->spdDir == 0;
    EXPECT_EQ(speedIndicatorHit(*c.config, isVertical ? 20 : 70, isVertical ? 70 : 20, c.x, c.y), c.hit)
        << (isVertical ? "vertical" : "horizontal") << " spdTw " << c.config->spdTw << " at " << c.x
        << "," << c.y;
  }
}

// ---- Choices and the keys -------------------------------------------------------------------------

class FakeChoices final : public ChoiceInput {
 public:
  // Records every hover point and decision so the test can check what the engine asked for. There
  // are three bars at x 500, y 100, 140 and 180, and indexes outside 0-2 give no point.
  void hoverChoice(int x, int y) override { hovers.push_back({x, y}); }
  void decideChoice(bool right) override { decisions.push_back(right); }
  int32_t highlightedChoice() const override { return highlighted; }
  int32_t choiceCount() const override { return 3; }
  bool keyboardPointFor(int index, int& x, int& y) const override {
    if (index < 0 || index >= 3) return false;
    x = 500;
    y = 100 + 40 * index;
    return true;
  }
  std::vector<std::pair<int, int>> hovers;
  std::vector<bool> decisions;
  int32_t highlighted = 0;
};

TEST(Input, UpAndDownPutThePointerOnTheChoiceBars) {
  TitleFixture title;
  const std::string dir = writeTitle(title, {"!S028=1", "*go END", ":END", "終わり。\\", "*go END"});
  InputRun run(dir, "");
  FakeChoices choices;
  run.engine.setChoiceInput(&choices);
  run.runUntil(200);
  // Set by hand to put the engine on a window-mode select.
  run.engine.wait().choiceActive = 1;
  struct Case {
    int32_t highlighted;
    Key key;
    int y;
  };
  // highlighted counts from 1. Up from 3 goes to the second bar (y 140), and Down from 1 also goes
  // to the second bar. Moves stop at the ends. With nothing highlighted (0 or -1), Up goes to the
  // first bar and Down goes to the last.
  const Case cases[] = {{0, Key::Up, 100},   {1, Key::Up, 100},   {3, Key::Up, 140},
                        {0, Key::Down, 180}, {1, Key::Down, 140}, {3, Key::Down, 180},
                        {-1, Key::Up, 100}};
  for (const Case& c : cases) {
    choices.hovers.clear();
    choices.highlighted = c.highlighted;
    InputEvent key;
    key.type = InputEvent::Type::KeyDown;
    key.key = c.key;
    run.engine.onInput(key);
    // Delivers the pointer move from the warp, so hoverChoice is called exactly once per key.
    run.platform.pumpEvents();  // the warped pointer's move
    ASSERT_EQ(choices.hovers.size(), 1u);
    EXPECT_EQ(choices.hovers[0], (std::pair<int, int>{500, c.y}))
        << c.highlighted << (c.key == Key::Up ? " up" : " down");
  }
  InputEvent space;
  space.type = InputEvent::Type::KeyDown;
  space.key = Key::Tab;
  run.engine.onInput(space);
  EXPECT_FALSE(run.engine.input().popupOpen()) << "other keys are ignored on a window-mode select";
  // A click decides once the click guard has run out; a right click on a select opens the popup.
  InputEvent click;
  click.type = InputEvent::Type::MouseDown;
  // Two clicks back to back. Only the first decides, as a left decision (false), because the
  // second meets the click guard.
  run.engine.onInput(click);
  run.engine.onInput(click);
  EXPECT_EQ(choices.decisions, (std::vector<bool>{false})) << "the second click met the guard";
  // Switches to select kind 4 and runs to 600 so the guard runs out before the right click. That
  // click then decides with true.
  run.engine.wait().choiceActive = 4;
  click.button = MouseButton::Right;
  run.runUntil(600);
  run.engine.onInput(click);
  EXPECT_EQ(choices.decisions, (std::vector<bool>{false, true})) << "a click map takes the right button";
}

// S[i] of a state file's text.
int32_t stateS(const std::string& json, int i) {
  size_t at = json.find("\"S\":[");
  if (at == std::string::npos) return INT32_MIN;
  at += 5;
  for (int k = 0; k < i; ++k) at = json.find(',', at) + 1;
  return std::stoi(json.substr(at, 12));
}

// ---- The demo title ------------------------------------------------------------------------------

TEST(Input, DemoPlaysWithWheelKeysSkippingAutoAndTheHiddenWindow) {
  // Runs the built demo binary headless with an input file. Its "state" events write state JSON
  // files at 2600, 4000 and 4300, and the assertions then read those files.
  TempDir out, runtime, data;
  const std::string input = out.path() + "/input.txt";
  const std::string p = out.path() + "/";
  std::ofstream(input) << "1500 wheel -1\n2500 key w\n2600 state " << p << "hidden.json\n"
                       << "2700 click 400 300\n3000 keydown Control\n4000 state " << p << "skip.json\n"
                       << "4100 keyup Control\n4200 key Space\n4300 state " << p << "auto.json\n";
  // The run must end with exit code 0 after 4400 ms, or none of the state files can be trusted.
  ASSERT_EQ(runCorvid({"--headless", "--input", input, "--run-ms", "4400", "--data-dir",
                       data.path(), std::string(CORVID_BIN_DIR) + "/demo"},
                      runtime.path())
                .exitCode,
            0);
  const std::string hidden = readText(p + "hidden.json");
  EXPECT_NE(hidden.find("\"playMode\":1"), std::string::npos);
  EXPECT_NE(hidden.find("\"menusLocked\":true"), std::string::npos);
  const std::string skip = readText(p + "skip.json");
  // Ctrl held skips the pages up to the demo's first choice, which ends skipping by itself.
  EXPECT_NE(skip.find("\"choiceActive\":1"), std::string::npos);
  EXPECT_NE(skip.find("\"さて、どこへ行こうか。\"]"), std::string::npos) << "skipped to the choice";
  EXPECT_NE(skip.find("\"skipLevel\":0"), std::string::npos);
  const std::string autoOn = readText(p + "auto.json");
  EXPECT_NE(autoOn.find("\"skipLevel\":0"), std::string::npos);
  // Space switches auto-advance on at the speed S27 keeps (within the demo's SPD_MAX).
  EXPECT_NE(stateS(autoOn, 26), 0) << "Space switched auto-advance on";
  EXPECT_EQ(stateS(autoOn, 26), stateS(autoOn, 27));
  EXPECT_NE(autoOn.find("\"menusLocked\":false"), std::string::npos);
}

// ---- Recording ---------------------------------------------------------------------------------

std::string withoutRunPaths(std::string json) {
  // Removes the "globalDataPath" key and its value, up to the next comma. That path belongs to
  // each run's own temporary directories and would otherwise differ between two runs that are
  // otherwise alike. Both texts are cut the same way.
  const size_t at = json.find("\"globalDataPath\"");
  const size_t end = json.find(',', at);
  if (at != std::string::npos && end != std::string::npos) json.erase(at, end - at);
  return json;
}

// Records a session of mixed input into a file, then plays the recorded file back on a fresh run.
// Both must end in the same state at 3000.
TEST(Input, RecordedSessionPlaysBackToTheSameState) {
  TitleFixture title;
  const std::string dir = writeTitle(title);
  TempDir recordDir;
  const std::string record = recordDir.path() + "/session.txt";
  std::string first;
  {
    InputRun run(dir, "300 move 40 50\n305 click 40 50\n700 wheel -1\n900 keydown Control\n"
                      "1100 keyup Control\n1200 key Space\n1500 key Space\n1600 rclick 5 5\n"
                      "1700 menu SM01\n2000 key w\n2100 key z\n2500 menu fsbar:Window モード\n",
                 "", record);
    run.runUntil(3000);
    first = withoutRunPaths(run.engine.stateJson());
  }
  const std::string recorded = readText(record);
  // The move-and-click given at 305 is written as a left down and up pair at 320.
  EXPECT_NE(recorded.find("320 down left 40 50\n320 up left 40 50\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find(" menu fsbar:Window モード\n"), std::string::npos);
  // The replay gets the recorded text as its event list, with default settings and no recording of
  // its own.
  InputRun replay(dir, recorded);
  replay.runUntil(3000);
  const std::string second = withoutRunPaths(replay.engine.stateJson());
  EXPECT_TRUE(second == first) << "the states differ";  // (not EXPECT_EQ: its diff of such texts is slow)
}

}  // namespace
}  // namespace corvid::testing
