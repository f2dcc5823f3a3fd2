/*
 * Runs the "effect" command from the definition script. readEffectSteps finds the line ":NAME" and
 * turns the F, N and S lines up to the next label into table_. play then carries out each step on
 * the display or the window and waits its hold.
 */
#include "gfx/effect_script.h"

#include <string>

#include "data/sjis.h"
#include "gfx/blend.h"
#include "gfx/effect_arguments.h"
#include "gfx/picture_arguments.h"
#include "gfx/picture_draw.h"

namespace corvid {

namespace {

constexpr int kFillFieldLimit = 200;      // an "F" or "S" line's fields are read below this index
constexpr int kNegativeFieldLimit = 100;  // an "N" line's

int32_t holdOf(std::string_view field) { return leadingNumber(field); }

bool full(const EffectSteps& t) { return t.count >= kEffectSteps; }

// F,hold,Frgb,hold,Frgbl,hold,...
void readFillLine(std::string_view line, EffectSteps& t) {
  // A colour field and its hold come in pairs, and the line's own "F" is field 0. So
  // "F,30,FG00,20" gives a screen step held 30, then a fill of 255 | 0 << 8 | 0 << 16 = 255 held
  // 20.
  for (int k = 0; k < kFillFieldLimit && !full(t); k += 2) {
    const std::string_view field = textField(line, k);
    if (field.empty() || field[0] != 'F') return;
    EffectStep& step = t.steps[size_t(t.count++)];
    step.hold = holdOf(textField(line, k + 1));
    if (field.size() == 1) {
      step.kind = EffectStep::ShowScreen;
    } else if (field.size() == 4 || field.size() == 5) {
      step.kind = field.size() == 4 ? EffectStep::Fill : EffectStep::Wash;
      step.a = colourDigit(field[1]) | colourDigit(field[2]) << 8 | colourDigit(field[3]) << 16;
      if (field.size() == 5) step.b = colourDigit(field[4]);
    }
  }
}

// N,hold,hold,...: negative at the odd fields, the screen at the even ones.
void readNegativeLine(std::string_view line, EffectSteps& t) {
  // Odd fields are negatives and even ones the screen: "N,10,20,10" gives negative 10, screen 20,
  // negative 10.
  for (int k = 1; k < kNegativeFieldLimit && !full(t); ++k) {
    const std::string_view field = textField(line, k);
    if (field.empty()) return;
    EffectStep& step = t.steps[size_t(t.count++)];
    step.kind = k % 2 == 1 ? EffectStep::Negative : EffectStep::ShowScreen;
    step.hold = holdOf(field);
  }
}

// S,hold,x,y,x,y,...
void readShakeLine(std::string_view line, EffectSteps& t) {
  // One hold serves every move. "S,5,4,0,-4,0" gives moves of (4, 0) and (-4, 0) from the window's
  // starting position, each held 5.
  const int32_t hold = holdOf(textField(line, 1));
  for (int k = 2; k < kFillFieldLimit && !full(t); k += 2) {
    const std::string_view x = textField(line, k);
    if (x.empty()) return;
    EffectStep& step = t.steps[size_t(t.count++)];
    step.kind = EffectStep::MoveWindow;
    step.hold = hold;
    step.a = leadingNumber(x);
    step.b = leadingNumber(textField(line, k + 1));
  }
}

void makeFrameSized(Surface& s) {
  if (s.width != kScreenWidth || s.height != kScreenHeight)
    resizeSurface(s, kScreenWidth, kScreenHeight);
}

void negative(const Surface& from, Surface& to) {
  const uint8_t* in = from.pixels.data();
  uint8_t* out = to.pixels.data();
  // As many bytes are read from `from` as `to` holds, so `from` must be no smaller.
  for (size_t i = 0, n = to.pixels.size(); i < n; ++i) out[i] = uint8_t(255 - in[i]);
}

}  // namespace

bool readEffectSteps(const ScriptImage& script, std::string_view name, EffectSteps& table) {
  table.count = 0;
  const std::string label = ":" + upperSjisName(name);
  int32_t pos = 0;
  bool found = false;
  while (!found && pos < script.size()) found = upperSjisName(readAuxLine(script, pos)) == label;
  // A name with no label plays nothing. A label with no step lines still returns true with zero
  // steps.
  if (!found) return false;
  while (pos < script.size()) {
    const std::string line = upperSjisName(readAuxLine(script, pos));
    if (line.empty()) continue;
    // The next label ends the section. Lines starting with any letter other than F, N or S are
    // passed over.
    if (line[0] == ':') break;
    if (line[0] == 'F') readFillLine(line, table);
    else if (line[0] == 'N') readNegativeLine(line, table);
    else if (line[0] == 'S') readShakeLine(line, table);
  }
  return true;
}

void EffectScript::effect(std::string_view name) {
  // While skipping, with EFX_CUT set, the whole effect is left out.
  if (c_.flags.skipLevel != 0 && c_.host.effectCut()) return;
  const ScriptImage* script = c_.host.loadDefinitionScript("effect");
  if (!script || !readEffectSteps(*script, name, table_)) return;
  play();
}

// The negative of the screen is made once and kept in the output surface until a wash
// overwrites it.
void EffectScript::play() {
  const EffectSurfaces& s = c_.surfaces;
  makeFrameSized(s.work);
  makeFrameSized(s.output);
  int left = 0, top = 0;
  c_.host.windowPosition(left, top);
  FramePacer pacer(c_.host);
  pacer.pacerStart();
  bool negativeMade = false;
  for (int i = 0; i < table_.count && pacer.windowOpen(); ++i) {
    const EffectStep& step = table_.steps[size_t(i)];
    switch (step.kind) {
      case EffectStep::MoveWindow:
        // Moves are offsets from the position read before the loop, so they do not add up.
        c_.host.moveWindow(left + step.a, top + step.b);
        break;
      case EffectStep::ShowScreen:
        copyFrame(s.screen, s.display);
        c_.host.present(s.display);
        break;
      case EffectStep::Fill:
        s.display.fill(uint32_t(step.a));
        c_.host.present(s.display);
        break;
      case EffectStep::Wash:
        s.work.fill(uint32_t(step.a));
        blendSurfaces(s.work, s.screen, step.b, s.output);
        copyFrame(s.output, s.display);
        c_.host.present(s.display);
        negativeMade = false;
        break;
      case EffectStep::Negative:
        if (!negativeMade) negative(s.screen, s.output);
        negativeMade = true;
        copyFrame(s.output, s.display);
        c_.host.present(s.display);
        break;
      default:
        break;
    }
    // The hold is waited after each step, including steps that draw nothing.
    pacer.pacerWait(step.hold);
  }
  // The screen and the window position are restored even when the window closed midway.
  copyFrame(s.screen, s.display);
  c_.host.present(s.display);
  c_.host.moveWindow(left, top);
}

}  // namespace corvid
