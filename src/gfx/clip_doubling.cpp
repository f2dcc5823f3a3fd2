#include "gfx/clip_doubling.h"

#include <cassert>
#include <cstring>
#include <vector>

#include "gfx/picture_draw.h"

namespace corvid {

namespace {

inline uint8_t average(uint8_t a, uint8_t b) { return uint8_t((a >> 1) + (b >> 1)); }

inline uint64_t load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }
// The byte-wise average of eight bytes at once: each byte halved (its low bit dropped, the
// neighbour's low bit kept out by the mask), then added without a carry between bytes.
inline uint64_t average8(uint64_t a, uint64_t b) {
  constexpr uint64_t kHalf = 0x7F7F7F7F7F7F7F7Full;
  return ((a >> 1) & kHalf) + ((b >> 1) & kHalf);
}

// out[i] = average(a[i], b[i]) over n bytes.
void averageBytes(const uint8_t* a, const uint8_t* b, size_t n, uint8_t* out) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) store8(out + i, average8(load8(a + i), load8(b + i)));
  for (; i < n; ++i) out[i] = average(a[i], b[i]);
}

// Doubled row from a half row of w pixels: pixel 2k is pixel k, pixel 2k + 1 the average of
// pixels k and k + 1; the last two take the value of pixel 2w - 3. Eight bytes at a time while
// the reads stay in the row (pixel k + 3 is read in part): the copy of pixel k writes five
// bytes too many, which the average then overwrites, and that writes five the next pixel
// overwrites in turn.
void doubleRow(const uint8_t* src, int w, uint8_t* out) {
  int k = 0;
  for (; k + 4 <= w; ++k) {
    const uint64_t a = load8(src + 3 * k);
    store8(out + 6 * k, a);
    store8(out + 6 * k + 3, average8(a, load8(src + 3 * k + 3)));
  }
  for (; k + 1 < w; ++k) {
    const uint8_t* p = src + 3 * k;
    uint8_t* o = out + 6 * k;
    o[0] = p[0];
    o[1] = p[1];
    o[2] = p[2];
    o[3] = average(p[0], p[3]);
    o[4] = average(p[1], p[4]);
    o[5] = average(p[2], p[5]);
  }
  uint8_t* last = out + 3 * (2 * w - 3);
  std::memcpy(last + 3, last, 3);
  std::memcpy(last + 6, last, 3);
}

}  // namespace

void doubleHalfPicture(const Surface& half, Surface& doubled) {
  resizeSurface(doubled, 2 * half.width, 2 * half.height);
  doubleHalfPictureAt(half, doubled, 0, 0);
}

void doubleHalfPictureAt(const Surface& half, Surface& dest, int x, int y) {
  assert(half.width >= 2 && half.height >= 2 && "the half picture is refused below 2 x 2");
  const int w = half.width, h = half.height;
  assert(x >= 0 && y >= 0 && x + 2 * w <= dest.width && y + 2 * h <= dest.height &&
         "the doubled picture must lie inside the surface");
  const size_t rowBytes = size_t(w) * 6;
  auto row = [&](int r) { return dest.at(x, y + r); };
  // Each even row is doubled from its half row; the odd row above it then averages the two
  // even rows around it.
  doubleRow(half.row(0), w, row(0));
  for (int r = 1; r < h; ++r) {
    doubleRow(half.row(r), w, row(2 * r));
    averageBytes(row(2 * r - 2), row(2 * r), rowBytes, row(2 * r - 1));
  }
  std::memcpy(row(2 * h - 2), row(2 * h - 4), rowBytes);
  std::memcpy(row(2 * h - 1), row(2 * h - 3), rowBytes);
}

void doubleHalfPictureReference(const Surface& half, Surface& doubled) {
  const int w = half.width, h = half.height, dw = 2 * w, dh = 2 * h;
  std::vector<uint8_t> src(size_t(w) * size_t(h) * 4), dst(size_t(dw) * size_t(dh) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::memcpy(&src[(size_t(y) * w + x) * 4], half.at(x, y), 3);
  auto s = [&](int x, int y) { return &src[(size_t(y) * w + x) * 4]; };
  auto d = [&](int x, int y) { return &dst[(size_t(y) * dw + x) * 4]; };
  auto avg = [](const uint8_t* a, const uint8_t* b, uint8_t* out) {
    for (int i = 0; i < 4; ++i) out[i] = uint8_t((a[i] >> 1) + (b[i] >> 1));
  };
  for (int r = 0; r < h; ++r) {
    for (int k = 0; k < w; ++k) std::memcpy(d(2 * k, 2 * r), s(k, r), 4);
    for (int k = 0; k <= w - 2; ++k) avg(s(k, r), s(k + 1, r), d(2 * k + 1, 2 * r));
    std::memcpy(d(dw - 2, 2 * r), d(dw - 3, 2 * r), 4);
    std::memcpy(d(dw - 1, 2 * r), d(dw - 3, 2 * r), 4);
  }
  for (int r = 0; r <= h - 2; ++r)
    for (int x = 0; x < dw; ++x) avg(d(x, 2 * r), d(x, 2 * r + 2), d(x, 2 * r + 1));
  std::memcpy(d(0, dh - 2), d(0, dh - 4), size_t(dw) * 4);
  std::memcpy(d(0, dh - 1), d(0, dh - 3), size_t(dw) * 4);
  resizeSurface(doubled, dw, dh);
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) std::memcpy(doubled.at(x, y), d(x, y), 3);
}

}  // namespace corvid
