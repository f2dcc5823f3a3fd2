// The selection tree: opening over the screen, the hover rules, the decision and the release.
//
// Sections: layout; start-up; opening; hover; decision; pictures and drawing.

#include "screens/selection_tree.h"

#include <cstdio>
#include <string>

#include "gfx/blend.h"
#include "gfx/picture_draw.h"

namespace corvid {

namespace {

constexpr int kRowTop = 352;
constexpr int kRowHeight = 46;
constexpr int kColumnHeight = kRowHeight * kTreeColumnItems;  // 230
constexpr int kColumnOneX = 100, kColumnOneWidth = 280, kColumnOneLabelX = 230;
constexpr int kColumnTwoX = 380, kColumnTwoWidth = 330, kColumnTwoLabelX = 560;
constexpr int kLabelPitch = 12;
// The label's glyph cells (36 rows) sit in the middle of the 46-pixel row.
constexpr int kLabelOffsetY = (kRowHeight - 36) / 2;
// Colour codes for the text runs: the normal look's labels use 0, the highlighted look's labels
// use 2.
constexpr int kNormalColourCode = 0, kLitColourCode = 2;
constexpr int kBaseX = 0, kBaseY = 304;    // "tree_base"
constexpr int kLevelX = 34, kLevelY = 248; // "treelv" + (tree number + 1)
// Eight alternations of 80 ms, 640 ms in all; an even step shows the normal look, so the last step
// shows the highlighted row.
constexpr int kBlinks = 8;
constexpr uint32_t kBlinkMs = 80;
constexpr int kFadeStep = 8, kFadePeriodMs = 15;

// In Look order, each normal then highlighted: tree1a/b are column 1, tree2a/b are column 2's
// first row, and tree3a/b are its other rows.
constexpr std::array<const char*, 6> kItemPictures = {"tree1a", "tree1b", "tree2a",
                                                      "tree2b", "tree3a", "tree3b"};

int rowTop(int32_t row) { return kRowTop + kRowHeight * row; }

}  // namespace

// ---- Layout -------------------------------------------------------------------------------------

int32_t treeItemAt(int x, int y, int32_t columnOneCount, int32_t columnTwoCount) {
  if (y <= kRowTop) return 0;
  // With y = 400, row = 47 / 46 = 1 with top 398, so the point is inside; x = 400 then gives item
  // 1 + 1 + 5 = 7 if column 2 holds two lines.
  const int32_t row = (y - kRowTop - 1) / kRowHeight;
  if (y >= rowTop(row) + kRowHeight) return 0;  // the pixel between two rows
  if (x >= kColumnOneX && x < kColumnOneX + kColumnOneWidth)
    return row < columnOneCount ? row + 1 : 0;
  if (x >= kColumnTwoX && x < kColumnTwoX + kColumnTwoWidth)
    return row < columnTwoCount ? row + 1 + kTreeColumnItems : 0;
  return 0;
}

bool keepsTreeItem(int x, int y, int32_t currentItem, int32_t columnTwoCount) {
  // When the mouse is over no item, this band keeps the current one: with item 7 and three
  // column-2 lines it reaches y 519, and with a column-1 item it reaches 611 whatever column 2
  // holds.
  if (x < 360 || x > 729 || y <= 322) return false;
  const bool inColumnOne = currentItem >= 1 && currentItem <= kTreeColumnItems;
  return y < kRowHeight * columnTwoCount + 382 || (inColumnOne && y < 612);
}

// ---- Start-up -----------------------------------------------------------------------------------

void SelectionTree::readSelectionTrees(const ScriptImage& image) {
  SelectionTreeProblems problems;
  trees_ = corvid::readSelectionTrees(image, &problems);
  if (problems.linesPassedOver) c_.host.problem("seltree: a tree of more than 500 lines, the rest passed over", {});
  if (problems.treesPassedOver) c_.host.problem("seltree: lines after the 12th tree passed over", {});
}

// ---- Opening ------------------------------------------------------------------------------------

bool SelectionTree::openSelectionTree(int32_t n) {
  if (n < 0 || n >= kSelectionTrees || columnOne(trees_[size_t(n)]).count == 0) {
    c_.host.problem("seltree of a tree the script does not hold", std::to_string(n));
    return false;
  }
  SelectionTreeSurfaces& s = c_.surfaces;
  resizeSurface(openedStage_, s.stage.width, s.stage.height);
  resizeSurface(withoutColumnTwo_, s.screen.width, s.screen.height);
  // The stage is saved before the decorations go on, and treeDecide fades back to this copy.
  copyFrame(s.stage, openedStage_);
  drawDecoration("tree_base", kBaseX, kBaseY);
  char level[24];
  std::snprintf(level, sizeof level, "treelv%d", n + 1);
  drawDecoration(level, kLevelX, kLevelY);
  loadItemPictures();

  open_ = true;
  tree_ = n;
  item_ = 0;
  targetLine_ = -1;
  columnTwo_ = TreeColumn{};
  // The decorated stage becomes the screen too, so both looks share the background before each row
  // draws its normal look onto the screen and its highlighted look onto the stage.
  copyFrame(s.stage, s.screen);
  columnOne_ = columnOne(trees_[size_t(n)]);
  for (int32_t r = 0; r < columnOne_.count; ++r)
    drawItem(1, r, line(columnOne_.lines[size_t(r)]).label);
  // A snapshot with column 1 drawn and an empty column-2 area; eraseColumnTwo copies from it.
  copyFrame(s.screen, withoutColumnTwo_);
  copyFrame(s.screen, s.display);
  c_.host.present(s.display);
  // treeHover and treeDecide act only while both open_ and this value hold.
  c_.choiceActive = 6;
  c_.host.clearBusy();
  return true;
}

// ---- Hover --------------------------------------------------------------------------------------

void SelectionTree::treeHover(int x, int y) {
  if (!shown()) return;
  int32_t next = treeItemAt(x, y, columnOne_.count, columnTwo_.count);
  // Over no item but inside the keep band, the current item stays, so nothing is redrawn.
  if (next == 0 && keepsTreeItem(x, y, item_, columnTwo_.count)) next = item_;
  if (next == item_) return;
  item_ = next;
  // Items 1-5 are column 1 row item-1, and items 6-10 are column 2 row item-6.
  if (next == 0) leaveItems();
  else if (next <= kTreeColumnItems) enterColumnOne(next - 1);
  else enterColumnTwo(next - 1 - kTreeColumnItems);
}

void SelectionTree::enterColumnOne(int32_t row) {
  const SelectionTreeSurfaces& s = c_.surfaces;
  // The previous sub-items are wiped from both surfaces first. Showing the whole of column 1 from
  // the screen removes the old highlight, then one row from the stage highlights the new one.
  eraseColumnTwo();
  show(s.screen, kColumnOneX, kRowTop, kColumnOneWidth, kColumnHeight);
  show(s.stage, kColumnOneX, rowTop(row), kColumnOneWidth, kRowHeight);
  targetLine_ = columnOne_.lines[size_t(row)];
  // Column 2 is rebuilt for the hovered line and shown whole in its normal look.
  columnTwo_ = columnTwo(trees_[size_t(tree_)], targetLine_);
  for (int32_t r = 0; r < columnTwo_.count; ++r)
    drawItem(2, r, line(columnTwo_.lines[size_t(r)]).label);
  show(s.screen, kColumnTwoX, kRowTop, kColumnTwoWidth, kColumnHeight);
}

void SelectionTree::enterColumnTwo(int32_t row) {
  const SelectionTreeSurfaces& s = c_.surfaces;
  // Only column 2 is reset to normal; the highlighted parent row in column 1 stays as shown.
  show(s.screen, kColumnTwoX, kRowTop, kColumnTwoWidth, kColumnHeight);
  show(s.stage, kColumnTwoX, rowTop(row), kColumnTwoWidth, kRowHeight);
  targetLine_ = columnTwo_.lines[size_t(row)];
}

void SelectionTree::leaveItems() {
  SelectionTreeSurfaces& s = c_.surfaces;
  eraseColumnTwo();
  // The screen surface carries no highlight, so presenting it clears both columns; emptying
  // columnTwo_ makes treeItemAt see no column-2 rows.
  copyFrame(s.screen, s.display);
  c_.host.present(s.display);
  targetLine_ = -1;
  columnTwo_ = TreeColumn{};
}

std::string_view SelectionTree::target() const {
  if (!open_ || targetLine_ < 0) return {};
  return line(targetLine_).target;
}

// ---- Decision -----------------------------------------------------------------------------------

void SelectionTree::treeDecide() {
  // A click over no item, or over one without a target, leaves the tree up.
  if (!shown() || target().empty()) return;
  SelectionTreeSurfaces& s = c_.surfaces;
  const TreeTarget call = splitTreeTarget(line(targetLine_).target);
  // Busy is raised across the blink, the fade and the call, and lowered after choiceActive is
  // reset.
  c_.host.raiseBusy();
  blink(item_);
  // The tree fades out to the screen as it was when it opened.
  copyFrame(s.screen, s.stage);
  // Work takes the tree's normal look by way of the stage, and the screen takes the saved pre-tree
  // stage; the fade runs from one to the other, then the stage is matched to the restored screen.
  copyFrame(s.stage, s.work);
  copyFrame(openedStage_, s.screen);
  c_.host.crossFade(kFadeStep, kFadePeriodMs);
  copyFrame(s.screen, s.stage);
  // Closed before the call, so shown() is false while the called script loads.
  open_ = false;
  releaseItemPictures();
  // The glyph renderer's colour goes back to code 0 for the called script's text (a run of no
  // characters selects its colour and draws nothing).
  if (c_.host.callScript(call.script, call.label))
    c_.runs.drawTextRun({}, 0, 0, s.screen, kNormalColourCode);
  c_.choiceActive = 0;
  c_.host.lowerBusy();
}

// The chosen row, alternately from the normal look and the highlighted one.
void SelectionTree::blink(int32_t item) {
  const bool columnOne = item <= kTreeColumnItems;
  const int32_t row = columnOne ? item - 1 : item - 1 - kTreeColumnItems;
  for (int i = 0; i < kBlinks; ++i) {
    const Surface& from = i % 2 == 0 ? c_.surfaces.screen : c_.surfaces.stage;
    if (columnOne) show(from, kColumnOneX, rowTop(row), kColumnOneWidth, kRowHeight);
    else show(from, kColumnTwoX, rowTop(row), kColumnTwoWidth, kRowHeight);
    c_.host.sleep(kBlinkMs);
  }
}

void SelectionTree::releaseForTitleReturn() {
  if (!shown()) return;
  open_ = false;
  releaseItemPictures();
  c_.choiceActive = 0;
}

// ---- Pictures and drawing -----------------------------------------------------------------------

void SelectionTree::loadItemPictures() {
  for (size_t i = 0; i < items_.size(); ++i)
    if (!c_.pictures.loadPicture(kItemPictures[i], items_[i]).ok()) items_[i] = Surface();
}

void SelectionTree::releaseItemPictures() {
  for (Surface& picture : items_) picture = Surface();
}

// A decoration goes onto the stage and is released at once. A missing picture draws nothing.
void SelectionTree::drawDecoration(std::string_view name, int x, int y) {
  if (c_.pictures.loadPicture(name, loading_).ok()) drawStacked(c_.surfaces.stage, loading_, x, y);
  loading_ = Surface();
}

// The normal look onto the screen surface, the highlighted look onto the stage surface. Column
// 2's first row has pictures of its own.
void SelectionTree::drawItem(int column, int32_t row, std::string_view label) {
  const Look normal = column == 1 ? Column1 : row == 0 ? Column2First : Column2;
  // Each lit Look directly follows its normal one, so adding 1 gives the highlighted picture:
  // column 2 row 0 uses Column2First and Column2FirstLit, and later rows use Column2 and
  // Column2Lit.
  const Look lit = Look(normal + 1);
  const int x = column == 1 ? kColumnOneX : kColumnTwoX;
  const int labelX = column == 1 ? kColumnOneLabelX : kColumnTwoLabelX;
  const int y = rowTop(row);
  SelectionTreeSurfaces& s = c_.surfaces;
  drawStacked(s.screen, items_[normal], x, y);
  // Labels are centred on labelX, 5 pixels below the row top.
  c_.runs.drawTextRunCentredPitch(label, labelX, kLabelPitch, s.screen, kNormalColourCode,
                                  y + kLabelOffsetY);
  drawStacked(s.stage, items_[lit], x, y);
  c_.runs.drawTextRunCentredPitch(label, labelX, kLabelPitch, s.stage, kLitColourCode,
                                  y + kLabelOffsetY);
}

void SelectionTree::show(const Surface& from, int x, int y, int w, int h) {
  copyRect(from, x, y, w, h, c_.surfaces.display, x, y);
  c_.host.presentRect(c_.surfaces.display, x, y, w, h);
}

void SelectionTree::eraseColumnTwo() {
  SelectionTreeSurfaces& s = c_.surfaces;
  // Both surfaces are reset, so later shows of either look carry no old sub-items.
  for (Surface* to : {&s.stage, &s.screen})
    copyRect(withoutColumnTwo_, kColumnTwoX, kRowTop, kColumnTwoWidth, kColumnHeight, *to,
             kColumnTwoX, kRowTop);
}

}  // namespace corvid
