/*
 * Draws Shift_JIS text in one colour by blending each glyph's coverage onto a surface. setFont
 * changes the rasteriser's face and size, and it empties the glyph map when either one differs.
 * print takes each character from that map and rasterises only on a miss, while printUncached
 * rasterises into a scratch glyph every time. Both go through printWith, which pairs each lead
 * byte with the byte after it.
 */
#include "gfx/system_text.h"

#include <algorithm>

#include "data/sjis.h"
#include "gfx/glyph_renderer.h"

namespace corvid {

void SystemTextOutput::setFont(const std::string& face, int points) {
  if (faceSet_ && face == face_ && points == points_) return;
  rasteriser_.setFace(face, false);
  rasteriser_.setPointSize(points);
  face_ = face;
  points_ = points;
  faceSet_ = true;
  glyphs_.clear();
}

SystemTextOutput::Glyph SystemTextOutput::rasterise(uint32_t code) {
  Glyph g;
  g.drawn = rasteriser_.rasterise(code, g.bitmap);
  if (!g.drawn) return g;
  // A rasteriser that knows no advance moves by the black box, at least half an em.
  g.advance = rasteriser_.lastAdvance();
  // The em in pixels at 96 dpi, halved: 12 points gives 1188/72 = 16, then 8; a bitmap with origin
  // 1 and width 10 gives max(11, 8) + 1 = 12.
  if (g.advance <= 0)
    g.advance = std::max(g.bitmap.originX + g.bitmap.width, (points_ * 96 + 36) / 72 / 2) + 1;
  return g;
}

// Coverage c (0..64) as a weight a = 4c of 256: p = (p * (256 - a) + colour * a) >> 8.
int SystemTextOutput::draw(Surface& surface, const Glyph& glyph, int pen, int baseline,
                           const uint8_t* bgr) {
  const GlyphBitmap& b = glyph.bitmap;
  const int left = pen + b.originX, top = baseline - b.originY;
  // The column and row ranges skip the parts off the surface, e.g. left -3 starts at column 3.
  const int c0 = std::max(0, -left), c1 = std::min(b.width, surface.width - left);
  const int r0 = std::max(0, -top), r1 = std::min(b.height, surface.height - top);
  for (int r = r0; r < r1; ++r) {
    const uint8_t* coverage = b.coverage.data() + size_t(r) * size_t(b.width);
    uint8_t* p = surface.at(left + c0, top + r);
    for (int c = c0; c < c1; ++c, p += 3) {
      // Full coverage 64 gives a = 256, so the colour replaces the pixel; 32 gives an even mix.
      const int a = coverage[c] * 4;
      if (a == 0) continue;
      for (int k = 0; k < 3; ++k) p[k] = uint8_t((p[k] * (256 - a) + bgr[k] * a) >> 8);
    }
  }
  return pen + glyph.advance;
}

template <typename Lookup>
int SystemTextOutput::printWith(Surface& surface, std::string_view text, int x, int y,
                                uint32_t colour, Lookup lookup) {
  const uint8_t bgr[3] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
  const int baseline = y + rasteriser_.ascent();
  int pen = x;
  for (size_t i = 0; i < text.size(); ++i) {
    char bytes[2] = {text[i], 0};
    // A lead byte that is the last byte of the text is drawn alone, with a zero second byte.
    if (isSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size())
      bytes[1] = text[++i];
    const Glyph& glyph = lookup(glyphCode(bytes));
    // A code the font lacks draws nothing and does not move the pen.
    if (glyph.drawn) pen = draw(surface, glyph, pen, baseline, bgr);
  }
  return pen;
}

int SystemTextOutput::print(Surface& surface, std::string_view text, int x, int y,
                            uint32_t colour) {
  return printWith(surface, text, x, y, colour, [this](uint32_t code) -> const Glyph& {
    auto it = glyphs_.find(code);
    // Undrawn glyphs are kept too, so a missing code is not rasterised again until setFont empties
    // the map.
    if (it == glyphs_.end()) it = glyphs_.emplace(code, rasterise(code)).first;
    return it->second;
  });
}

int SystemTextOutput::printUncached(Surface& surface, std::string_view text, int x, int y,
                                    uint32_t colour) {
  Glyph scratch;
  return printWith(surface, text, x, y, colour, [&](uint32_t code) -> const Glyph& {
    scratch = rasterise(code);
    return scratch;
  });
}

}  // namespace corvid
