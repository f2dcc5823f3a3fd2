#pragma once
// The doubling of animq: a half-size picture of W x H shown at 2W x 2H, every second pixel and
// every second row the byte-wise average (a >> 1) + (b >> 1) of its neighbours. The last two
// columns repeat the column before them, and the last two rows the two rows before them, so
// the half picture's last column and row are not shown as they are.

#include "gfx/surface.h"

namespace corvid {

// `doubled` becomes 2W x 2H (its buffer kept when large enough). `half` is at least 2 x 2.
void doubleHalfPicture(const Surface& half, Surface& doubled);

// The same, written at (x, y) of `dest`, where the doubled picture must lie whole.
void doubleHalfPictureAt(const Surface& half, Surface& dest, int x, int y);

// The same, written plainly on pixels of four bytes as the doubling is defined; the fast one
// above must give the same bytes (the tests compare them).
void doubleHalfPictureReference(const Surface& half, Surface& doubled);

}  // namespace corvid
