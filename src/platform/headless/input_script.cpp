/*
 * Turns the text of a headless input file into a list of ScriptedEvent records. parseInputScript
 * strips comments, skips blank lines and hands each other line to a LineParser. The parser checks
 * the line's time, dispatches on the event word and appends one or more events. The first bad line
 * stops the whole parse with a message naming its number. keyFromName and keyName map key names to
 * Key values and back through one shared table.
 */
#include "platform/headless/input_script.h"

#include <charconv>
#include <sstream>

namespace corvid {

namespace {

struct NamedKey {
  const char* name;
  Key key;
};
// Named keys are matched exactly, case included, before keyFromName tries its single-character
// rule; keyName walks the same table, so each Key listed here reads back as the name given with
// it.
constexpr NamedKey kNamedKeys[] = {
    {"Return", Key::Return},       {"Escape", Key::Escape}, {"Tab", Key::Tab},
    {"Space", Key::Space},         {"BackSpace", Key::BackSpace}, {"Shift", Key::Shift},
    {"Control", Key::Control},     {"Left", Key::Left},     {"Right", Key::Right},
    {"Up", Key::Up},               {"Down", Key::Down},     {"F11", Key::F11},
};

// True only when the whole word is a decimal number that fits long long: "12x", an empty word or
// an overflowing one fails, because from_chars must reach the end without error; a leading '+' is
// not accepted either.
bool parseInt(const std::string& word, long long& out) {
  const char* end = word.data() + word.size();
  auto [p, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && p == end;
}

bool parseButton(const std::string& word, MouseButton& button) {
  if (word == "left") button = MouseButton::Left;
  else if (word == "right") button = MouseButton::Right;
  else if (word == "middle") button = MouseButton::Middle;
  else return false;
  return true;
}

// Splits on any whitespace that stream extraction skips, so runs of blanks collapse and no word is
// ever empty.
std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The text after the first `skip` words of the line, as written (for "text T..." answers).
std::string restOfLine(const std::string& line, size_t skip) {
  size_t pos = 0;
  // Each round skips the blanks before a word and then the word itself; running off the end means
  // the line has fewer than `skip` words. Unlike restAfter, all blanks before the text are
  // dropped: with skip 2, "10 menu   fsbar:A B" gives "fsbar:A B".
  for (size_t i = 0; i < skip; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return "";
  }
  pos = line.find_first_not_of(" \t", pos);
  if (pos == std::string::npos) return "";
  // A carriage return left by a CRLF file is trimmed along with trailing spaces and tabs.
  size_t end = line.find_last_not_of(" \t\r");
  return line.substr(pos, end - pos + 1);
}

// The text after the blank that follows the first `words` words, up to the end of the line
// without its trailing blanks; empty when the line has no more.
std::string restAfter(const std::string& line, size_t words) {
  size_t pos = 0;
  for (size_t i = 0; i < words; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return "";
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return "";
  }
  // Only one blank is stepped over, so any further leading blanks stay in the text: with words 3,
  // "5 dialog text  hi" gives " hi".
  ++pos;  // the one blank that separates
  const size_t end = line.find_last_not_of(" \t\r");
  // end < pos when only blanks follow the last counted word, so "5 dialog text " gives an empty
  // text.
  if (end == std::string::npos || end < pos) return "";
  return line.substr(pos, end - pos + 1);
}

// Parses one non-blank line into out_. ev_ carries the time and line number that parse sets into
// every event the line produces, so a click's down and up share one ms. The parser keeps a
// reference to the line, which must outlive it.
class LineParser {
 public:
  LineParser(const std::string& line, int lineNo, std::vector<ScriptedEvent>& out)
      : line_(line), words_(splitWords(line)), lineNo_(lineNo), out_(out) {}

  // Returns an error text, empty when the line was fine.
  std::string parse(uint32_t& lastMs) {
    long long ms;
    // Times outside 0..4294967295 are refused here, before the narrowing casts below, so
    // uint32_t(ms) never wraps.
    if (!parseInt(words_[0], ms) || ms < 0 || ms > 0xFFFFFFFFll) return "bad time '" + words_[0] + "'";
    // Equal times are allowed. lastMs belongs to the caller, so this order check spans the whole
    // file.
    if (uint32_t(ms) < lastMs) return "time goes backwards";
    lastMs = uint32_t(ms);
    if (words_.size() < 2) return "missing event";
    ev_.ms = uint32_t(ms);
    ev_.line = lineNo_;
    const std::string& name = words_[1];
    if (name == "click" || name == "rclick" || name == "mclick") return click(name);
    if (name == "down" || name == "up") return button(name == "down");
    if (name == "move") return move();
    if (name == "wheel") return wheel();
    if (name == "key" || name == "keydown" || name == "keyup") return key(name);
    if (name == "menu") return menu();
    if (name == "dialog") return dialog();
    if (name == "textinput" || name == "textedit") return typed(name);
    if (name == "shot" || name == "state") return file(name);
    if (name == "quit") return quit();
    if (name == "stall") return stall();
    return "unknown event '" + name + "'";
  }

 private:
  // Empty when the line has exactly n words after the time and the event name, e.g. "100 move 5 7"
  // for n 2; otherwise the message for this event word.
  std::string args(size_t n) {
    return words_.size() == n + 2 ? "" : "'" + words_[1] + "' takes " + std::to_string(n) +
                                             (n == 1 ? " argument" : " arguments");
  }
  // Callers have already checked the word count with args, so words at and at+1 exist. The ±100000
  // bound keeps the int casts exact.
  std::string point(size_t at, int& x, int& y) {
    long long vx, vy;
    if (!parseInt(words_[at], vx) || !parseInt(words_[at + 1], vy) || vx < -100000 ||
        vx > 100000 || vy < -100000 || vy > 100000)
      return "bad coordinates";
    x = int(vx);
    y = int(vy);
    return "";
  }
  void push(InputEvent input) {
    ev_.action = ScriptedEvent::Action::Input;
    ev_.input = std::move(input);
    out_.push_back(ev_);
  }
  std::string click(const std::string& name) {
    if (auto e = args(2); !e.empty()) return e;
    InputEvent in;
    if (auto e = point(2, in.x, in.y); !e.empty()) return e;
    in.button = name == "click" ? MouseButton::Left
                : name == "rclick" ? MouseButton::Right
                                   : MouseButton::Middle;
    in.type = InputEvent::Type::MouseDown;
    push(in);
    in.type = InputEvent::Type::MouseUp;
    push(in);
    return "";
  }
  std::string button(bool down) {
    if (auto e = args(3); !e.empty()) return e;
    InputEvent in;
    if (!parseButton(words_[2], in.button)) return "bad button '" + words_[2] + "'";
    if (auto e = point(3, in.x, in.y); !e.empty()) return e;
    in.type = down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
    push(in);
    return "";
  }
  std::string move() {
    if (auto e = args(2); !e.empty()) return e;
    InputEvent in;
    if (auto e = point(2, in.x, in.y); !e.empty()) return e;
    in.type = InputEvent::Type::MouseMove;
    push(in);
    return "";
  }
  std::string wheel() {
    if (auto e = args(1); !e.empty()) return e;
    long long n;
    if (!parseInt(words_[2], n) || n == 0 || n < -1000 || n > 1000) return "bad wheel count";
    InputEvent in;
    in.type = InputEvent::Type::Wheel;
    in.wheel = int(n);
    push(in);
    return "";
  }
  std::string key(const std::string& name) {
    if (auto e = args(1); !e.empty()) return e;
    InputEvent in;
    if (!keyFromName(words_[2], in.key, in.character)) return "unknown key '" + words_[2] + "'";
    // "key" gives a KeyDown and then a KeyUp at the same time; "keydown" and "keyup" give only
    // their one event.
    if (name != "keyup") {
      in.type = InputEvent::Type::KeyDown;
      push(in);
    }
    if (name != "keydown") {
      in.type = InputEvent::Type::KeyUp;
      push(in);
    }
    return "";
  }
  // The id is the rest of the line: "fsbar:Window モード" holds a blank.
  std::string menu() {
    // restOfLine drops the blanks before the id, so with at least three words the id is never
    // empty.
    if (words_.size() < 3) return "'menu' needs an item id";
    InputEvent in;
    in.type = InputEvent::Type::Menu;
    in.menuId = restOfLine(line_, 2);
    push(in);
    return "";
  }
  // The words after "dialog" as the open dialog takes them (DialogSession::answer); where an
  // answer ends in a text, that text is the rest of the line and the last word.
  std::string dialog() {
    if (words_.size() < 3) return "'dialog' needs an answer";
    const std::string& answer = words_[2];
    ev_.action = ScriptedEvent::Action::Dialog;
    // A slot number is one word from 0 to 99.
    const auto number = [&](size_t at) {
      long long n;
      return words_.size() > at && parseInt(words_[at], n) && n >= 0 && n <= 99;
    };
    if (answer == "ok" || answer == "cancel") {
      if (words_.size() != 3) return "'dialog " + answer + "' takes no more words";
      ev_.words = {answer};
    } else if (answer == "slot") {
      if (!number(3)) return "'dialog slot' needs a slot number";
      // The two forms are "dialog slot N" and "dialog slot N text T..."; the text after "text" may
      // be empty.
      if (words_.size() == 4) ev_.words = {answer, words_[3]};
      else if (words_[4] == "text") ev_.words = {answer, words_[3], "text", restAfter(line_, 5)};
      else return "'dialog slot N' takes only 'text T...' after it";
    } else if (answer == "comment" || answer == "delete") {
      if (!number(3)) return "'dialog " + answer + "' needs a slot number";
      // "comment" takes any text after the number, an empty one included, while "delete" takes
      // nothing more.
      if (answer == "delete" && words_.size() != 4) return "'dialog delete' takes one slot number";
      ev_.words = {answer, words_[3]};
      if (answer == "comment") ev_.words.push_back(restAfter(line_, 4));
    } else if (answer == "text" || answer == "press") {
      // "press" and "text" take the whole rest of the line, so an id or text may hold blanks; a
      // line that ends at the answer word gives an empty one.
      ev_.words = {answer, restAfter(line_, 3)};
    } else if (answer == "set") {
      if (words_.size() < 4) return "'dialog set' needs a control id";
      // The value is empty when the line ends at the control id.
      ev_.words = {answer, words_[3], restAfter(line_, 4)};
    } else if (answer == "focus") {
      if (words_.size() != 4) return "'dialog focus' needs one control id";
      ev_.words = {answer, words_[3]};
    } else {
      return "unknown dialog answer '" + answer + "'";
    }
    out_.push_back(ev_);
    return "";
  }
  // "textinput T" / "textedit T": the text is the rest of the line (empty ends the pre-edit).
  std::string typed(const std::string& name) {
    // No word count is checked: "textinput" alone yields an empty text.
    ev_.action = ScriptedEvent::Action::Dialog;
    ev_.words = {name, restAfter(line_, 2)};
    out_.push_back(ev_);
    return "";
  }
  std::string file(const std::string& name) {
    if (auto e = args(1); !e.empty()) return e;
    ev_.action = name == "shot" ? ScriptedEvent::Action::Shot : ScriptedEvent::Action::State;
    // args(1) has already limited the path to one word, so a path that holds a blank is refused.
    ev_.path = words_[2];
    out_.push_back(ev_);
    return "";
  }
  std::string quit() {
    if (auto e = args(0); !e.empty()) return e;
    ev_.action = ScriptedEvent::Action::Quit;
    out_.push_back(ev_);
    return "";
  }

  std::string stall() {
    if (auto e = args(1); !e.empty()) return e;
    long long n;
    // The 1..kMaxStallMs range keeps stallMs nonzero and within the header's bound.
    if (!parseInt(words_[2], n) || n < 1 || n > kMaxStallMs) return "bad stall time";
    ev_.action = ScriptedEvent::Action::Stall;
    ev_.stallMs = uint32_t(n);
    out_.push_back(ev_);
    return "";
  }

  const std::string& line_;
  std::vector<std::string> words_;
  int lineNo_;
  std::vector<ScriptedEvent>& out_;
  ScriptedEvent ev_;
};

// "#" at the start of a line or after a blank starts a comment that runs to the line's end.
std::string stripComment(const std::string& line) {
  // A '#' inside a word is kept, as in "shot a#b.png". "key #" cannot name the '#' key, because
  // that '#' follows a blank and starts a comment.
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
      return line.substr(0, i);
  return line;
}

}  // namespace

bool keyFromName(const std::string& name, Key& key, char& character) {
  for (const NamedKey& k : kNamedKeys) {
    if (name == k.name) {
      key = k.key;
      character = 0;
      return true;
    }
  }
  // Any other name must be one printable ASCII character. The space is outside this range; it has
  // its own name, "Space".
  if (name.size() != 1 || static_cast<unsigned char>(name[0]) < 0x21 ||
      static_cast<unsigned char>(name[0]) > 0x7E)
    return false;
  key = Key::Character;
  // Capital letters fold to lower case, so "A" and "a" give the same event (Key::Character, 'a'),
  // which keyName reads back as "a".
  character = (name[0] >= 'A' && name[0] <= 'Z') ? char(name[0] - 'A' + 'a') : name[0];
  return true;
}

std::string keyName(Key key, char character) {
  // The table lookup returns the first matching entry; Key::None, and any key the table lacks,
  // give an empty name.
  if (key == Key::Character) return std::string(1, character);
  for (const NamedKey& k : kNamedKeys)
    if (k.key == key) return k.name;
  return "";
}

bool parseInputScript(const std::string& text, std::vector<ScriptedEvent>& events,
                      std::string& error) {
  // Events gather in a local list and replace `events` only after every line has passed, so a
  // failure leaves the caller's list as it was.
  std::vector<ScriptedEvent> parsed;
  std::istringstream in(text);
  uint32_t lastMs = 0;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    // Every line is counted, comment and blank ones included, so the numbers in messages match the
    // file.
    ++lineNo;
    line = stripComment(line);
    // Blank by the word splitter's own rule (vertical tab and form feed too), so that a line
    // that is not blank always has its first word.
    if (line.find_first_not_of(" \t\n\v\f\r") == std::string::npos) continue;
    // The parser is a temporary for this one line; lastMs carries the previous time from line to
    // line.
    std::string problem = LineParser(line, lineNo, parsed).parse(lastMs);
    if (!problem.empty()) {
      error = "line " + std::to_string(lineNo) + ": " + problem;
      return false;
    }
  }
  events = std::move(parsed);
  return true;
}

}  // namespace corvid
