#pragma once
// Whether a script's message pages fit the text window, checked without playing it (for
// `cvdtool lint`): the lines are laid out in order with the window's own layout rules
// (GridTextSink: breaks at the row's maximum, hanging punctuation, indents, wide spacing) in
// the text mode the `mode` lines select, and a character that lands on a row the window does
// not show is reported once per page. Window mode shows rows 1 to MOJI_MAX_Y - 1 (row 0 is the
// name), full-screen text mode rows 0 to MOJI_MAX2_Y - 1.
//
// Control flow is not followed: pages are read in script order, and text whose length is only
// known when played (string slots, "[?...]" values) counts as nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "script/message_log.h"
#include "script/text_sink.h"
#include "script/variables.h"

namespace corvid {

struct GameConfig;

class PageFit {
 public:
  // `report` gets each overflow's message (UTF-8), on the line being read.
  PageFit(const GameConfig& config, std::function<void(std::string)> report);

  // The script's lines, in order, without their NUL.
  void line(std::string_view line);

 private:
  void text(std::string_view line);
  void place(const char* bytes, int width);
  void newPage();
  bool fullScreen() const { return vars_.S[160] != 0; }

  const GameConfig& config_;
  std::function<void(std::string)> report_;
  VariableSpaces vars_;
  MessageLog log_;
  int32_t skipLevel_ = 0;
  GridTextSink sink_;
  bool pageEnded_ = true;  // the next text begins a page
  bool reported_ = false;  // this page's overflow has been reported
};

}  // namespace corvid
