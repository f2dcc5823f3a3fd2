/*
 * Runs the gallery viewer: it builds the CG and scene lists from the aux image of the view script,
 * sets flags as play loads scripts and backgrounds, and draws and drives one page at a time. A
 * set's first picture goes to stage (the plain page) and its second to background (the highlighted
 * page); stage is then copied to screen and display. Hover copies rectangles of background onto
 * the display, and tick blends them back toward stage. Click acts on page_.hovered, which hover
 * sets just before, and the page type picks the action: 1 replays scenes, 2 plays a track per
 * entry, 3 is the music player, and others view pictures. page_.showing blocks clicks while a
 * picture is being shown.
 */
#include "screens/gallery_viewer.h"

#include <algorithm>

#include "data/sjis.h"
#include "gfx/blend.h"
#include "gfx/picture_draw.h"
#include "screens/definition_lines.h"

namespace corvid {

namespace {

// Entry numbers start at 1 because hitTest uses 0 for "nothing here".
bool isEntry(int item) { return item >= 1 && item <= GalleryPage::kHitEntries; }

// The set's GRA value; a set block without one shows set 0's pictures.
std::string_view setPictures(const GalleryPage& page, int set) {
  // Sets with an empty value fall back to set 0, so every set has a picture list if set 0 has one.
  const std::string& own = page.setPictures[size_t(set)];
  return own.empty() ? std::string_view(page.setPictures[0]) : std::string_view(own);
}

}  // namespace

// ---- Start-up and what play tells the viewer ------------------------------------------------

void GalleryViewer::buildLists() {
  Interpreter& in = c_.interpreter;
  // If the script cannot be loaded, both lists keep whatever they held before.
  if (!in.loadScript(kViewScript, ScriptTarget::Aux)) return;
  cg_ = buildCgList(in.images().aux);
  scenes_ = buildSceneList(in.images().aux);
}

void GalleryViewer::scriptLoading(std::string_view name) {
  // flagOf is negative for names missing from the list, so only listed scripts set an E flag.
  const int32_t flag = scenes_.flagOf(name);
  if (flag >= 0) c_.vars.E.set(flag);
}

void GalleryViewer::backgroundLoaded(std::string_view upperName) {
  const int32_t flag = cg_.flagOf(upperName);
  if (flag >= 0) c_.vars.galleryBits.set(flag);
}

void GalleryViewer::setAllCgFlags() {
  // Bits 0 to count - 1 are set, one for each position in the CG list.
  for (size_t i = 0; i < cg_.names.size(); ++i) c_.vars.galleryBits.set(int(i));
}

// ---- Opening and drawing the page -----------------------------------------------------------

bool GalleryViewer::open(std::string_view name) {
  Interpreter& in = c_.interpreter;
  // The load result is not checked here; readGalleryPage below fails if the page cannot be read.
  in.loadScript(kViewScript, ScriptTarget::Aux);
  // This is disabled before the page is read, so a failed open leaves the entries disabled.
  c_.host.enableSaveAndLoadEntries(false);
  // The old page's plates are dropped first, so a page that names no plate does not draw the
  // previous page's.
  plate_ = plate2_ = digits_ = Surface();
  if (!readGalleryPage(in.images().aux, name, page_, c_.vars, cg_)) return false;
  // S0 is 2 while a page is open; leave() sets it back to 1.
  c_.vars.S[0] = 2;
  c_.host.updateMenus();
  // An empty name loads nothing, and only a Refused load is reported to the host; any other
  // failure leaves the surface empty.
  const auto load = [&](const std::string& picture, Surface& out) {
    if (picture.empty()) return;
    const PictureLoad result = c_.pictures.loadPicture(picture, out);
    if (result.status == PictureLoadStatus::Refused) c_.host.pictureProblem(result.error);
  };
  load(page_.plateName, plate_);
  load(page_.plate2Name, plate2_);
  // A second plate that loads clears noPlate2; this never sets it.
  if (plate2_.width > 0) page_.noPlate2 = false;
  load(page_.digitSheetName, digits_);
  // The digit sheet is two columns (image, mask) by ten rows, one per digit; for example, a 40 x
  // 200 sheet gives 20 x 20 cells. A missing sheet gives 0, and drawPercentage then draws nothing.
  page_.digitW = digits_.width / 2;
  page_.digitH = digits_.height / 10;
  // The music player does not start the page music when it opens.
  if (page_.type != 3) c_.sound.playMusic(page_.music);
  page_.currentSet = 0;
  page_.pictureView = false;
  page_.playingTrack = 0;
  page_.hovered = 0;
  c_.host.setPlayMode(PlayMode::Viewer);
  drawPage();
  page_.showing = false;
  return true;
}

void GalleryViewer::loadPagePictures() {
  // Field 0 of the set's list is the plain page (stage) and field 1 is the highlighted page
  // (background).
  const std::vector<std::string_view> gra = textFields(setPictures(page_, page_.currentSet));
  const auto load = [&](std::string_view picture, Surface& to) {
    // A picture that fails to load leaves its target surface unchanged.
    if (picture.empty() || !c_.pictures.loadPicture(picture, scratch_).ok()) return;
    copyFrame(scratch_, to);
  };
  ViewerSurfaces& s = c_.surfaces;
  resizeSurface(s.background, kScreenWidth, kScreenHeight);  // a tall picture may have grown it
  load(fieldAt(gra, 0), s.stage);
  load(fieldAt(gra, 1), s.background);
  // output is taken before drawPlates adds the second plates to background, and clickEntryTrack
  // relies on that.
  copyFrame(s.background, s.output);
}

void GalleryViewer::drawPage() {
  // Fades are cleared so that a fade left over from the previous set is not blended over the new
  // pictures.
  page_.highlight.fill(0);
  loadPagePictures();
  if (page_.type == 3) {
    // The music player draws no plates and marks every entry of set 0 as state 2, so hitTest
    // accepts all of them.
    for (int n = 1; n < GalleryPage::kEntries; ++n) page_.entryState[0][size_t(n)] = 2;
  } else {
    drawPlates();
  }
  if (page_.type == 0) drawPercentage();
  ViewerSurfaces& s = c_.surfaces;
  // screen keeps the plain page; hover and tick restore from it and blend into it.
  copyFrame(s.stage, s.screen);
  copyFrame(s.screen, s.display);
  c_.host.present(s.display);
}

void GalleryViewer::drawPlates() {
  ViewerSurfaces& s = c_.surfaces;
  const auto& states = page_.entryState[size_t(page_.currentSet)];
  for (int n = 1; n < GalleryPage::kEntries; ++n) {
    const int x = page_.entryX[size_t(n)], y = page_.entryY[size_t(n)];
    // kNoEntryX marks an unused entry slot.
    if (x == GalleryPage::kNoEntryX) continue;
    // State 1 puts the first plate on stage only. State 2 puts the second plate on both surfaces,
    // so hover and fading still show it.
    if (states[size_t(n)] == 1 && !plate_.empty()) {
      drawSideBySide(s.stage, plate_, x, y);
    } else if (states[size_t(n)] == 2 && !plate2_.empty()) {
      drawSideBySide(s.stage, plate2_, x, y);
      drawSideBySide(s.background, plate2_, x, y);
    }
  }
}

// The completion percentage: the tens digit (only from 10) and the units digit, or "100".
void GalleryViewer::drawPercentage() {
  if (digits_.empty() || page_.digitW <= 0 || page_.digitH <= 0) return;
  const int x = page_.percentX, y = page_.percentY, w = page_.digitW;
  if (page_.pictureSeen < page_.pictureTotal) {
    // The 64-bit product keeps seen x 100 from overflowing. For example, 37 of 50 gives 74: a 7 at
    // x + w and a 4 at x + 2w. 3 of 50 gives 6, which is drawn in the units column only. Column x
    // is used only by the 1 of "100".
    const int p = int(int64_t(page_.pictureSeen) * 100 / page_.pictureTotal);
    if (p > 9) drawDigit(p / 10, x + w, y);
    drawDigit(p % 10, x + 2 * w, y);
    return;
  }
  // This is reached when all pictures are seen, and also when the total is 0, which avoids a
  // division by zero.
  drawDigit(1, x, y);
  drawDigit(0, x + w, y);
  drawDigit(0, x + 2 * w, y);
}

// The digit's cell of the sheet: image in the left half, mask in the right.
void GalleryViewer::drawDigit(int digit, int x, int y) {
  const int w = page_.digitW, h = page_.digitH;
  // The cell holds the digit's image in its left half and its mask in its right half. With h = 20,
  // digit 7 reads rows 140 to 159 of the sheet.
  Surface cell(2 * w, h);
  copyRect(digits_, 0, digit * h, w, h, cell, 0, 0);
  copyRect(digits_, w, digit * h, w, h, cell, w, 0);
  drawSideBySide(c_.surfaces.stage, cell, x, y);
}

void GalleryViewer::releasePlates() { plate_ = plate2_ = digits_ = Surface(); }

// ---- The hit test, hover and fading ---------------------------------------------------------

int GalleryViewer::hitTest(int x, int y) const {
  const auto& states = page_.entryState[size_t(page_.currentSet)];
  for (int n = 1; n <= GalleryPage::kHitEntries; ++n) {
    const int ex = page_.entryX[size_t(n)], ey = page_.entryY[size_t(n)];
    // Only entries in state 2 or higher can be hit; locked and plain-plate entries are skipped.
    if (states[size_t(n)] <= 1 || ex == GalleryPage::kNoEntryX) continue;
    // The test is half-open: the pixel at ex + thumbW belongs to the next column.
    if (ex <= x && x < ex + page_.thumbW && ey <= y && y < ey + page_.thumbH) return n;
  }
  // Later matches overwrite earlier ones, so where these rectangles overlap, exit beats prev and
  // prev beats next. Set and page buttons return at once, so they win over all three.
  int button = 0;
  if (page_.next.contains(x, y)) button = GalleryPage::kNext;
  if (page_.prev.contains(x, y)) button = GalleryPage::kPrev;
  if (page_.exit.contains(x, y)) button = GalleryPage::kExit;
  const int set = page_.currentSet;
  for (int i = 0; i < GalleryPage::kSetButtons; ++i) {
    const SetButton& b = page_.setButtons[size_t(i)];
    // A set button counts only while the current set is within its first..last range.
    if (b.rect.contains(x, y) && b.first <= set && set <= b.last) return GalleryPage::kSetButton0 + i;
  }
  // A page button is not offered on its own page ("VIEW_" + its digit).
  const char ownDigit = page_.name.size() > 5 ? page_.name[5] : '\0';
  for (int i = 0; i < GalleryPage::kPageButtons; ++i) {
    const PageButton& b = page_.pageButtons[size_t(i)];
    if (char('0' + i) == ownDigit) continue;
    if (b.rect.contains(x, y) && b.first <= set && set <= b.last) return GalleryPage::kPageButton0 + i;
  }
  return button;
}

bool GalleryViewer::itemRect(int item, int& x, int& y, int& w, int& h) const {
  if (isEntry(item)) {
    x = page_.entryX[size_t(item)];
    y = page_.entryY[size_t(item)];
    w = page_.thumbW;
    h = page_.thumbH;
    // false for an unused slot; the outputs are still written.
    return x != GalleryPage::kNoEntryX;
  }
  const ViewRect* r = nullptr;
  if (item == GalleryPage::kNext) r = &page_.next;
  else if (item == GalleryPage::kPrev) r = &page_.prev;
  else if (item == GalleryPage::kExit) r = &page_.exit;
  else if (item >= GalleryPage::kSetButton0 && item < GalleryPage::kHighlights)
    r = &page_.setButtons[size_t(item - GalleryPage::kSetButton0)].rect;
  // Any other item number, or a rectangle that was not given, returns false and leaves the outputs
  // as they were.
  if (!r || !r->given()) return false;
  x = r->x1;
  y = r->y1;
  w = r->width();
  h = r->height();
  return true;
}

// A rectangle of `from` onto the screen surface and the display, shown.
void GalleryViewer::copyToDisplay(int x, int y, int w, int h, const Surface& from) {
  ViewerSurfaces& s = c_.surfaces;
  copyRect(from, x, y, w, h, s.screen, x, y);
  copyRect(from, x, y, w, h, s.display, x, y);
  // Only the presented area is clamped to the screen, and a negative size counts as 0. For
  // example, x = -10 and w = 30 present columns 0 to 19.
  const int x0 = std::clamp(x, 0, kScreenWidth), y0 = std::clamp(y, 0, kScreenHeight);
  const int x1 = std::clamp(x + std::max(w, 0), 0, kScreenWidth);
  const int y1 = std::clamp(y + std::max(h, 0), 0, kScreenHeight);
  if (x1 > x0 && y1 > y0) c_.host.presentRect(s.display, x0, y0, x1 - x0, y1 - y0);
}

void GalleryViewer::hover(int x, int y) {
  // Hover does nothing in picture view.
  if (page_.pictureView) return;
  const int h = hitTest(x, y);
  const ViewRect& caption = page_.caption;
  int rx = 0, ry = 0, rw = 0, rh = 0;
  if (h == 0) {
    // Over no item, the caption area is restored from stage, which removes the last caption.
    if (caption.given())
      copyToDisplay(caption.x1, caption.y1, caption.width(), caption.height(), c_.surfaces.stage);
  } else if (isEntry(h)) {
    if (itemRect(h, rx, ry, rw, rh)) copyToDisplay(rx, ry, rw, rh, c_.surfaces.background);
    // On replay pages the caption is redrawn only when the pointer moves onto a different entry,
    // not on every move.
    if (page_.type == 1 && h != page_.hovered && caption.given()) showCaption(h);
  } else if (h == GalleryPage::kNext || h == GalleryPage::kPrev) {
    // Next and prev light only when there is more than one set, or on the music player.
    if ((page_.setCount != 1 || page_.type == 3) && itemRect(h, rx, ry, rw, rh))
      copyToDisplay(rx, ry, rw, rh, c_.surfaces.background);
  } else if (h < GalleryPage::kPageButton0 && itemRect(h, rx, ry, rw, rh)) {
    copyToDisplay(rx, ry, rw, rh, c_.surfaces.background);
  }
  // The item starts at full highlight; tick does not fade the hovered item, so the fade begins
  // when the pointer leaves it.
  if (h != 0 && h < GalleryPage::kHighlights) page_.highlight[size_t(h)] = kHighlightPasses;
  // click reads this, so the last hover decides what a click acts on.
  page_.hovered = h;
}

// The caption area restored from the stage and the entry's caption centred in it.
void GalleryViewer::showCaption(int entry) {
  ViewerSurfaces& s = c_.surfaces;
  const ViewRect& r = page_.caption;
  copyRect(s.stage, r.x1, r.y1, r.width(), r.height(), s.screen, r.x1, r.y1);
  // The caption is centred 10 pixels left of the middle. Vertically, a caption from 400 to 440
  // with a font size of 16 gives (40 - 16) / 2 + 400 - 3 = 409.
  const int x0 = (r.x1 + r.x2) / 2 - 10;
  const int y = (r.y2 - r.y1 - c_.config.fontSize) / 2 + r.y1 - 3;
  c_.text.drawTextRunCentred(page_.entryCaptions[size_t(page_.currentSet)][size_t(entry)], x0, y,
                             s.screen, 0);
  copyToDisplay(r.x1, r.y1, r.width(), r.height(), s.screen);
}

// The item's rectangle on the screen surface: the highlighted page at weight 8 x counter over
// the plain page, in whole groups of 8 bytes from its left edge.
void GalleryViewer::blendItem(int item, int counter) {
  int x = 0, y = 0, w = 0, h = 0;
  if (!itemRect(item, x, y, w, h)) return;
  ViewerSurfaces& s = c_.surfaces;
  // The rectangle is clipped to all three surfaces, so a surface smaller than the screen is never
  // read or written past its edge.
  const int right = std::min({x + w, s.screen.width, s.stage.width, s.background.width});
  const int bottom = std::min({y + h, s.screen.height, s.stage.height, s.background.height});
  const int left = std::max(x, 0);
  if (right <= left) return;
  // With kHighlightPasses at 16, the first tick after leaving an item blends at weight 120 and the
  // last at 0.
  for (int row = std::max(y, 0); row < bottom; ++row)
    blendRowPixels(s.stage.at(left, row), s.background.at(left, row), right - left, 8 * counter,
                   s.screen.at(left, row));
}

void GalleryViewer::tick() {
  if (page_.pictureView) return;
  ++passes_;
  // While a track plays, every 32 passes relights next and gives the track's entry 32 passes, so
  // it never fully fades and appears to blink.
  if (page_.type == 3 && passes_ % 32 == 0 && page_.playingTrack != 0) {
    page_.highlight[GalleryPage::kNext] = kHighlightPasses;
    if (page_.playingTrack < GalleryPage::kHighlights)
      page_.highlight[size_t(page_.playingTrack)] = 2 * kHighlightPasses;
  }
  bool changed = false;
  for (int item = 1; item < GalleryPage::kHighlights; ++item) {
    int32_t& counter = page_.highlight[size_t(item)];
    // The hovered item and items already at 0 are skipped.
    if (item == page_.hovered || counter <= 0) continue;
    --counter;
    blendItem(item, counter);
    changed = true;
  }
  // Nothing is presented when no counter moved.
  if (!changed) return;
  copyFrame(c_.surfaces.screen, c_.surfaces.display);
  c_.host.present(c_.surfaces.display);
}

// ---- Clicks -----------------------------------------------------------------------------------

void GalleryViewer::click(MouseButton button, int x, int y) {
  // Clicks are ignored while showNextPicture is loading or scrolling.
  if (page_.showing) return;
  // A scripted click may come without a move: the place is hovered first.
  hover(x, y);
  // A right click only leaves picture view; on the page itself it does nothing.
  if (button == MouseButton::Right) {
    if (!page_.pictureView) return;
    page_.hovered = 0;
    page_.pictureView = false;
    drawPage();
    return;
  }
  const int item = page_.hovered;
  // Page buttons are tested before set buttons because their numbers are higher. For example, item
  // 82 opens "VIEW_2".
  if (item >= GalleryPage::kPageButton0) {
    openPage("VIEW_" + std::to_string(item - GalleryPage::kPageButton0));
  } else if (item >= GalleryPage::kSetButton0) {
    const int32_t target = page_.setButtons[size_t(item - GalleryPage::kSetButton0)].target;
    // A target outside 0..kSets - 1 is ignored.
    if (target < 0 || target >= GalleryPage::kSets) return;
    page_.currentSet = target;
    drawPage();
  } else if (page_.type == 2 && isEntry(item)) {
    clickEntryTrack(item);
  } else if (page_.type == 3) {
    musicPlayerClick(item);
  } else if (page_.type == 1 && isEntry(item)) {
    startReplay(item);
  } else {
    galleryClick(button, item);
  }
}

// A page button naming a page the script lacks leaves the open page as it is.
void GalleryViewer::openPage(std::string_view name) {
  Interpreter& in = c_.interpreter;
  in.loadScript(kViewScript, ScriptTarget::Aux);
  // The page is checked before the plates are released, so the open page stays usable.
  if (!viewPageExists(in.images().aux, name)) return;
  releasePlates();
  open(name);
}

void GalleryViewer::clickEntryTrack(int entry) {
  ViewerSurfaces& s = c_.surfaces;
  copyFrame(s.stage, s.screen);
  int x = 0, y = 0, w = 0, h = 0;
  // The screen is reset to the plain page and only the clicked entry is copied from output, so
  // only one entry appears lit.
  if (itemRect(entry, x, y, w, h)) copyRect(s.output, x, y, w, h, s.screen, x, y);
  copyFrame(s.screen, s.display);
  c_.host.present(s.display);
  // The track number is the entry number.
  c_.sound.playMusic(entry);
  page_.playingTrack = entry;
}

void GalleryViewer::musicPlayerClick(int item) {
  if (isEntry(item)) {
    // lastTrack lets next resume this track after prev has stopped it.
    page_.playingTrack = page_.lastTrack = item;
    c_.sound.playMusic(item);
  } else if (item == GalleryPage::kNext) {
    // Next only resumes when nothing is playing and some track was played before.
    if (page_.playingTrack != 0 || page_.lastTrack == 0) return;
    page_.playingTrack = page_.lastTrack;
    c_.sound.playMusic(page_.lastTrack);
  } else if (item == GalleryPage::kPrev) {
    // Track 0 stops the music.
    c_.sound.playMusic(0);
    page_.playingTrack = 0;
  } else if (item == GalleryPage::kExit) {
    leaveMusicPlayer();
  }
}

// The music player leaves without touching S0 or the replay kind.
void GalleryViewer::leaveMusicPlayer() {
  c_.sound.playMusic(0);
  c_.host.enableSaveAndLoadEntries(true);
  releasePlates();
  c_.host.setPlayMode(PlayMode::Play);
}

void GalleryViewer::galleryClick(MouseButton button, int item) {
  if (page_.pictureView) {
    // In picture view, the middle button returns to the page and any other button shows the next
    // seen picture.
    if (button == MouseButton::Middle) {
      page_.hovered = 0;
      page_.pictureView = false;
      drawPage();
    } else {
      showNextPicture();
    }
    return;
  }
  if (isEntry(item)) {
    page_.pictureIndex = 0;
    // Each entry starts at its first picture with a tall picture showing its bottom.
    page_.scrollState = 0;
    page_.pictureView = true;
    showNextPicture();
  } else if (item == GalleryPage::kNext || item == GalleryPage::kPrev) {
    const int32_t sets = std::max(page_.setCount, 1);
    // Prev adds sets - 1 to wrap backwards: with 3 sets, prev from set 0 gives (0 + 2) % 3 = 2.
    // sets is at least 1, so the modulo never divides by zero.
    const int32_t step = item == GalleryPage::kNext ? 1 : sets - 1;
    page_.currentSet = (page_.currentSet + step) % sets;
    drawPage();
  } else if (item == GalleryPage::kExit) {
    leave();
  }
}

void GalleryViewer::leave() {
  c_.sound.playMusic(0);
  c_.host.enableSaveAndLoadEntries(true);
  releasePlates();
  c_.host.setPlayMode(PlayMode::Play);
  // The replay kind is cleared and S0 goes back to 1, undoing what open and startReplay set.
  c_.interpreter.state().replayKind = 0;
  c_.vars.S[0] = 1;
  c_.host.updateMenus();
}

// ---- Picture view ------------------------------------------------------------------------------

bool GalleryViewer::pictureSeen(std::string_view upperName, int32_t counterFlag) const {
  const int32_t listed = cg_.flagOf(upperName);
  // A name in the CG list uses its own flag; any other name uses the entry's counter flag.
  return c_.vars.galleryBits.get(listed >= 0 ? listed : counterFlag);
}

// The entry's seen pictures in a circle from pictureIndex on.
void GalleryViewer::showNextPicture() {
  // The entry comes from hovered, which click has just refreshed.
  const size_t set = size_t(page_.currentSet), entry = size_t(page_.hovered);
  if (!isEntry(page_.hovered)) return;
  const std::vector<std::string_view> pictures = entryPictures(page_.entryNames[set][entry]);
  const int32_t count = int32_t(pictures.size());
  const int32_t firstFlag = page_.entryFirstFlag[set][entry];
  int32_t k = -1;
  for (int32_t tried = 0; tried < count; ++tried) {
    // The scan wraps around. With 4 pictures, pictureIndex 3 and only picture 1 seen, it tries 3,
    // 0, 1 and shows 1; pictureIndex becomes 2.
    const int32_t i = (page_.pictureIndex + tried) % count;
    if (pictureSeen(pictures[size_t(i)], firstFlag + i)) {
      k = i;
      break;
    }
  }
  // Nothing is drawn when none of the entry's pictures has been seen.
  if (k < 0) return;
  page_.showing = true;
  ViewerSurfaces& s = c_.surfaces;
  c_.scene.loadBackground(pictures[size_t(k)]);
  copyFrame(s.background, s.screen);
  const int height = s.background.height;
  // A picture under 700 rows is shown whole from its top.
  if (height < kTallPicture) {
    copyFrame(s.background, s.display);
    c_.host.present(s.display);
  } else {
    showTallPicture(height);
  }
  page_.pictureIndex = k + 1;
  page_.showing = false;
}

void GalleryViewer::showPictureWindow(int offset) {
  ViewerSurfaces& s = c_.surfaces;
  // Shows a screen-sized window of the background starting at row offset.
  copyRect(s.background, 0, offset, kScreenWidth, kScreenHeight, s.display, 0, 0);
  c_.host.present(s.display);
}

// State 0 shows the bottom; 1 scrolls up to the top, 2 down to the bottom again.
void GalleryViewer::showTallPicture(int height) {
  // This is the offset that shows the picture's last rows.
  const int bottom = height - kScreenHeight;
  if (page_.scrollState == 0) {
    showPictureWindow(bottom);
    page_.scrollState = 1;
    return;
  }
  const bool up = page_.scrollState == 1;
  FramePacer pacer(c_.host);
  pacer.pacerStart();
  int offset = up ? bottom : 0;
  const int end = up ? 0 : bottom;
  while (offset != end && pacer.windowOpen()) {
    // The step grows with the value pacerWait returns, and the offset is clamped so it stops
    // exactly at end. The loop also ends if the window closes.
    const int step = kScrollStep * pacer.pacerWait(kScrollPeriodMs);
    offset = up ? std::max(offset - step, end) : std::min(offset + step, end);
    showPictureWindow(offset);
  }
  // end is shown even when the loop stopped early.
  showPictureWindow(end);
  // After scrolling up, the next click scrolls down (state 2 to 1), and the reverse.
  page_.scrollState = up ? 2 : 1;
}

// ---- Scene replay ------------------------------------------------------------------------------

// A missing script leaves the viewer open rather than running the calling script on as a
// replay.
void GalleryViewer::startReplay(int entry) {
  Interpreter& in = c_.interpreter;
  // The entry's name is the script to replay.
  const std::string script = page_.entryNames[size_t(page_.currentSet)][size_t(entry)];
  ReplayReturn saved;
  // The interpreter state is saved before the start, but return_ is overwritten only if the script
  // starts, so a failed start keeps the previous return point.
  saved.save(in);
  if (script.empty() || !startReplayScript(in, script)) return;
  return_ = saved;
  c_.host.setPlayMode(PlayMode::Play);
  in.state().replayKind = 1;
  const char first = script[0];
  if (first == 'K' || first == 'V' || first == 'F') c_.host.retintWindow();
  in.resetWaitState();
  c_.host.forgetWindowShown();
  c_.vars.S[60] = 0;
  // S28 is 1 only during a replay; endReplay sets it back to 0.
  c_.vars.S[28] = 1;
  c_.vars.S[4] = 0;
  c_.host.showReplayEntries(true, false);
  c_.host.enableSaveAndLoadEntries(false);
  // hovered is cleared so that no item stays held at full highlight.
  page_.hovered = 0;
}

void GalleryViewer::endReplay() {
  Interpreter& in = c_.interpreter;
  c_.sound.stopLoopSound();
  in.state().replayKind = 0;
  in.resetWaitState();
  // This restores the interpreter to where startReplay saved it.
  return_.restore(in);
  c_.host.forgetWindowShown();
  c_.host.endReplayPlay();
  c_.vars.S[4] = 0;
  c_.vars.S[35] = 0;
  c_.scene.state().overlayName.clear();
  c_.sound.stopLoopSound();
  // The page's music starts again in place of the scene's.
  c_.sound.playMusic(page_.music);
  c_.vars.S[28] = 0;
  c_.host.setPlayMode(PlayMode::Viewer);
  // The page reopens at its first set.
  page_.currentSet = 0;
  page_.hovered = 0;
  drawPage();
  c_.host.showReplayEntries(false, false);
  c_.host.enableSaveAndLoadEntries(true);
  c_.vars.S[9] = c_.vars.S[10] = c_.vars.S[11] = 0;
}

}  // namespace corvid
