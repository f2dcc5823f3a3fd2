/*
 * Runs the recollection screen: five tabs of unlocked scene names read from the flashback script,
 * a playlist of the current record slot, and replays of those scenes. Full redraws go to the
 * screen surface, and showScreen copies them whole to the display. Hover highlights, the drag
 * label and the preview are drawn on the display only, so each full redraw erases them. click
 * calls hover first, so hovered_ names the item under the pointer before the click acts on it.
 * open saves the interpreter's place in return_, and nextScene restores it when the queue ends.
 * timerTick drives the double-click window and the preview.
 */
#include "screens/recollection_screen.h"

#include <algorithm>

#include "data/sjis.h"
#include "gfx/picture_draw.h"
#include "screens/definition_lines.h"

namespace corvid {

namespace {

struct Box {
  int x, y, w, h;
  // Half-open: a point at x + w or y + h is outside.
  bool contains(int px, int py) const { return x <= px && px < x + w && y <= py && py < y + h; }
};

// Tab t is hit-tested from kTabX1[t] to kTabX2[t] inclusive, and from kTabTop to kTabBottom.
constexpr int kTabX1[5] = {18, 166, 314, 462, 610};
constexpr int kTabX2[5] = {155, 303, 451, 599, 747};
constexpr int kTabTop = 83, kTabBottom = 142;
// Sub-page p's button is kStripStep tall from kStripY + kStripStep * p. strip_ holds the normal
// column at x 0 and the lit one at x kStripW.
constexpr int kStripX = 519, kStripY = 159, kStripW = 28, kStripStep = 58;
constexpr int kGridX = 25, kGridY = 155, kCellW = 166, kCellH = 15;
constexpr Box kGridArea{25, 155, 498, 345};      // x 25-522, y 155-499
constexpr Box kPlaylistArea{568, 155, 200, 350};  // x 568-767, y 155-504
constexpr Box kPlaylistBox{568, 155, 208, 348};
constexpr int kRowH = 14, kRowTextX = 572;
// Slot s is kSlotW wide from x 72, so slot 3 spans x 204..247.
constexpr Box kSlotStrip{72, 514, 440, 43};
constexpr int kSlotW = 44;
constexpr Box kNameStrip{84, 562, 316, 21};
constexpr int kNameX = 84, kNameY = 564;
constexpr Box kPreviewBox{618, 18, 160, 120};
// The preview samples every fifth stage pixel, so the 160x120 box shows an 800x600 stage.
constexpr int kPreviewScale = 5;
constexpr int kPreviewTicks = 10;  // the preview's countdown acts when it drops below 2

// Buttons 1 (leave), 2 (play the slot), 3 (clear it) and 7 (name it).
struct ButtonBox {
  int number;
  Box box;
};
constexpr ButtonBox kButtons[] = {{1, {561, 547, 110, 42}},
                                  {2, {674, 547, 110, 42}},
                                  {3, {674, 504, 103, 30}},
                                  {7, {418, 559, 102, 28}}};

constexpr uint32_t kWhite = 0xFFFFFF, kGrey = 0xC0C0C0, kBlack = 0, kGreen = 0x00FF00,
                   kBlue = 0xFF0000, kSelected = 0x3000FF, kLabelGrey = 0x808080;
constexpr int kNameHeight = 11, kRowHeight = 12, kSlotNameHeight = 17;
const char* const kLocked = "\x81\x48\x81\x48\x81\x48";  // "？？？"
const char* const kSystemFace = "ＭＳ Ｐゴシック";

// Hover item codes: cell c is 1 + c, playlist row r is 200 + r, button n is 300 + n, and slot s is
// 400 + s. Comparisons against these bases tell the kinds apart.
constexpr int kItemCell = 1, kItemRow = 200, kItemButton = 300, kItemSlot = 400;

Box slotBox(int s) { return {kSlotStrip.x + kSlotW * s, kSlotStrip.y, kSlotW, kSlotStrip.h}; }
Box cellBox(int cell) {
  // Cells run three to a row: cell 4 is column 1, row 1, at (191, 170).
  return {kGridX + cell % 3 * kCellW, kGridY + cell / 3 * kCellH, kCellW, kCellH};
}
// Points just outside the grid still map to a cell through integer division, so callers test
// kGridArea first.
int cellAt(int x, int y) { return (x - kGridX) / kCellW + (y - kGridY) / kCellH * 3; }
int rowAt(int y) { return (y - kPlaylistArea.y) / kRowH; }

}  // namespace

// ---- Start-up ---------------------------------------------------------------------------------

void RecollectionScreen::readFlashbackList() {
  // When the flashback script cannot be loaded the list is empty, so no tab has pages and the grid
  // stays blank.
  Interpreter& in = c_.interpreter;
  list_ = in.loadScript(kFlashbackScript, ScriptTarget::Aux) ? corvid::readFlashbackList(in.images().aux)
                                                             : FlashbackList{};
}

RecordSlot* RecollectionScreen::currentSlot() {
  // c_.slots is optional. Without it there is no current slot, and the playlist shows nothing.
  auto* slots = c_.slots ? c_.slots() : nullptr;
  return slots ? &(*slots)[size_t(slot_)] : nullptr;
}

std::array<int32_t, kPlaylistRows> RecollectionScreen::playlist() const {
  std::array<int32_t, kPlaylistRows> rows{};
  auto* slots = c_.slots ? c_.slots() : nullptr;
  if (!slots) return rows;
  const RecordSlot& s = (*slots)[size_t(slot_)];
  // Rows past the slot's length stay 0, which hover and sceneUnder read as empty.
  const int n = slotLength(s);
  for (int i = 0; i < n; ++i) rows[size_t(i)] = s.scenes[size_t(i)];
  return rows;
}

const std::string& RecollectionScreen::nameOf(int32_t scene) const {
  static const std::string none;
  // Scene 0 and out-of-range scenes give the empty name; 0 is the empty marker throughout.
  return scene > 0 && size_t(scene) < list_.shown.size() ? list_.shown[size_t(scene)] : none;
}

// ---- Opening and drawing ----------------------------------------------------------------------

void RecollectionScreen::open() {
  // A picture that fails to load leaves a blank screen-sized surface, so later rectangle copies
  // still have their full source.
  const auto load = [&](const char* name, Surface& out) {
    out = Surface(kScreenWidth, kScreenHeight);
    if (c_.pictures.loadPicture(name, scratch_).ok()) copyFrame(scratch_, out);
  };
  load("ss_kaiso", base_);
  load("ss_kaiso2", highlighted_);
  // Without ss_kaiso_p the sub-page strip is not drawn.
  if (!c_.pictures.loadPicture("ss_kaiso_p", strip_).ok()) strip_ = Surface();
  tab_ = 0;
  slot_ = 0;
  // Sub-pages are kept from one visit to the next; only negative values are reset.
  for (int& s : subPages_) s = std::max(s, 0);
  // Saved before any replay, so that nextScene can return to this place.
  return_.save(c_.interpreter);
  c_.host.setPlayMode(PlayMode::Recollection);
  hovered_ = 0;
  selected_ = -1;
  drag_ = Drag{};
  doubleClick_ = 0;
  previewing_ = false;
  drawAll();
  showScreen();
}

void RecollectionScreen::drawAll() {
  drawTabs();
  drawGrid();
  drawPlaylist();
}

void RecollectionScreen::drawTabs() {
  Surface& screen = c_.surfaces.screen;
  copyFrame(base_, screen);
  // A tab index under 5 lights that tab from the highlighted picture.
  if (tab_ < 5)
    copyRect(highlighted_, kTabX1[tab_], kTabTop, kTabX2[tab_] - kTabX1[tab_],
             kTabBottom - kTabTop + 1, screen, kTabX1[tab_], kTabTop);
  // A tab with one page or none draws no strip.
  const int pages = tab_ < list_.tabCount ? int(list_.groups[size_t(tab_)].size()) : 0;
  if (pages <= 1 || strip_.empty()) return;
  copyRect(strip_, 0, 0, kStripW, kStripStep * pages, screen, kStripX, kStripY);
  const int sub = subPage();
  copyRect(strip_, kStripW, kStripStep * sub, kStripW, kStripStep, screen, kStripX,
           kStripY + kStripStep * sub);
}

// Heights are the font's em in pixels; bold is the text again one pixel to the right.
void RecollectionScreen::drawText(Surface& s, std::string_view text, int x, int y, int height,
                                  uint32_t colour, bool bold) {
  // Pixels to points, rounded: 11 px gives (792 + 48) / 96 = 8 points, and 17 px gives 13.
  c_.text.setFont(kSystemFace, (height * 72 + 48) / 96);
  c_.text.print(s, text, x, y, colour);
  if (bold) c_.text.print(s, text, x + 1, y, colour);
}

// The scenes under the sub-page's label fill the cells left to right; a header starts a new
// row and, once reached, takes that row.
void RecollectionScreen::drawGrid() {
  Surface& screen = c_.surfaces.screen;
  // grid_ maps each cell to a scene index for hover and dragging. It is cleared first so that
  // blank cells read as empty.
  grid_.fill(0);
  copyRect(base_, kGridArea.x, kGridArea.y, kGridArea.w, kGridArea.h, screen, kGridArea.x,
           kGridArea.y);
  if (tab_ >= list_.tabCount) return;
  const std::vector<std::string>& labels = list_.groups[size_t(tab_)];
  if (size_t(subPage()) >= labels.size()) return;
  const int32_t label = list_.labelPosition(labels[size_t(subPage())]);
  // A label missing from the list leaves the grid empty.
  if (label < 0) return;
  const FlagSpace<2000>& flags = c_.vars.recollectionBits;
  int cell = 0;
  // Walks the lines after the label up to the next label. It stops after kGridCells lines or
  // cells, and header lines count toward the lines.
  for (size_t i = size_t(label) + 1, lines = 0;
       i < list_.shown.size() && !list_.isLabel(i) && lines < size_t(kGridCells) && cell < kGridCells;
       ++i, ++lines) {
    const Box b = cellBox(cell);
    if (list_.isHeader(i)) {
      // A header first moves to the start of the next row. If its flag is unset or it has no text
      // after its first character, that row stays free for scenes.
      if (cell % 3 != 0) cell += 3 - cell % 3;
      if (list_.shown[i].size() <= 1 || !flags.get(int(i))) continue;
      const Box row = cellBox(cell);
      // The header's first character is not drawn.
      const std::string_view text = std::string_view(list_.shown[i]).substr(1);
      drawText(screen, text, row.x, row.y, kNameHeight, kWhite, true);
      cell += 3;
      continue;
    }
    if (flags.get(int(i))) {
      drawText(screen, list_.shown[i], b.x, b.y, kNameHeight, kWhite);
      // Only unlocked cells enter grid_, so locked ones are neither hovered nor dragged.
      grid_[size_t(cell)] = int32_t(i);
    } else {
      // The placeholder is printed in black one pixel down and right, then in grey over it, as a
      // shadow.
      drawText(screen, kLocked, b.x + 1, b.y + 1, kNameHeight, kBlack);
      drawText(screen, kLocked, b.x, b.y, kNameHeight, kGrey);
    }
    ++cell;
  }
}

void RecollectionScreen::drawPlaylist() {
  Surface& screen = c_.surfaces.screen;
  const auto fromBase = [&](const Box& b) { copyRect(base_, b.x, b.y, b.w, b.h, screen, b.x, b.y); };
  fromBase(kPlaylistBox);
  fromBase(kSlotStrip);
  const Box current = slotBox(slot_);
  copyRect(highlighted_, current.x, current.y, current.w, current.h, screen, current.x, current.y);
  fromBase(kNameStrip);
  RecordSlot* s = currentSlot();
  if (!s) return;
  // An unnamed slot gets its default name, written back into the slot.
  if (s->name.empty()) s->name = defaultSlotName(slot_);
  drawText(screen, s->name, kNameX, kNameY, kSlotNameHeight, kWhite);
  const int n = slotLength(*s);
  for (int r = 0; r < n; ++r)
    drawText(screen, nameOf(s->scenes[size_t(r)]), kRowTextX, kPlaylistArea.y + kRowH * r,
             kRowHeight, r == selected_ ? kSelected : kWhite);
}

void RecollectionScreen::showScreen() {
  copyFrame(c_.surfaces.screen, c_.surfaces.display);
  c_.host.present(c_.surfaces.display);
}

void RecollectionScreen::showRect(int x, int y, int w, int h) {
  // Clips to the screen and shows nothing when the clipped rectangle is empty, as with a drag
  // label pulled off the edge.
  const int x0 = std::clamp(x, 0, kScreenWidth), y0 = std::clamp(y, 0, kScreenHeight);
  const int x1 = std::clamp(x + w, 0, kScreenWidth), y1 = std::clamp(y + h, 0, kScreenHeight);
  if (x1 > x0 && y1 > y0) c_.host.presentRect(c_.surfaces.display, x0, y0, x1 - x0, y1 - y0);
}

// ---- Hover ------------------------------------------------------------------------------------

int32_t RecollectionScreen::sceneUnder(int item) const {
  // Rows are read from the current slot each time rather than cached.
  if (item >= kItemCell && item < kItemCell + kGridCells) return grid_[size_t(item - kItemCell)];
  if (item >= kItemRow && item < kItemRow + kPlaylistRows) return playlist()[size_t(item - kItemRow)];
  return 0;
}

void RecollectionScreen::hover(int x, int y) {
  // While previewing, hover does nothing; the next click ends the preview.
  if (previewing_) return;
  if (drag_.active) {
    moveDragLabel(x, y);
    return;
  }
  int h = 0;
  if (kGridArea.contains(x, y) && cellAt(x, y) < kGridCells && grid_[size_t(cellAt(x, y))] != 0) {
    h = kItemCell + cellAt(x, y);
  } else if (kPlaylistArea.contains(x, y) && playlist()[size_t(std::min(rowAt(y), kPlaylistRows - 1))] != 0) {
    // A row counts only when the slot has a scene there.
    h = kItemRow + rowAt(y);
  } else {
    for (const ButtonBox& b : kButtons)
      if (b.box.contains(x, y)) h = kItemButton + b.number;
    // Buttons are tested before slots, and the current slot is never hovered, so clicking it does
    // nothing.
    for (int s = 0; s < GlobalData::kRecordSlots && h == 0; ++s)
      if (s != slot_ && slotBox(s).contains(x, y)) h = kItemSlot + s;
  }
  // Only a change of hovered item redraws.
  if (h == hovered_) return;
  hovered_ = h;
  Surface& display = c_.surfaces.display;
  // The old highlight is wiped by copying the whole screen surface to the display, then the new
  // one is drawn on the display only.
  copyFrame(c_.surfaces.screen, display);
  if (h >= kItemCell && h < kItemCell + kGridCells) {
    const Box b = cellBox(h - kItemCell);
    drawText(display, nameOf(sceneUnder(h)), b.x, b.y, kNameHeight, kGreen);
  } else if (h >= kItemRow && h < kItemRow + kPlaylistRows) {
    const int r = h - kItemRow;
    drawText(display, nameOf(sceneUnder(h)), kRowTextX, kPlaylistArea.y + kRowH * r, kRowHeight,
             kBlue);
  } else if (h >= kItemSlot || h >= kItemButton) {
    // Codes from kItemButton up cover both buttons and slots: a slot takes its box, and a button
    // takes its entry from kButtons.
    Box b = h >= kItemSlot ? slotBox(h - kItemSlot) : Box{};
    for (const ButtonBox& k : kButtons)
      if (h == kItemButton + k.number) b = k.box;
    copyRect(highlighted_, b.x, b.y, b.w, b.h, display, b.x, b.y);
  }
  c_.host.present(display);
}

// ---- Dragging ---------------------------------------------------------------------------------

void RecollectionScreen::drawDragLabel(int x, int y) {
  Surface& display = c_.surfaces.display;
  copyRect(dragLabel_, 0, 0, dragLabel_.width, dragLabel_.height, display, x, y);
  showRect(x, y, dragLabel_.width, dragLabel_.height);
}

void RecollectionScreen::pickUp(int item, int x, int y) {
  const int32_t scene = sceneUnder(item);
  if (scene == 0) return;
  drag_ = Drag{};
  drag_.active = true;
  drag_.scene = scene;
  int lx = 0, ly = 0;
  // pickUp is reached only for items with a scene, which only cells and rows have, so codes from
  // kItemRow up are rows here.
  if (item >= kItemRow) {
    drag_.row = item - kItemRow;
    lx = kRowTextX;
    ly = kPlaylistArea.y + kRowH * drag_.row;
  } else {
    const Box b = cellBox(item - kItemCell);
    lx = b.x;
    ly = b.y;
  }
  // The offset keeps the label placed relative to the pointer as the item was.
  drag_.offsetX = x - lx;
  drag_.offsetY = y - ly;
  drag_.lastX = lx;
  drag_.lastY = ly;
  // The label is a 160x16 grey tile with the name in bold black.
  dragLabel_ = Surface(160, 16);
  dragLabel_.fill(kLabelGrey);
  drawText(dragLabel_, nameOf(scene), 0, 2, kRowHeight, kBlack, true);
  drawDragLabel(lx, ly);
}

// The label follows the pointer; the union of its old and new places is shown again.
void RecollectionScreen::moveDragLabel(int x, int y) {
  const int nx = x - drag_.offsetX, ny = y - drag_.offsetY;
  Surface& display = c_.surfaces.display;
  const int w = dragLabel_.width, h = dragLabel_.height;
  // The old place is restored from the screen surface before the label is drawn at the new one.
  // Showing their bounding box covers both.
  copyRect(c_.surfaces.screen, drag_.lastX, drag_.lastY, w, h, display, drag_.lastX, drag_.lastY);
  copyRect(dragLabel_, 0, 0, w, h, display, nx, ny);
  const int left = std::min(nx, drag_.lastX), top = std::min(ny, drag_.lastY);
  // Moving from (100, 200) to (110, 195) with a 160x16 label shows x 100..269, y 195..215: a
  // 170x21 rectangle.
  showRect(left, top, std::max(nx, drag_.lastX) + w - left, std::max(ny, drag_.lastY) + h - top);
  drag_.lastX = nx;
  drag_.lastY = ny;
}

void RecollectionScreen::drop(int x, int y) {
  if (!drag_.active) return;
  // drag_ is reset before acting, so a second drop does nothing.
  const Drag d = drag_;
  drag_ = Drag{};
  // The drop is judged 50 px right of and 10 px below the label's corner: a label at (540, 300)
  // tests (590, 310).
  const int px = x - d.offsetX + 50, py = y - d.offsetY + 10;
  RecordSlot* s = currentSlot();
  if (s) {
    if (kPlaylistArea.contains(px, py)) {
      // Inside the playlist, a row is moved and a grid scene is inserted. Outside it, a dragged
      // row is removed and the selection cleared.
      if (d.row >= 0) moveInSlot(*s, d.row, rowAt(py));
      else insertIntoSlot(*s, rowAt(py), d.scene);
    } else if (d.row >= 0) {
      removeFromSlot(*s, d.row);
      selected_ = -1;
    }
    compactSlot(*s);
  }
  drawPlaylist();
  showScreen();
  hovered_ = 0;
}

// ---- Clicks -----------------------------------------------------------------------------------

bool RecollectionScreen::clickTabOrStrip(int x, int y) {
  // At most five tabs are hit-tested, since only five have boxes.
  for (int t = 0; t < std::min(list_.tabCount, 5); ++t) {
    if (x < kTabX1[t] || x > kTabX2[t] || y < kTabTop || y > kTabBottom) continue;
    tab_ = t;
    return true;
  }
  const int pages = tab_ < list_.tabCount ? int(list_.groups[size_t(tab_)].size()) : 0;
  if (pages > 1 && x >= kStripX && x < kStripX + kStripW && y >= kStripY &&
      y < kStripY + kStripStep * pages) {
    // The page is (y - 159) / 58, so y 220 picks page 1.
    subPages_[size_t(tab_)] = (y - kStripY) / kStripStep;
    return true;
  }
  return false;
}

void RecollectionScreen::click(MouseButton button, int x, int y) {
  if (previewing_) {
    endPreview();
    return;
  }
  hover(x, y);  // a scripted click may come without a move
  if (clickTabOrStrip(x, y)) {
    hovered_ = 0;
    drawAll();
    showScreen();
    return;
  }
  const int item = hovered_;
  const int32_t scene = sceneUnder(item);
  // A second left click within the double-click window plays that one scene and drops any drag the
  // first click started.
  if (button == MouseButton::Left && doubleClick_ > 0) {
    doubleClick_ = 0;
    drag_ = Drag{};
    if (scene == 0) return;
    queue_.fill(0);
    queue_[0] = scene;
    queuePosition_ = 0;
    playQueue();
    return;
  }
  // A right click previews the scene under the pointer.
  if (button == MouseButton::Right) {
    if (scene != 0) startPreview(scene);
    return;
  }
  if (button != MouseButton::Left) return;
  if (scene != 0) {
    // Clicking a row selects it before the drag starts; grid cells leave the selection alone.
    if (item >= kItemRow) {
      selected_ = item - kItemRow;
      drawPlaylist();
      showScreen();
    }
    pickUp(item, x, y);
    // Every left click on a scene restarts the double-click window.
    doubleClick_ = kDoubleClickTicks;
  } else if (item >= kItemSlot) {
    // Choosing a slot clears the row selection, since rows belong to the old slot.
    slot_ = item - kItemSlot;
    selected_ = -1;
    hovered_ = 0;
    drawPlaylist();
    showScreen();
  } else if (item >= kItemButton) {
    pressButton(item - kItemButton);
  }
}

void RecollectionScreen::pressButton(int button) {
  RecordSlot* s = currentSlot();
  if (button == 1) {
    leave();
  } else if (button == 2) {
    // Play needs a non-empty current slot, and the whole slot is copied into the queue.
    if (!s || slotLength(*s) == 0) return;
    queue_ = s->scenes;
    queuePosition_ = 0;
    playQueue();
  } else if (button == 3) {
    if (s) s->scenes.fill(0);
    selected_ = -1;
    drawPlaylist();
    showScreen();
  } else if (button == 7 && s && c_.runDialog) {
    // Naming needs both a slot and a dialog runner. The dialog's result replaces the name.
    slotName_.open(s->name);
    c_.runDialog(slotName_);
    s->name = slotName_.result();
    drawPlaylist();
    showScreen();
  }
  // hovered_ is cleared so that the next move redraws a highlight.
  hovered_ = 0;
}

void RecollectionScreen::leave() {
  // Frees the three pictures; open loads them again.
  base_ = highlighted_ = strip_ = Surface();
  c_.host.showReplayEntries(false, false);
  c_.host.setPlayMode(PlayMode::Play);
}

void RecollectionScreen::timerTick() {
  // The double-click window counts down to 0, one step per tick.
  if (doubleClick_ > 0) --doubleClick_;
  if (!previewing_ || --previewCountdown_ >= 2) return;
  previewCountdown_ = kPreviewTicks;
  previewStep();
}

// ---- Replays ----------------------------------------------------------------------------------

// A scene's "k_" script from its start; false when no archive holds it.
bool RecollectionScreen::startScene(int32_t scene) {
  // Only indices the list marks as scenes are played.
  if (!list_.isScene(size_t(scene))) return false;
  Interpreter& in = c_.interpreter;
  if (!startReplayScript(in, "k_" + list_.scripts[size_t(scene)])) return false;
  c_.host.setPlayMode(PlayMode::Play);
  // replayKind stays 2 until nextScene sets it back to 0.
  in.state().replayKind = 2;
  in.resetWaitState();
  c_.host.forgetWindowShown();
  // S[28] is set for the replay and cleared again in nextScene.
  c_.vars.S[28] = 1;
  c_.vars.S[4] = 0;
  c_.host.enableSaveAndLoadEntries(false);
  return true;
}

// From the queue position on, the first scene whose script exists; false when none does.
bool RecollectionScreen::playQueue() {
  // Stops at the end of the queue or at its first 0. Scenes whose script cannot be started are
  // skipped.
  for (; queuePosition_ < int(queue_.size()) && queue_[size_t(queuePosition_)] != 0; ++queuePosition_) {
    if (!startScene(queue_[size_t(queuePosition_)])) continue;
    const size_t after = size_t(queuePosition_) + 1;
    // Tells the host whether another scene follows. It looks only one place ahead, so a following
    // scene without a script still counts.
    c_.host.showReplayEntries(true, after < queue_.size() && queue_[after] != 0);
    return true;
  }
  return false;
}

void RecollectionScreen::nextScene(bool ending) {
  c_.sound.stopLoopSound();
  // ending drops the rest of the queue. Otherwise the next playable scene starts, and the screen
  // is left as it is.
  if (!ending) {
    ++queuePosition_;
    if (playQueue()) return;
  }
  Interpreter& in = c_.interpreter;
  in.state().replayKind = 0;
  in.resetWaitState();
  // Brings back the interpreter place saved at open.
  return_.restore(in);
  c_.scene.state().overlayName.clear();
  c_.vars.S[35] = 0;
  c_.host.forgetWindowShown();
  c_.host.setPlayMode(PlayMode::Recollection);
  // The screen comes back with no hover, no drag and no pending double click.
  hovered_ = 0;
  drag_ = Drag{};
  doubleClick_ = 0;
  drawAll();
  showScreen();
  c_.host.showReplayEntries(false, false);
  c_.sound.playMusic(kPreviewMusic);
  c_.host.enableSaveAndLoadEntries(true);
  c_.vars.S[28] = c_.vars.S[9] = c_.vars.S[10] = c_.vars.S[11] = 0;
}

// ---- Preview ----------------------------------------------------------------------------------

// The scene's own script's picture commands, applied one every 9 timer ticks.
void RecollectionScreen::startPreview(int32_t scene) {
  if (!list_.isScene(size_t(scene))) return;
  Interpreter& in = c_.interpreter;
  previewCommands_.clear();
  if (!in.loadScript(list_.scripts[size_t(scene)], ScriptTarget::Aux)) return;
  DefinitionLines lines(in.images().aux);
  std::string line;
  while (lines.next(line)) {
    // Keeps lines of at least three characters that start with '*' or '@' and whose command begins
    // GRA, GRB, SPR or BG. The first character is dropped.
    if (line.size() < 3 || (line[0] != '*' && line[0] != '@')) continue;
    const std::string_view command = std::string_view(line).substr(1);
    for (const char* k : {"GRA", "GRB", "SPR", "BG"})
      if (command.substr(0, std::string_view(k).size()) == k) {
        previewCommands_.emplace_back(command);
        break;
      }
  }
  // A scene with no picture commands opens no preview.
  if (previewCommands_.empty()) return;
  drag_ = Drag{};
  doubleClick_ = 0;
  previewing_ = true;
  // The first step comes after one countdown, not at once.
  previewNext_ = 0;
  previewCountdown_ = kPreviewTicks;
}

void RecollectionScreen::previewStep() {
  // Past the last command the preview ends on its own.
  if (previewNext_ >= previewCommands_.size()) {
    endPreview();
    return;
  }
  const std::string& command = previewCommands_[previewNext_++];
  const size_t blank = command.find(' ');
  const std::string_view keyword = std::string_view(command).substr(0, blank);
  std::string_view value =
      blank == std::string::npos ? std::string_view{} : std::string_view(command).substr(blank + 1);
  while (!value.empty() && value[0] == ' ') value.remove_prefix(1);
  // The first field names the picture, and its first letter picks the action below.
  const std::string name(fieldAt(textFields(value), 0));
  Surface& display = c_.surfaces.display;
  const Box p = kPreviewBox;
  // SPR commands and names starting with B go to the sprites. Names starting with #, A or S become
  // the background. Anything else only recomposes the stage.
  if (keyword == "SPR" || (!name.empty() && name[0] == 'B')) {
    c_.scene.setSprites(value);
  } else if (!name.empty() && (name[0] == '#' || name[0] == 'A' || name[0] == 'S')) {
    c_.pictures.resolvePicture(name, c_.surfaces.background);
    // A picture of the scene may have a small stand-in ("T" for "A") for the preview.
    if (name[0] == 'A' && c_.pictures.loadPicture("T" + name.substr(1), scratch_).ok()) {
      copyRect(scratch_, 0, 0, p.w, p.h, display, p.x, p.y);
      showRect(p.x, p.y, p.w, p.h);
      return;
    }
  }
  c_.scene.composeStage();
  const Surface& stage = c_.surfaces.stage;
  // Point-samples every fifth pixel in both directions, three bytes per pixel, and skips samples
  // past the edge of a smaller stage.
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const int sx = x * kPreviewScale, sy = y * kPreviewScale;
      if (sx >= stage.width || sy >= stage.height) continue;
      std::copy_n(stage.at(sx, sy), 3, display.at(p.x + x, p.y + y));
    }
  showRect(p.x, p.y, p.w, p.h);
}

void RecollectionScreen::endPreview() {
  // The whole screen is redrawn to erase the preview box and any highlight.
  previewing_ = false;
  previewCommands_.clear();
  hovered_ = 0;
  drawAll();
  showScreen();
}

}  // namespace corvid
