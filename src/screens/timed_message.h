#pragma once
// The timed message: a tinted band across the display's rows 214 to 265 with one line of large
// text, faded in, held for a given time and faded out ("セーブしました", "ロードします"). It draws
// on the display only, never on the screen surface, and returns when the band is gone. The
// fades step their weight by 16 for every 20 ms period that passed, so each takes about 320 ms
// however many frames a machine manages.

#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/blend.h"
#include "gfx/surface.h"
#include "screens/plain_text.h"
#include "screens/screen_host.h"

namespace corvid {

class TimedMessage {
 public:
  static constexpr int kTop = 214;
  static constexpr int kRows = 52;
  static constexpr int kTextHeight = 48;  // the character cell, pixels
  static constexpr uint32_t kPeriodMs = 20;

  TimedMessage(Surface& display, PlainText& text, ScreenHost& host)
      : display_(display), text_(text), host_(host) {}

  // Shift_JIS text; `holdMs` between the fades.
  void showTimedMessage(std::string_view text, uint32_t holdMs);

  // The text while the band is up (from the start of its fade-in to the end of its fade-out).
  const std::string& shownText() const { return shown_; }

  // The band as it is held: the display's rows tinted (0, 64, 128) by 20 * i at the two edges'
  // eight rows and by 160 between, the text in black shifted (3, 3) under the text in white.
  static void tintBanner(Surface& banner, const Surface& tint);

 private:
  void showFrame(int weight);

  Surface& display_;
  PlainText& text_;
  ScreenHost& host_;
  Surface banner_, backing_, tint_;
  RowWeight weight_;
  std::string shown_;
};

}  // namespace corvid
