// The recollection screen played headless: the grid of reached scenes under tabs and
// sub-pages, dragging scenes into a record slot, playing the slot through its "k_" scripts and
// back, naming the slot in its dialog, leaving.

#include "picture_fixture.h"
#include "title_fixture.h"

namespace corvid::testing {
namespace {

// Builds a small title with a recollection setup, plays three scenes so they count as reached,
// then opens the recollection screen and drives it with timed mouse and dialog events. The tests
// sample the screen's grid, playlist, tab and sub-page, the record slot's name in global data, the
// interpreter's loaded script and the bar menu's items at set times on the virtual clock. Each
// event is scheduled before the time that checks it, so the order of the runUntil calls matters.
Surface solid(uint8_t c) {
  Surface s(800, 600);
  // Multiplying by 0x010101 copies the byte into all three channels: 40 becomes 0x282828, so a
  // pixel's first byte reads back as 40.
  s.fill(uint32_t(c) * 0x010101u);
  return s;
}

std::string writeRecollectionTitle(TitleFixture& title) {
  // Main calls only sc01, sc02 and sc04, so "never" (sc03) stays locked; the k_ scripts run only
  // in replays, and V001 shows that main went on after *kaisou.
  title.entry("qd_gra.cvd", "ss_kaiso", entryOf(solid(40)))
      .entry("qd_gra.cvd", "ss_kaiso2", entryOf(solid(160)))
      .script("_config", {"TITLE:Recollection", "GAME_ID:RTEST"})
      .script("sys_flashbak", {":SETTING", "A1,A2", "B1", ":A1", "*Chapter", "one,sc01",
                               "two,sc02", "never,sc03", ":A2", "three,sc04", ":B1", "four,sc05",
                               ":END"})
      .script("sc01", {"!V009=1"})
      .script("sc02", {"!V009=2"})
      .script("sc04", {"!V009=4"})
      .script("k_sc01", {"!V003=V003+1", "*sleep 300", "*vend"})
      .script("k_sc02", {"!V004=1", "*sleep 300", "*vend"})
      .script("main", {"*call sc01", "*call sc02", "*call sc04", "*kaisou", "!V001=1"});
  return title.write();
}

std::vector<int32_t> firstCells(const RecollectionScreen& r, size_t n) {
  // n must not exceed the grid's size.
  return std::vector<int32_t>(r.grid().begin(), r.grid().begin() + long(n));
}

TEST(RecollectionRun, GridSlotsReplaysAndLeaving) {
  TitleFixture title;
  const std::string dir = writeRecollectionTitle(title);
  HeadlessRun run(dir,
                  "1500 down left 30 175\n1550 move 400 170\n1600 up left 580 160\n"
                  "2100 down left 200 175\n2150 move 400 170\n2200 up left 580 175\n"
                  "2700 click 684 557\n"
                  "3800 click 428 569\n3900 dialog text Mine\n"
                  "4100 click 170 100\n4300 click 30 100\n4400 click 530 222\n"
                  "4600 click 570 550\n",
                  6000);
  Engine& e = run.engine;
  const RecollectionScreen& r = e.recollection();
  run.runUntil(1000);
  ASSERT_EQ(e.playMode(), PlayMode::Recollection);
  // The header takes row 0 once reached; "never" is locked.
  EXPECT_EQ(firstCells(r, 6), (std::vector<int32_t>{0, 0, 0, 2, 3, 0}));
  EXPECT_TRUE(e.vars().recollectionBits.get(1));
  EXPECT_FALSE(e.vars().recollectionBits.get(4));
  // 160 is the ss_kaiso2 shade and 40 the ss_kaiso shade, which tells the highlighted tab from a
  // plain one.
  EXPECT_EQ(run.platform.display().at(20, 90)[0], 160);  // tab 0 highlighted
  EXPECT_EQ(run.platform.display().at(170, 90)[0], 40);

  run.runUntil(2600);
  // Two drags from the grid to the slot near 580 placed scenes 2 and 3 in order; cell 2 stays 0 as
  // the empty end.
  EXPECT_EQ(r.playlist()[0], 2);
  EXPECT_EQ(r.playlist()[1], 3);
  EXPECT_EQ(r.playlist()[2], 0);
  EXPECT_EQ(e.globalData()->recordSlots[0].name, "Record Slot 1");

  run.runUntil(2800);
  EXPECT_EQ(e.playMode(), PlayMode::Play);
  // The button at 684,557 replays the slot; the next-scene item shows because another scene
  // follows.
  EXPECT_EQ(e.interpreter().state().replayKind, 2);
  EXPECT_EQ(e.interpreter().loadedScriptName(), "k_SC01");
  EXPECT_TRUE(e.input().menus().find("bar:終了/次シーンへ")->visible);
  EXPECT_TRUE(e.input().menus().find("bar:終了/回想終了")->visible);
  run.runUntil(3000);
  // k_SC01 sleeps 300 ms before *vend, so by 3000 the last scene is loaded and the next-scene item
  // is hidden.
  EXPECT_EQ(e.interpreter().loadedScriptName(), "k_SC02");
  EXPECT_FALSE(e.input().menus().find("bar:終了/次シーンへ")->visible);
  run.runUntil(3700);
  EXPECT_EQ(e.playMode(), PlayMode::Recollection);
  EXPECT_EQ(e.interpreter().state().replayKind, 0);
  EXPECT_EQ(e.vars().V[3], 1);
  EXPECT_EQ(e.vars().V[4], 1);
  EXPECT_FALSE(e.input().menus().find("bar:終了/回想終了")->visible);

  run.runUntil(4000);
  // The click at 428,569 opened the naming dialog and the text event at 3900 answered it.
  EXPECT_EQ(e.globalData()->recordSlots[0].name, "Mine");
  run.runUntil(4200);
  EXPECT_EQ(r.tab(), 1);
  EXPECT_EQ(firstCells(r, 3), (std::vector<int32_t>{0, 0, 0}));
  run.runUntil(4500);
  EXPECT_EQ(r.tab(), 0);
  EXPECT_EQ(r.subPage(), 1);
  // Tab 1 shows nothing reached; back on tab 0, sub-page 1 begins with cell 6.
  EXPECT_EQ(r.grid()[0], 6);
  run.runUntil(4700);
  EXPECT_EQ(e.playMode(), PlayMode::Play);
  run.runUntil(4800);
  // The click at 570,550 leaves the screen, and main resumes to set V001.
  EXPECT_EQ(e.vars().V[1], 1);
}

TEST(RecollectionRun, DoubleClickReplaysAloneAndDraggingOutRemoves) {
  TitleFixture title;
  const std::string dir = writeRecollectionTitle(title);
  HeadlessRun run(dir,
                  "1500 down left 30 175\n1550 up left 580 160\n"
                  "2100 click 30 175\n2150 click 30 175\n"
                  "2600 down left 580 157\n2650 move 100 400\n2700 up left 100 400\n"
                  "3000 click 428 569\n3100 dialog set text Other\n3200 dialog cancel\n",
                  6000);
  Engine& e = run.engine;
  const RecollectionScreen& r = e.recollection();
  run.runUntil(2000);
  // A press and release with no move event between still drops the scene into the slot.
  EXPECT_EQ(r.playlist()[0], 2);
  run.runUntil(2200);
  EXPECT_EQ(e.interpreter().loadedScriptName(), "k_SC01");
  // Two clicks 50 ms apart on a cell replay that scene alone, so the next-scene item stays hidden.
  EXPECT_FALSE(e.input().menus().find("bar:終了/次シーンへ")->visible);
  run.runUntil(2550);
  ASSERT_EQ(e.playMode(), PlayMode::Recollection);
  run.runUntil(2800);
  // Dragging the slot's entry out to 100,400 empties it.
  EXPECT_EQ(r.playlist()[0], 0);
  run.runUntil(3300);
  // Cancel drops the text the set event typed, so the default name stays.
  EXPECT_EQ(e.globalData()->recordSlots[0].name, "Record Slot 1");
}

}  // namespace
}  // namespace corvid
