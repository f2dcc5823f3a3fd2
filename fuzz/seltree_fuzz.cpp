// The "seltree" script on arbitrary bytes: the trees read keep their limits (12 trees of at
// most 500 lines, depths 0 to 9, labels without "," or ":", targets without ","), both columns
// hold valid lines of their tree, and the first tree that can be shown is opened, hovered over
// every row of both columns and the gaps between, and decided, with no pictures, text or
// scripts behind it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "data/archive.h"
#include "screens/selection_tree.h"
#include "script/script_image.h"

namespace {

using namespace corvid;

// Aborting makes the fuzzer record the input as a crash, so each check below turns a broken rule
// into a found case.
void require(bool ok) {
  if (!ok) std::abort();
}

// A column is valid when its count lies in 0..kTreeColumnItems and every row names a line of this
// tree.
void checkColumn(const SelectionTreeLines& tree, const TreeColumn& column) {
  require(column.count >= 0 && column.count <= kTreeColumnItems);
  for (int32_t r = 0; r < column.count; ++r) {
    const int32_t line = column.lines[size_t(r)];
    require(line >= 0 && size_t(line) < tree.size());
    require(r == 0 || line > column.lines[size_t(r - 1)]);
  }
}

// Text drawing does nothing, so the tree runs without fonts.
struct NoRuns final : TextRuns {
  void drawTextRun(std::string_view, int, int, Surface&, int32_t) override {}
  void drawTextRunCentred(std::string_view, int, int, Surface&, int32_t) override {}
  void drawTextRunCentredPitch(std::string_view, int, int, Surface&, int32_t, int) override {}
};

// The host shows, sleeps and fades nothing, and refuses every script call by returning false.
struct NoHost final : SelectionTreeHost {
  void present(const Surface&) override {}
  void presentRect(const Surface&, int, int, int, int) override {}
  void raiseBusy() override {}
  void lowerBusy() override {}
  void clearBusy() override {}
  void sleep(uint32_t) override {}
  void crossFade(int, int) override {}
  bool callScript(std::string_view, std::string_view) override { return false; }
};

struct Screen {
  Surface stage{800, 600}, screen{800, 600}, work{800, 600}, display{800, 600};
  Archives archives;
  PictureLoader pictures{archives};
  NoRuns runs;
  NoHost host;
  int32_t choiceActive = 0;
  // The tree's context is built from the members declared above it, which are constructed first
  // because members initialise in declaration order.
  SelectionTree tree{SelectionTreeContext{SelectionTreeSurfaces{stage, screen, work, display},
                                          pictures, runs, choiceActive, host}};
};

void showAndHover(Screen& s, const ScriptImage& image, const SelectionTrees& trees) {
  s.tree.readSelectionTrees(image);
  for (int n = 0; n < kSelectionTrees; ++n) {
    if (!s.tree.openSelectionTree(n)) continue;
    require(s.choiceActive == 6);
    // Every x is paired with y = 340, 363, …, 593, twelve rows, so sixty hovers in all.
    for (int x : {100, 379, 380, 709, 720})
      for (int y = 340; y < 600; y += 23) {
        s.tree.treeHover(x, y);
        require(s.tree.item() >= 0 && s.tree.item() <= 2 * kTreeColumnItems);
        // Column two is checked against tree n again after each hover.
        checkColumn(trees[size_t(n)], s.tree.column(2));
      }
    s.tree.treeHover(200, 375);
    s.tree.treeHover(400, 375);
    s.tree.treeDecide();
    s.tree.releaseForTitleReturn();
    // The screen is static and reused by the next input, so the tree must end closed with
    // choiceActive back at 0.
    require(s.choiceActive == 0 && !s.tree.shown());
    return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The image is allocated once and reassigned for each input.
  static ScriptImage image = [] {
    ScriptImage i;
    i.allocate();
    return i;
  }();
  // Inputs the image refuses are skipped.
  if (!image.assign(std::span<const uint8_t>(data, size))) return 0;
  const SelectionTrees trees = readSelectionTrees(image);
  for (const SelectionTreeLines& tree : trees) {
    require(tree.size() <= size_t(kTreeLines));
    for (const TreeLine& line : tree) {
      require(line.depth >= 0 && line.depth <= kTreeMaxDepth);
      require(line.label.find_first_of(",:") == std::string::npos);
      require(line.target.find(',') == std::string::npos);
    }
    const TreeColumn one = columnOne(tree);
    checkColumn(tree, one);
    for (int32_t r = 0; r < one.count; ++r) {
      // Column one holds only depth-0 lines, and each of its rows gives a column two that must
      // also be valid.
      require(tree[size_t(one.lines[size_t(r)])].depth == 0);
      checkColumn(tree, columnTwo(tree, one.lines[size_t(r)]));
    }
  }
  static Screen screen;
  showAndHover(screen, image, trees);
  return 0;
}
