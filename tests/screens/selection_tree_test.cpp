// The "seltree" reader (depth, label, target, tree boundaries, limits), the column rules and the
// hover geometry, each edge tried on both sides.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/archive.h"
#include "screens/selection_tree.h"
#include "script/script_image.h"

namespace corvid {
namespace {

// A script image of the lines, each followed by its NUL.
ScriptImage imageOf(const std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  for (const std::string& line : lines) {
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back(0);
  }
  ScriptImage image;
  image.allocate();
  EXPECT_TRUE(image.assign(bytes));
  return image;
}

std::vector<std::string> labels(const SelectionTreeLines& tree) {
  std::vector<std::string> out;
  for (const TreeLine& line : tree) out.push_back(line.label);
  return out;
}

TEST(SelectionTreeScript, ItemLines) {
  struct Case {
    std::string line;
    int32_t depth;
    std::string label, target;
  };
  const std::vector<Case> cases = {
      {"  Scene A,0,SCR01:LB2", 2, "Scene A", "SCR01:LB2"},
      {"Top,1,SCR02", 0, "Top", "SCR02"},
      {"Top", 0, "Top", ""},
      {"Top,1", 0, "Top", ""},
      {"Top,1,", 0, "Top", ""},
      {"Lab:el,7,T1,extra", 0, "Lab", "T1"},       // the label stops at ":"; the target does not
      {"A:b:c,X,Y", 0, "A", "Y"},                   // field 2 counts commas only
      {"Name,0,S:L:M", 0, "Name", "S:L:M"},
      {"         Nine,0,T", 9, "Nine", "T"},        // 9 spaces
      {"          Ten,0,T", 9, " Ten", "T"},        // the tenth space is part of the label
      {" ,0,T", 1, "", "T"},
      {"\x8f\xcd\x82\xcc\x88\xea,0,S", 0, "\x8f\xcd\x82\xcc\x88\xea", "S"},  // Shift_JIS label
      {"Sp ace , 0 , T ", 0, "Sp ace ", " T "},     // blanks belong to the fields
  };
  for (const Case& c : cases) {
    const TreeLine line = readTreeLine(c.line);
    EXPECT_EQ(line.depth, c.depth) << c.line;
    EXPECT_EQ(line.label, c.label) << c.line;
    EXPECT_EQ(line.target, c.target) << c.line;
  }
}

TEST(SelectionTreeScript, TreeBoundaries) {
  const SelectionTrees trees = readSelectionTrees(imageOf(
      {"A,0,SA", "", " A1,0,SA1", "; a comment", "end", "B,0,SB", "End", "END", "C,0,SC",
       "ALLEND", "D,0,SD", "END"}));
  EXPECT_EQ(labels(trees[0]), (std::vector<std::string>{"A", "A1"}));
  EXPECT_EQ(trees[0][1].depth, 1);
  EXPECT_EQ(labels(trees[1]), (std::vector<std::string>{"B"}));
  EXPECT_TRUE(trees[2].empty());
  EXPECT_EQ(labels(trees[3]), (std::vector<std::string>{"C"}));  // ends with ALLEND
  for (size_t t = 4; t < trees.size(); ++t) EXPECT_TRUE(trees[t].empty()) << t;
  // "END" must be the whole line.
  const SelectionTrees near = readSelectionTrees(imageOf({"ENDX", " END", "allend2", "END"}));
  EXPECT_EQ(labels(near[0]), (std::vector<std::string>{"ENDX", "END", "allend2"}));
  EXPECT_EQ(near[0][1].depth, 1);
  // Without "ALLEND" or a last "END" the last tree still counts; "allend" in any case stops.
  EXPECT_EQ(labels(readSelectionTrees(imageOf({"X"}))[0]), std::vector<std::string>{"X"});
  EXPECT_TRUE(readSelectionTrees(imageOf({"allend", "X"}))[0].empty());
}

TEST(SelectionTreeScript, TwelveTreesOfFiveHundredLines) {
  std::vector<std::string> lines;
  for (int t = 0; t < 13; ++t) {
    const int count = t == 0 ? 501 : t == 1 ? 500 : 1;
    for (int i = 0; i < count; ++i) lines.push_back("T" + std::to_string(t) + "L" + std::to_string(i));
    lines.push_back("END");
  }
  SelectionTreeProblems problems;
  const SelectionTrees trees = readSelectionTrees(imageOf(lines), &problems);
  ASSERT_EQ(trees[0].size(), 500u);
  EXPECT_EQ(trees[0].back().label, "T0L499");
  EXPECT_EQ(trees[1].size(), 500u);
  EXPECT_EQ(labels(trees[2]), std::vector<std::string>{"T2L0"});  // the 501st line was passed over
  EXPECT_EQ(labels(trees[11]), std::vector<std::string>{"T11L0"});
  EXPECT_TRUE(problems.linesPassedOver);
  EXPECT_TRUE(problems.treesPassedOver);

  SelectionTreeProblems none;
  readSelectionTrees(imageOf({"A", "END", "B"}), &none);
  EXPECT_FALSE(none.linesPassedOver);
  EXPECT_FALSE(none.treesPassedOver);
}

TEST(SelectionTreeScript, Targets) {
  struct Case {
    std::string target, script, label;
  };
  for (const Case& c : std::vector<Case>{{"SCR01:LB2", "SCR01", "LB2"},
                                         {"SCR01", "SCR01", ""},
                                         {"SCR01:", "SCR01", ""},
                                         {"S:L:M", "S", "L:M"}}) {
    const TreeTarget t = splitTreeTarget(c.target);
    EXPECT_EQ(t.script, c.script) << c.target;
    EXPECT_EQ(t.label, c.label) << c.target;
  }
}

std::vector<int32_t> linesOf(const TreeColumn& column) {
  return std::vector<int32_t>(column.lines.begin(), column.lines.begin() + column.count);
}

TreeLine at(int32_t depth) { return TreeLine{depth, "x", ""}; }

TEST(SelectionTreeColumns, ColumnOneIsTheTopLevelUpToFive) {
  EXPECT_EQ(linesOf(columnOne({at(0), at(1), at(0), at(2), at(0)})), (std::vector<int32_t>{0, 2, 4}));
  EXPECT_EQ(linesOf(columnOne({at(1), at(1)})), std::vector<int32_t>{});
  std::vector<TreeLine> seven(7, at(0));
  EXPECT_EQ(linesOf(columnOne(seven)), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST(SelectionTreeColumns, ColumnTwoFollowsTheDepthOfTheNextLine) {
  struct Case {
    std::vector<int32_t> depths;
    int32_t item;
    std::vector<int32_t> expected;
  };
  const std::vector<Case> cases = {
      {{0, 1, 1, 0, 1}, 0, {1, 2}},           // up to the next top-level line
      {{0, 1, 2, 1, 2, 0}, 0, {1, 3}},        // deeper lines are passed over
      {{0, 2, 1, 2}, 0, {1}},                 // a line of smaller depth than the first ends it
      {{0, 0, 0, 1, 0}, 0, {1, 2, 4}},        // the next line top level: the following top level
      {{0, 1, 1}, 2, {}},                     // the last line has nothing after it
      {{0, 1, 1, 1, 1, 1, 1, 1}, 0, {1, 2, 3, 4, 5}},  // five at most
      {{0, 1}, -1, {}},
  };
  for (const Case& c : cases) {
    SelectionTreeLines tree;
    for (int32_t d : c.depths) tree.push_back(at(d));
    EXPECT_EQ(linesOf(columnTwo(tree, c.item)), c.expected) << "item " << c.item;
  }
}

TEST(SelectionTreeLayout, ItemsUnderThePointer) {
  struct Case {
    int x, y;
    int32_t columnOne, columnTwo, expected;
  };
  const std::vector<Case> cases = {
      {100, 353, 5, 5, 1}, {99, 353, 5, 5, 0}, {379, 353, 5, 5, 1}, {100, 352, 5, 5, 0},
      {100, 397, 5, 5, 1}, {100, 398, 5, 5, 0},   // the pixel between rows 0 and 1
      {100, 399, 5, 5, 2}, {100, 443, 5, 5, 2}, {100, 444, 5, 5, 0}, {100, 445, 5, 5, 3},
      {200, 581, 5, 5, 5}, {200, 582, 5, 5, 0}, {200, 583, 5, 5, 0},  // no sixth row
      {380, 353, 5, 5, 6}, {709, 353, 5, 5, 6}, {710, 353, 5, 5, 0},
      {500, 581, 5, 5, 10},
      {200, 445, 2, 5, 0}, {200, 445, 3, 5, 3},   // only rows that hold an item
      {500, 445, 5, 2, 0}, {500, 445, 5, 3, 8},
      {500, 360, 5, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(treeItemAt(c.x, c.y, c.columnOne, c.columnTwo), c.expected)
        << "(" << c.x << ", " << c.y << ") " << c.columnOne << "/" << c.columnTwo;
}

TEST(SelectionTreeLayout, TheZoneThatKeepsTheCurrentItem) {
  struct Case {
    int x, y;
    int32_t current, columnTwo;
    bool keeps;
  };
  const std::vector<Case> cases = {
      {360, 400, 1, 2, true},  {359, 400, 1, 2, false}, {729, 400, 1, 2, true},
      {730, 400, 1, 2, false}, {500, 323, 1, 2, true},  {500, 322, 1, 2, false},
      // Column 2 of two rows reaches below y = 46 * 2 + 382 = 474 ...
      {500, 473, 7, 2, true},  {500, 474, 7, 2, false},
      // ... and to 612 (the whole screen) while the current item is in column 1.
      {500, 474, 5, 2, true},  {500, 599, 1, 2, true},   {500, 611, 1, 0, true},
      {500, 612, 1, 0, false}, {500, 381, 0, 0, true},   {500, 382, 0, 0, false},
      {500, 381, 6, 0, true},  {500, 400, 6, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keepsTreeItem(c.x, c.y, c.current, c.columnTwo), c.keeps)
        << "(" << c.x << ", " << c.y << ") item " << c.current << ", " << c.columnTwo << " rows";
}

}  // namespace
}  // namespace corvid

namespace corvid {
namespace {

// The tree over fakes: the text runs and the host write down what they are asked; no archive
// holds a picture, so only the labels and the copies tell what happened.
struct FakeRuns final : TextRuns {
  std::vector<std::string> calls;
  const Surface* stage = nullptr;
  void drawTextRun(std::string_view text, int, int, Surface&, int32_t code) override {
    calls.push_back("run \"" + std::string(text) + "\" c" + std::to_string(code));
  }
  void drawTextRunCentred(std::string_view, int, int, Surface&, int32_t) override {}
  void drawTextRunCentredPitch(std::string_view text, int x0, int pitch, Surface& surface,
                               int32_t code, int y) override {
    calls.push_back(std::string(text) + " " + std::to_string(x0) + "," + std::to_string(y) +
                    " p" + std::to_string(pitch) + " c" + std::to_string(code) +
                    (&surface == stage ? " stage" : " screen"));
  }
};

struct FakeHost final : SelectionTreeHost {
  std::vector<std::string> calls;
  bool loads = true;
  void present(const Surface&) override { calls.push_back("present"); }
  // The rectangle and the first byte the display shows at its corner.
  void presentRect(const Surface& display, int x, int y, int w, int h) override {
    calls.push_back("rect " + std::to_string(x) + "," + std::to_string(y) + "," +
                    std::to_string(w) + "," + std::to_string(h) + " =" +
                    std::to_string(display.at(x, y)[0]));
  }
  void raiseBusy() override { calls.push_back("busy+"); }
  void lowerBusy() override { calls.push_back("busy-"); }
  void clearBusy() override { calls.push_back("busy0"); }
  void sleep(uint32_t ms) override { calls.push_back("sleep " + std::to_string(ms)); }
  void crossFade(int step, int period) override {
    calls.push_back("fade " + std::to_string(step) + "," + std::to_string(period));
  }
  bool callScript(std::string_view script, std::string_view label) override {
    calls.push_back("call " + std::string(script) + " " + std::string(label));
    return loads;
  }
};

struct TreeRig {
  Surface stage{800, 600}, screen{800, 600}, work{800, 600}, display{800, 600};
  Archives archives;
  PictureLoader pictures{archives};
  FakeRuns runs;
  FakeHost host;
  int32_t choiceActive = 0;
  SelectionTree tree{SelectionTreeContext{SelectionTreeSurfaces{stage, screen, work, display},
                                          pictures, runs, choiceActive, host}};
  TreeRig() {
    runs.stage = &stage;
    tree.readSelectionTrees(imageOf({"Top A,0,", "  Scene A,0,SCR01:LB2", "  Scene B,0,SCR02",
                                     "Top B,0,SCR03", "END"}));
  }
};

using Calls = std::vector<std::string>;

TEST(SelectionTree, LabelsGoOntoBothSurfacesInTheirRows) {
  TreeRig rig;
  ASSERT_TRUE(rig.tree.openSelectionTree(0));
  EXPECT_EQ(rig.choiceActive, 6);
  EXPECT_EQ(rig.runs.calls, (Calls{"Top A 230,357 p12 c0 screen", "Top A 230,357 p12 c2 stage",
                                   "Top B 230,403 p12 c0 screen", "Top B 230,403 p12 c2 stage"}));
  EXPECT_EQ(rig.host.calls, (Calls{"present", "busy0"}));
  rig.runs.calls.clear();
  rig.host.calls.clear();
  rig.tree.treeHover(200, 375);
  EXPECT_EQ(rig.runs.calls,
            (Calls{"Scene A 560,357 p12 c0 screen", "Scene A 560,357 p12 c2 stage",
                   "Scene B 560,403 p12 c0 screen", "Scene B 560,403 p12 c2 stage"}));
  // Column 1 from the screen surface, the item's row from the stage, then column 2.
  EXPECT_EQ(rig.host.calls, (Calls{"rect 100,352,280,230 =0", "rect 100,352,280,46 =0",
                                   "rect 380,352,330,230 =0"}));
  rig.host.calls.clear();
  rig.tree.treeHover(400, 400);
  EXPECT_EQ(rig.host.calls, (Calls{"rect 380,352,330,230 =0", "rect 380,398,330,46 =0"}));
  EXPECT_EQ(rig.tree.target(), "SCR02");
  EXPECT_FALSE(rig.tree.openSelectionTree(1));
}

TEST(SelectionTree, DecisionBlinksFadesAndCalls) {
  for (const bool loads : {true, false}) {
    SCOPED_TRACE(loads);
    TreeRig rig;
    rig.host.loads = loads;
    rig.stage.fill(0x070707);
    ASSERT_TRUE(rig.tree.openSelectionTree(0));
    rig.tree.treeHover(200, 375);
    rig.tree.treeHover(400, 375);
    ASSERT_EQ(rig.tree.item(), 6);
    // The normal look 1, the highlighted look 2: the blink alternates them, the normal first.
    rig.screen.fill(0x010101);
    rig.stage.fill(0x020202);
    rig.host.calls.clear();
    rig.runs.calls.clear();
    rig.tree.treeDecide();
    Calls expected = {"busy+"};
    for (int i = 0; i < 8; ++i) {
      expected.push_back("rect 380,352,330,46 =" + std::to_string(1 + i % 2));
      expected.push_back("sleep 80");
    }
    expected.insert(expected.end(), {"fade 8,15", "call SCR01 LB2", "busy-"});
    EXPECT_EQ(rig.host.calls, expected);
    // From the tree in the work surface back to the stage of the opening.
    EXPECT_EQ(rig.work.at(0, 0)[0], 1);
    EXPECT_EQ(rig.screen.at(0, 0)[0], 7);
    EXPECT_EQ(rig.stage.at(0, 0)[0], 7);
    EXPECT_EQ(rig.choiceActive, 0);
    EXPECT_FALSE(rig.tree.shown());
    EXPECT_EQ(rig.runs.calls, loads ? Calls{"run \"\" c0"} : Calls{});
  }
}

TEST(SelectionTree, NothingWithoutATargetAndTheReleaseForTheTitle) {
  TreeRig rig;
  rig.tree.releaseForTitleReturn();  // no tree: nothing
  EXPECT_EQ(rig.choiceActive, 0);
  ASSERT_TRUE(rig.tree.openSelectionTree(0));
  rig.tree.treeHover(200, 375);
  rig.host.calls.clear();
  rig.tree.treeDecide();
  EXPECT_TRUE(rig.host.calls.empty());
  EXPECT_EQ(rig.choiceActive, 6);
  rig.tree.releaseForTitleReturn();
  EXPECT_EQ(rig.choiceActive, 0);
  EXPECT_FALSE(rig.tree.shown());
  rig.tree.treeHover(400, 375);  // a tree no longer up takes no input
  EXPECT_TRUE(rig.host.calls.empty());
}

}  // namespace
}  // namespace corvid
