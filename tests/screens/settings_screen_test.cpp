#include "screens/settings_screen.h"

#include <gtest/gtest.h>

namespace corvid {
namespace {

// Each row of the frame names the source row it came from: top rows hold their number in
// the first byte, bottom rows 1000 + their number split over two bytes.
std::vector<int> sourceRows(int v) {
  Surface top(800, 600), bottom(800, 600), out(800, 600);
  for (int y = 0; y < 600; ++y) {
    top.row(y)[0] = uint8_t(y), top.row(y)[1] = uint8_t(y >> 8), top.row(y)[2] = 0;
    bottom.row(y)[0] = uint8_t(y), bottom.row(y)[1] = uint8_t(y >> 8), bottom.row(y)[2] = 1;
  }
  SettingsScreen::squeezeFrame(v, top, bottom, out);
  std::vector<int> rows;
  for (int y = 0; y < 600; ++y)
    rows.push_back(out.row(y)[2] * 1000 + out.row(y)[0] + out.row(y)[1] * 256);
  return rows;
}

TEST(SettingsScreen, SqueezeFrame) {
  const std::vector<int> v32 = sourceRows(32);
  // s1 = 4800: 32 top rows, row k from k * 4800 / 256; then s2 = 270 for the bottom.
  EXPECT_EQ(v32[0], 0);
  EXPECT_EQ(v32[1], 18);
  EXPECT_EQ(v32[31], 581);
  EXPECT_EQ(v32[32], 1000);
  EXPECT_EQ(v32[33], 1001);
  EXPECT_EQ(v32[599], 1000 + 567 * 270 / 256);
  const std::vector<int> v1 = sourceRows(1);
  EXPECT_EQ(v1[0], 0);
  EXPECT_EQ(v1[1], 1000);
  EXPECT_EQ(v1[599], 1598);
  // 568: s1 = 270, 569 top rows (568 * 270 < 153600 < 569 * 270); s2 = 4800.
  const std::vector<int> v568 = sourceRows(568);
  EXPECT_EQ(v568[568], 568 * 270 / 256);
  EXPECT_EQ(v568[569], 1000);
  EXPECT_EQ(v568[599], 1000 + 30 * 4800 / 256);
}

}  // namespace
}  // namespace corvid
