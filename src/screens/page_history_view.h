#pragma once
// The page history shown (play mode History): the stored pages drawn again as the player read
// them, one at a time, back and forward, each playing its first voice again; forward past the
// newest returns to play with a quick cross-fade. The records are PageHistory's
// (script/page_history.h).
//
// Which page is shown: with `top` = pageCount + S39, the page numbered top - back. Opened at a
// click wait, back starts at 2, the page before the one on screen. Opened while a page is still
// being streamed (no click wait, and the page on screen is not the newest stored), it starts at
// 1, the newest page stored, which would otherwise be skipped. Stepping back stops at back 50
// or at the first page stored; stepping forward below the first view closes.
//
// Sections: the arithmetic (for the tests); what the view asks of the engine; the view.

#include <array>
#include <cstdint>
#include <string>

#include "gfx/glyph_renderer.h"
#include "gfx/scene.h"
#include "gfx/text_window.h"
#include "script/page_history.h"

namespace corvid {

// ---- The arithmetic --------------------------------------------------------------------------
namespace page_history {

inline constexpr int32_t kFurthestBack = 50;
inline constexpr int32_t kPageColourCode = 4;  // every past page's text
inline constexpr int32_t kWhite = 0xFFFFFF;

// The slot of the page shown at `back`.
int shownSlot(int32_t pageCount, int32_t s39, int32_t back);
// Whether one more step back is allowed from `back`.
bool canStepBack(int32_t pageCount, int32_t s39, int32_t back);

}  // namespace page_history

// ---- What the view asks of the engine --------------------------------------------------------
class PageHistoryHost {
 public:
  virtual ~PageHistoryHost() = default;
  virtual void playVoiceOrSound(std::string_view name) = 0;
  // The menus locked or unlocked, then brought up to date.
  virtual void lockMenus(bool locked) = 0;
  // PlayMode History while on, Play after.
  virtual void setHistoryMode(bool on) = 0;
  virtual void present(const Surface& display) = 0;
};

struct PageHistoryContext {
  PageHistory& history;
  std::array<int32_t, 200>& S;  // S28, S37, S39, S60, S80 ... S99, S160
  const int32_t& waitKind;      // 0 while no click wait holds
  Scene& scene;
  TextWindow& text;
  GlyphRenderer& glyphs;
  Surface& screen;
  Surface& display;
  PageHistoryHost& host;
};

// ---- The view --------------------------------------------------------------------------------
class PageHistoryView {
 public:
  explicit PageHistoryView(PageHistoryContext context) : c_(context) {}

  // Only in story play (S28) with at least two pages stored.
  void openPageHistory();
  // back true: one page older; false: one page newer, closing past the newest.
  void stepPageHistory(bool back);
  // Slot k drawn: its scene, S80 ... S99 and S160, its text in one colour, its first voice.
  void showStoredPage(int k);
  // The scene as it stood at opening, shown again with a quick cross-fade.
  void closePageHistory();

  bool open() const { return open_; }
  int32_t back() const { return back_; }

 private:
  PageHistoryContext c_;
  bool open_ = false;
  int32_t back_ = 0;
  int32_t firstBack_ = 2;  // the back of the first view
  int32_t savedS160_ = 0;
  // What the shown pages change, as it was at opening.
  std::array<int32_t, 20> savedPositions_{};  // S80 ... S99
  std::string savedSpriteLine_;
};

}  // namespace corvid
