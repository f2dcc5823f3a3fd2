/*
 * Test doubles for the quick-button host and the text printer. In FakeHost, the clock moves only
 * when sleep or pumpMessages is called, the query overrides return public fields a test sets
 * directly, and each button action appends its name to `done`. FakeText writes print and
 * pitch-centred runs into `printed` as strings and gives every byte a width of 10. `filled` makes
 * a surface of one colour.
 */
#pragma once
// Stand-ins for the engine behind the small screens: a virtual clock whose message pump can be
// made slow, a text printer that draws nothing (so pixels show the blends alone), and the play
// state the quick buttons read, with a record of what their buttons did.

#include <string>
#include <vector>

#include "gfx/text_runs.h"
#include "screens/plain_text.h"
#include "screens/quick_buttons.h"

namespace corvid::testing {

class FakeHost : public QuickButtonHost {
 public:
  // Virtual milliseconds. Elapsed time is the sum of the sleeps plus pumpCostMs for each pump:
  // with pumpCostMs 45, a sleep of 20 and three pumps, `now` goes from 0 to 155.
  uint32_t now = 0;
  uint32_t pumpCostMs = 0;  // what each pump of messages takes (a slow machine)
  // Counts full presents and rectangle presents alike. No pixels are kept, so tests that need
  // frames override presentRect.
  int presents = 0;
  bool locked = false;
  std::vector<std::string> done;  // the functions the buttons carried out, in order
  Surface screenSurface{kScreenWidth, kScreenHeight}, displaySurface{kScreenWidth, kScreenHeight};
  Surface strip{200, 100}, kept{200, 100};
  // Defaults are in play, window shown, already read and seen setting on; every other flag is off.
  bool play = true, history = false, map = false, shown = true, skip = false, effect = false,
       animation = false, read = true, seen = true;
  int32_t choice = 0, replay = 0;
  int originX = 100, originY = 400;

  uint32_t millis() override { return now; }
  void sleep(uint32_t ms) override { now += ms; }
  // Always returns true, so a loop that waits on the pump never ends early.
  bool pumpMessages() override {
    now += pumpCostMs;
    return true;
  }
  void present(const Surface&) override { ++presents; }
  void presentRect(const Surface&, int, int, int, int) override { ++presents; }
  void lockMenus(bool on) override { locked = on; }

  bool inPlay() const override { return play; }
  bool inHistory() const override { return history; }
  bool inMapScreen() const override { return map; }
  int32_t choiceActive() const override { return choice; }
  bool windowShown() const override { return shown; }
  int windowOriginX() const override { return originX; }
  int windowOriginY() const override { return originY; }
  bool skipping() const override { return skip; }
  bool effectRunning() const override { return effect; }
  bool backgroundAnimationRunning() const override { return animation; }
  int32_t replayKind() const override { return replay; }
  bool alreadyRead() const override { return read; }
  bool seenSetting() const override { return seen; }
  Surface& windowStrip() override { return strip; }
  Surface& keptWindowStrip() override { return kept; }
  Surface& screen() override { return screenSurface; }
  Surface& display() override { return displaySurface; }

  // Sets `skip` as well, so skipping() follows the last level: any nonzero level reads as true and
  // 0 as false.
  void setSkipLevel(int32_t level) override { skip = level != 0; done.push_back("skip " + std::to_string(level)); }
  void hideTextWindow() override { done.push_back("hide"); }
  void quickSave() override { done.push_back("quick save"); }
  void askQuickLoad() override { done.push_back("ask quick load"); }
  void openBacklog() override { done.push_back("backlog"); }
  void replayLastVoice() override { done.push_back("voice"); }
  void openSettingsScreen() override { done.push_back("settings"); }
  void toggleWindowPosition() override { done.push_back("position"); }
  void stepPageHistory(bool back) override { done.push_back(back ? "page back" : "page forward"); }
};

class FakeText : public PlainText, public TextRuns {
 public:
  std::vector<std::string> printed;  // "text@x,y#colour"
  // Returns the x just past the text. "Saved" printed at x 100 returns 150. The size argument is
  // ignored.
  int print(Surface&, std::string_view text, int x, int y, int, uint32_t colour) override {
    printed.push_back(std::string(text) + "@" + std::to_string(x) + "," + std::to_string(y) + "#" +
                      std::to_string(colour));
    return x + width(text, 0);
  }
  // Counts bytes, not characters, so a two-byte Shift_JIS character is 20 wide.
  int width(std::string_view text, int) override { return int(text.size()) * 10; }
  // Plain and centred runs draw and record nothing; only the pitch variant below is recorded, as
  // "text@x0,y/pitch".
  void drawTextRun(std::string_view, int, int, Surface&, int32_t) override {}
  void drawTextRunCentred(std::string_view, int, int, Surface&, int32_t) override {}
  void drawTextRunCentredPitch(std::string_view text, int x0, int pitch, Surface&, int32_t,
                               int y) override {
    printed.push_back(std::string(text) + "@" + std::to_string(x0) + "," + std::to_string(y) +
                      "/" + std::to_string(pitch));
  }
};

inline Surface filled(int w, int h, uint32_t colour) {
  Surface s(w, h);
  s.fill(colour);
  return s;
}

}  // namespace corvid::testing
