// The background animation. Sections: the command; building frames; playing; the text
// window's frames.

#include "gfx/background_animation.h"

#include <algorithm>
#include <cstdlib>

#include "data/sjis.h"
#include "gfx/blend.h"
#include "gfx/effect_arguments.h"
#include "gfx/picture_arguments.h"
#include "gfx/picture_draw.h"

namespace corvid {

namespace {

constexpr int32_t kOneShotFrameMs = 30;  // a one-shot animation holds each frame speed x 30 ms

// A sequence character's frame: digits 0-9, and with `lettersToo` A-Z as 10-35; -1 ends it.
int sequenceEntry(char c, bool lettersToo) {
  if (c >= '0' && c <= '9') return c - '0';
  if (lettersToo && c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

}  // namespace

BackgroundAnimation::BackgroundAnimation(EffectContext context) : c_(context) {
  for (int i = 0; i < kSequence; ++i) sequence_[size_t(i)] = i;
  args_.reserve(256);
}

// ---- The command ------------------------------------------------------------------------------

void BackgroundAnimation::bgAnim(std::string_view arguments) {
  args_.assign(arguments);
  upperNameInPlace(args_);
  ++c_.flags.busyCount;
  const std::string_view first = textField(args_, 0);
  if (first == "END") return end();
  if (first == "RELEASE") return release();
  if (first == "OFS") {
    displaced_ = true;
    speed_ = std::max(1, leadingNumber(textField(args_, 1)));
    return build(args_, true);
  }
  displaced_ = false;
  speed_ = std::max(1, leadingNumber(first));
  if (textField(args_, 1).empty()) return lowerBusy();
  build(args_, false);
}

void BackgroundAnimation::lowerBusy() {
  if (c_.flags.busyCount > 0) --c_.flags.busyCount;
}

// The frame shown last becomes the background (loaded frames), or the background is loaded
// again by its name (displaced frames). The screen surface takes the new stage too, so that
// nothing of the scene before the animation comes back with the next repaint.
void BackgroundAnimation::end() {
  TextWindow& window = c_.window;
  const EffectSurfaces& s = c_.surfaces;
  window.invalidateStrip();
  const bool wasRunning = active_ > 0;
  active_ = 0;
  if (displaced_) {
    c_.scene.loadBackground(c_.scene.state().backgroundName);
    c_.scene.composeStage();
    window.refreshTextWindow();
    copyFrame(s.screen, s.display);
    c_.host.present(s.display);
  } else if (wasRunning || allocated_ > 0) {
    const int m = std::clamp(sequence_[size_t(std::clamp(position_, 0, kSequence - 1))], 0,
                             std::max(allocated_ - 1, 0));
    BgAnimFrame& frame = frames_[size_t(m)];
    if (!frame.picture.empty()) {
      c_.scene.state().backgroundName = frame.name;
      copyFrame(frame.picture, s.background);
      copyRect(frame.clean, 0, 0, frame.clean.width, frame.clean.height, s.background, windowX_,
               windowY_);
      copyFrame(s.background, s.stage);
      copyFrame(s.stage, s.screen);
      window.composeTextWindow();
    }
  }
  window.beginMessage();
  lowerBusy();
  c_.host.updateMenus();
}

void BackgroundAnimation::release() {
  active_ = 0;
  if (c_.host.memorySaveMode()) {
    for (BgAnimFrame& frame : frames_) frame = BgAnimFrame();
    allocated_ = 0;
  }
  c_.window.invalidateStrip();
  c_.window.composeTextWindow();
  c_.window.beginMessage();
  lowerBusy();
  c_.host.updateMenus();
}

// ---- Building frames --------------------------------------------------------------------------

void BackgroundAnimation::build(std::string_view args, bool displaced) {
  active_ = 0;
  oneShot_ = false;
  for (int i = 0; i < kSequence; ++i) sequence_[size_t(i)] = i;
  length_ = 0;
  captureWindowRect();
  int built = 0;
  for (int i = 0; i < kFrames; ++i) {
    const std::string_view field = textField(args, displaced ? 3 * i + 2 : i + 1);
    if (field.empty()) break;
    if (field[0] == '#' || (!displaced && field[0] == '>')) {
      oneShot_ = field[0] == '>';
      readSequence(field.substr(1), !displaced, built);
      break;
    }
    if (!allocateSlot(i)) break;
    if (displaced) {
      displaceFrame(i, leadingNumber(field), leadingNumber(textField(args, 3 * i + 3)),
                    leadingNumber(textField(args, 3 * i + 4)));
    } else {
      loadFrame(i, field);
    }
    built = i + 1;
  }
  if (oneShot_) return playOnce();
  startLooping(built);
}

// The frames' window rectangle: where the text window stands now, its size held to the screen.
void BackgroundAnimation::captureWindowRect() {
  windowX_ = c_.window.originX();
  windowY_ = c_.window.originY();
  windowW_ = c_.window.windowWidth();
  windowH_ = c_.window.windowHeight();
}

// Slot i's surfaces, made when it is first used; slots are only ever added one after another.
bool BackgroundAnimation::allocateSlot(int i) {
  if (i > allocated_) return false;
  BgAnimFrame& frame = frames_[size_t(i)];
  if (i == allocated_) {
    frame.picture = Surface(kScreenWidth, kScreenHeight);
    frame.name.clear();
    ++allocated_;
  }
  if (frame.windowed.width != windowW_ || frame.windowed.height != windowH_) {
    frame.windowed = Surface(windowW_, windowH_);
    frame.clean = Surface(windowW_, windowH_);
    frame.name.clear();  // the clean rectangle must be taken again
  }
  return true;
}

// A picture is read only when the slot held another one; a slot kept from the last animation
// gets its clean window back, so it shows the picture and not that animation's last page.
void BackgroundAnimation::loadFrame(int i, std::string_view name) {
  BgAnimFrame& frame = frames_[size_t(i)];
  if (frame.name == name) {
    copyRect(frame.clean, 0, 0, windowW_, windowH_, frame.picture, windowX_, windowY_);
    return;
  }
  if (c_.pictures.loadPicture(name, scratch_).ok()) copyFrame(scratch_, frame.picture);
  copyRect(frame.picture, windowX_, windowY_, windowW_, windowH_, frame.clean, 0, 0);
  frame.name.assign(name);
}

// The stage, displaced by (dx, dy) over itself; with a level, each row whose displaced row
// lies on the screen takes the blend of that row (weight level) and its own (256 - level),
// both from the screen surface, moved by dx.
void BackgroundAnimation::displaceFrame(int i, int level, int dx, int dy) {
  BgAnimFrame& frame = frames_[size_t(i)];
  const Surface& stage = c_.surfaces.stage;
  const Surface& screen = c_.surfaces.screen;
  // Beyond a whole screen nothing more is displaced.
  dx = std::clamp(dx, -kScreenWidth, kScreenWidth);
  dy = std::clamp(dy, -kScreenHeight, kScreenHeight);
  frame.name.clear();
  copyFrame(stage, frame.picture);
  copyRect(stage, 0, 0, stage.width, stage.height, frame.picture, dx, dy);
  const int shift = std::abs(dx);
  const int pixels = kScreenWidth - shift;
  if (level != 0 && pixels > 0 && screen.width == kScreenWidth &&
      screen.height == kScreenHeight) {
    const int w = std::clamp(level, 0, 256);
    const int from = dx < 0 ? shift : 0, to = dx < 0 ? 0 : shift;
    for (int r = 0; r < kScreenHeight; ++r) {
      const int64_t shifted = int64_t(r) + dy;
      if (shifted < 0 || shifted >= kScreenHeight) continue;
      blendRowPixels(screen.at(from, r), screen.at(from, int(shifted)), pixels, w,
                     frame.picture.at(to, r));
    }
  }
  copyRect(frame.picture, windowX_, windowY_, windowW_, windowH_, frame.clean, 0, 0);
}

void BackgroundAnimation::readSequence(std::string_view field, bool lettersToo, int framesBuilt) {
  length_ = 0;
  for (char c : field) {
    const int entry = sequenceEntry(c, lettersToo);
    if (entry < 0) break;
    if (entry >= framesBuilt || length_ >= kSequence) continue;
    sequence_[size_t(length_++)] = entry;
  }
}

// ---- Playing ----------------------------------------------------------------------------------

void BackgroundAnimation::playOnce() {
  const EffectSurfaces& s = c_.surfaces;
  FramePacer pacer(c_.host);
  pacer.pacerStart();
  for (int k = 0; k < length_ && pacer.windowOpen();) {
    copyFrame(frames_[size_t(sequence_[size_t(k)])].picture, s.display);
    c_.host.present(s.display);
    k += pacer.pacerWait(speed_ * kOneShotFrameMs);
  }
  active_ = 0;
  lowerBusy();
  c_.window.declareWindowShown(false);
}

// A looping animation goes on from the position the last one left, wrapping once it reaches
// or passes this one's length, so that a shorter sequence never runs past its end.
void BackgroundAnimation::startLooping(int framesBuilt) {
  if (length_ == 0) length_ = framesBuilt;
  if (position_ >= length_ || position_ < 0) position_ = 0;
  current_ = sequence_[size_t(position_)];
  active_ = framesBuilt;
  c_.host.updateMenus();
  c_.window.refreshTextWindow();
  lowerBusy();
}

void BackgroundAnimation::tick() {
  if (active_ <= 0 || c_.flags.idleTickCount % speed_ != 0) return;
  if (++position_ >= length_) position_ = 0;
  current_ = sequence_[size_t(position_)];
  const BgAnimFrame& frame = frames_[size_t(current_)];
  const EffectSurfaces& s = c_.surfaces;
  switch (c_.host.playMode()) {
    case EffectPlayMode::Play:
      copyFrame(frame.picture, s.display);
      break;
    case EffectPlayMode::WindowHidden:
      copyFrame(frame.picture, s.screen);
      copyRect(frame.clean, 0, 0, windowW_, windowH_, s.screen, windowX_, windowY_);
      copyFrame(s.screen, s.display);
      break;
    case EffectPlayMode::Other:
      return;
  }
  c_.host.present(s.display);
}

// ---- The text window's frames -----------------------------------------------------------------

void BackgroundAnimation::pasteCleanWindows() {
  for (int i = 0; i < active_; ++i) {
    BgAnimFrame& f = frames_[size_t(i)];
    copyRect(f.clean, 0, 0, windowW_, windowH_, f.picture, windowX_, windowY_);
  }
}

void BackgroundAnimation::composeWindows(const Surface& windowPicture) {
  for (int i = 0; i < active_; ++i) {
    BgAnimFrame& f = frames_[size_t(i)];
    copyFrame(f.clean, f.windowed);
    if (!windowPicture.empty()) drawStacked(f.windowed, windowPicture, 0, 0);
  }
}

void BackgroundAnimation::pasteWindows() {
  for (int i = 0; i < active_; ++i) {
    BgAnimFrame& f = frames_[size_t(i)];
    copyRect(f.windowed, 0, 0, windowW_, windowH_, f.picture, windowX_, windowY_);
  }
  if (c_.host.playMode() != EffectPlayMode::Play) return;
  const Surface* shown = shownFrame();
  if (!shown) return;
  copyRect(*shown, windowX_, windowY_, windowW_, windowH_, c_.surfaces.display, windowX_, windowY_);
  c_.host.presentRect(c_.surfaces.display, windowX_, windowY_, windowW_, windowH_);
}

void BackgroundAnimation::forEachFrame(const std::function<void(Surface&)>& draw) {
  for (int i = 0; i < active_; ++i) draw(frames_[size_t(i)].picture);
}

const Surface* BackgroundAnimation::shownFrame() const {
  if (active_ <= 0 || current_ < 0 || current_ >= active_) return nullptr;
  return &frames_[size_t(current_)].picture;
}

}  // namespace corvid
