#pragma once
// The screens' plain text output: Shift_JIS text in one colour, without shadow, on a
// transparent background, in a face and size of its own (the backlog's rows). Each character's
// coverage (65 levels) is blended over the surface; the pen moves by the font's own advance, as
// a proportional face's does.
//
// Characters are rasterised once per face and size and kept; print gives the same bytes as
// printUncached, which rasterises every character again.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "gfx/glyph_rasteriser.h"
#include "gfx/surface.h"

namespace corvid {

class SystemTextOutput {
 public:
  // The rasteriser is this output's own (its face and size are changed here).
  explicit SystemTextOutput(GlyphRasteriser& rasteriser) : rasteriser_(rasteriser) {}

  // The face (UTF-8; a face no installed font has falls back to a Japanese one) and the size in
  // points. Nothing happens when both are as they were; otherwise the kept characters go.
  void setFont(const std::string& face, int points);

  // `text` with its left at x and the top of its line at y; returns the x after it. Bytes that
  // lead a double-byte character take the next byte with them (half-width katakana stand alone).
  int print(Surface& surface, std::string_view text, int x, int y, uint32_t colour);
  int printUncached(Surface& surface, std::string_view text, int x, int y, uint32_t colour);

 private:
  struct Glyph {
    bool drawn = false;  // false: the font has nothing for the code
    GlyphBitmap bitmap;
    int advance = 0;
  };
  Glyph rasterise(uint32_t code);
  int draw(Surface& surface, const Glyph& glyph, int pen, int baseline, const uint8_t* bgr);
  template <typename Lookup>
  int printWith(Surface& surface, std::string_view text, int x, int y, uint32_t colour,
                Lookup lookup);

  GlyphRasteriser& rasteriser_;
  std::string face_;
  int points_ = 0;
  bool faceSet_ = false;
  std::unordered_map<uint32_t, Glyph> glyphs_;  // by character code, for face_ at points_
};

}  // namespace corvid
