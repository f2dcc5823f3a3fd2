#pragma once
// The clip player of `anim` and `animq`: a clip of JPEG pictures read from its archive entry
// while it plays, drawn at a position of the display on a schedule measured from the clip's
// start. When drawing falls behind, pictures are dropped rather than slowed down: a partial
// picture right after a drop is left out, and a repeat entry after a drop redraws the key
// pictures that were dropped from copies of them in its own data. `animq` draws into a
// half-size picture and shows it doubled (clip_doubling.h).
//
// Sections: what the player asks of the engine (ClipHost); the arguments; the player.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/archive.h"
#include "data/entry_stream.h"
#include "data/jpeg_decoder.h"
#include "gfx/clip_format.h"
#include "gfx/paced_display.h"
#include "gfx/surface.h"
#include "script/random.h"
#include "script/variables.h"

namespace corvid {

// ---- What the player asks of the engine -------------------------------------------------------

class ClipHost : public PacedDisplay {
 public:
  // A clip starts: the menu bar's "終了", "セーブ", "制御" and "設定" disabled, the menus locked,
  // busyCount 1, effectRunning set and effectRequest cleared.
  virtual void beginClip() = 0;
  // It ends: the flags and the lock cleared, the four menus enabled again, the menus updated.
  virtual void endClip() = 0;
  // 0 none, 1 a click, 2 a close request, recorded while the clip plays.
  virtual int32_t effectRequest() const = 0;

  // The embedded sound (its bytes as stored): decoded whole into slot 5, or streamed in slot 3.
  virtual void playClipSound(std::vector<uint8_t> bytes, bool streamed) = 0;
  virtual void stopClipSound(bool streamed) = 0;

  // A clip that cannot be played, or a picture of it that cannot be shown (UTF-8).
  virtual void clipProblem(const std::string& text) = 0;
};

// ---- The arguments -------------------------------------------------------------------------

// NAME runs to the first "," or blank; X and Y are decimal numbers, each after the next "," or
// blank past the one before (blanks before a number are skipped); SKIP is the rest of the text
// after its blanks, an expression. What a script leaves out is 0.
struct ClipArguments {
  std::string_view name;
  int32_t x = 0, y = 0;
  std::string_view skip;
  bool operator==(const ClipArguments&) const = default;
};
ClipArguments parseClipArguments(std::string_view text);

// ---- The player ------------------------------------------------------------------------------

enum class ClipForm { Full, HalfSize };  // anim, animq

// animq's schedule: entry i starts (i * Q) / 1000 ms after the clip's start, Q being the period
// in microseconds; the periods 33 and 15 stand for 30 and 15 pictures a second.
int64_t halfSizeStartMs(int64_t i, int32_t period);

class ClipPlayer {
 public:
  ClipPlayer(Surface& screen, Surface& display, VariableSpaces& vars, RandomGenerator& random,
             const Archives& archives, ClipHost& host)
      : screen_(screen), display_(display), vars_(vars), random_(random), archives_(archives),
        host_(host) {}

  // "anim" and "animq" with the text after the command word. A name in neither animation
  // archive does nothing; a clip refused as damaged does nothing but say why (clipProblem).
  // A click or close request while it plays stops it when SKIP is not 0, and S36 becomes 1.
  void play(std::string_view arguments, ClipForm form);

  // Pictures shown and dropped by the last clip (tests, the trace).
  int picturesDrawn() const { return picturesDrawn_; }

 private:
  bool open(std::string_view name, ClipForm form);
  void run(bool skippable);
  void finish();
  void drawEntry(size_t i, int64_t dropped);
  void redrawDropped(size_t i, int64_t dropped);
  bool decode(uint64_t offset, uint32_t size, bool fromHere);
  void drawPicture(int x, int y, bool onScreenToo = false);
  int64_t startMs(int64_t i) const;

  Surface& screen_;
  Surface& display_;
  VariableSpaces& vars_;
  RandomGenerator& random_;
  const Archives& archives_;
  ClipHost& host_;

  // One clip's state, kept from one clip to the next so that buffers are reused.
  std::string name_;  // UTF-8, for messages
  ClipForm form_ = ClipForm::Full;
  ClipHeader header_;
  std::vector<ClipEntry> entries_;
  int32_t x_ = 0, y_ = 0;
  bool streamedSound_ = false;
  bool soundStarted_ = false;
  bool reportedBadPicture_ = false;
  EntryStream stream_;
  std::vector<uint8_t> bytes_;  // the memory stream one picture's data is read into
  JpegDecoder decoder_;
  Surface half_;                // animq: W x H
  Surface doubled_;             // animq: 2W x 2H, when it does not lie on the display whole
  int picturesDrawn_ = 0;
};

}  // namespace corvid
