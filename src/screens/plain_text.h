#pragma once
// Whole lines of text in the text font's face at a pixel height, in one colour with no shadow:
// the yes/no box and the timed message print their texts so. The glyph renderer implements it.

#include <cstdint>
#include <string_view>

#include "gfx/surface.h"

namespace corvid {

class PlainText {
 public:
  virtual ~PlainText() = default;
  // `y` is the top of the line; colour 0x00BBGGRR. Returns the x after the text.
  virtual int print(Surface& surface, std::string_view text, int x, int y, int pixelHeight,
                    uint32_t colour) = 0;
  virtual int width(std::string_view text, int pixelHeight) = 0;
};

inline constexpr int kPointsToPixels24 = 32;  // 24 points at 96 dpi

}  // namespace corvid
