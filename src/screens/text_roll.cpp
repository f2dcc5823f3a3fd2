/*
 * Plays a roll script inside roll(). Command lines go through carryOut to the music, picture, box,
 * put, erase, wait and alignment handlers, and text lines collect into block_, which renderBox
 * draws when PUT asks. The stage holds the background, the screen holds the stage with boxes laid
 * on it, and the display is what is presented; fades are blended on the display before the screen
 * is copied over it. Every loop checks stopped(), and a pause is honoured after each line.
 */
#include "screens/text_roll.h"

#include <algorithm>

#include "gfx/blend.h"
#include "gfx/picture_draw.h"
#include "script/script_text.h"

namespace corvid {

namespace {

constexpr int kDefaultBox[4] = {200, 200, 600, 600};  // x1, y1, x2, y2
constexpr int kGraFadeStep = 16;  // GRA mode 1; mode 2 fades at half this
constexpr int kBoxFadeStep = 8;   // PUT 1 and ERA 1

}  // namespace

void TextRoll::roll(std::string_view name) {
  const ScriptImage* script = c_.host.loadRollScript(name);
  if (!script) return;
  running_ = true;
  c_.host.setStaffRollMode(true);
  reset();
  // readAuxLine moves `at` past the line it reads, so the loop ends at the script's end or on a
  // stop.
  for (int32_t at = 0; at < script->size();) {
    const RollLine line = readRollLine(readAuxLine(*script, at));
    if (line.command) {
      carryOut(line);
      // Only the first text line after a command clears block_, so a PUT after several commands
      // still draws the last text block.
      textStartsBlock_ = true;
    } else {
      if (textStartsBlock_) block_.clear();
      textStartsBlock_ = false;
      block_.emplace_back(line.argument);
    }
    pauseWhileAsked();
    if (stopped()) break;
  }
  box_ = under_ = frame_ = Surface();
  block_ = {};
  c_.host.setStaffRollMode(false);
  running_ = false;
}

void TextRoll::reset() {
  paused_ = aborted_ = false;
  pacer_.pacerStart();
  setBoxRect(kDefaultBox[0], kDefaultBox[1], kDefaultBox[2], kDefaultBox[3]);
  block_.clear();
  textStartsBlock_ = true;
  align_ = RollAlignment{};
  timeBase_ = c_.host.millis();
}

void TextRoll::carryOut(const RollLine& line) {
  const std::string_view a = line.argument;
  switch (line.id) {
    case RollCommand::Music: c_.host.playMusic(readArgumentNumber(a)); return;
    case RollCommand::Gra: gra(a); return;
    case RollCommand::Win: {
      const auto v = readRollNumbers<4>(a);
      setBoxRect(v[0], v[1], v[2], v[3]);
      return;
    }
    case RollCommand::Put: put(readArgumentNumber(a)); return;
    case RollCommand::Era: erase(readArgumentNumber(a)); return;
    case RollCommand::Reset:
    // RESET and HOOK restart WAIT's clock without waiting.
    case RollCommand::Hook: timeBase_ = c_.host.millis(); return;
    case RollCommand::Wait: wait(readArgumentNumber(a)); return;
    case RollCommand::Center: align_ = readRollAlignment(a); return;
    case RollCommand::Unknown: return;
  }
}

// A missing picture leaves the stage as it was; the fade and the copies still happen.
void TextRoll::gra(std::string_view argument) {
  const RollPicture p = readRollPicture(argument);
  if (c_.pictures.loadPicture(p.name, picture_).ok()) copyFrame(picture_, c_.stage);
  // Mode 1 reaches level 256 after 16 periods of 30 ms, and mode 2 after 32; any other mode copies
  // without a fade.
  const int step = p.mode == 1 ? kGraFadeStep : p.mode == 2 ? kGraFadeStep / 2 : 0;
  if (step != 0) {
    pacer_.pacerStart();
    // The step is multiplied by the periods that passed, so a slow machine skips levels instead of
    // stretching the fade.
    for (int level = 0; level <= 256 && !stopped(); level += step * pacer_.pacerWait(kStepMs)) {
      blendSurfaces(c_.stage, c_.screen, level, c_.display);
      show();
    }
  }
  // The screen takes the whole stage, so any box on it is gone after a GRA.
  copyFrame(c_.stage, c_.screen);
  showScreen();
}

// A box reaching past the screen is cut to it; its text is laid out in what remains.
void TextRoll::setBoxRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  left_ = std::clamp(x1, 0, kScreenWidth);
  top_ = std::clamp(y1, 0, kScreenHeight);
  const int width = std::max(0, std::clamp(x2, 0, kScreenWidth) - left_);
  const int height = std::max(0, std::clamp(y2, 0, kScreenHeight) - top_);
  // All three surfaces are remade blank together at the box's size; for example, x1 = 100 and x2 =
  // 50 give width 0 through the max.
  for (Surface* s : {&box_, &under_, &frame_}) *s = Surface(width, height);
}

