/*
 * Finds the translatable pieces of a script, namely speaker names, choice texts, title arguments
 * and message lines, and checks a translation against its source. translatableTexts walks the
 * lines in order and carries the current speaker and voice from one message to the next until a
 * page end clears them. Each TranslatableText keeps a prefix, so its line can be rebuilt as prefix
 * plus text. checkTranslation refuses line breaks, compares inline marks, parses the rebuilt line
 * again and tests it for Shift_JIS.
 */
#include "script_translation.h"

#include <cstring>

#include "data/sjis.h"
#include "script/command_table.h"

namespace corvid::tool {

namespace {

// First bytes that make a line something other than message text.
bool startsAnotherKind(std::string_view line) {
  return !line.empty() && std::strchr("!:;}{=\\~+>*@", line[0]) != nullptr;
}

// True when the text starts with six bytes: the three bytes of "＄", then a three-byte sequence
// whose last byte lies in 0x90..0x99. Only the start is tested, so it works both on a whole
// speaker name and on a suffix inside inlineMarks.
bool isNameSlot(std::string_view text) {
  return text.size() >= 6 && text.substr(0, 3) == "＄" && text.substr(3, 2) == "\xEF\xBC" &&
         static_cast<unsigned char>(text[5]) >= 0x90 && static_cast<unsigned char>(text[5]) <= 0x99;
}

// "[cv NAME]" in a line, or empty.
std::string voiceTag(std::string_view line) {
  // Returns the name from the first "[cv " tag and passes over other brackets; "Hi[cv amy] x"
  // gives "amy". An unclosed tag yields the rest of the line.
  for (size_t at = line.find('['); at != std::string_view::npos; at = line.find('[', at + 1)) {
    if (line.size() - at < 4 || line.substr(at + 1, 3) != "cv ") continue;
    const size_t end = line.find(']', at);
    return std::string(line.substr(at + 4, end == std::string_view::npos ? end : end - at - 4));
  }
  return "";
}

// A choice line's text after its conditions; false for a line that holds no text to translate.
bool choiceText(std::string_view line, size_t& textStart) {
  // The caller has matched '{'; a ':' as the second byte means the line has no text. Parenthesised
  // conditions are skipped, so "{(a)(b)Go" gives textStart 7 and the text "Go". An unclosed
  // condition gives false.
  if (line.size() < 2 || line[1] == ':') return false;
  size_t at = 1;
  while (at < line.size() && line[at] == '(') {
    const size_t close = line.find(')', at);
    if (close == std::string_view::npos) return false;
    at = close + 1;
  }
  const std::string_view text = line.substr(at);
  if (text.empty()) return false;
  // Text opening with '$' or '@' followed by a digit is not treated as translatable.
  if ((text[0] == '$' || text[0] == '@') && text.size() > 1 && std::isdigit(uint8_t(text[1])))
    return false;
  textStart = at;
  return true;
}

bool isPageEnd(std::string_view line) {
  return !line.empty() && (line[0] == '\\' || line[0] == '~' || line[0] == '+');
}

}  // namespace

// Splits on '\n' and strips one trailing '\r'. A final newline adds no empty last line, but
// "a\n\nb" keeps the empty line between.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<TranslatableText> translatableTexts(const std::vector<std::string>& lines) {
  std::vector<TranslatableText> texts;
  std::string speaker, voice;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const int number = int(i) + 1;
    // Blank lines keep the speaker and voice; a page-end line clears them.
    if (line.empty() || isPageEnd(line)) {
      if (!line.empty()) speaker.clear(), voice.clear();
      continue;
    }
    // The speaker is remembered even when it is a name slot, so the following messages carry it,
    // but a slot is not offered for translation.
    if (line[0] == '>') {
      speaker = line.substr(1);
      if (!speaker.empty() && !isNameSlot(speaker))
        texts.push_back({TextKind::Speaker, number, ">", speaker, "", ""});
      continue;
    }
    if (line[0] == '{') {
      size_t start = 0;
      if (choiceText(line, start))
        texts.push_back({TextKind::Choice, number, line.substr(0, start), line.substr(start), "", ""});
      continue;
    }
    // Commands yield text only for Title, whose prefix is the line minus its argument. A Cv
    // command sets the voice for the messages that follow.
    if (line[0] == '*' || line[0] == '@') {
      const std::string_view command = std::string_view(line).substr(1);
      const auto id = matchCommand(command);
      if (id == CommandId::Cv) voice = std::string(commandArguments(*id, command));
      if (id != CommandId::Title) continue;
      const std::string_view argument = commandArguments(*id, command);
      if (!argument.empty())
        texts.push_back({TextKind::Title, number, line.substr(0, line.size() - argument.size()),
                         std::string(argument), "", ""});
      continue;
    }
    if (startsAnotherKind(line)) continue;
    const std::string tagged = voiceTag(line);
    // A "[cv ...]" tag in the line wins over the voice set by a command.
    texts.push_back({TextKind::Message, number, "", line, speaker, tagged.empty() ? voice : tagged});
    // A message holding '\' or "▼" ends its page: it keeps the speaker and voice, and the lines
    // after it start without them.
    if (line.find('\\') != std::string::npos || line.find("▼") != std::string::npos)
      speaker.clear(), voice.clear();
  }
  return texts;
}

