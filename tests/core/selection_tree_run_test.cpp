// Titles with a selection tree played headless: the "selectionTree" state field and the pixels
// of the decoration and the items while the pointer moves, decisions by either button on items
// with and without targets, the called script and the continuation after it, trees that cannot
// be shown, and oversized trees and labels.

#include <algorithm>

#include "picture_fixture.h"
#include "title_fixture.h"

namespace corvid::testing {
namespace {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

Bytes bgr(uint8_t b, uint8_t g, uint8_t r) { return {b, g, r}; }

// A picture of w x 2h: the colour rows, then fully opaque mask rows.
Surface stacked(int w, int h, const Bytes& colour) {
  Surface s(w, 2 * h);
  for (int y = 0; y < 2 * h; ++y)
    for (int x = 0; x < w; ++x) {
      const Bytes c = y < h ? colour : bgr(255, 255, 255);
      std::copy(c.begin(), c.end(), s.at(x, y));
    }
  return s;
}

// Through an opaque mask a byte c becomes floor(c * 255 / 256): 100 -> 99, 200 -> 199.
const Bytes kBg = bgr(10, 20, 30), kBase = bgr(0, 99, 0), kLevel1 = bgr(0, 0, 99),
            kLevel2 = bgr(0, 99, 99), kOne = bgr(99, 0, 0), kOneLit = bgr(199, 0, 0),
            kTwoFirst = bgr(0, 99, 99), kTwoFirstLit = bgr(0, 199, 199), kTwo = bgr(99, 99, 0),
            kTwoLit = bgr(199, 199, 0);

// Tree 0: Top A (no target) with two sub-items, Top B whose next line is again top level,
// Top C, and Top D naming a script no archive holds. Tree 1: one item.
const Lines kTrees = {"Top A,0,",         "  Scene A,0,SCR01:LB2", "  Scene B,0,SCR02",
                      "Top B,0,SCR03",    "Top C,0,",               "Top D,0,MISSING",
                      "END",              "One,0,SCR02",            "END",
                      "ALLEND"};

// main: the tree, then a count of the passes after it.
const Lines kMain = {"*gra Abg", "*seltree 0", "!V002=V002+1", "*sleep 0", "*end"};

std::string writeTitle(TitleFixture& title, const Lines& main = kMain,
                       const Lines& trees = kTrees) {
  title.entry("qd_gra.cvd", "ABG", entryOf([] {
    Surface s(800, 600);
    s.fill(uint32_t(30) | uint32_t(20) << 8 | uint32_t(10) << 16);
    return s;
  }()));
  title.entry("qd_gra.cvd", "tree_base", entryOf(stacked(800, 40, bgr(0, 100, 0))));
  title.entry("qd_gra.cvd", "treelv1", entryOf(stacked(100, 40, bgr(0, 0, 100))));
  title.entry("qd_gra.cvd", "treelv2", entryOf(stacked(100, 40, bgr(0, 100, 100))));
  title.entry("qd_gra.cvd", "tree1a", entryOf(stacked(280, 46, bgr(100, 0, 0))));
  title.entry("qd_gra.cvd", "tree1b", entryOf(stacked(280, 46, bgr(200, 0, 0))));
  title.entry("qd_gra.cvd", "tree2a", entryOf(stacked(330, 46, bgr(0, 100, 100))));
  title.entry("qd_gra.cvd", "tree2b", entryOf(stacked(330, 46, bgr(0, 200, 200))));
  title.entry("qd_gra.cvd", "tree3a", entryOf(stacked(330, 46, bgr(100, 100, 0))));
  title.entry("qd_gra.cvd", "tree3b", entryOf(stacked(330, 46, bgr(200, 200, 0))));
  title.script("_config", {"TITLE:Trees", "GAME_ID:TTEST", "FONT_SIZE:22"});
  if (!trees.empty()) title.script("seltree", trees);
  title.script("main", main);
  title.script("SCR01", {"!V010=1", ":LB2", "!V011=1", "*sleep 0", "*end"});
  title.script("SCR02", {"!V020=1", "*end"});
  title.script("SCR03", {"!V030=1", "*end"});
  return title.write();
}

Bytes shownAt(const HeadlessPlatform& platform, int x, int y) {
  const uint8_t* p = platform.display().at(x, y);
  return Bytes(p, p + 3);
}

// The "selectionTree" field of the state file.
std::string treeField(Engine& engine) {
  const std::string state = engine.stateJson();
  const size_t at = state.find("\"selectionTree\":");
  if (at == std::string::npos) return "missing";
  const size_t start = at + 16;
  if (state.compare(start, 4, "null") == 0) return "null";
  return state.substr(start, state.find('}', start) + 1 - start);
}

std::string treeState(const std::string& column2, int item, const std::string& target) {
  return "{\"tree\":0,\"column1\":[\"Top A\",\"Top B\",\"Top C\",\"Top D\"],\"column2\":[" +
         column2 + "],\"item\":" + std::to_string(item) + ",\"target\":\"" + target + "\"}";
}

TEST(SelectionTreeRun, TheColumnsFollowThePointer) {
  TitleFixture title;
  HeadlessRun run(writeTitle(title),
                  "500 move 200 375\n"    // Top A
                  "700 move 400 375\n"    // its first sub-item
                  "800 move 200 420\n"    // Top B: column 2 lists the top level after it
                  "900 move 390 470\n"    // right of Top B, below column 2: Top B stays
                  "1000 move 390 420\n"   // Top D in column 2
                  "1100 move 750 100\n");  // nothing
  run.runUntil(450);
  EXPECT_EQ(run.engine.wait().choiceActive, 6);
  EXPECT_TRUE(run.engine.stateJson().find("\"choiceActive\":6") != std::string::npos);
  EXPECT_EQ(treeField(run.engine), treeState("", 0, ""));
  EXPECT_EQ(shownAt(run.platform, 0, 304), kBase);
  EXPECT_EQ(shownAt(run.platform, 799, 343), kBase);
  EXPECT_EQ(shownAt(run.platform, 400, 344), kBg);
  EXPECT_EQ(shownAt(run.platform, 34, 248), kLevel1);
  EXPECT_EQ(shownAt(run.platform, 133, 287), kLevel1);
  EXPECT_EQ(shownAt(run.platform, 134, 287), kBg);
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(shownAt(run.platform, 100, 352 + 46 * row), kOne) << row;
    EXPECT_EQ(shownAt(run.platform, 379, 397 + 46 * row), kOne) << row;
  }
  EXPECT_EQ(shownAt(run.platform, 99, 352), kBg);
  EXPECT_EQ(shownAt(run.platform, 380, 352), kBg);
  EXPECT_EQ(shownAt(run.platform, 100, 352 + 46 * 4), kBg);  // no fifth item