void TextRoll::put(int32_t how) {
  if (how == 0 || how == 1) {
    renderBox();
    if (how == 1) {
      // Saves what the screen shows under the box so the fade starts from it.
      copyRect(c_.screen, left_, top_, box_.width, box_.height, under_, 0, 0);
      fadeBox(box_, kBoxFadeStep);
    }
    copyRect(box_, 0, 0, box_.width, box_.height, c_.screen, left_, top_);
  }
  showScreen();
}

void TextRoll::erase(int32_t how) {
  // ERA 0 restores the whole stage at once, removing every box, not only the current one.
  if (how == 0) copyFrame(c_.stage, c_.screen);
  if (how == 1) {
    copyRect(c_.screen, left_, top_, under_.width, under_.height, under_, 0, 0);
    copyRect(c_.stage, left_, top_, box_.width, box_.height, box_, 0, 0);
    fadeBox(box_, kBoxFadeStep);
    copyRect(box_, 0, 0, box_.width, box_.height, c_.screen, left_, top_);
  }
  showScreen();
}

// The box's place on the display goes from `under_` to `to`.
void TextRoll::fadeBox(const Surface& to, int step) {
  if (to.empty()) return;
  pacer_.pacerStart();
  for (int level = 0; level <= 256 && !stopped(); level += step * pacer_.pacerWait(kStepMs)) {
    blendSurfaces(to, under_, level, frame_);
    copyRect(frame_, 0, 0, frame_.width, frame_.height, c_.display, left_, top_);
    show();
  }
}

// Until the time base + units x 100 ms, the window's messages processed every 100 ms; then the
// time base moves to now.
void TextRoll::wait(int32_t units) {
  // The target runs from timeBase_, so time spent in fades since the last WAIT, RESET or HOOK
  // counts toward it.
  const int64_t target = int64_t(units) * kWaitUnitMs;
  while (!stopped()) {
    // The unsigned difference gives the elapsed time even across a wrap of millis(). For example,
    // WAIT 5 with 320 ms gone leaves 180, slept as 100 and then 80.
    const int64_t left = target - int64_t(uint32_t(c_.host.millis() - timeBase_));
    if (left <= 0) break;
    pacer_.sleepAndPump(uint32_t(std::min<int64_t>(left, kWaitUnitMs)));
  }
  timeBase_ = c_.host.millis();
}

// The stage under the box, then each line twice: black one step right and down, white over it.
void TextRoll::renderBox() {
  copyRect(c_.stage, left_, top_, box_.width, box_.height, box_, 0, 0);
  if (block_.empty() || box_.empty()) return;
  GlyphRenderer& glyphs = c_.glyphs;
  const std::string face = glyphs.face();
  const int points = glyphs.points();
  const bool bold = glyphs.bold();
  glyphs.setFont(kFace, points, false);
  const int64_t lines = int64_t(block_.size());
  // With vertical centring, 3 lines in a 400-row box start at (400 - 96) / 2 = 152; a block taller
  // than the box starts above it.
  const int64_t top = align_.vertical ? (int64_t(box_.height) - lines * kLineHeight) / 2 : 0;
  for (int64_t i = 0; i < lines; ++i) {
    const int64_t y = top + i * kLineHeight;
    // The shadow offset keeps a line whose white copy lies above the box but whose shadow reaches
    // into it.
    if (y + kLineHeight + kShadowOffset < 0 || y >= box_.height) continue;
    const std::string& text = block_[size_t(i)];
    const int width = glyphs.plainTextWidth(text, kLineHeight);
    int x = 0;
    if (align_.horizontal == RollAlign::Centre) x = (box_.width - width) / 2;
    if (align_.horizontal == RollAlign::Right) x = box_.width - width;
    glyphs.drawPlainText(box_, text, x + kShadowOffset, int(y) + kShadowOffset, kLineHeight, 0x000000);
    glyphs.drawPlainText(box_, text, x, int(y), kLineHeight, 0xFFFFFF);
  }
  glyphs.setFont(face, points, bold);
}

void TextRoll::pauseWhileAsked() {
  while (paused_ && !stopped()) pacer_.sleepAndPump(kPauseSleepMs);
}

void TextRoll::showScreen() {
  copyFrame(c_.screen, c_.display);
  show();
}

}  // namespace corvid
