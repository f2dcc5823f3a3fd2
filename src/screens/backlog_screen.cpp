// The backlog screen. Sections: the arithmetic; opening and drawing; the pointer and the wheel;
// closing; state.

#include "screens/backlog_screen.h"

#include <algorithm>

#include "gfx/blend.h"
#include "gfx/picture_draw.h"

namespace corvid {

namespace {

constexpr int kBackdropWeight = 40;        // of 256: the stage under the backlog
constexpr uint32_t kRowColour = 0xFFFFFF;  // white
constexpr int kVoiceMarkLift = 4;          // the marks stand this much above their band
constexpr int kMaxFontPoints = 200;        // larger sizes only waste memory off screen

// A position from configured values, which a title may give out of all proportion: worked out
// wide and held to a range that cannot overflow the drawing (anything there is off screen).
int at(int64_t v) { return int(std::clamp<int64_t>(v, -1000000, 1000000)); }

int32_t held32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// ---- The arithmetic ------------------------------------------------------------------------------

namespace backlog {

bool inRect(const std::array<int32_t, 4>& r, int x, int y) {
  return r[0] <= x && x < r[2] && r[1] <= y && y < r[3];
}

int32_t rowsShown(int32_t logLines) { return std::clamp(logLines, 0, kMaxRows); }

int32_t firstLine(int32_t n, int32_t lines, int32_t scroll) {
  return held32(std::max<int64_t>(0, int64_t(n) - lines - scroll));
}

int32_t scrollBack(int32_t scroll, int32_t step, int32_t n, int32_t lines) {
  return held32(std::min<int64_t>(int64_t(scroll) + step, int64_t(n) - lines));
}

int32_t scrollForward(int32_t scroll, int32_t step) {
  return held32(std::max<int64_t>(int64_t(scroll) - step, 0));
}

int32_t thumbRise(int32_t scroll, int32_t travel, int32_t n, int32_t lines) {
  return held32(int64_t(scroll) * travel / (int64_t(n) - lines));
}

std::optional<int32_t> scrollAtTrack(int32_t p, int32_t travel, int32_t n, int32_t lines) {
  if (travel <= 0) return std::nullopt;
  p = std::clamp(p, 0, travel);
  return held32((int64_t(n) - lines) * (int64_t(travel) - p) / travel);
}

bool holdTick(int32_t& holdCount) {
  if (holdCount == 0) return false;
  if (++holdCount < kFirstRepeat) return false;
  holdCount = kRepeatFrom;
  return true;
}

}  // namespace backlog

// ---- Opening and drawing -------------------------------------------------------------------------

void BacklogScreen::openBacklog() {
  // Opening again while the backlog is already open is ignored, so the saved screen is never
  // overwritten by a frame of the backlog itself.
  if (open_ || c_.S[28] == 0) return;
  c_.host.playVoiceOrSound("SSE09");
  // Kept so that closeBacklog can put back both the screen and the display exactly as they were.
  savedScreen_ = c_.screen;
  backdrop_ = Surface(c_.stage.width, c_.stage.height);
  // The darkened copy of the stage is the base of every redraw and what showOverBackdrop restores
  // under a highlight.
  darkenSurface(c_.stage, backdrop_, kBackdropWeight);

  // A picture the title lacks stays empty and draws nothing.
  releasePictures();
  const std::pair<const char*, Surface*> pictures[] = {
      {"sys_bl_bar", &bar_},         {"sys_bl_cur", &thumb_},    {"sys_bl_VR1", &voiceMark_},
      {"sys_bl_VR2", &voiceMarkLit_}, {"sys_bl_up1", &up_},       {"sys_bl_down1", &down_},
      {"sys_bl_up2", &upLit_},       {"sys_bl_down2", &downLit_}};
  // Any picture still held from an earlier opening was emptied just above, so a name the title
  // lacks leaves an empty surface rather than an old picture.
  for (const auto& [name, surface] : pictures) c_.pictures.loadPicture(name, *surface);
  const GameConfig& g = c_.config;
  // The bar and both arrows are painted into the backdrop once, so each redraw brings them back
  // without drawing them again.
  drawSideBySide(backdrop_, bar_, g.logBar[0], g.logBar[1]);
  drawSideBySide(backdrop_, up_, g.logBarUp[0], g.logBarUp[1]);
  drawSideBySide(backdrop_, down_, g.logBarDown[0], g.logBarDown[1]);

  // How far the thumb's top can move: the inside height less the thumb's height, e.g. inside
  // 100..400 with a 40-pixel thumb gives 260.
  travel_ = held32(int64_t(g.logBarInside[3]) - g.logBarInside[1] - thumb_.height);
  scroll_ = 0;
  rowVoice_.fill({});
  rowText_.fill({});
  // held_ is 0 when nothing is held, 1 for the up arrow, 2 for the down arrow and 3 while the
  // thumb is being dragged along the track.
  hoverButton_ = hoverRow_ = dragScroll_ = 0;
  drawBacklog();
  open_ = true;
  c_.backlogOpen = true;
  c_.host.lockMenus(true);
  held_ = holdCount_ = 0;
}

// Each redraw starts from the backdrop, so any highlight drawn over the previous frame is gone.
void BacklogScreen::drawBacklog() {
  const GameConfig& g = c_.config;
  copyFrame(backdrop_, c_.screen);
  std::string face = c_.host.systemTextFace();
  if (face == kDefaultFace) face = kDefaultFaceStandIn;
  // With a size of zero or less no text is printed, but the rows and their voices are still
  // recorded for hovering, pressing and rows().
  const bool printing = g.logFontsize > 0;
  if (printing) c_.text.setFont(face, std::min(g.logFontsize, kMaxFontPoints));

  const int32_t count = n(), rows = lines(), first = backlog::firstLine(count, rows, scroll_);
  // rowText_ holds views into the log's own storage, cleared here so that rows past the end of the
  // log stay empty.
  rowText_.fill({});
  for (int32_t i = 0; i < rows && first + i < count; ++i) {
    const std::string_view s = c_.log.slot(first + i);
    // E.g. window top 50 and pitch 24 put row 3 at 122.
    const int y = at(int64_t(g.logWindow[1]) + int64_t(i) * g.logPitch);
    // A line starting with '@' is a voice entry: its remainder is the name that a press on its
    // band plays.
    if (s.empty() || s[0] != '@') {
      rowVoice_[size_t(i)] = {};
      rowText_[size_t(i)] = s;
      if (printing) c_.text.print(c_.screen, s, g.logWindow[0], y, kRowColour);
    } else if (i > 0) {
      // A mark on the top row would stand above the list: it is not drawn and offers nothing.
      rowVoice_[size_t(i)] = s.substr(1);
      drawStacked(c_.screen, voiceMark_, g.logWindow[0], voiceMarkY(i));
    }
  }
  // The thumb is shown only when the log is longer than the rows, which also keeps thumbRise from
  // dividing by zero or by a negative number.
  if (count > rows) {
    const int32_t rise = backlog::thumbRise(scroll_, travel_, count, rows);
    // A scroll of 0 puts the thumb at the bottom of its travel; the largest scroll puts it at the
    // top.
    drawSideBySide(c_.screen, thumb_, at(int64_t(g.logBar[0]) + g.logBarInside[0]),
                   at(int64_t(g.logBar[1]) + g.logBarInside[1] + travel_ - rise));
  }
  copyFrame(c_.screen, c_.display);
  c_.host.present(c_.display);
}

int BacklogScreen::voiceMarkY(int row) const {
  const GameConfig& g = c_.config;
  return at(int64_t(g.logWindow[1]) + int64_t(row) * g.logPitch + g.logRvOfs - kVoiceMarkLift);
}

// ---- The pointer and the wheel -------------------------------------------------------------------

int BacklogScreen::voiceBandRow(int x, int y) const {
  // Rows are bands of logPitch starting logRvOfs below the window's top, as wide as the voice
  // mark; e.g. top 60 and pitch 24 put y = 110 in row 2, and anything outside gives -1.
  const GameConfig& g = c_.config;
  const int64_t top = int64_t(g.logWindow[1]) + g.logRvOfs;
  const int64_t height = int64_t(g.logPitch) * lines();
  if (x < g.logWindow[0] || x >= int64_t(g.logWindow[0]) + voiceMark_.width) return -1;
  if (y < top || y >= top + height) return -1;
  return int((y - top) / g.logPitch);
}

// Side-by-side pictures hold their two states in the left and right halves, stacked ones in the
// top and bottom halves; only the restored and redrawn rectangle is presented.
void BacklogScreen::showOverBackdrop(const Surface& picture, int x, int y, bool stacked) {
  const int w = stacked ? picture.width : picture.width / 2;
  const int h = stacked ? picture.height / 2 : picture.height;
  copyRect(backdrop_, x, y, w, h, c_.display, x, y);
  if (stacked) drawStacked(c_.display, picture, x, y);
  else drawSideBySide(c_.display, picture, x, y);
  c_.host.presentRect(c_.display, x, y, w, h);
}

void BacklogScreen::backlogHover(int x, int y) {
  if (!open_) return;
  const GameConfig& g = c_.config;
  // While dragging, y is measured from the track's top, and the list is redrawn only when the line
  // it maps to has changed since the last move.
  if (held_ == 3) {
    const std::optional<int32_t> s = backlog::scrollAtTrack(
        held32(int64_t(y) - g.logBar[1] - g.logBarInside[1]), travel_, n(), lines());
    if (!s) return;
    scroll_ = *s;
    if (scroll_ != dragScroll_) drawBacklog();
    dragScroll_ = scroll_;
    return;
  }
  // While an arrow is held, moving the pointer changes no highlight.
  if (held_ != 0) return;
  if (backlog::inRect(g.logBarUp, x, y)) {
    showOverBackdrop(upLit_, g.logBarUp[0], g.logBarUp[1], false);
    hoverButton_ = 1;
  } else if (backlog::inRect(g.logBarDown, x, y)) {
    showOverBackdrop(downLit_, g.logBarDown[0], g.logBarDown[1], false);
    hoverButton_ = 2;
  } else if (hoverButton_ != 0) {
    drawBacklog();
    hoverButton_ = 0;
  }
  const int r = voiceBandRow(x, y);
  if (r >= 0) {
    // Staying on the same row redraws nothing; hoverRow_ 0 also stands for no row, which is
    // harmless since the top row never carries a voice mark.
    if (r == hoverRow_) return;
    drawBacklog();
    if (!rowVoice_[size_t(r)].empty()) showOverBackdrop(voiceMarkLit_, g.logWindow[0], voiceMarkY(r), true);
    hoverRow_ = r;
    return;
  }
  if (hoverRow_ != 0) {
    drawBacklog();
    hoverRow_ = 0;
  }
}

void BacklogScreen::backlogPress(bool leftButton, int x, int y) {
  if (!open_) return;
  // Any button but the left one closes the backlog.
  if (!leftButton) {
    closeBacklog();
    return;
  }
  const GameConfig& g = c_.config;
  if (backlog::inRect(g.logBarUp, x, y)) {
    showOverBackdrop(upLit_, g.logBarUp[0], g.logBarUp[1], false);
    // The first step is taken at once; backlogHoldTick repeats it for as long as holdCount_ stays
    // above zero.
    scroll_ = backlog::scrollBack(scroll_, backlog::kArrowStep, n(), lines());
    drawBacklog();
    held_ = 1;
    holdCount_ = 1;
  } else if (backlog::inRect(g.logBarDown, x, y)) {
    showOverBackdrop(downLit_, g.logBarDown[0], g.logBarDown[1], false);
    scroll_ = backlog::scrollForward(scroll_, backlog::kArrowStep);
    drawBacklog();
    held_ = 2;
    holdCount_ = 1;
  }
  // The track in screen coordinates, as {left, top, right, bottom}: the bar's position plus the
  // inside offsets.
  const std::array<int32_t, 4> track = {
      held32(int64_t(g.logBar[0]) + g.logBarInside[0]), held32(int64_t(g.logBar[1]) + g.logBarInside[1]),
      held32(int64_t(g.logBar[0]) + g.logBarInside[2]), held32(int64_t(g.logBar[1]) + g.logBarInside[3])};
  if (backlog::inRect(track, x, y)) {
    held_ = 3;
    trackPress(y - track[1]);
  }
  const int r = voiceBandRow(x, y);
  // Pressing the band of a row with a voice plays that voice again.
  if (r >= 0 && !rowVoice_[size_t(r)].empty()) c_.host.playVoiceOrSound(rowVoice_[size_t(r)]);
}

// The thumb's top jumps to the pointer and the list to the matching line.
void BacklogScreen::trackPress(int p) {
  // When the thumb is no shorter than the track, the scroll stays as it was, though the list is
  // still redrawn.
  if (const std::optional<int32_t> s = backlog::scrollAtTrack(p, travel_, n(), lines())) scroll_ = *s;
  drawBacklog();
}

// A release ends arrow repeats and thumb dragging alike.
void BacklogScreen::backlogRelease() { held_ = holdCount_ = 0; }

void BacklogScreen::backlogHoldTick() {
  // Called on each tick; only a held arrow repeats, so dragging (held_ 3) returns without drawing.
  if (!open_ || !backlog::holdTick(holdCount_)) return;
  if (held_ == 1) scroll_ = backlog::scrollBack(scroll_, backlog::kArrowStep, n(), lines());
  else if (held_ == 2) scroll_ = backlog::scrollForward(scroll_, backlog::kArrowStep);
  else return;
  drawBacklog();
}

void BacklogScreen::backlogWheel(int delta) {
  if (!open_) return;
  // A positive delta scrolls back toward older lines; zero or a negative one scrolls toward the
  // newest.
  scroll_ = delta <= 0 ? backlog::scrollForward(scroll_, backlog::kWheelStep)
                       : backlog::scrollBack(scroll_, backlog::kWheelStep, n(), lines());
  drawBacklog();
}

// ---- Closing -------------------------------------------------------------------------------------

void BacklogScreen::closeBacklog() {
  if (!open_) return;
  // Both the display and the screen are restored, so no highlight or thumb stays on the stage.
  copyFrame(savedScreen_, c_.display);
  copyFrame(savedScreen_, c_.screen);
  releasePictures();
  open_ = false;
  c_.backlogOpen = false;
  held_ = holdCount_ = 0;
  c_.host.lockMenus(false);
  c_.S[65] = 0;  // the backlog's quick button is released
  c_.host.redrawQuickButtons();
  c_.host.present(c_.display);
}

void BacklogScreen::releasePictures() {
  // Emptied so that the pictures take no memory while the backlog is closed and none is left over
  // for the next opening.
  for (Surface* s : {&bar_, &thumb_, &voiceMark_, &voiceMarkLit_, &up_, &down_, &upLit_, &downLit_})
    *s = Surface();
}

// ---- State ---------------------------------------------------------------------------------------

std::vector<std::string> BacklogScreen::rows() const {
  // One entry per shown row: text rows as they are, voice rows in the log's own '@'-prefixed form,
  // copied out of the views into owned strings.
  std::vector<std::string> out(static_cast<size_t>(lines()));
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = rowVoice_[i].empty() ? std::string(rowText_[i]) : "@" + std::string(rowVoice_[i]);
  return out;
}

}  // namespace corvid
