// The screens' plain text output: kept characters give the very bytes of rasterising each one
// again, the pen moves by the font's advance, text is clipped at the surface's edges, and a new
// face or size drops the kept characters.

#include "gfx/system_text.h"

#include <gtest/gtest.h>

#include "data/sjis.h"

namespace corvid {
namespace {

// Each code a box of its own size and coverage ramp; codes it lacks give nothing.
class FakeRasteriser final : public GlyphRasteriser {
 public:
  bool setFace(const std::string& face, bool) override {
    face_ = face;
    return true;
  }
  void setPointSize(int points) override { points_ = points; }
  int ascent() const override { return 12; }
  bool rasterise(uint32_t code, GlyphBitmap& out) override {
    ++calls;
    if (code == '?') return false;
    const int w = 4 + int(code % 7), h = 10 + int(code % 5);
    out.width = w;
    out.height = h;
    out.originX = 1;
    out.originY = 11;
    out.coverage.resize(size_t(w * h));
    for (int i = 0; i < w * h; ++i) out.coverage[size_t(i)] = uint8_t((i * 7 + code) % 65);
    advance_ = w + 2 + points_ / 8;
    return true;
  }
  int lastAdvance() const override { return advance_; }
  int calls = 0;

 private:
  std::string face_;
  int points_ = 0, advance_ = 0;
};

Surface background() {
  Surface s(120, 40);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width * 3; ++x) s.row(y)[x] = uint8_t(x * 3 + y * 11);
  return s;
}

TEST(SystemText, KeptCharactersDrawTheSameBytes) {
  const std::string text = utf8ToSjis("あいab?あｱい");
  FakeRasteriser fake;
  SystemTextOutput output(fake);
  output.setFont("face", 16);
  Surface plain = background(), kept = background();
  const int plainEnd = output.printUncached(plain, text, -3, -2, 0xFFFFFF);
  output.print(kept, text, -3, -2, 0xFFFFFF);  // fills the store
  kept = background();
  const int calls = fake.calls;
  const int keptEnd = output.print(kept, text, -3, -2, 0xFFFFFF);
  EXPECT_EQ(fake.calls, calls) << "every character was kept";
  EXPECT_EQ(keptEnd, plainEnd);
  EXPECT_TRUE(kept.pixels == plain.pixels);
  // The pen: each character's advance; "?" has no glyph and takes no room.
  int expected = -3;
  for (uint32_t code : {0x82A0u, 0x82A2u, uint32_t('a'), uint32_t('b'), 0x82A0u, 0xB1u, 0x82A2u})
    expected += 4 + int(code % 7) + 2 + 16 / 8;
  EXPECT_EQ(plainEnd, expected);
}

TEST(SystemText, CoverageBlendsTheColourAndClips) {
  FakeRasteriser fake;
  SystemTextOutput output(fake);
  output.setFont("face", 16);
  Surface s(8, 8);
  s.fill(0x000000);
  output.print(s, "a", 4, -8, 0x0000FF);  // red; the box runs past the right and top edges
  // 'a' (97): 10 wide, 12 high, its top at y = -8 + 12 - 11 = -7, its left at x = 5; surface
  // row 0 is the box's row 7.
  const int i = 7 * 10;
  const int a = ((i * 7 + 97) % 65) * 4;
  EXPECT_EQ(s.at(5, 0)[2], uint8_t((255 * a) >> 8));
  EXPECT_EQ(s.at(5, 0)[0], 0);
  EXPECT_EQ(s.at(4, 0)[2], 0) << "left of the box";
}

TEST(SystemText, NewFaceOrSizeRasterisesAgain) {
  FakeRasteriser fake;
  SystemTextOutput output(fake);
  Surface s(40, 40);
  output.setFont("one", 16);
  output.print(s, "ab", 0, 0, 0xFFFFFF);
  output.print(s, "ab", 0, 0, 0xFFFFFF);
  EXPECT_EQ(fake.calls, 2);
  output.setFont("one", 16);
  output.print(s, "ab", 0, 0, 0xFFFFFF);
  EXPECT_EQ(fake.calls, 2);
  output.setFont("one", 18);
  output.print(s, "ab", 0, 0, 0xFFFFFF);
  EXPECT_EQ(fake.calls, 4);
  output.setFont("two", 18);
  output.print(s, "a", 0, 0, 0xFFFFFF);
  EXPECT_EQ(fake.calls, 5);
}

}  // namespace
}  // namespace corvid
