// The page history shown. Sections: the arithmetic; opening and stepping; a stored page;
// closing.

#include "screens/page_history_view.h"

#include <algorithm>

#include "gfx/picture_draw.h"

namespace corvid {

// ---- The arithmetic ------------------------------------------------------------------------------

namespace page_history {

// Computed in 64 bits so pageCount + S39 cannot overflow; e.g. pageCount 10, S39 0, back 2 gives
// page 8, turned into a slot by PageHistory::slotOf.
int shownSlot(int32_t pageCount, int32_t s39, int32_t back) {
  return PageHistory::slotOf(int64_t(pageCount) + s39 - back);
}

// E.g. pageCount 3, S39 0: at back 2 the page number is 1, so stepping is allowed; at back 3 it is
// 0, so it is refused.
bool canStepBack(int32_t pageCount, int32_t s39, int32_t back) {
  return back < kFurthestBack && int64_t(pageCount) + s39 - back > 0;
}

}  // namespace page_history

// ---- Opening and stepping ------------------------------------------------------------------------

void PageHistoryView::openPageHistory() {
  if (open_ || c_.S[28] == 0 || c_.history.pageCount() <= 1) return;
  // S80 … S99, S160 and the sprite line are saved here because showStoredPage overwrites them;
  // closePageHistory puts them back.
  savedS160_ = c_.S[160];
  std::copy_n(c_.S.begin() + 80, savedPositions_.size(), savedPositions_.begin());
  savedSpriteLine_ = c_.scene.state().spriteLine;
  c_.host.lockMenus(true);
  const bool streaming =
      c_.waitKind == 0 && !c_.history.newestPageHolds(c_.text.grid(), c_.S[39]);
  // Streaming starts at 1 so the newest stored page, not yet on screen, is shown first.
  firstBack_ = streaming ? 1 : 2;
  back_ = firstBack_;
  open_ = true;
  c_.host.setHistoryMode(true);
  showStoredPage(page_history::shownSlot(c_.history.pageCount(), c_.S[39], back_));
}

void PageHistoryView::stepPageHistory(bool back) {
  if (!open_) return;
  if (back) {
    if (!page_history::canStepBack(c_.history.pageCount(), c_.S[39], back_)) return;
    ++back_;
  } else if (--back_ < firstBack_) {
    closePageHistory();
    return;
  }
  showStoredPage(page_history::shownSlot(c_.history.pageCount(), c_.S[39], back_));
}

// ---- A stored page -------------------------------------------------------------------------------

void PageHistoryView::showStoredPage(int k) {
  const PageHistory::Page& page = c_.history.page(k);
  std::copy(page.s80.begin(), page.s80.end(), c_.S.begin() + 80);
  std::copy(page.s90.begin(), page.s90.end(), c_.S.begin() + 90);
  c_.scene.loadPastBackground(page.backgroundName());
  c_.scene.setSprites(page.spriteLine());
  c_.scene.composeStage();

  c_.S[160] = page.s160;
  // page.grid is flat, kColumns characters per row, copied row by row into the grid.
  TextGrid grid;  // the colour plane is not kept: every character takes the page colour
  for (int r = 0; r < TextGrid::kRows; ++r)
    std::copy_n(page.grid.begin() + r * TextGrid::kColumns, TextGrid::kColumns,
                grid.characters[size_t(r)].begin());
  grid.empty = false;
  c_.text.showPastPage(grid, page_history::kPageColourCode);

  const std::string_view voice = page.firstVoice();
  if (!voice.empty()) c_.host.playVoiceOrSound(voice);
  // The composed screen surface is copied to the display before presenting, so what is presented
  // matches the stage just built.
  copyFrame(c_.screen, c_.display);
  c_.host.present(c_.display);
}

// ---- Closing -------------------------------------------------------------------------------------

void PageHistoryView::closePageHistory() {
  if (!open_) return;
  // Text colour and S60 are reset, not restored, on every close.
  c_.S[37] = page_history::kWhite;
  c_.glyphs.selectTextColour(0);
  c_.S[60] = 0;
  std::copy(savedPositions_.begin(), savedPositions_.end(), c_.S.begin() + 80);
  c_.scene.state().spriteLine = savedSpriteLine_;
  c_.S[160] = savedS160_;
  open_ = false;
  back_ = 0;
  c_.host.setHistoryMode(false);
  c_.scene.restoreLayers();
  c_.scene.showScene(1);
  c_.host.lockMenus(false);
}

}  // namespace corvid
