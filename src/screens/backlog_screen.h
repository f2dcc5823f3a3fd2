#pragma once
// The backlog screen: the last lines of the message log over a darkened copy of the stage,
// scrolled with two arrow buttons, a scroll bar with its thumb and the wheel; lines that stand
// for a voice carry a mark that plays the voice again. It is modal while up: the interpreter
// does not step and only its handlers act.
//
// Layout from the title's configuration: "LOG_BAR" (the bar's picture at its corner; the track
// "LOG_BAR_INSIDE" is relative to that corner), "LOG_BAR_UP", "LOG_BAR_DOWN" (the arrows),
// "LOG_WINDOW" (only its corner: the first row's left and top), "LOG_FONTSIZE" (points),
// "LOG_PITCH" (pixels between rows), "LOG_LINES" (rows shown, at most 50) and "LOG_RV_OFS" (the
// voice marks' and their click band's vertical offset). Rectangles hold x0 <= x < x1,
// y0 <= y < y1.
//
// Sections: the arithmetic (free functions, for the tests); what the screen asks of the engine;
// the screen.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_config.h"
#include "gfx/picture_loader.h"
#include "gfx/surface.h"
#include "gfx/system_text.h"
#include "script/message_log.h"

namespace corvid {

// ---- The arithmetic --------------------------------------------------------------------------
namespace backlog {

inline constexpr int kMaxRows = 50;         // rows a configuration can show
inline constexpr int32_t kArrowStep = 2;    // lines an arrow press or repeat scrolls
inline constexpr int32_t kWheelStep = 4;    // lines a wheel notch scrolls
inline constexpr int32_t kFirstRepeat = 13; // a held arrow repeats when its counter reaches this
inline constexpr int32_t kRepeatFrom = 8;   // ... and counts on from here after each repeat

bool inRect(const std::array<int32_t, 4>& r, int x, int y);
// "LOG_LINES" held to 0 ... 50 (the rows there are voice slots for).
int32_t rowsShown(int32_t logLines);
// The log line on the top row: n - lines - scroll, at least 0.
int32_t firstLine(int32_t n, int32_t lines, int32_t scroll);
// Older lines (up arrow, wheel up): scroll + step, but not past n - lines (which is below 0
// while the log holds fewer lines than the rows: the lines then start at the top row anyway).
int32_t scrollBack(int32_t scroll, int32_t step, int32_t n, int32_t lines);
// Newer lines (down arrow, wheel down): scroll - step, not below 0.
int32_t scrollForward(int32_t scroll, int32_t step);
// The thumb's offset from the bottom of its travel: scroll * travel / (n - lines), for n > lines.
int32_t thumbRise(int32_t scroll, int32_t travel, int32_t n, int32_t lines);
// The scroll for the pointer p pixels below the track's top, p held to 0 ... travel: the top of
// the track shows the oldest lines. None for a track no higher than the thumb (travel <= 0),
// which leaves the scroll as it is.
std::optional<int32_t> scrollAtTrack(int32_t p, int32_t travel, int32_t n, int32_t lines);
// One idle tick of a held arrow: counts on; true when the arrow repeats now (the counter then
// starts over from kRepeatFrom). So the first repeat comes on the 12th tick after the press,
// then every 5th.
bool holdTick(int32_t& holdCount);

}  // namespace backlog

// ---- What the screen asks of the engine --------------------------------------------------------
class BacklogHost {
 public:
  virtual ~BacklogHost() = default;
  virtual void playVoiceOrSound(std::string_view name) = 0;
  // The menus locked or unlocked, then brought up to date.
  virtual void lockMenus(bool locked) = 0;
  virtual void redrawQuickButtons() = 0;
  // The face (UTF-8) the screen's plain text output has now.
  virtual std::string systemTextFace() const = 0;
  virtual void present(const Surface& display) = 0;
  virtual void presentRect(const Surface& display, int x, int y, int w, int h) = 0;
};

struct BacklogContext {
  const GameConfig& config;
  const MessageLog& log;
  std::array<int32_t, 200>& S;  // S28 story play; S65 the backlog's quick button
  bool& backlogOpen;            // the engine guard
  PictureLoader& pictures;
  const Surface& stage;         // the scene without the text window
  Surface& screen;              // the finished frame
  Surface& display;             // what the player sees
  SystemTextOutput& text;       // the rows' plain text output
  BacklogHost& host;
};

// ---- The screen --------------------------------------------------------------------------------
class BacklogScreen {
 public:
  // Where no installed font has the screen's own face, the proportional Japanese gothic stands
  // in for it.
  inline static const char* const kDefaultFace = "ＭＳ Ｐゴシック";
  inline static const char* const kDefaultFaceStandIn = "IPAPGothic";

  explicit BacklogScreen(BacklogContext context) : c_(context) {}

  // Only in story play (S28): "SSE09", the darkened stage with the bar and arrows drawn in, the
  // newest lines, the menus locked.
  void openBacklog();
  // The rows from the log, the voice marks, the thumb; the display shows the screen surface.
  void drawBacklog();
  void backlogHover(int x, int y);
  // Any button but the left closes the screen.
  void backlogPress(bool leftButton, int x, int y);
  void backlogRelease();
  // From every idle tick while the screen is up: the repeat of a held arrow.
  void backlogHoldTick();
  // A positive delta (wheel up) goes back to older lines.
  void backlogWheel(int delta);
  // The screen exactly as it was at opening, the menus unlocked, S65 = 0.
  void closeBacklog();

  // ---- State (the state file, tests) -------------------------------------------------------
  bool open() const { return open_; }
  int32_t scroll() const { return scroll_; }
  int32_t held() const { return held_; }
  // One text per row ("LOG_LINES" of them after the clamp), top first: "@" + the voice where
  // the row offers a replay, else the text printed on the row, else "" (Shift_JIS).
  std::vector<std::string> rows() const;

 private:
  int32_t lines() const { return backlog::rowsShown(c_.config.logLines); }
  int32_t n() const { return c_.log.slotIndex(); }
  // The row of the voice band under (x, y), or -1.
  int voiceBandRow(int x, int y) const;
  int voiceMarkY(int row) const;
  void trackPress(int y);
  // A picture drawn over the backdrop, shown on the display only.
  void showOverBackdrop(const Surface& picture, int x, int y, bool stacked);
  void releasePictures();

  BacklogContext c_;
  bool open_ = false;
  Surface backdrop_;     // the darkened stage with bar and arrows drawn in
  Surface savedScreen_;  // the screen surface at opening
  Surface bar_, thumb_, voiceMark_, voiceMarkLit_, up_, down_, upLit_, downLit_;
  int32_t scroll_ = 0;   // lines back from the newest; 0 shows the newest at the bottom
  int32_t travel_ = 0;   // track height minus the thumb's
  std::array<std::string_view, backlog::kMaxRows> rowVoice_{};  // into the log, empty: text
  std::array<std::string_view, backlog::kMaxRows> rowText_{};   // what each row printed
  int32_t held_ = 0;        // 0 nothing, 1 up arrow, 2 down arrow, 3 thumb dragged
  int32_t holdCount_ = 0;   // the held arrow's repeat counter, 0 when none
  int32_t hoverButton_ = 0; // 0 none, 1 up, 2 down
  int32_t hoverRow_ = 0;    // the row whose voice mark is lit; 0 none
  int32_t dragScroll_ = 0;  // the scroll of the last drag step
};

}  // namespace corvid
