/*
 * Copies pixels between surfaces of three bytes per pixel: whole frames, clipped rectangles,
 * rectangles that skip one key colour, and a side-by-side picture split into two halves. Every
 * copy first checks that each surface's buffer holds exactly width times height times three bytes.
 * Rectangle copies then go through clipRect, so callers may pass positions that lie partly off
 * either surface.
 */
#include "gfx/picture_draw.h"

#include <algorithm>
#include <cstring>

namespace corvid {

namespace {

// The part of a w x h rectangle from (sx, sy) of `from` that lands inside `to` at (x, y) and
// lies inside `from`. False when nothing remains.
struct Clip {
  int64_t sx, sy, x, y, w, h;
};

bool clipRect(const Surface& from, const Surface& to, Clip& c) {
  // Negative positions move both corners and shrink the size, e.g. sx -5, x 10, w 20 becomes sx 0,
  // x 15, w 15.
  if (c.sx < 0) { c.x -= c.sx; c.w += c.sx; c.sx = 0; }
  if (c.sy < 0) { c.y -= c.sy; c.h += c.sy; c.sy = 0; }
  if (c.x < 0) { c.sx -= c.x; c.w += c.x; c.x = 0; }
  if (c.y < 0) { c.sy -= c.y; c.h += c.y; c.y = 0; }
  // The sums are taken in int64_t so int arguments cannot overflow, e.g. from.width 100, sx 90, w
  // 15 trims w to 10.
  c.w = std::min({c.w, int64_t(from.width) - c.sx, int64_t(to.width) - c.x});
  c.h = std::min({c.h, int64_t(from.height) - c.sy, int64_t(to.height) - c.y});
  return c.w > 0 && c.h > 0;
}

bool wellFormed(const Surface& s) {
  return s.width >= 0 && s.height >= 0 &&
         s.pixels.size() == size_t(s.width) * size_t(s.height) * 3;
}

}  // namespace

void resizeSurface(Surface& s, int width, int height) {
  s.width = width;
  s.height = height;
  s.pixels.resize(size_t(width) * size_t(height) * 3);
}

void copyFrame(const Surface& from, Surface& to) {
  // A surface copied onto itself returns at once, as memcpy may not overlap.
  if (!wellFormed(from) || !wellFormed(to) || &from == &to) return;
  if (from.width == to.width && from.height == to.height) {
    // Two surfaces never share pixels, so memcpy rather than std::copy's memmove, which
    // AddressSanitizer builds carry out a byte at a time (a whole frame took milliseconds).
    if (!from.pixels.empty()) std::memcpy(to.pixels.data(), from.pixels.data(), from.pixels.size());
    return;
  }
  // Sizes differ: the top-left overlap is copied and the rest is zeroed, e.g. from 4x2 into 3x3
  // copies 9 bytes of rows 0 and 1 and leaves row 2 black.
  const int rows = std::min(from.height, to.height);
  const size_t bytes = size_t(std::min(from.width, to.width)) * 3;
  for (int y = 0; y < to.height; ++y) {
    uint8_t* d = to.row(y);
    size_t copied = 0;
    if (y < rows && bytes > 0) {
      std::memcpy(d, from.row(y), bytes);
      copied = bytes;
    }
    std::memset(d + copied, 0, size_t(to.stride()) - copied);
  }
}

void copyRect(const Surface& from, int sx, int sy, int w, int h, Surface& to, int x, int y) {
  Clip c{sx, sy, x, y, w, h};
  if (!wellFormed(from) || !wellFormed(to) || !clipRect(from, to, c)) return;
  for (int64_t r = 0; r < c.h; ++r)
    std::memcpy(to.at(int(c.x), int(c.y + r)), from.at(int(c.sx), int(c.sy + r)), size_t(c.w) * 3);
}

void copyRectKeyed(const Surface& from, int sx, int sy, int w, int h, Surface& to, int x,
                   int y, uint32_t key) {
  Clip c{sx, sy, x, y, w, h};
  if (!wellFormed(from) || !wellFormed(to) || !clipRect(from, to, c)) return;
  // Bits 16-23 of the key match each pixel's first byte and bits 0-7 its third; matching pixels
  // leave the destination as it was.
  const uint8_t kb = uint8_t(key >> 16), kg = uint8_t(key >> 8), kr = uint8_t(key);
  for (int64_t r = 0; r < c.h; ++r) {
    const uint8_t* s = from.at(int(c.sx), int(c.sy + r));
    uint8_t* d = to.at(int(c.x), int(c.y + r));
    for (int64_t i = 0; i < c.w; ++i, s += 3, d += 3) {
      if (s[0] == kb && s[1] == kg && s[2] == kr) continue;
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
}

void splitSideBySide(const Surface& picture, Surface& colour, Surface& mask) {
  if (!wellFormed(picture)) return;
  // An odd width drops the last column, e.g. width 9 gives halves of 4 and column 8 is never read.
  const int half = picture.width / 2;
  resizeSurface(colour, half, picture.height);
  resizeSurface(mask, half, picture.height);
  const size_t bytes = size_t(half) * 3;
  // A picture narrower than 2 leaves both halves zero wide.
  if (bytes == 0) return;
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(colour.row(y), picture.row(y), bytes);
    std::memcpy(mask.row(y), picture.row(y) + bytes, bytes);
  }
}

}  // namespace corvid
