/*
 * Classifies lines of the two staff-roll scripts and reads their arguments. readRollLine and
 * readPictureRollLine look the command word up in a table, and the argument readers split at the
 * first comma and trim blanks. Every returned text is a string_view into the caller's line, so
 * that line's storage must outlive the result. No state is kept between calls.
 */
#include "screens/roll_script.h"

#include "script/script_text.h"

namespace corvid {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view skipBlanks(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  return text.substr(i);
}

std::string_view trimTrailingBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The field before the first comma, and what follows the comma (npos: no comma).
std::string_view beforeComma(std::string_view text, std::string_view& rest, bool& comma) {
  const size_t at = text.find(',');
  comma = at != std::string_view::npos;
  rest = comma ? text.substr(at + 1) : std::string_view{};
  return comma ? text.substr(0, at) : text;
}

struct RollWord {
  const char* word;
  RollCommand id;
};

constexpr RollWord kRollWords[] = {
    {"MUSIC", RollCommand::Music}, {"GRA", RollCommand::Gra},       {"WIN", RollCommand::Win},
    {"PUT", RollCommand::Put},     {"ERA", RollCommand::Era},       {"RESET", RollCommand::Reset},
    {"HOOK", RollCommand::Hook},   {"WAIT", RollCommand::Wait},     {"CENTER", RollCommand::Center},
};

struct PictureRollWord {
  const char* keyword;  // after the "@"
  PictureRollCommand id;
};

constexpr PictureRollWord kPictureRollWords[] = {
    {"GRA", PictureRollCommand::Gra},   {"WAIT", PictureRollCommand::Wait},
    {"MOJ", PictureRollCommand::Moj},   {"FONT", PictureRollCommand::Font},
    {"DARK", PictureRollCommand::Dark}, {"SIZE", PictureRollCommand::Size},
    {"WIN", PictureRollCommand::Win},   {"END", PictureRollCommand::End},
};

}  // namespace

// ---- The text roll ----------------------------------------------------------------------------

RollLine readRollLine(std::string_view line) {
  RollLine r;
  // An empty line, or one not starting with * or @, is text: command stays false and the whole
  // line is the argument.
  if (line.empty() || (line[0] != '*' && line[0] != '@')) {
    r.argument = line;
    return r;
  }
  r.command = true;
  size_t end = 1;
  while (end < line.size() && !isBlank(line[end])) ++end;
  const std::string_view word = line.substr(1, end - 1);
  // The argument starts one byte after the word, skipping exactly one blank or tab; further blanks
  // stay in it. Example: "*WAIT  30" gives the word WAIT and the argument " 30".
  r.argument = end < line.size() ? line.substr(end + 1) : std::string_view{};
  // An over-long word still counts as a command, with id Unknown.
  if (word.size() > kRollWordMax) return r;
  for (const RollWord& w : kRollWords)
    if (word.size() == std::string_view(w.word).size() && startsWithNoCase(word, w.word)) {
      r.id = w.id;
      break;
    }
  return r;
}

RollPicture readRollPicture(std::string_view argument) {
  RollPicture p;
  std::string_view rest;
  bool comma = false;
  p.name = trimTrailingBlanks(skipBlanks(beforeComma(argument, rest, comma)));
  // The mode is read only when more than blanks follows the comma; otherwise it keeps its default.
  if (comma && !skipBlanks(rest).empty()) p.mode = readArgumentNumber(rest);
  return p;
}

template <size_t N>
std::array<int32_t, N> readRollNumbers(std::string_view argument) {
  std::array<int32_t, N> values{};
  for (size_t i = 0; i < N; ++i) {
    std::string_view rest;
    bool comma = false;
    values[i] = readArgumentNumber(beforeComma(argument, rest, comma));
    // Values after the last field keep 0: "5,7" read as four numbers gives 5,7,0,0.
    if (!comma) break;
    argument = rest;
  }
  return values;
}

// The template is defined only in this file, so these two sizes are the only ones other files can
// use.
template std::array<int32_t, 3> readRollNumbers<3>(std::string_view);
template std::array<int32_t, 4> readRollNumbers<4>(std::string_view);

RollAlignment readRollAlignment(std::string_view letters) {
  // The start is left-aligned and not vertical, unlike the struct's defaults; each letter then
  // overrides, so "XR" ends up right-aligned.
  RollAlignment a{RollAlign::Left, false};
  for (size_t i = 0; i < letters.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(letters[i]);
    if (isSjisLeadByte(b)) {
      ++i;  // its second byte may look like a letter
      continue;
    }
    switch (upperAscii(char(b))) {
      case 'X': a.horizontal = RollAlign::Centre; break;
      case 'R': a.horizontal = RollAlign::Right; break;
      case 'Y': a.vertical = true; break;
      default: break;
    }
  }
  return a;
}

// ---- The picture roll -------------------------------------------------------------------------

PictureRollLine readPictureRollLine(std::string_view line) {
  PictureRollLine r;
  if (line.empty()) {
    r.kind = PictureRollLineKind::Empty;
    return r;
  }
  switch (line[0]) {
    // Braces are recognised by their first byte alone; the rest of such a line is ignored.
    case '{': r.kind = PictureRollLineKind::Clear; return r;
    case '}': r.kind = PictureRollLineKind::Ignored; return r;
    case '@': break;
    default:
      r.argument = line;
      return r;
  }
  // Every @ line is a Command; an unmatched keyword leaves command Unknown and the argument empty.
  r.kind = PictureRollLineKind::Command;
  const std::string_view rest = line.substr(1);
  for (const PictureRollWord& w : kPictureRollWords) {
    const size_t k = std::string_view(w.keyword).size();
    // A keyword matches only when the line ends right after it or a blank follows, so "@GRAX" is
    // not GRA.
    if (!startsWithNoCase(rest, w.keyword) || (rest.size() > k && !isBlank(rest[k]))) continue;
    r.command = w.id;
    r.argument = trimTrailingBlanks(skipBlanks(rest.substr(k)));
    break;
  }
  return r;
}

PictureRollPicture readPictureRollPicture(std::string_view argument) {
  PictureRollPicture p;
  std::string_view rest;
  bool comma = false;
  p.name = trimTrailingBlanks(skipBlanks(beforeComma(argument, rest, comma)));
  p.speedGiven = comma && !skipBlanks(rest).empty();
  if (p.speedGiven) p.speed = readArgumentNumber(rest);
  return p;
}

PlacedRollLine placePictureRollLine(std::string_view line, int32_t width, int32_t pitch) {
  PlacedRollLine placed{line, 0};
  // Only a leading < or > is removed from the text; < keeps offset 0.
  const char mark = line.empty() ? '\0' : line[0];
  if (mark == '<' || mark == '>') placed.text = line.substr(1);
  // The product is taken in 64 bits so that it cannot overflow, and free goes negative when the
  // text is wider than the area. Example: width 640 and 10 bytes at pitch 16 give free 480, so
  // centred text gets offset 240 and right-aligned text 480.
  const int64_t free = int64_t(width) - int64_t(placed.text.size()) * int64_t(pitch);
  if (mark == '>') placed.offset = free;
  else if (mark != '<') placed.offset = free / 2;  // truncated toward zero
  return placed;
}

}  // namespace corvid
