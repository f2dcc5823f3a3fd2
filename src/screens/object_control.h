#pragma once
// Objects: small masked pictures stamped on the screen without the layer system. An object is
// loaded into one of 32 slots, then placed on the display only ("set "), on the display and
// the screen surface ("fix"), or into an 800x600 composition buffer that is shown at once when
// complete ("b_make", "b_reset", "b_set ", "b_show", "b_end"); "era " takes an object placed
// with "set " away again.
//
// An object picture holds the image in its top half and a per-byte mask in its bottom half; it
// is composed over the area it covers with the masked row blend, over width * 3 / 8 groups of
// 8 bytes a row (the last width * 3 mod 8 bytes of a row keep what lies under the object).

#include <array>
#include <cstdint>
#include <string_view>

#include "gfx/frame_pacer.h"
#include "gfx/paced_display.h"
#include "gfx/picture_loader.h"
#include "gfx/surface.h"
#include "script/random.h"
#include "script/variables.h"

namespace corvid {

inline constexpr int kObjectSlots = 32;

class ObjectControl {
 public:
  ObjectControl(Surface& screen, Surface& display, VariableSpaces& vars, RandomGenerator& random,
                PictureLoader& pictures, PacedDisplay& host)
      : screen_(screen), display_(display), vars_(vars), random_(random), pictures_(pictures),
        host_(host), pacer_(host) {}

  // "obj_" with the text after it: the sub-command, matched case-insensitively by prefix in the
  // order "load ", "del ", "set ", "era ", "b_make", "b_end", "b_reset", "b_set ", "b_show",
  // "fix", then its arguments (N, X, Y and WAIT are expressions separated by "," or blanks).
  // Returns false for a text that matches none, or a slot number outside 0 to 31; nothing is
  // done then.
  bool command(std::string_view text);

  // ---- State (tests, the state file) -----------------------------------------------------
  bool slotExists(int n) const { return n >= 0 && n < kObjectSlots && slots_[size_t(n)].exists; }
  const Surface& picture(int n) const { return slots_[size_t(n)].picture; }
  bool bufferMode() const { return bufferMode_; }
  const Surface& buffer() const { return buffer_; }

 private:
  struct Slot {
    bool exists = false;
    Surface picture;  // image rows 0 .. h - 1, mask rows h .. 2h - 1
    Surface under;    // the picture's width x h: the area under the object, the object over it
  };
  enum class Place { Display, DisplayAndScreen, Buffer };

  void load(int n, std::string_view name);
  void place(int n, int x, int y, Place where);
  void erase(int n, int x, int y);
  void makeBuffer(std::string_view rest);
  void compose(Slot& slot);
  void show(const Surface& from, int x, int y, int w, int h);

  Surface& screen_;
  Surface& display_;
  VariableSpaces& vars_;
  RandomGenerator& random_;
  PictureLoader& pictures_;
  PacedDisplay& host_;
  FramePacer pacer_;
  std::array<Slot, kObjectSlots> slots_;
  Surface buffer_;   // 800x600 from "b_make" to "b_end"
  bool bufferMode_ = false;
  Surface loaded_;   // the picture of "b_make" NAME before it goes into the screen surface
};

}  // namespace corvid