  run.runUntil(600);
  EXPECT_EQ(treeField(run.engine), treeState("\"Scene A\",\"Scene B\"", 1, ""));
  EXPECT_EQ(shownAt(run.platform, 100, 352), kOneLit);
  EXPECT_EQ(shownAt(run.platform, 100, 398), kOne);
  EXPECT_EQ(shownAt(run.platform, 380, 352), kTwoFirst);
  EXPECT_EQ(shownAt(run.platform, 709, 397), kTwoFirst);
  EXPECT_EQ(shownAt(run.platform, 380, 398), kTwo);
  EXPECT_EQ(shownAt(run.platform, 380, 444), kBg);

  run.runUntil(750);
  EXPECT_EQ(treeField(run.engine), treeState("\"Scene A\",\"Scene B\"", 6, "SCR01:LB2"));
  EXPECT_EQ(shownAt(run.platform, 380, 352), kTwoFirstLit);
  EXPECT_EQ(shownAt(run.platform, 380, 398), kTwo);
  EXPECT_EQ(shownAt(run.platform, 100, 352), kOneLit);  // the column-1 item stays lit

  run.runUntil(850);
  EXPECT_EQ(treeField(run.engine), treeState("\"Top C\",\"Top D\"", 2, "SCR03"));
  EXPECT_EQ(shownAt(run.platform, 100, 352), kOne);
  EXPECT_EQ(shownAt(run.platform, 100, 398), kOneLit);
  EXPECT_EQ(shownAt(run.platform, 380, 352), kTwoFirst);
  EXPECT_EQ(shownAt(run.platform, 380, 398), kTwo);

  run.runUntil(950);
  EXPECT_EQ(treeField(run.engine), treeState("\"Top C\",\"Top D\"", 2, "SCR03"));
  EXPECT_EQ(shownAt(run.platform, 100, 398), kOneLit);

  run.runUntil(1050);
  EXPECT_EQ(treeField(run.engine), treeState("\"Top C\",\"Top D\"", 7, "MISSING"));
  EXPECT_EQ(shownAt(run.platform, 380, 398), kTwoLit);
  EXPECT_EQ(shownAt(run.platform, 380, 352), kTwoFirst);

