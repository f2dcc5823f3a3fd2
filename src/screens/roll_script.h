#pragma once
// The readers of the two staff-roll scripts: what each line of a script is, and what the
// arguments of its commands say. Nothing here draws or waits; the rolls (text_roll.h,
// picture_roll.h) act on what these return.
//
// Sections: the text-box roll ("roll"); the picture roll ("sroll").

#include <array>
#include <cstdint>
#include <string_view>

namespace corvid {

// ---- The text-box roll -------------------------------------------------------------------------
// A line starting with "*" or "@" is a command: a word of at most 10 characters, ending at a
// blank, a tab or the end of the line, and the argument after that separator. Any other line
// is text for the box.

inline constexpr size_t kRollWordMax = 10;  // a longer word is no command of the table

enum class RollCommand { Unknown, Music, Gra, Win, Put, Era, Reset, Hook, Wait, Center };

struct RollLine {
  bool command = false;  // false: a text line (its text is the whole line)
  RollCommand id = RollCommand::Unknown;
  std::string_view argument;  // a command's text after its separator
};

RollLine readRollLine(std::string_view line);

// GRA name[,mode]: the mode is 1 (cross-fade) when the field is absent or empty.
struct RollPicture {
  std::string_view name;
  int32_t mode = 1;
};
RollPicture readRollPicture(std::string_view argument);

// Up to N comma-separated numbers; a missing field reads 0.
template <size_t N>
std::array<int32_t, N> readRollNumbers(std::string_view argument);

// CENTER letters: left-aligned without vertical centring, then "X" centres, "R" aligns right
// and "Y" centres vertically (either case).
enum class RollAlign { Left = 0, Centre = 1, Right = 2 };
struct RollAlignment {
  RollAlign horizontal = RollAlign::Centre;
  bool vertical = true;
};
RollAlignment readRollAlignment(std::string_view letters);

// ---- The picture roll ----------------------------------------------------------------------------

enum class PictureRollLineKind {
  Text,     // added to the text block
  Empty,    // adds an empty line to the block
  Clear,    // "{": the block is emptied
  Ignored,  // "}"
  Command,  // "@": one of the table below (an unknown one does nothing)
};

enum class PictureRollCommand { Unknown, Gra, Wait, Moj, Font, Dark, Size, Win, End };

struct PictureRollLine {
  PictureRollLineKind kind = PictureRollLineKind::Text;
  PictureRollCommand command = PictureRollCommand::Unknown;
  std::string_view argument;  // after the keyword and its blanks
};

PictureRollLine readPictureRollLine(std::string_view line);

// @GRA name[,speed]: speedGiven when the field after the comma is not empty.
struct PictureRollPicture {
  std::string_view name;
  bool speedGiven = false;
  int32_t speed = 0;
};
PictureRollPicture readPictureRollPicture(std::string_view argument);

// A text line laid out in an area `width` wide at `pitch` pixels a byte: a leading "<" is
// removed and aligns left, ">" is removed and aligns right, anything else is centred. The
// first byte of the text is drawn at x0 + pitch + offset.
struct PlacedRollLine {
  std::string_view text;
  int64_t offset = 0;  // wide enough for any width and pitch a script gives
};
PlacedRollLine placePictureRollLine(std::string_view line, int32_t width, int32_t pitch);

}  // namespace corvid
