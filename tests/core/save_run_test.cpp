// Saving and loading played headless: quick save and the quick load after the yes/no box give
// back variables, text and the place where play resumes; an open choice is offered again; a
// damaged slot is refused with the game going on; LastSaveSlot follows numbered saves up to 60;
// the return to the title starts "STITLE".

#include "data/file_io.h"
#include "persist/save_slot.h"
#include "title_fixture.h"

namespace corvid::testing {
namespace {

using Lines = std::vector<std::string>;

const Lines kConfig = {"TITLE:Saves", "MAKER_REG:Software\\Corvid", "GAME_ID:SVTEST",
                       "DEFAULT_NAME:悠人", "MOJI_MAX_X:40", "MOJI_MAX_Y:4"};

// Each run gets fresh settings and data folders, so no saves carry over between runs. The platform
// is declared before the engine because members are built in declaration order, and the engine is
// built from the platform.
struct SaveRun {
  TempDir settingsDir, dataDir;
  HeadlessPlatform platform;
  Engine engine;

  // The platform is given the parsed events, the run length (20 s unless given) and a 1024 x 768
  // window. The engine keeps its settings file and save data inside the run's own folders.
  SaveRun(const std::string& title, const std::string& events, uint32_t runMs = 20000)
      : platform(HeadlessOptions{parseEvents(events), runMs, {1024, 768}}),
        engine(platform, EngineOptions{title, true, 0, settingsDir.path() + "/settings.ini",
                                       dataDir.path(), "", ""}) {
    platform.setClient(&engine);
    engine.formCreate();
  }
  // The destructor body runs before the members are destroyed, so the platform's client pointer is
  // cleared while the engine still exists.
  ~SaveRun() { platform.setClient(nullptr); }
  // Alternates event pumping and one idle step until the window closes or the platform clock
  // reaches ms. The second check skips the idle step when an event, such as a confirmed quit, has
  // just closed the window.
  void runUntil(uint32_t ms) {
    while (platform.windowOpen() && platform.millis() < ms) {
      platform.pumpEvents();
      if (!platform.windowOpen()) break;
      engine.appIdle();
    }
  }
  // Slot numbers are zero-padded to two digits: slot 3 is "/save/save03.dat" and slot 99 is
  // "/save/save99.dat".
  std::string slotPath(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "/save/save%02d.dat", n);
    return dataDir.path() + name;
  }
  // A slot that cannot be read comes back empty, so a missing save has size 0.
  std::vector<uint8_t> slot(int n) const { return readWholeFile(slotPath(n)).value_or(std::vector<uint8_t>{}); }
  // The text window holds Shift JIS, so rows are converted to UTF-8 for comparison.
  std::string row(int r) { return sjisToUtf8(engine.textWindow().rowText(r)); }
};

// more is read as name and line pairs: {"STITLE", "!V003=3"} adds a one-line script STITLE. A
// trailing unpaired name is ignored because of the i + 1 bound.
std::string writeTitle(TitleFixture& title, const Lines& main, const Lines& more = {}) {
  title.script("_config", kConfig);
  title.script("main", main);
  for (size_t i = 0; i + 1 < more.size(); i += 2) title.script(more[i], {more[i + 1]});
  return title.write();
}

// S0 = 0 and S28 = 1 allow loading and saving from the menus and keys.
const Lines kTwoPages = {"!S000=0", "!S028=1", "*title 第一章", "!V001=5", "!F010=1", "*string 3 kept", "一頁目", "\\",
                         "!V001=9", "!F010=0", "二頁目", "\\", "!V002=1"};

TEST(SaveRun, QuickSaveAndQuickLoadGiveBackThePage) {
  TitleFixture title;
  // q at 500 saves the first page (its message takes about 1.2 s); the click at 2500 goes on to
  // the second page; the quick load is asked at 3000 and answered yes at 3200.
  SaveRun run(writeTitle(title, kTwoPages),
              "500 key q\n2500 click 100 100\n3000 menu N5\n3200 click 310 200\n");
  // This stops before the click at 2500, so slot 99 holds only the quick save made at 500.
  run.runUntil(2400);
  const std::vector<uint8_t> saved = run.slot(99);
  ASSERT_EQ(saved.size(), 220738u);
  const SlotSummary summary = summariseSlotHeader(std::span(saved).first(128));
  EXPECT_EQ(summary.comment, "Quick Save");
  EXPECT_EQ(sjisToUtf8(summary.detail), " 第一章");
  EXPECT_EQ(run.engine.settings().lastSaveSlot, 0);  // slot 99 is past 60

  // By 3100 the second page has set V1 to 9, and the load question from 3000 is open and not yet
  // answered.
  run.runUntil(3100);
  EXPECT_EQ(run.engine.vars().V[1], 9);
  EXPECT_EQ(run.engine.flags().systemDialogOpen, 1);
  EXPECT_NE(run.engine.stateJson().find("\"systemDialogOpen\":1,\"yesNoAnswer\":0"), std::string::npos);
  // After the yes at 3200, the first page's state is back. V2 is 0 because "!V002=1" follows the
  // second page and has not run.
  run.runUntil(6000);
  EXPECT_EQ(run.engine.flags().systemDialogOpen, 0);
  EXPECT_EQ(run.engine.vars().V[1], 5);
  EXPECT_TRUE(run.engine.vars().F.get(10));
  EXPECT_EQ(run.engine.vars().V[2], 0);
  EXPECT_EQ(sjisToUtf8(run.engine.vars().strings[3]), "kept");
  EXPECT_EQ(sjisToUtf8(run.engine.vars().strings[0]), "悠人");
  EXPECT_EQ(run.engine.wait().waitKind, 1);
  EXPECT_EQ(run.row(1), "一頁目");
  EXPECT_EQ(sjisToUtf8(run.engine.interpreter().state().sceneTitle.view()), "第一章");
  // Play goes on from the saved page.
  run.engine.input().pbMouseDown(MouseButton::Left, 100, 100);
  run.runUntil(7000);
  EXPECT_EQ(run.row(1), "二頁目");
  EXPECT_EQ(run.engine.vars().V[1], 9);
}

TEST(SaveRun, TheQuickSaveKeyWaitsForS0ToAllowSaving) {
  TitleFixture title;
  const std::string dir = writeTitle(title, kTwoPages);
  // The script sets S0 to 0, so the override at 390 lands after that line and before the key at
  // 400. With 1, the key makes no save, and the missing file reads as size 0.
  for (int32_t s0 : {0, 1}) {
    SaveRun run(dir, "400 key q\n");
    run.runUntil(390);
    run.engine.vars().S[0] = s0;
    run.runUntil(2000);
    EXPECT_EQ(run.slot(99).size(), s0 == 0 ? 220738u : 0u) << s0;
  }
}

// The list opened from the menus: saving slot 3 with a comment, going on, then loading it back.
TEST(SaveRun, TheDialogSavesAndLoads) {
  TitleFixture title;
  TempDir out;
  const std::string state = out.path() + "/state.json";
  // N10 opens the save list, which is captured at 450 and answered with slot 3 and a comment at
  // 500. The click at 700 goes on, then N9 opens the load list and picks slot 3 at 1100.
  SaveRun run(writeTitle(title, kTwoPages),
              "400 menu N10\n450 state " + state + "\n500 dialog slot 3 text メモ\n"
              "700 click 100 100\n1000 menu N9\n1100 dialog slot 3\n");
  // At 900 the save is written and play has gone on to the second page, so V1 is 9 until the load.
  run.runUntil(900);
  const std::string json = readText(state);
  EXPECT_NE(json.find("\"dialog\":{\"kind\":\"save\",\"caption\":\"セーブ\",\"controls\":{\"comment\":\"\"}"),
            std::string::npos) << json.substr(json.find("\"dialog\""), 200);
  // In an empty data folder, row 01 of the list shows as not registered.
  EXPECT_NE(json.find("[\"01\",\" 未登録\",\"\",\"\"]"), std::string::npos);
  const std::vector<uint8_t> saved = run.slot(3);
  ASSERT_EQ(saved.size(), 220738u);
  EXPECT_EQ(sjisToUtf8(summariseSlotHeader(std::span(saved).first(128)).comment), "メモ");
  EXPECT_EQ(run.engine.settings().lastSaveSlot, 3);
  EXPECT_EQ(run.engine.vars().V[1], 9);
  run.runUntil(2000);
  EXPECT_EQ(run.engine.vars().V[1], 5);
  EXPECT_EQ(run.row(1), "一頁目");
  EXPECT_TRUE(run.engine.flags().scriptRunning);
}

// A load followed at once by a save gives the same file but for the header's date.
TEST(SaveRun, LoadThenSaveGivesTheSameSlot) {
  TitleFixture title;
  SaveRun run(writeTitle(title, kTwoPages), "500 key q\n");
  run.runUntil(2400);
  const std::vector<uint8_t> first = run.slot(99);
  ASSERT_TRUE(run.engine.saves().loadGame(99, true));
  ASSERT_TRUE(run.engine.saves().saveGame(99, true, "Quick Save"));
  std::vector<uint8_t> second = run.slot(99);
  ASSERT_EQ(second.size(), first.size());
  // The first 19 bytes hold the date, so they are copied over to leave only real differences. Each
  // remaining differing byte is reported on its own.
  std::copy(first.begin(), first.begin() + 19, second.begin());  // the date
  for (size_t i = 0; i < first.size(); ++i)
    if (first[i] != second[i]) ADD_FAILURE() << "byte " << i << ": " << int(first[i]) << " then " << int(second[i]);
}

TEST(SaveRun, AChoiceSavedOpenIsOfferedAgain) {
  TitleFixture title;
  // The select line is the choice that stays open. "!V005=7" after it is never reached while the
  // choice waits.
  const Lines main = {"!V001=1", "*select", "{北へ", "!V001=2", "{南へ", "!V001=3", "}", "!V005=7"};
  SaveRun run(writeTitle(title, main), "");
  run.runUntil(500);
  ASSERT_EQ(run.engine.wait().choiceActive, 1);
  ASSERT_TRUE(run.engine.saves().saveGame(5, true));
  const std::vector<uint8_t> bytes = run.slot(5);
  const std::unique_ptr<SaveSlot> saved = readSaveSlot(bytes);
  ASSERT_TRUE(saved);
  // An open choice saves its resume position at the start of its line, so a load reads the *select
  // line again.
  EXPECT_EQ(saved->record[kRecResumePosition], saved->record[kRecLineStart]);
  // Clearing V1 shows the load restores it. choiceActive stays 0 until the interpreter runs the
  // line again.
  run.engine.vars().V[1] = 0;
  ASSERT_TRUE(run.engine.saves().loadGame(5, true));
  EXPECT_EQ(run.engine.wait().choiceActive, 0);
  run.runUntil(1000);
  EXPECT_EQ(run.engine.wait().choiceActive, 1);  // the select line read again
  EXPECT_EQ(run.engine.vars().V[1], 1);
}

TEST(SaveRun, BacktoDecidesWhereALoadResumes) {
  TitleFixture title;
  // The save's resume point is the *backto line. So after the load, only the V2 line runs a second
  // time: V1 ends at 1 and V2 at 2.
  const Lines main = {"!V001=V001+1", "*backto", "!V002=V002+1", "待つ", "\\"};
  SaveRun run(writeTitle(title, main), "");
  run.runUntil(500);
  ASSERT_TRUE(run.engine.saves().saveGame(1, true));
  ASSERT_TRUE(run.engine.saves().loadGame(1, true));
  EXPECT_EQ(run.engine.wait().waitKind, 1);  // the page's click wait comes back with it
  run.engine.input().pbMouseDown(MouseButton::Left, 10, 10);
  run.runUntil(1000);
  EXPECT_EQ(run.engine.vars().V[1], 1);  // not run again
  EXPECT_EQ(run.engine.vars().V[2], 2);  // run again from the backto line
}

TEST(SaveRun, UnusableSlotsAreRefusedAndPlayGoesOn) {
  TitleFixture title;
  SaveRun run(writeTitle(title, kTwoPages), "");
  run.runUntil(500);
  ASSERT_TRUE(run.engine.saves().saveGame(2, true));
  const std::vector<uint8_t> good = run.slot(2);
  const auto damaged = [&](auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    return b;
  };
  const auto setRecord = [](std::vector<uint8_t>& b, int index, int32_t v) {
    std::memcpy(b.data() + slot_layout::kRecord + size_t(index) * 4, &v, 4);
  };
  // The cases are: empty, one byte short, one byte long, call depth 10, call depth -1, a resume
  // position of 1 << 20, and seven bytes written at offset 34174.
  const std::vector<std::vector<uint8_t>> files = {
      {},
      std::vector<uint8_t>(good.begin(), good.end() - 1),
      damaged([](auto& b) { b.push_back(0); }),
      damaged([&](auto& b) { setRecord(b, kRecCallDepth, 10); }),
      damaged([&](auto& b) { setRecord(b, kRecCallDepth, -1); }),
      damaged([&](auto& b) { setRecord(b, kRecResumePosition, 1 << 20); }),
      damaged([](auto& b) { std::memcpy(b.data() + 34174, "NOSUCH\0", 7); }),
  };
  // V1 = 42 marks any state change; every refused load must leave it and the file untouched.
  run.engine.vars().V[1] = 42;
  for (size_t i = 0; i < files.size(); ++i) {
    ASSERT_TRUE(writeFileAtomic(run.slotPath(3), files[i]));
    EXPECT_FALSE(run.engine.saves().loadGame(3, true)) << "file " << i;
    EXPECT_EQ(run.engine.vars().V[1], 42) << "file " << i;
    EXPECT_EQ(run.slot(3), files[i]) << "a load never changes the file";
  }
  EXPECT_FALSE(run.engine.saves().loadGame(4, true));  // missing
}

TEST(SaveRun, LastSaveSlotFollowsNumberedSavesUpToSixty) {
  TitleFixture title;
  SaveRun run(writeTitle(title, kTwoPages), "");
  run.runUntil(300);
  // Only saves to slots 1 .. 60 move LastSaveSlot. 75 leaves the earlier 7, and 61 leaves the
  // earlier 60.
  const struct { int slot, expected; } cases[] = {{7, 7}, {75, 7}, {60, 60}, {61, 60}, {1, 1}};
  for (const auto& c : cases) {
    ASSERT_TRUE(run.engine.saves().saveGame(c.slot, true));
    EXPECT_EQ(run.engine.settings().lastSaveSlot, c.expected) << c.slot;
  }
  // The state dump reports the setting as a string.
  EXPECT_NE(run.engine.stateJson().find("\"LastSaveSlot\":\"1\""), std::string::npos);
}

TEST(SaveRun, AFailedSaveIsNotReportedAsSaved) {
  TitleFixture title;
  SaveRun run(writeTitle(title, kTwoPages), "");
  run.runUntil(300);
  ASSERT_TRUE(run.engine.saves().saveGame(8, true));
  const std::vector<uint8_t> before = run.slot(8);
  // The slot's path taken by a folder: the write fails and the old file stays.
  std::filesystem::remove(run.slotPath(9));
  // A folder at slot 9's path makes the write fail. LastSaveSlot stays at slot 8's value and no
  // timed message appears.
  std::filesystem::create_directory(run.slotPath(9));
  EXPECT_FALSE(run.engine.saves().saveGame(9, false));
  EXPECT_EQ(run.engine.settings().lastSaveSlot, 8);
  EXPECT_TRUE(run.engine.timedMessage().shownText().empty());
}

TEST(SaveRun, TheReturnToTheTitleStartsStitle) {
  TitleFixture title;
  const Lines main = {"!V001=1", "*call sub", "!V001=2"};
  // The sub script sets S35 and waits on a page, so the menu at 500 arrives inside the call.
  title.script("sub", {"!S035=1", "中", "\\"});
  SaveRun run(writeTitle(title, main, {"STITLE", "!V003=3"}),
              "500 menu bar:終了/タイトルへ\n700 click 310 200\n");
  run.runUntil(450);
  EXPECT_EQ(run.engine.interpreter().callDepth(), 1);
  // After yes at 700, play is in STITLE with an empty call stack and S35 cleared. STITLE's line
  // has set V3.
  run.runUntil(1500);
  EXPECT_EQ(run.engine.flags().systemDialogOpen, 0);
  EXPECT_EQ(run.engine.interpreter().loadedScriptName(), "STITLE");
  EXPECT_EQ(run.engine.interpreter().callDepth(), 0);
  EXPECT_EQ(run.engine.vars().V[3], 3);
  EXPECT_EQ(run.engine.vars().S[35], 0);
  EXPECT_EQ(run.engine.vars().S[161], 1);
  EXPECT_FALSE(run.engine.textWindow().windowShown());
}

TEST(SaveRun, AnyClickOffYesAnswersNo) {
  TitleFixture title;
  const std::string dir = writeTitle(title, kTwoPages);
  // The yes button takes x 300 .. 369 and y 194 .. 223. 299, 370, 193 and 224 miss it, and a right
  // click on it also answers no. Loads leave V1 at 5; a no keeps the second page's 9.
  const struct { const char* click; bool loads; } cases[] = {
      {"click 310 200", true},   {"click 299 200", false}, {"click 370 200", false},
      {"click 310 193", false},  {"click 310 224", false}, {"rclick 310 200", false},
      {"click 369 223", true},   {"click 300 194", true},
  };
  for (const auto& c : cases) {
    SaveRun run(dir, std::string("500 key q\n2500 click 100 100\n3000 menu N5\n3200 ") + c.click + "\n");
    run.runUntil(4500);
    EXPECT_EQ(run.engine.flags().systemDialogOpen, 0) << c.click;
    EXPECT_EQ(run.engine.vars().V[1], c.loads ? 5 : 9) << c.click;
  }
}

}  // namespace
}  // namespace corvid::testing
