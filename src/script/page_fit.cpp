/*
 * Replays a script's lines through a GridTextSink that has its own variables, log and skip level,
 * so layout runs without an interpreter. line sorts each line by its first byte: page-end lines
 * mark the page ended, and a mode command sets the text mode. Name lines start a page, or in
 * full-screen mode are laid out inline, and the rest go to text. text walks the characters,
 * passing over marks and tags, and place checks the sink's row after each character against the
 * configured row limit.
 */
#include "script/page_fit.h"

#include "data/game_config.h"
#include "script/command_table.h"
#include "script/message_stream.h"

namespace corvid {

namespace {

// Two bytes as lead<<8|second; -1 when fewer than two remain, so no mark can match at the line's
// last byte.
int markAt(std::string_view text, size_t i) {
  if (i + 1 >= text.size()) return -1;
  return static_cast<unsigned char>(text[i]) << 8 | static_cast<unsigned char>(text[i + 1]);
}

int32_t numberArgument(std::string_view arguments) {
  int32_t n = 0;
  for (char c : arguments) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    // Stops once the value passes 1000000, so a long run of digits cannot overflow int32.
    if (n > 1000000) break;
  }
  return n;
}

}  // namespace

PageFit::PageFit(const GameConfig& config, std::function<void(std::string)> report)
    : config_(config), report_(std::move(report)), sink_(config, vars_, log_, skipLevel_) {}

void PageFit::line(std::string_view line) {
  if (line.empty()) {
    sink_.lineBreak();
    return;
  }
  switch (line[0]) {
    // The page stays open until text arrives; the next text line or name line then calls newPage.
    case '\\': case '~': case '+': pageEnded_ = true; return;
    case '*': case '@': {
      const std::string_view command = line.substr(1);
      const auto id = matchCommand(command);
      if (id == CommandId::Mode) {
        sink_.setTextMode(numberArgument(commandArguments(*id, command)));
        pageEnded_ = true;
      }
      return;
    }
    case '>':
      if (!fullScreen()) {
        // In window mode a name line places no character; it only begins the pending page.
        if (pageEnded_) newPage();
        return;  // the name has its own row 0
      }
      sink_.setNameInline(true);
      text(line.substr(1));
      sink_.setNameInline(false);
      return;
    case '!': case ':': case ';': case '}': case '{': case '=': return;
    default: text(line);
  }
}

void PageFit::newPage() {
  sink_.beginMessage();
  pageEnded_ = false;
  reported_ = false;
}

// The characters of a text line as the stream shows them; marks and tags take no place.
void PageFit::text(std::string_view line) {
  if (pageEnded_) newPage();
  for (size_t i = 0; i < line.size();) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    const int mark = markAt(line, i);
    if (c == '\\' || mark == kMarkPageEnd) {
      pageEnded_ = true;
      return;  // the rest of the line is dropped
    }
    if (mark == kMarkNewPage) {
      newPage();
      return;
    }
    if (c == '[' || c == '<') {
      const size_t end = line.find(c == '[' ? ']' : '>', i);
      if (c == '[') {
        const std::string_view tag = line.substr(i + 1);
        if (const auto match = matchMessageTag(tag)) {
          if (match->tag == MessageTag::WideOff) sink_.setWideSpacing(false);
          if (match->tag == MessageTag::WideOn) sink_.setWideSpacing(true);
        }
      }
      // An unclosed tag or ruby takes the rest of the line; break still ends the row with newLine.
      if (end == std::string_view::npos) break;
      i = end + 1;
      continue;
    }
    if (c == '%') {
      // '%' and its digits are a pause and take no place on the grid.
      for (++i; i < line.size() && line[i] >= '0' && line[i] <= '9';) ++i;
      continue;
    }
    if (mark == kMarkLineWait) {
      i += 2;
      continue;
    }
    if (mark == kMarkStringSlot) {
      // The string slot mark and its full-width digit span four bytes.
      i += 4;
      continue;
    }
    const int width = c >= 0x20 && c <= 0x7E ? 1 : 2;
    // A character whose second byte would lie past the line's end is not placed.
    if (i + size_t(width) > line.size()) break;
    place(line.data() + i, width);
    i += size_t(width);
  }
  sink_.newLine();
}

void PageFit::place(const char* bytes, int width) {
  sink_.placeCharacter(bytes, width);
  const bool full = fullScreen();
  const int32_t rows = full ? config_.mojiMax2Y : config_.mojiMaxY;
  // A row limit of zero or less turns the check off. With MOJI_MAX_Y 10, a character landing on
  // row 10 is reported, and reported_ then silences the rest of the page.
  if (reported_ || rows <= 0 || sink_.row() < rows) return;
  reported_ = true;
  report_(std::string("message text overflows the text window") +
          (full ? " in full-screen text mode: row " : ": row ") + std::to_string(sink_.row()) +
          (full ? ", past the MOJI_MAX2_Y of " : ", past the MOJI_MAX_Y of ") +
          std::to_string(rows) + " rows");
}

}  // namespace corvid
