#pragma once
// The text roll (`roll` NAME): credits written as blocks of text shown in a box over changing
// background pictures, with fades and waits on a 100 ms grid. It runs to its end inside the
// command, with the play mode StaffRoll; a click does not end it, only a confirmed close does.
//
// The script's lines: "*WORD argument" or "@WORD argument" commands (roll_script.h), and text
// lines, the first after a command starting a new block.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/frame_pacer.h"
#include "screens/roll_host.h"
#include "screens/roll_script.h"

namespace corvid {

class TextRoll {
 public:
  inline static const char* const kFace = "ＭＳ 明朝";
  static constexpr int kLineHeight = 32;      // the box's text: font height and line pitch
  static constexpr int kShadowOffset = 2;     // the black copy of a line, right and down
  static constexpr int kStepMs = 30;          // the period of every fade
  static constexpr int kWaitUnitMs = 100;     // WAIT counts in these
  static constexpr int kPauseSleepMs = 100;   // a paused roll looks again this often

  explicit TextRoll(RollContext context) : c_(context), pacer_(context.host) {}

  // Plays the roll script NAME; nothing happens when no data archive holds it.
  void roll(std::string_view name);
  bool running() const { return running_; }

  // The close question: the roll pauses while it is up and stops when the close is confirmed.
  void setPaused(bool paused) { paused_ = paused; }
  void abort() { aborted_ = true; }

  // The box as the last WIN left it, cut to the screen (for tests).
  int boxLeft() const { return left_; }
  int boxTop() const { return top_; }
  int boxWidth() const { return box_.width; }
  int boxHeight() const { return box_.height; }

 private:
  void reset();
  void carryOut(const RollLine& line);
  void gra(std::string_view argument);
  void setBoxRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void put(int32_t how);
  void erase(int32_t how);
  void wait(int32_t units);
  void renderBox();
  void fadeBox(const Surface& to, int step);
  void pauseWhileAsked();
  bool stopped() const { return aborted_ || !pacer_.windowOpen(); }
  void show() { c_.host.present(c_.display); }
  void showScreen();

  RollContext c_;
  FramePacer pacer_;
  bool running_ = false;
  bool paused_ = false;
  bool aborted_ = false;

  // The box: its place on the screen (cut to it), the box picture, the screen under it and a
  // fade's frame, all of the box's size.
  int left_ = 0, top_ = 0;
  Surface box_, under_, frame_;
  Surface picture_;                 // a GRA picture as loaded, before it goes onto the stage
  std::vector<std::string> block_;  // the lines of the current text block
  bool textStartsBlock_ = true;     // the next text line begins a new block
  RollAlignment align_;
  uint32_t timeBase_ = 0;           // ms; WAIT counts from here
};

}  // namespace corvid
