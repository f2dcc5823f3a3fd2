// The staff-roll script readers: what each line is, the command arguments, and where a picture
// roll's text line goes.

#include <gtest/gtest.h>

#include "screens/roll_script.h"

namespace corvid {
namespace {

// One expected reading of a text-roll line: whether it is a command, which word of the command
// table it matched, and the argument text left after that word.
struct RollLineCase {
  const char* line;
  bool command;
  RollCommand id;
  const char* argument;
};

// Commands start with "*" or "@" and match without regard to case ("*hook", "*Put", "@gra"). A
// word that is not exactly one in the table ("*CENTERED", the 11-letter "*WAITWAITWA") reads as
// Unknown but still keeps its argument. A line with a leading space or no mark is plain text, and
// its argument is the whole line.
TEST(RollScript, TextRollLines) {
  const RollLineCase cases[] = {
      {"*MUSIC 3", true, RollCommand::Music, "3"},
      {"@gra Abg01,2", true, RollCommand::Gra, "Abg01,2"},
      {"*WIN\t100,400,700,560", true, RollCommand::Win, "100,400,700,560"},
      {"*Put 1", true, RollCommand::Put, "1"},
      {"*ERA", true, RollCommand::Era, ""},
      {"*RESET", true, RollCommand::Reset, ""},
      {"*hook", true, RollCommand::Hook, ""},
      {"*WAIT  30", true, RollCommand::Wait, " 30"},  // the argument starts after one separator
      {"*CENTER xy", true, RollCommand::Center, "xy"},
      {"*CENTERED x", true, RollCommand::Unknown, "x"},
      {"*WAITWAITWA 1", true, RollCommand::Unknown, "1"},  // 11 characters: no word of the table
      {"*", true, RollCommand::Unknown, ""},
      {"監督　山田", false, RollCommand::Unknown, "監督　山田"},
      {"", false, RollCommand::Unknown, ""},
      {" *WAIT 3", false, RollCommand::Unknown, " *WAIT 3"},
  };
  // Each line is read on its own; the streamed line names the failing case.
  for (const RollLineCase& c : cases) {
    const RollLine line = readRollLine(c.line);
    EXPECT_EQ(line.command, c.command) << c.line;
    EXPECT_EQ(line.id, c.id) << c.line;
    EXPECT_EQ(line.argument, c.argument) << c.line;
  }
}

// The picture name is trimmed of spaces, and its mode defaults to 1 when the field is missing or
// empty; an explicit 0 is kept.
TEST(RollScript, TextRollArguments) {
  EXPECT_EQ(readRollPicture("Abg01").mode, 1);
  EXPECT_EQ(readRollPicture("Abg01,").mode, 1);  // an empty mode field is the default
  EXPECT_EQ(readRollPicture("Abg01,2").mode, 2);
  EXPECT_EQ(readRollPicture("Abg01,0").mode, 0);
  EXPECT_EQ(readRollPicture(" Abg01 ,3").name, "Abg01");

  // readRollNumbers<N> fills up to N comma-separated numbers, takes negatives, zeroes the missing
  // ones and drops any past N.
  EXPECT_EQ(readRollNumbers<4>("100,400,700,560"), (std::array<int32_t, 4>{100, 400, 700, 560}));
  EXPECT_EQ(readRollNumbers<4>("10,-20"), (std::array<int32_t, 4>{10, -20, 0, 0}));
  EXPECT_EQ(readRollNumbers<3>("1,2,3,4"), (std::array<int32_t, 3>{1, 2, 3}));

  struct Case {
    const char* letters;
    RollAlign horizontal;
    bool vertical;
  };
  // Letters match without regard to case, so "x" gives centre and "y" vertical. In "XRy" the later
  // R wins for the horizontal. After the lead byte 0x82 the "X" is a second byte, so it is not
  // read as a letter.
  const Case cases[] = {
      {"", RollAlign::Left, false},     {"x", RollAlign::Centre, false},
      {"R", RollAlign::Right, false},   {"Y", RollAlign::Left, true},
      {"XRy", RollAlign::Right, true},  {"\x82X", RollAlign::Left, false},  // X is a second byte
  };
  for (const Case& c : cases) {
    const RollAlignment a = readRollAlignment(c.letters);
    EXPECT_EQ(a.horizontal, c.horizontal) << c.letters;
    EXPECT_EQ(a.vertical, c.vertical) << c.letters;
  }
}

// Unlike text rolls, trailing spaces are trimmed from the argument ("@MOJ 300 " gives "300"), and
// an unknown command such as "@GRAPH x" keeps no argument.
TEST(RollScript, PictureRollLines) {
  using K = PictureRollLineKind;
  using C = PictureRollCommand;
  struct Case {
    const char* line;
    K kind;
    C command;
    const char* argument;
  };
  const Case cases[] = {
      {"", K::Empty, C::Unknown, ""},
      {"{", K::Clear, C::Unknown, ""},
      {"}", K::Ignored, C::Unknown, ""},
      {"<原画", K::Text, C::Unknown, "<原画"},
      {"@GRA S000,0", K::Command, C::Gra, "S000,0"},
      {"@wait 10", K::Command, C::Wait, "10"},
      {"@MOJ", K::Command, C::Moj, ""},
      {"@MOJ 300 ", K::Command, C::Moj, "300"},
      {"@FONT 2", K::Command, C::Font, "2"},
      {"@DARK 128", K::Command, C::Dark, "128"},
      {"@SIZE 24,20,48", K::Command, C::Size, "24,20,48"},
      {"@WIN 0,0,800,600", K::Command, C::Win, "0,0,800,600"},
      {"@END", K::Command, C::End, ""},
      {"@ENDING", K::Command, C::Unknown, ""},
      {"@GRAPH x", K::Command, C::Unknown, ""},
  };
  for (const Case& c : cases) {
    const PictureRollLine line = readPictureRollLine(c.line);
    EXPECT_EQ(line.kind, c.kind) << c.line;
    EXPECT_EQ(line.command, c.command) << c.line;
    EXPECT_EQ(line.argument, c.argument) << c.line;
  }
  // A speed counts as given only when a non-blank field follows the comma, so "Afinal, " has none
  // while an explicit 0 is given.
  const PictureRollPicture plain = readPictureRollPicture("Afinal");
  EXPECT_FALSE(plain.speedGiven);
  const PictureRollPicture empty = readPictureRollPicture("Afinal, ");
  EXPECT_FALSE(empty.speedGiven);
  const PictureRollPicture zero = readPictureRollPicture("Afinal,0");
  EXPECT_TRUE(zero.speedGiven);
  EXPECT_EQ(zero.speed, 0);
  EXPECT_EQ(zero.name, "Afinal");
}

// The first byte is drawn at x0 + pitch + offset: ">" and three bytes at pitch 16 in a width of
// 400 puts it at x0 + 16 + 400 - 48.
TEST(RollScript, PictureRollLinePlacement) {
  struct Case {
    const char* line;
    int32_t width, pitch;
    const char* text;
    int64_t offset;
  };
  // Traced: ">" right-aligns, 400 - 3*16 = 352. "<" left-aligns at 0. No mark centres: (400 - 48)
  // / 2 = 176. (401 - 64) / 2 = 168 truncates. The last case gives (0 - 3 * 2000000000) / 2, which
  // needs 64 bits.
  const Case cases[] = {
      {">abc", 400, 16, "abc", 352},
      {"<abc", 400, 16, "abc", 0},
      {"abc", 400, 16, "abc", 176},
      {"abcd", 401, 16, "abcd", 168},   // (401 - 64) / 2
      {"abcdefghijklmnopqrstuvwxyz", 400, 16, "abcdefghijklmnopqrstuvwxyz", -8},  // (400 - 416) / 2
      {">", 400, 16, "", 400},
      {"", 400, 16, "", 200},
      {"abc", 0, 2000000000, "abc", -3000000000},  // no overflow
  };
  for (const Case& c : cases) {
    const PlacedRollLine placed = placePictureRollLine(c.line, c.width, c.pitch);
    EXPECT_EQ(placed.text, c.text) << c.line;
    EXPECT_EQ(placed.offset, c.offset) << c.line;
  }
}

}  // namespace
}  // namespace corvid
