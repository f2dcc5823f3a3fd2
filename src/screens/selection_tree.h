#pragma once
// The selection tree: a two-level jump menu over the current screen. Column 1 lists a tree's
// top-level items; the item under the mouse shows its sub-items in column 2. Clicking an item
// with a target calls that script (and label) as `call` does, after a blink and a cross-fade
// back to the screen of the opening. While the tree is up it is the open choice
// (choiceActive 6): the mouse comes here through treeHover, a click through the choices'
// decision, which hands it to treeDecide.
//
// The items are drawn once: the normal look on the screen surface, the highlighted look on
// the stage surface. Hovering only copies rectangles of them to the display, and erases
// column 2 from a copy of the tree without it.
//
// Sections: layout; what the tree asks of the engine; the SelectionTree.

#include <array>
#include <cstdint>
#include <string_view>

#include "gfx/picture_loader.h"
#include "gfx/surface.h"
#include "gfx/text_runs.h"
#include "screens/selection_tree_script.h"

namespace corvid {

class ScriptImage;

// ---- Layout -------------------------------------------------------------------------------------
// Rows are 46 pixels high from y = 352; column 1 at x = 100 (280 wide, labels centred on 230),
// column 2 at x = 380 (330 wide, labels centred on 560).

// The item at (x, y): 1-5 a row of column 1, 6-10 a row of column 2, 0 none. A row r takes
// 353 + 46 r <= y < 398 + 46 r; column 1 takes x 100..379, column 2 x 380..709; only rows that
// hold an item count.
int32_t treeItemAt(int x, int y, int32_t columnOneCount, int32_t columnTwoCount);
// Where the mouse keeps the current item when it is over none: x 360..729 and 322 < y <
// 46 * column-2 count + 382, the bottom reaching 612 while the current item is in column 1.
bool keepsTreeItem(int x, int y, int32_t currentItem, int32_t columnTwoCount);

// ---- What the tree asks of the engine -------------------------------------------------------------

class SelectionTreeHost {
 public:
  virtual ~SelectionTreeHost() = default;
  // The display (or a rectangle of it) onto the window.
  virtual void present(const Surface& display) = 0;
  virtual void presentRect(const Surface& display, int x, int y, int w, int h) = 0;
  // busyCount: raised while a decided item blinks and fades; cleared when the tree is up.
  virtual void raiseBusy() = 0;
  virtual void lowerBusy() = 0;
  virtual void clearBusy() = 0;
  virtual void sleep(uint32_t ms) = 0;
  // The cross-fade from the work surface to the screen surface (a click cuts it short), and
  // what was asked during it settled (a close gets the quit question).
  virtual void crossFade(int step, int period) = 0;
  // `call`'s push and load: true when the script loaded, after which the wait state is reset,
  // the call depth has grown, and the label (when not empty) has been looked up in it.
  virtual bool callScript(std::string_view script, std::string_view label) = 0;
  // Something the script or the tree's data did that was handled silently (for the trace).
  virtual void problem(std::string_view what, std::string_view text) {}
};

struct SelectionTreeSurfaces {
  Surface& stage;    // takes the highlighted look while the tree is up
  Surface& screen;   // takes the normal look
  Surface& work;     // the tree the cross-fade leaves
  Surface& display;  // what the player sees
};

struct SelectionTreeContext {
  SelectionTreeSurfaces surfaces;
  PictureLoader& pictures;
  TextRuns& runs;
  int32_t& choiceActive;
  SelectionTreeHost& host;
};

// ---- The SelectionTree -----------------------------------------------------------------------------

class SelectionTree {
 public:
  explicit SelectionTree(SelectionTreeContext context) : c_(context) {}
  SelectionTree(const SelectionTree&) = delete;
  SelectionTree& operator=(const SelectionTree&) = delete;

  // Start-up: the trees of the "seltree" script held in `image`; without the script no tree
  // exists (clearTrees).
  void readSelectionTrees(const ScriptImage& image);
  void clearTrees() { trees_ = SelectionTrees{}; }
  const SelectionTrees& trees() const { return trees_; }

  // seltree N: the tree over the current screen, choiceActive 6. A tree the script does not
  // hold, or one without a top-level item, could never be left: it is refused (false, nothing
  // drawn) and play goes on.
  bool openSelectionTree(int32_t n);
  // The mouse at (x, y) while the tree is up.
  void treeHover(int x, int y);
  // A click (either button) while the tree is up: the item under the mouse is called when it
  // has a target; otherwise nothing happens and the tree stays.
  void treeDecide();
  // The return to the title: when the tree is the open choice, its item pictures are released
  // and choiceActive becomes 0. Nothing otherwise.
  void releaseForTitleReturn();

  // ---- State (the state file) --------------------------------------------------------------
  bool shown() const { return open_ && c_.choiceActive == 6; }
  int32_t treeNumber() const { return tree_; }
  const TreeColumn& column(int number) const { return number == 1 ? columnOne_ : columnTwo_; }
  const TreeLine& line(int32_t index) const { return trees_[size_t(tree_)][size_t(index)]; }
  int32_t item() const { return item_; }  // 0 none, 1-5 column 1, 6-10 column 2
  // The target of the item under the mouse as written; empty for none.
  std::string_view target() const;

 private:
  enum Look { Column1, Column1Lit, Column2First, Column2FirstLit, Column2, Column2Lit, kLooks };
  void loadItemPictures();
  void releaseItemPictures();
  void drawDecoration(std::string_view name, int x, int y);
  void drawItem(int column, int32_t row, std::string_view label);
  void show(const Surface& from, int x, int y, int w, int h);
  void eraseColumnTwo();
  void enterColumnOne(int32_t row);
  void enterColumnTwo(int32_t row);
  void leaveItems();
  void blink(int32_t item);

  SelectionTreeContext c_;
  SelectionTrees trees_;
  bool open_ = false;
  int32_t tree_ = 0;
  TreeColumn columnOne_, columnTwo_;
  int32_t item_ = 0;
  int32_t targetLine_ = -1;  // the line whose target is current; -1 none
  std::array<Surface, kLooks> items_;  // "tree1a" .. "tree3b", each colour over its mask
  Surface loading_;       // a decoration picture while it is drawn
  Surface openedStage_;   // the stage as it was when the tree opened
  Surface withoutColumnTwo_;  // the normal look without column 2, where column 2 is erased from
};

}  // namespace corvid
