#pragma once
// What a translator translates in a script, and the rules a translation must keep. Works on
// the source tree's form of a script: UTF-8 text, one line a line.
//
// Translatable texts, one per line: message lines, the speaker names of ">" lines (not the
// name slots "＄０" ... "＄９"), the texts of choice blocks ("{" lines, after their conditions;
// not "{:" names, "$n" slots or "@n" timers) and `title` texts. Each is named by a context
// "SCRIPT:LINE" that stays the same as long as the script keeps its lines, which a translated
// tree does.

#include <string>
#include <string_view>
#include <vector>

namespace corvid::tool {

enum class TextKind { Message, Speaker, Choice, Title };

struct TranslatableText {
  TextKind kind = TextKind::Message;
  int line = 0;         // 1-based line of the script
  std::string prefix;   // the line's bytes before the text: "", ">", "{(V1==2)", "*title "
  std::string text;     // the text itself
  std::string speaker;  // the speaker of a message (the name line before it on its page)
  std::string voice;    // the voice a message plays ([cv NAME] or the cv command before it)
};

std::vector<TranslatableText> translatableTexts(const std::vector<std::string>& lines);
// "SCRIPT:LINE".
std::string textContext(std::string_view script, int line);

// The inline marks of a text that a translation must keep, in order: tags "[...]", waits "%n",
// page ends "\", the marks "▼", "▽", "〓", name slots "＄n", and ruby "<...>" (its reading may
// be translated: only that a ruby stands there counts).
std::vector<std::string> inlineMarks(std::string_view text);

// Empty when `translation` may replace the text, else what is wrong with it: marks that differ
// from the source's, a line break, a line that would not read back as the same kind of text
// with the translation as its text (a message starting like a command, a choice like a
// condition), a character Shift_JIS cannot hold.
std::string checkTranslation(const TranslatableText& source, std::string_view translation);

// Splits UTF-8 text into lines ("\n" or "\r\n"; a last line without its end counts).
std::vector<std::string> splitLines(std::string_view text);

}  // namespace corvid::tool
