// The timed message: the tinted band's rows, the fades stepped by 16 for every 20 ms period
// (fewer frames on a slow machine, not a slower fade), and the display given back as it was.

#include "screens/timed_message.h"

#include <gtest/gtest.h>

#include "screen_fakes.h"

namespace corvid {
namespace {

using testing::FakeHost;
using testing::FakeText;

// Records the band's first byte on the display at every frame shown.
class RecordingHost : public FakeHost {
 public:
  std::vector<int> frames;
  std::vector<uint32_t> times;
  void presentRect(const Surface& display, int, int y, int, int) override {
    frames.push_back(display.at(0, y + 20)[0]);
    times.push_back(now);
  }
};

TEST(TimedMessage, TheBandIsTintedByRows) {
  Surface banner(kScreenWidth, TimedMessage::kRows), tint(kScreenWidth, TimedMessage::kRows);
  banner.fill(0x646464);  // 100 in every byte
  tint.fill(0x804000);    // blue 128, green 64, red 0
  TimedMessage::tintBanner(banner, tint);
  // Blue: (128 w + 100 (256 - w)) >> 8; red: (100 (256 - w)) >> 8.
  const struct { int row; uint8_t blue, red; } rows[] = {
      {0, 100, 100}, {1, 102, 92}, {7, 115, 45}, {8, 117, 37}, {43, 117, 37}, {44, 115, 45},
      {51, 100, 100},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(banner.at(5, r.row)[0], r.blue) << r.row;
    EXPECT_EQ(banner.at(5, r.row)[2], r.red) << r.row;
  }
}

TEST(TimedMessage, FadesStepSixteenForEveryPeriodAndGiveTheDisplayBack) {
  for (uint32_t cost : {0u, 45u}) {
    RecordingHost host;
    host.pumpCostMs = cost;
    host.displaySurface.fill(0x646464);
    const Surface before = host.displaySurface;
    FakeText text;
    TimedMessage message(host.displaySurface, text, host);
    message.showTimedMessage("Saved", 500);
    EXPECT_TRUE(message.shownText().empty());
    EXPECT_FALSE(host.locked);
    EXPECT_EQ(host.displaySurface.pixels, before.pixels) << "cost " << cost;
    // Row 20 of the band is tinted by 160: blue (128 * 160 + 100 * 96) >> 8 = 117 when whole.
    const auto frameAt = [](int w) { return (117 * w + 100 * (256 - w)) >> 8; };
    if (cost == 0) {
      // 16 frames in (weights 0 .. 240), the held band, 16 frames out (240 .. 0), the backing.
      ASSERT_EQ(host.frames.size(), 16u + 1 + 16 + 1);
      for (int i = 0; i < 16; ++i) EXPECT_EQ(host.frames[size_t(i)], frameAt(16 * i)) << i;
      EXPECT_EQ(host.frames[16], 117);
      for (int i = 0; i < 16; ++i) EXPECT_EQ(host.frames[size_t(17 + i)], frameAt(240 - 16 * i)) << i;
      EXPECT_EQ(host.times.back() - host.times.front(), 320u + 500u + 320u);
    } else {
      // A pump of 45 ms: three periods pass each frame, so weights 0, 48, 96, ...
      EXPECT_EQ(host.frames[1], frameAt(48));
      EXPECT_LT(host.frames.size(), 20u);
    }
    EXPECT_EQ(host.frames.back(), 100);
  }
}

}  // namespace
}  // namespace corvid
