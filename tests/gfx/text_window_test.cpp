// The drawn text window over a fake rasteriser and no pictures: what reaches the display for
// each character, the position toggle, the click-wait mark's limits, skipping.

#include "gfx/text_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "data/archive.h"
#include "script/message_log.h"

namespace corvid {
namespace {

// Every code gives the same 2x2 glyph of coverage 64, so where ink lands depends only on the
// window's layout.
class FakeRasteriser final : public GlyphRasteriser {
 public:
  bool setFace(const std::string&, bool) override { return true; }
  void setPointSize(int) override {}
  int ascent() const override { return 24; }
  bool rasterise(uint32_t, GlyphBitmap& out) override {
    out = GlyphBitmap{2, 2, 4, 20, {64, 64, 64, 64}};
    return true;
  }
};

struct Rect {
  int x, y, w, h;
  bool operator==(const Rect&) const = default;
};

// Each partial present is recorded as a rectangle and full presents are only counted; the clock
// moves only when sleep is called.
class RecordingHost final : public QuietSceneHost {
 public:
  std::vector<Rect> rects;
  int fullPresents = 0;
  void present(const Surface&) override { ++fullPresents; }
  void presentRect(const Surface&, int x, int y, int w, int h) override { rects.push_back({x, y, w, h}); }
  uint32_t millis() override { return now; }
  void sleep(uint32_t ms) override { now += ms; }
  uint32_t now = 0;
};

struct Rig {
  GameConfig config;
  VariableSpaces vars;
  MessageLog log;
  Archives archives;
  PictureLoader pictures{archives};
  Surface stage{800, 600}, screen{800, 600}, display{800, 600};
  RecordingHost host;
  bool effectRunning = false;
  int32_t effectRequest = 0, skipLevel = 0, pitch = 16;
  FakeRasteriser fake;
  // The renderer reads the skip level, the text colour in S[37] and the pitch through references,
  // so changes made on the rig take effect in later calls.
  GlyphRenderer glyphs{fake, GlyphContext{skipLevel, vars.S[37], pitch}};
  std::vector<int> refreshes;
  TextWindow window{config, vars, log, skipLevel, glyphs, pictures,
                    TextWindowSurfaces{stage, screen, display}, host,
                    TextWindowFlags{effectRunning, effectRequest}};
  Rig() {
    // The normal window is at (40, 400), and 20 is the y the position toggle moves it to.
    // Characters start 10 and 8 pixels in, on a 16 x 36 grid of 40 columns by 4 rows. The
    // full-screen layout starts at (50, 40) on a 16 x 40 grid of 44 x 14.
    config.txwOfsX = 40, config.txwOfsY = 400, config.txwOfsY2 = 20;
    config.txwSizeX = 720, config.txwSizeY = 160;
    config.txOfsX = 10, config.txOfsY = 8, config.txPitchX = 16, config.txPitchY = 36;
    config.mojiMaxX = 40, config.mojiMaxY = 4;
    config.tx2OfsX = 50, config.tx2OfsY = 40, config.tx2PitchX = 16, config.tx2PitchY = 40;
    config.mojiMax2X = 44, config.mojiMax2Y = 14;
    config.clickWaitOfsX = 680, config.clickWaitOfsY = 120;
    config.clickWaitSizeX = config.clickWaitSizeY = 16, config.clickWaitPat = 4;
    // S[37] is the text colour, set to white here.
    vars.S[37] = 0xFFFFFF;
    // Records the transition number of each screen refresh the window asks for.
    window.setScreenRefresh([this](int n) { refreshes.push_back(n); });
    window.loadPictures({});
  }
};

TEST(TextWindow, EachCharacterShowsOnlyItsOwnRectangle) {
  Rig rig;
  rig.window.beginMessage();
  rig.host.rects.clear();
  rig.window.placeCharacter("\x82\xa0", 2);
  rig.window.placeCharacter("A", 1);
  rig.window.newLine();
  rig.window.placeCharacter("\x81\x75", 2);  // 「 at column 0
  const int x0 = 40 + 10, y0 = 400 + 8;
  // The expected rectangles put the first character at column 2 of row 1 and the next one two
  // columns further on; after newLine the next goes to column 0 of row 2. Every rectangle is two
  // columns (32) wide and one normal pitch (36) high, even for the single-byte A.
  EXPECT_EQ(rig.host.rects, (std::vector<Rect>{{x0 + 2 * 16, y0 + 36, 32, 36},
                                               {x0 + 4 * 16, y0 + 36, 32, 36},
                                               {x0, y0 + 2 * 36, 32, 36}}));
  // The ink of the fake's 2x2 block at (4, 6) of the cell, in white, on screen and display.
  EXPECT_EQ(rig.display.at(x0 + 2 * 16 + 4, y0 + 36 + 6)[0], 254);
  // Ink is written to the screen surface as well as the display.
  EXPECT_EQ(rig.screen.at(x0 + 2 * 16 + 4, y0 + 36 + 6)[0], 254);
}

TEST(TextWindow, FullScreenCharactersUseTheirOwnLayout) {
  Rig rig;
  // S[160] = 1 selects the full-screen layout, so rows start at (50, 40) and are 40 apart, while
  // each rectangle stays 32 x 36.
  rig.vars.S[160] = 1;
  rig.window.beginMessage();
  rig.host.rects.clear();
  rig.window.placeCharacter("\x82\xa0", 2);
  rig.window.newLine();
  rig.window.placeCharacter("\x82\xa0", 2);
  EXPECT_EQ(rig.host.rects, (std::vector<Rect>{{50, 40, 32, 36}, {50, 80, 32, 36}}));
}

TEST(TextWindow, TogglingThePositionTwiceReturnsTheWindow) {
  Rig rig;
  EXPECT_EQ(rig.window.originY(), 400);
  // Only a call with true moves the window; S[79] records the moved position.
  rig.window.toggleWindowPosition(true);
  EXPECT_EQ(rig.vars.S[79], 1);
  EXPECT_EQ(rig.window.originY(), 20);
  rig.window.toggleWindowPosition(true);
  EXPECT_EQ(rig.window.originY(), 400);
  rig.window.toggleWindowPosition(false);
  EXPECT_EQ(rig.window.originY(), 400);
  // Two refreshes with transition 1, from the two calls with true; the call with false neither
  // moved the window nor refreshed.
  EXPECT_EQ(rig.refreshes, (std::vector<int>{1, 1}));
}

TEST(TextWindow, ClickWaitMarkStaysAboveTheLastRowInFullScreenMode) {
  // With mojiMax2Y = 14 in the rig, rows 13 and 14 lie on either side of where the mark may still
  // be drawn; row 14 would put it at y = 600, the display's height.
  const std::pair<int, bool> cases[] = {{13, true}, {14, false}};  // y = 40 + 40 * row
  for (const auto& [row, drawn] : cases) {
    Rig rig;
    rig.vars.S[160] = 1;
    rig.window.beginMessage();
    for (int r = 0; r < row; ++r) rig.window.newLine();
    rig.window.animateClickWait();
    EXPECT_EQ(rig.window.clickWaitShown(), drawn) << row;
  }
}

TEST(TextWindow, SkippingFastShowsNoWindowAndDrawsNothing) {
  Rig rig;
  // At skip level 2, placing a character neither opens the window nor draws any ink; at level 1
  // the click-wait mark is not shown.
  rig.skipLevel = 2;
  rig.window.placeCharacter("\x82\xa0", 2);
  EXPECT_FALSE(rig.window.windowShown());
  EXPECT_EQ(rig.display.at(40 + 10 + 2 * 16 + 4, 400 + 8 + 36 + 6)[0], 0);
  rig.skipLevel = 1;
  rig.window.animateClickWait();
  EXPECT_FALSE(rig.window.clickWaitShown());
}

TEST(TextWindow, ModeSwitchesRefreshTheScreenWithTransitionSix) {
  Rig rig;
  // Colour code 3 is chosen first, yet switching to mode 1 leaves the text colour white.
  rig.window.setColourCode(3);
  rig.window.setTextMode(1);
  EXPECT_EQ(rig.vars.S[160], 1);
  EXPECT_EQ(rig.glyphs.textColour(), 0xFFFFFFu);
  rig.window.setTextMode(1);  // no change
  rig.window.setTextMode(0);
  EXPECT_EQ(rig.vars.S[160], 0);
  // Only the two real mode changes refresh, each with transition 6; setting the mode it already
  // has does nothing.
  EXPECT_EQ(rig.refreshes, (std::vector<int>{6, 6}));
}

// NP_TYPE 0: the plate lies in the window, its base taken from the strip; the name from x = 4
// plus one pitch, in the speaker's colour.
TEST(TextWindow, PlateInsideTheWindowShowsTheNameOverTheStrip) {
  Rig rig;
  rig.config.npType = 0, rig.config.npOfsX = 20, rig.config.npOfsY = 10;
  rig.config.npSzX = 120, rig.config.npSzY = 36;
  // Speaker 3 is matched by the name bytes passed to drawNamePlate, and its colour 0x0000FF is red
  // in byte 2.
  rig.config.speakers[3] = {"\x83\x41", 0x0000FF};  // ア, red
  rig.window.loadPictures({});
  rig.stage.fill(0x204060);
  // Filling the stage before composing makes the plate's base show the stage colour, with 0x20 in
  // byte 0.
  rig.window.composeTextWindow();
  rig.window.beginMessage();
  rig.window.drawNamePlate("\x83\x41");
  // Drawing the plate sets the text colour in S[37] to the speaker's colour.
  EXPECT_EQ(rig.vars.S[37], 0x0000FF);
  const int px = 40 + 20, py = 400 + 10;
  EXPECT_EQ(rig.host.rects.back(), (Rect{px, py, 120, 36}));
  // x is 4 plus one pitch plus the glyph's x of 4; y is 6 plus the glyph's 6 within the plate.
  const uint8_t* ink = rig.display.at(px + 4 + 16 + 4, py + 6 + 6);
  EXPECT_EQ(std::vector<int>(ink, ink + 3), (std::vector<int>{0, 0, 254}));
  const uint8_t* base = rig.display.at(px + 100, py + 30);
  EXPECT_EQ(std::vector<int>(base, base + 3), (std::vector<int>{0x20, 0x40, 0x60}));
}

// Layout values far out of proportion draw nothing on screen and never overflow.
TEST(TextWindow, AbsurdLayoutValuesAreHarmless) {
  // INT32_MAX for pitches, offsets and sizes, and its negative for the window's x, would overflow
  // any unchecked sum or product in the layout.
  Rig rig;
  const int32_t big = 2147483647;
  for (int32_t* v : {&rig.config.txPitchX, &rig.config.txPitchY, &rig.config.txOfsX,
                     &rig.config.npOfsY, &rig.config.clickWaitOfsX, &rig.config.tx2PitchY})
    *v = big;
  rig.config.txwOfsX = -big;
  rig.config.txwSizeX = big, rig.config.npSzX = big, rig.config.npSzY = 40, rig.config.npType = 0;
  rig.config.clickWaitSizeY = big, rig.config.clickWaitPat = big, rig.config.clickWaitTiming = -5;
  rig.window.loadPictures({});
  rig.window.beginMessage();
  rig.window.drawNamePlate("\x83\x41");
  for (int i = 0; i < 60; ++i) rig.window.placeCharacter("\x82\xa0", 2);
  rig.window.drawRuby("\x82\xa0");
  rig.window.animateClickWait();
  rig.window.composeTextWindow();
  rig.window.restoreTextWindow();
  rig.vars.S[160] = 1;
  rig.window.newLine();
  rig.window.placeCharacter("A", 1);
  rig.window.animateClickWait();
  // The strip keeps the 800-pixel width of the display whatever the layout values say.
  EXPECT_EQ(rig.window.strip().width, 800);
}

// The redraw of the page covers the two columns a character may hang into past the row's
// maximum, no more: a "。" hung into column 41 is drawn again with the maximum at 40 and left
// out with it at 39 (columns 0 to maximum + 1).
TEST(TextWindow, RedrawReachesTheLastColumnOfTheHang) {
  const int x0 = 40 + 10, y0 = 400 + 8;
  const std::pair<int, bool> cases[] = {{40, true}, {39, false}};
  for (const auto& [maximum, drawn] : cases) {
    Rig rig;
    rig.window.beginMessage();
    // 37 single-byte characters fill columns 2 to 38, so 、 lands at column 39 and 。 hangs at
    // column 41, leaving the pen at column 43.
    for (int c = 2; c < 39; ++c) rig.window.placeCharacter("x", 1);
    rig.window.placeCharacter("\x81\x41", 2);  // 、 at column 39
    rig.window.placeCharacter("\x81\x42", 2);  // 。 at column 41
    ASSERT_EQ(rig.window.column(), 43);
    // The maximum is changed only after placing, so the same page is redrawn under each limit,
    // which covers columns 0 to maximum + 1.
    rig.config.mojiMaxX = maximum;
    rig.host.rects.clear();
    rig.window.redrawText();
    // A column counts as redrawn when a rectangle of row 1 at that column was presented.
    const auto shown = [&](int column) {
      const Rect cell{x0 + column * 16, y0 + 36, 32, 36};
      return std::find(rig.host.rects.begin(), rig.host.rects.end(), cell) != rig.host.rects.end();
    };
    EXPECT_TRUE(shown(39)) << maximum;
    EXPECT_EQ(shown(41), drawn) << maximum;
  }
}

}  // namespace
}  // namespace corvid
