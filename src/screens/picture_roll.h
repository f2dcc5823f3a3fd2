#pragma once
// The picture roll (`sroll` NAME): full-screen pictures and blocks of large glyphs that
// cross-fade between two surfaces on their own clock (fadeTick, run by both of the engine's
// clocks while the play mode is StaffRoll), while the script waits on a timeline counted from
// the roll's start. A click ends it; the menus are locked while it runs.
//
// The script's lines: "@" commands (roll_script.h), "{" empties the text block, "}" is
// ignored, other lines (empty ones too) are added to the block.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/frame_pacer.h"
#include "screens/roll_host.h"
#include "screens/roll_script.h"

namespace corvid {

class PictureRoll {
 public:
  inline static const char* const kFontFaces[2] = {"ＭＳ Ｐ明朝", "ＭＳ Ｐゴシック"};  // @FONT 1, 2
  static constexpr int kWaitUnitMs = 100;  // @WAIT counts in these
  static constexpr int kWaitSleepMs = 10;  // a wait looks at the clock and the skip flag this often
  static constexpr int kFadeSleepMs = 1;   // the wait for a picture's fade

  explicit PictureRoll(RollContext context) : c_(context), pacer_(context.host) {}

  // Plays the roll script NAME; nothing happens when no data archive holds it.
  void sroll(std::string_view name);
  bool running() const { return running_; }

  // srollFadeTick: while a fade runs, the screen surface becomes the blend of the two surfaces
  // for the time since the fade started, and is shown. Guarded against re-entry.
  void fadeTick();
  // A click: the roll ends at its next look at the skip flag.
  void click() { skip_ = true; }

  // The brightness pictures are shown at (0 black .. 255 unchanged); it starts at 0 when the
  // engine starts and keeps its value from one roll to the next.
  int32_t brightness() const { return brightness_; }
  bool fading() const { return fadeSpeed_ != 0; }

 private:
  void start();
  void finish();
  // False when the roll ends here (@END).
  bool carryOut(const PictureRollLine& line);
  void picture(std::string_view argument);
  void waitUntil(int64_t units);
  void text(std::string_view argument);
  void drawBlock(Surface& onto);
  void startFadeOrShow();
  int other() const { return 1 - front_; }
  bool stopped() const { return skip_ || !pacer_.windowOpen(); }

  RollContext c_;
  FramePacer pacer_;
  bool running_ = false;
  bool ticking_ = false;  // fadeTick's re-entry guard
  bool skip_ = false;

  // Surfaces 0 and 1 (the front one is what the fade moves toward) and the last picture, each
  // 800x600 while the roll runs.
  std::array<Surface, 2> surfaces_;
  Surface picture_;
  Surface loaded_;  // a picture as loaded, before it goes onto the picture surface
  int front_ = 0;
  uint32_t fadeStart_ = 0;   // ms
  int32_t fadeSpeed_ = 0;    // ms per level step; 0: no fade runs
  uint32_t rollStart_ = 0;   // ms
  int64_t waited_ = 0;       // the accumulated @WAIT, 100 ms units from the roll's start
  int32_t areaX_ = 200, areaY_ = 100, areaWidth_ = 400, areaHeight_ = 200;
  int32_t glyphSize_ = 20, pitch_ = 16, linePitch_ = 40;
  int32_t brightness_ = 0;
  std::vector<std::string> block_;
  std::string savedFace_;    // the text font's face before @FONT changed it; empty: unchanged
};

}  // namespace corvid
