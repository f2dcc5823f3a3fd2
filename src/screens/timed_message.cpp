/*
 * Shows the timed banner straight on the display. The band's rows are saved in backing_, and
 * banner_ becomes the tinted band with its text. showFrame then blends backing_ toward banner_ by
 * a row weight, writes each frame into tint_ and presents only the band's rows. Menus stay locked
 * for the whole call.
 */
#include "screens/timed_message.h"

#include "gfx/picture_draw.h"

namespace corvid {

namespace {

constexpr int kGroups = kScreenWidth * 3 / 8;  // a row of 800 pixels in groups of 8 bytes
constexpr int kEdgeRows = 8;
constexpr int kEdgeWeightStep = 20;
constexpr int kMiddleWeight = 160;
constexpr uint32_t kTintColour = 0x804000;  // red 0, green 64, blue 128 (0x00BBGGRR)
constexpr int kFadeStep = 16;               // weight per 20 ms period

}  // namespace

void TimedMessage::tintBanner(Surface& banner, const Surface& tint) {
  // Edge row i and its mirror take weight 20 * i, so rows 0 and 51 keep the display and rows 7 and
  // 44 take 140, which softens the edges.
  for (int i = 0; i < kEdgeRows; ++i)
    for (int row : {i, kRows - 1 - i})
      blendRow(banner.row(row), tint.row(row), kGroups, kEdgeWeightStep * i, banner.row(row));
  for (int row = kEdgeRows; row < kRows - kEdgeRows; ++row)
    blendRow(banner.row(row), tint.row(row), kGroups, kMiddleWeight, banner.row(row));
}

void TimedMessage::showTimedMessage(std::string_view text, uint32_t holdMs) {
  host_.lockMenus(true);
  shown_ = std::string(text);
  banner_ = Surface(kScreenWidth, kRows);
  tint_ = Surface(kScreenWidth, kRows);
  tint_.fill(kTintColour);
  copyRect(display_, 0, kTop, kScreenWidth, kRows, banner_, 0, 0);
  backing_ = banner_;
  tintBanner(banner_, tint_);
  // Centred on the measured width, so text wider than the screen starts at a negative x.
  const int x = (kScreenWidth - text_.width(text, kTextHeight)) / 2;
  text_.print(banner_, text, x + 3, 6, kTextHeight, 0x000000);
  text_.print(banner_, text, x, 3, kTextHeight, 0xFFFFFF);

  FramePacer pacer(host_);
  pacer.pacerStart();
  // Fade-in runs weights 0, 16, and so on up to 240; the full banner is then copied in one step.
  for (int w = 0; w < 256; w += kFadeStep * pacer.pacerWait(kPeriodMs)) showFrame(w);
  copyRect(banner_, 0, 0, kScreenWidth, kRows, display_, 0, kTop);
  host_.presentRect(display_, 0, kTop, kScreenWidth, kRows);
  host_.sleep(holdMs);
  pacer.pacerStart();
  // Fade-out starts one step below full and stops before going under 0, after which backing_ is
  // put back exactly.
  for (int w = 256 - kFadeStep; w >= 0; w -= kFadeStep * pacer.pacerWait(kPeriodMs)) showFrame(w);
  copyRect(backing_, 0, 0, kScreenWidth, kRows, display_, 0, kTop);
  host_.presentRect(display_, 0, kTop, kScreenWidth, kRows);
  // tint_ served as the frame buffer in showFrame, so it is released along with the others.
  banner_ = backing_ = tint_ = Surface();
  shown_.clear();
  host_.lockMenus(false);
}

// The band at weight w over what the display held; the tint surface takes the frame.
void TimedMessage::showFrame(int w) {
  setRowWeight(weight_, w);
  for (int row = 0; row < kRows; ++row)
    blendRowPreset(weight_, backing_.row(row), banner_.row(row), kGroups, tint_.row(row));
  copyRect(tint_, 0, 0, kScreenWidth, kRows, display_, 0, kTop);
  host_.presentRect(display_, 0, kTop, kScreenWidth, kRows);
}

}  // namespace corvid
