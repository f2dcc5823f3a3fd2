#pragma once
// "bg_anim": the background as a flip-book of up to 32 full-screen frames, either loaded
// pictures or copies of the stage blended with a displaced copy of itself ("OFS"). A looping
// animation is advanced by the idle tick; a one-shot one (">" sequence) plays inside the
// command. While a looping animation runs, every frame keeps the text window drawn on it (the
// text window calls the WindowFrames side), so the page stays up whatever frame is shown.
//
//   bg_anim SPEED,PIC0,PIC1,...[,#SEQ | ,>SEQ]     loaded frames; SEQ digits 0-9, letters A-Z
//   bg_anim OFS,SPEED,LEVEL0,DX0,DY0,...[,#SEQ]     displaced frames; SEQ digits 0-9
//   bg_anim SPEED                                   only the speed
//   bg_anim END | RELEASE
//
// Choices where the data model leaves off:
// - A speed below 1 counts as 1: the looping animation then advances on every idle tick and a
//   one-shot one holds each frame 30 ms (a speed of 0 would divide by zero).
// - A sequence entry that names a frame this command did not build is left out of the
//   sequence, so only frames of this animation are ever shown; an entry past 128 is left out.
// - A negative DX moves the blended row the other way: the blend of the two source rows,
//   taken from column |DX| on, lands from column 0 over 800 - |DX| pixels, mirroring the
//   positive case; a |DX| of 800 or more, or a |DY| of 600 or more, blends nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "gfx/effect_context.h"

namespace corvid {

struct BgAnimFrame {
  std::string name;   // picture the frame was loaded from; empty for OFS frames
  Surface picture;    // 800x600
  Surface windowed;   // the frame's window rectangle with the text window drawn over it
  Surface clean;      // the frame's window rectangle without it
};

class BackgroundAnimation final : public WindowFrames {
 public:
  inline static constexpr int kFrames = 32;
  inline static constexpr int kSequence = 128;

  explicit BackgroundAnimation(EffectContext context);

  // The command, with its argument text.
  void bgAnim(std::string_view arguments);
  // The idle tick's step: every `speed` ticks the next frame, drawn by play mode.
  void tick();
  // The looping animation stops where it stands (a return to the title, a replay's end); its
  // frames are kept for the next one.
  void stop() { active_ = 0; }

  // Frames of the looping animation running; 0 when none runs.
  int32_t active() const { return active_; }
  int32_t current() const { return current_; }
  int32_t position() const { return position_; }
  int32_t length() const { return length_; }
  int32_t speed() const { return speed_; }
  int32_t allocated() const { return allocated_; }
  const BgAnimFrame& frame(int i) const { return frames_[size_t(i)]; }

  // ---- WindowFrames: the text window drawn on every frame ---------------------------------
  bool framesKept() const override { return active_ > 0; }
  void pasteCleanWindows() override;
  void composeWindows(const Surface& windowPicture) override;
  void pasteWindows() override;
  void forEachFrame(const std::function<void(Surface&)>& draw) override;
  const Surface* shownFrame() const override;

 private:
  void end();
  void release();
  void build(std::string_view args, bool displaced);
  bool allocateSlot(int i);
  void loadFrame(int i, std::string_view name);
  void displaceFrame(int i, int level, int dx, int dy);
  void readSequence(std::string_view field, bool lettersToo, int framesBuilt);
  void playOnce();
  void startLooping(int framesBuilt);
  void captureWindowRect();
  void lowerBusy();

  EffectContext c_;
  int32_t active_ = 0;
  int32_t current_ = 0;
  std::array<int32_t, kSequence> sequence_{};
  int32_t length_ = 0;
  int32_t position_ = 0;
  int32_t allocated_ = 0;
  int32_t speed_ = 1;
  bool displaced_ = false;
  bool oneShot_ = false;
  std::array<BgAnimFrame, kFrames> frames_;
  std::string args_;       // the upper-cased argument text
  Surface scratch_;        // a loaded picture before it is laid into its frame
  // The window rectangle the frames' clean and windowed rectangles belong to.
  int windowX_ = 0, windowY_ = 0, windowW_ = 0, windowH_ = 0;
};

}  // namespace corvid