std::string textContext(std::string_view script, int line) {
  return std::string(script) + ":" + std::to_string(line);
}

// Lists the marks in order: "[...]" kept whole, any "<...>" recorded only as "<ruby>" so its
// contents may differ, '%' with its digits, '\\', three symbols, and name slots. An unclosed
// bracket runs to the end. For example, "Hi%1\\" gives "%1" and "\\".
std::vector<std::string> inlineMarks(std::string_view text) {
  std::vector<std::string> marks;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '[' || c == '<') {
      const size_t end = text.find(c == '[' ? ']' : '>', i);
      const size_t stop = end == std::string_view::npos ? text.size() : end + 1;
      marks.emplace_back(c == '[' ? text.substr(i, stop - i) : std::string_view("<ruby>"));
      i = stop;
    } else if (c == '%') {
      size_t j = i + 1;
      while (j < text.size() && std::isdigit(uint8_t(text[j]))) ++j;
      marks.emplace_back(text.substr(i, j - i));
      i = j;
    } else if (c == '\\') {
      marks.emplace_back("\\");
      ++i;
    } else if (text.substr(i, 3) == "▼" || text.substr(i, 3) == "▽" || text.substr(i, 3) == "〓") {
      marks.emplace_back(text.substr(i, 3));
      i += 3;
    } else if (isNameSlot(text.substr(i))) {
      marks.emplace_back(text.substr(i, 6));
      i += 6;
    } else {
      ++i;
    }
  }
  return marks;
}

namespace {

// Puts spaces between the marks and gives "none" for an empty list, for the error text.
std::string joined(const std::vector<std::string>& marks) {
  std::string out;
  for (const std::string& m : marks) out += (out.empty() ? "" : " ") + m;
  return out.empty() ? "none" : out;
}

}  // namespace

std::string checkTranslation(const TranslatableText& source, std::string_view translation) {
  if (translation.find_first_of("\r\n") != std::string_view::npos)
    return "the translation has a line break (a script line holds one line)";
  const auto want = inlineMarks(source.text), got = inlineMarks(translation);
  if (want != got)
    return "the inline marks differ: the source has " + joined(want) + ", the translation " +
           joined(got);
  // Put in its place, the line must read back as the same kind of text, the translation its
  // text: a message may not start like a command or a label, a choice like a condition.
  const std::vector<TranslatableText> again =
      translatableTexts({source.prefix + std::string(translation)});
  // The rebuilt line must yield exactly one text of the source's kind, equal to the translation. A
  // message translated to start with '*' would read as a command and is refused.
  if (again.size() != 1 || again[0].kind != source.kind || again[0].text != translation)
    return "the translation would not be read back as the same text (it is empty or starts "
           "with a mark of another kind of line)";
  std::string sjis;
  if (!utf8ToSjisStrict(translation, sjis))
    return "the translation has a character that Shift_JIS cannot hold";
  return "";
}

}  // namespace corvid::tool
