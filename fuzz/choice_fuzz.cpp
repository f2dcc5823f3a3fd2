// Fuzzes the choices with arbitrary script bytes: the input is "main" and also the section
// "map", played with the choices drawing onto real surfaces; an open choice gets pointer moves,
// clicks and timer ticks taken from the input, and a recollection replay runs once. The
// surfaces are made once and drawn over by every input (what they show steers nothing; the
// parts picture, whose colours a click map's colour regions read, is never drawn on).

#include <cstddef>
#include <cstdint>

#include "gfx/choice_display.h"
#include "interpreter_rig.h"
#include "script/choices.h"

namespace {

using namespace corvid;

struct Owners final : DetachedOwners {
  Choices* target = nullptr;
  int choices(const OwnedCommand& c) override { return target->carryOut(c); }
};

struct Host final : ChoiceHost {
  int32_t x = 0, y = 0;
  void raiseBusy() override {}
  void lowerBusy() override {}
  bool skipping() const override { return false; }
  void playSystemSound(std::string_view) override {}
  void playVoiceOrSound(std::string_view) override {}
  void mousePosition(int32_t& px, int32_t& py) const override {
    px = x;
    py = y;
  }
  int32_t textCursorRow() const override { return 3; }
  void sleep(uint32_t) override {}
};

const GameConfig& config() {
  static const GameConfig c = [] {
    GameConfig g;
    g.mojiMaxX = 20;
    g.mojiMax2X = 30;
    g.selectYPos = 16;
    g.selectYPitch = 36;
    g.selectExpand = 8;
    g.tx2PitchY = 30;
    g.fontSize = 20;
    return g;
  }();
  return c;
}

// The screen surfaces, the bars and the parts picture: a grid of colours in 16 steps a
// channel, so that colour regions find their colour under the pointer. The screen is a band
// of the real one, as wide and 128 rows high, which holds the first three bars of a select
// (whole frames are copied several times a choice, and that was most of each input's time);
// what lies below is drawn clipped away.
constexpr int32_t kBandHeight = 128;

struct Drawing {
  Surface screen{kScreenWidth, kBandHeight}, display{kScreenWidth, kBandHeight};
  Surface parts{100, 80}, second{kScreenWidth, kBandHeight};
  Surface bar{300, 60};
  QuietSceneHost presenter;
  ChoiceDisplay choiceDisplay{ChoiceSurfaces{screen, display, parts, second}, presenter};

  Drawing() {
    for (int32_t y = 0; y < parts.height; ++y)
      for (int32_t x = 0; x < parts.width; ++x) {
        uint8_t* p = parts.at(x, y);
        p[0] = uint8_t(x * 16);
        p[1] = uint8_t(y * 16);
        p[2] = uint8_t((x + y) * 16);
      }
    choiceDisplay.allocate();
    choiceDisplay.setBar(ChoiceBar::Normal, bar);
    choiceDisplay.setBar(ChoiceBar::NormalHighlighted, bar);
  }
};

void play(const fuzzing::InputScript& scripts, bool replay) {
  static Drawing drawing;
  Owners owners;
  DetachedHost interpreterHost;
  fuzzing::InterpreterRig rig(scripts, config(), owners, interpreterHost, 0);
  ChoiceRecord record;
  Host host;
  Choices choices(ChoiceContext{rig.interpreter, rig.vars, rig.random, rig.wait, config(),
                                rig.text, record, drawing.choiceDisplay, host});
  owners.target = &choices;
  const std::vector<uint8_t>& b = scripts.bytes;
  if (replay) {
    rig.vars.S[161] = 2;
    rig.vars.S[162] = 3;
    for (int i = 0; i < 3; ++i) record.store(i, b.empty() ? 1 : b[0] % 4);
  }
  rig.interpreter.startMain();
  for (size_t i = 0; i < 60; ++i) {
    if (!rig.wait.choiceActive) {
      rig.turn();
      continue;
    }
    const uint8_t v = b.empty() ? 0 : b[i % b.size()];
    host.x = (v * 37) % 900 - 50;
    host.y = (v * 53) % 700 - 50;
    choices.hoverChoice(host.x, host.y);
    if (v % 3 == 0) choices.decideChoice(v % 2 == 0);
    for (int t = 0; t < 50; ++t) choices.choiceTick();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::InputScript scripts;
  scripts.bytes.assign(data, data + size);
  play(scripts, false);
  play(scripts, true);
  return 0;
}