  run.runUntil(1150);
  EXPECT_EQ(treeField(run.engine), treeState("", 0, ""));
  EXPECT_EQ(shownAt(run.platform, 100, 398), kOne);
  EXPECT_EQ(shownAt(run.platform, 380, 352), kBg);
  EXPECT_EQ(shownAt(run.platform, 709, 398), kBg);
}

TEST(SelectionTreeRun, ClicksDecide) {
  struct Case {
    const char* name;
    std::string events;
    Bytes at100x352;   // the display where column 1 begins, at 3000 ms
    std::string tree;  // "selectionTree" at 3000 ms
    std::string script;
    int callDepth;
    std::vector<int> v;  // V2, V10, V11, V20, V30
  };
  const std::string topA = treeState("\"Scene A\",\"Scene B\"", 1, "");
  const std::vector<Case> cases = {
      // Label LB2 of SCR01; the called script waits at its sleep.
      {"left click with a label", "500 move 200 375\n600 move 400 375\n1000 click 400 375\n",
       kBg, "null", "SCR01", 1, {0, 0, 1, 0, 0}},
      // A click without a move decides where it is.
      {"right click, no label", "500 move 200 375\n1000 rclick 400 420\n", kBg, "null", "main",
       0, {1, 0, 0, 1, 0}},
      {"a top-level item", "1000 click 200 420\n", kBg, "null", "main", 0, {1, 0, 0, 0, 1}},
      {"no target", "1000 click 200 375\n1500 rclick 200 375\n", kOneLit, topA, "main", 0,
       {0, 0, 0, 0, 0}},
      {"empty space", "1000 click 750 100\n1500 rclick 600 360\n", kOne, treeState("", 0, ""),
       "main", 0, {0, 0, 0, 0, 0}},
      // The tree goes; play goes on after seltree.
      {"missing script", "500 move 200 420\n600 move 390 420\n1000 click 390 420\n", kBg,
       "null", "main", 0, {1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TitleFixture title;
    HeadlessRun run(writeTitle(title), c.events);
    run.runUntil(3000);
    Engine& e = run.engine;
    EXPECT_EQ(shownAt(run.platform, 100, 352), c.at100x352);
    EXPECT_EQ(treeField(e), c.tree);
    EXPECT_EQ(e.wait().choiceActive, c.tree == "null" ? 0 : 6);
    EXPECT_EQ(e.interpreter().loadedScriptName(), c.script);
    EXPECT_EQ(e.interpreter().callDepth(), c.callDepth);
    const auto& V = e.vars().V;
    EXPECT_EQ((std::vector<int>{V[2], V[10], V[11], V[20], V[30]}), c.v);
  }
}

TEST(SelectionTreeRun, TheCalledScriptReturnsAfterSeltree) {
  TitleFixture title;
  HeadlessRun run(writeTitle(title),
                  "500 move 200 375\n600 move 400 375\n1000 click 400 375\n3000 click 10 10\n");
  run.runUntil(2900);
  EXPECT_EQ(run.engine.interpreter().loadedScriptName(), "SCR01");
  EXPECT_EQ(run.engine.flags().busyCount, 0);
  run.runUntil(3500);
  EXPECT_EQ(run.engine.interpreter().loadedScriptName(), "main");
  EXPECT_EQ(run.engine.interpreter().callDepth(), 0);
  EXPECT_EQ(run.engine.vars().V[2], 1);
  EXPECT_EQ(run.engine.vars().V[11], 1);
  EXPECT_EQ(run.engine.interpreter().currentLineIndex(), 3);  // the sleep after the count
}

TEST(SelectionTreeRun, TreesThatCannotBeShownAndOversizedOnes) {
  // A tree the script does not hold, one without a top-level item: play goes on after seltree.
  for (const char* number : {"*seltree 2", "*seltree -1", "*seltree 12", "*seltree 1"}) {
    SCOPED_TRACE(number);
    TitleFixture title;
    HeadlessRun run(writeTitle(title, {"*gra Abg", number, "!V002=V002+1", "*sleep 0"},
                                {"Top,0,S", "END", " deep only,0,S", "END"}),
                    "");
    run.runUntil(1000);
    EXPECT_EQ(run.engine.wait().choiceActive, 0);
    EXPECT_EQ(run.engine.vars().V[2], 1);
    EXPECT_EQ(treeField(run.engine), "null");
  }
  // Eight top-level items of eight sub-items each, labels far wider than the screen, depths of
  // more than nine spaces, 600 lines: five rows a column, and the engine runs on.
  Lines trees;
  for (int i = 0; i < 8; ++i) {
    trees.push_back(std::string(400, 'W') + ",0,SCR02");
    for (int j = 0; j < 8; ++j) trees.push_back(std::string(12, ' ') + "sub,0,SCR03");
  }
  while (trees.size() < 600) trees.push_back(" more,0,");
  std::string events;
  for (int t = 0; t < 20; ++t)
    events += std::to_string(500 + 20 * t) + " move " + std::to_string(150 + 30 * t) + " " +
              std::to_string(360 + 12 * t) + "\n";
  events += "1000 move 200 560\n1100 move 400 560\n1200 click 400 560\n";
  TitleFixture title;
  HeadlessRun run(writeTitle(title, kMain, trees), events);
  run.runUntil(1150);
  const std::string field = treeField(run.engine);
  EXPECT_EQ(std::count(field.begin(), field.end(), 'W'), 5 * 400) << field.substr(0, 80);
  // Nine of the twelve spaces are the depth; the other three stay in the label.
  EXPECT_NE(field.find("\"column2\":[\"   sub\",\"   sub\",\"   sub\",\"   sub\",\"   sub\"],"
                       "\"item\":10,\"target\":\"SCR03\""),
            std::string::npos)
      << field.substr(field.size() - 120);
  run.runUntil(3000);
  EXPECT_EQ(run.engine.vars().V[30], 1);
  EXPECT_EQ(run.engine.vars().V[2], 1);
}

}  // namespace
}  // namespace corvid::testing
