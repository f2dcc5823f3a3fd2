// Checking one script line by line, by the rules the interpreter plays it with.
//
// Sections: what is reported; the linter (lines, commands, text, targets).

#include "script/script_lint.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "data/game_config.h"
#include "data/sjis.h"
#include "script/choice_blocks.h"
#include "script/command_table.h"
#include "script/expression.h"
#include "script/interpreter.h"
#include "script/message_stream.h"
#include "script/page_fit.h"

namespace corvid {

// Case-sensitive, so the caller passes the name already upper-cased. A name is a definition
// section if it equals one of the seven fixed names or starts with an underscore. For example
// "_CONFIG" is one through the underscore rule, while "VIEW_3" is not.
bool isDefinitionSection(std::string_view upperName) {
  for (const char* name : {"VIEW", "VIEW_1", "VIEW_2", "MAP", "EFFECT", "SELTREE", "SYS_FLASHBAK"})
    if (upperName == name) return true;
  return !upperName.empty() && upperName[0] == '_';
}

namespace {

// ---- What is reported ---------------------------------------------------------------------------

std::string quoted(std::string_view sjisText) { return "\"" + sjisToUtf8(sjisText) + "\""; }

// The first problem an expression, statement or condition check ran into.
struct FirstProblem final : VariableObserver {
  // Only the first reported problem is kept, because later reports are dropped once this is
  // non-empty. Empty means the check reported nothing.
  std::string what;
  // Assignments to system variables during a check do not matter to the lint, so they are ignored.
  void systemVariableAssigned(int) override {}
  void ignoredError(std::string_view problem, std::string_view) override {
    if (what.empty()) what = problem;
  }
};

// ---- The linter -----------------------------------------------------------------------------------

class Linter {
 public:
  // The page fit exists only when a configuration is given. Its messages go through add(), so each
  // carries the value of line_ at the moment it is reported.
  Linter(const ScriptSource& scripts, const ReferenceCheck* references, const TextFit* fit)
      : scripts_(scripts), references_(references), fit_(fit) {
    if (fit && fit->config)
      pageFit_.emplace(*fit->config, [this](std::string message) { add(std::move(message)); });
  }

  std::vector<LintFinding> run(std::span<const uint8_t> bytes) {
    if (bytes.size() > size_t(kScriptImageBytes)) {
      line_ = 1;
      add("script larger than 262144 bytes: the engine refuses it");
      return findings_;
    }
    image_.allocate(bytes.size());
    image_.assign(bytes);
    for (int32_t pos = 0; pos < image_.size();) {
      int32_t next = 0;
      const std::string_view line = image_.lineAt(pos, &next);
      ++line_;
      // The test is >=, so a line exactly kLineBufferBytes long is already reported.
      if (line.size() >= kLineBufferBytes) add("line longer than 2047 bytes: the engine cuts it");
      lintLine(line, next);
      // The page fit sees every line, commands included, after lintLine(). Its findings for a line
      // therefore follow that line's own findings.
      if (pageFit_) pageFit_->line(line);
      pos = next;
    }
    // This is checked once, after the walk, so the finding lands on the last line counted.
    if (!bytes.empty() && bytes.back() != 0) add("last line without its NUL");
    return findings_;
  }

 private:
  void add(std::string message) { findings_.push_back({line_, std::move(message)}); }

  // `next` is the position after the line, where constructs that follow it begin.
  void lintLine(std::string_view line, int32_t next) {
    // Empty lines need no check; the dispatch below goes by the first byte.
    if (line.empty()) return;
    switch (line[0]) {
      case '!': statements(line.substr(1)); return;
      case '*':
      case '@': command(line, next); return;
      case '{': blockCondition(line); return;
      // Lines starting with these bytes get no check here. Any other first byte is taken as
      // message text.
      case ':': case ';': case '}': case '=': case '\\': case '~': case '+': case '>':
        return;
      default: text(line); return;
    }
  }

  // The command is matched on the text after its first byte, but an unknown one is reported with
  // the whole line. References are checked for every known command before its own checks, so their
  // findings come first on the line.
  void command(std::string_view line, int32_t next) {
    const std::string_view text = line.substr(1);
    const std::optional<CommandId> id = matchCommand(text);
    if (!id) {
      add("unknown command " + quoted(line));
      return;
    }
    const std::string_view arguments = commandArguments(*id, text);
    references(*id, arguments);
    switch (*id) {
      // The label is searched for in this script, from its start.
      case CommandId::Go:
        label("go", arguments, image_, {});
        return;
      case CommandId::If:
        ifLine(line, arguments, next);
        return;
      case CommandId::Calc:
        statements(arguments);
        return;
      // The expression is checked only when the command carries one. The closing line is sought
      // from the line after this one.
      case CommandId::Cjmp:
        if (commandHasExpression(*id, text)) expression(arguments);
        closing(next, "cjmp without the closing \"}\" of its construct");
        return;
      case CommandId::Select:
        if (commandHasExpression(*id, text)) expression(arguments);
        closing(next, "select without the closing \"}\" of its choice blocks");
        // choiceBlocks() fills blocks_, which choiceWidths() then reads, so the two calls must
        // stay in this order.
        choiceBlocks(next, ChoiceBlockKind::Select);
        choiceWidths();
        return;
      case CommandId::ClickMap:
        closing(next, "clickmap without the closing \"}\" of its choice blocks");
        clickMap(arguments, choiceBlocks(next, ChoiceBlockKind::ClickMap));
        return;
      // Without an argument, any later "}" line closes the switch. With one, "}:" followed by that
      // name must appear after this line.
      case CommandId::Switch:
        if (arguments.empty()) closing(next, "switch without the closing \"}\" of its blocks");
        else if (image_.findMarkedName(next, "}:", arguments) < 0)
          add("switch without its closing \"}:" + sjisToUtf8(arguments) + "\"");
        return;
      case CommandId::Chain:
        scriptTarget("chain", arguments, kChainExamined);
        return;
      case CommandId::Call:
        // "$d" names the script by a string slot, known only when played.
        if (!arguments.empty() && arguments[0] == '$') return;
        scriptTarget("call", arguments, kCallExamined);
        return;
      default:
        return;
    }
  }

  // The condition of `if`, then its target as the interpreter finds it.
  void ifLine(std::string_view line, std::string_view arguments, int32_t next) {
    // The target is what follows the first ")" found within the first 200 bytes, past any spaces.
    // For example, with ")" at index 10 and three spaces after it, the target starts at index 14.
    // A target starting with "*", "@" or "!" is linted as a line of its own; anything else is
    // taken as a label.
    condition(arguments);
    const size_t limit = std::min(line.size(), size_t(200));
    size_t i = line.find(')');
    if (i == std::string_view::npos || i >= limit) return;
    ++i;
    while (i < limit && line[i] == ' ') ++i;
    if (i >= limit) return;
    const std::string_view target = line.substr(i);
    if (target[0] == '*' || target[0] == '@' || target[0] == '!') {
      if (target.size() > 199) add("if target longer than 199 bytes: the engine does not run it");
      else lintLine(target, next);
      return;
    }
    label("if", target, image_, {});
  }

  // "{(" condition of a choice, "{:name(" condition of a switch case.
  void blockCondition(std::string_view line) {
    // For "{(", the condition starts at the "(". For "{:name(", it starts at the first "(". Other
    // "{" lines are not checked.
    if (line.size() > 1 && line[1] == '(') {
      condition(line.substr(1));
      return;
    }
    const size_t open = line.find('(');
    if (line.size() > 1 && line[1] == ':' && open != std::string_view::npos)
      condition(line.substr(open));
  }

  // Message text: the expressions of "[?...]" tags and what the picture and voice tags name.
  // The walk goes by characters, as streaming does, so the second byte of a double-byte
  // character is never taken for a "[".
  void text(std::string_view line) {
    // Bytes 0x20 to 0x7E advance one byte and every other byte advances two, control bytes
    // included. So in a pair such as 0x83 0x5B, the trailing 0x5B is skipped rather than read as
    // "[".
    for (size_t i = 0; i < line.size();) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if (c == '[') tag(line.substr(i + 1));
      i += c >= 0x20 && c <= 0x7E ? 1 : 2;
    }
  }

  // `rest`: the text after the "[". The argument is cut as the interpreter cuts it.
  void tag(std::string_view rest) {
    const std::optional<MessageTagMatch> tag = matchMessageTag(rest);
    if (!tag) return;
    const size_t close = rest.find(']');
    const size_t end = close == std::string_view::npos ? rest.size() : close;
    // The argument starts after the tag name plus one separator, unless it follows the name
    // directly. The start is clamped to the "]" or the end. For example, with nameLength 3 and
    // rest "abc def]", start is 4 and end is 7, giving "def".
    const size_t start = std::min(tag->nameLength + (tag->argumentRightAfter ? 0 : 1), end);
    const std::string_view argument = rest.substr(start, end - start);
    switch (tag->tag) {
      case MessageTag::Expression: expression(argument); return;
      case MessageTag::Gra: references(CommandId::Gra, argument); return;
      case MessageTag::Spr: references(CommandId::Spr, argument); return;
      case MessageTag::Bg: references(CommandId::Bg, argument); return;
      case MessageTag::Clrb: references(CommandId::Clrb, argument); return;
      case MessageTag::Voice: references(CommandId::Cv, argument); return;
      default: return;
    }
  }

  void references(CommandId id, std::string_view arguments) {
    // Without a checker, names of pictures and sounds go unchecked.
    if (!references_) return;
    for (std::string& problem : references_->check(id, arguments)) add(std::move(problem));
  }

  void expression(std::string_view text) {
    // Only whether the expression reads is used; its value is thrown away.
    if (evaluateExpression(text, vars_, random_).valid) return;
    add("malformed expression " + quoted(text));
  }

  void statements(std::string_view text) {
    FirstProblem problem;
    // The statements really run against the scratch variables, so what they assign carries over to
    // the checks of later lines.
    runStatements(text, vars_, random_, &problem);
    if (!problem.what.empty()) add("malformed statement " + quoted(text) + ": " + problem.what);
  }

  void condition(std::string_view text) {
    FirstProblem problem;
    if (conditionWellFormed(text, &problem)) return;
    // The condition is shown only up to and including its first ")", so the rest of the line stays
    // out of the message.
    const size_t close = text.find(')');  // the condition ends there
    const std::string_view shown = close == std::string_view::npos ? text : text.substr(0, close + 1);
    add("malformed condition " + quoted(shown) + ": " + problem.what);
  }

  // The blocks as the engine reads them, every condition taken as true; returns their count.
  int32_t choiceBlocks(int32_t from, ChoiceBlockKind kind) {
    struct AllHold final : BlockConditions {
      bool holds(std::string_view) override { return true; }
    } conditions;
    // With every condition held, all blocks are read and counted. blocks_ is reused by each call.
    readChoiceBlocks(image_, from, kind, vars_, conditions, blocks_);
    if (blocks_.overflow) add("more than 32 choice blocks: the engine reads only the first 32");
    if (blocks_.textCut) add("choice text longer than 63 bytes: the engine cuts it");
    return blocks_.count;
  }

  // The definition in the section "map", and a block for each of its regions.
  void clickMap(std::string_view name, int32_t blocks) {
    // There are three outcomes: no "map" section, no definition of this name in it, or a
    // comparison of its region lines and blocks with its count.
    const ScriptImage* map = script("map");
    if (!map) {
      add("clickmap " + quoted(name) + " without the section \"map\": the engine refuses it");
      return;
    }
    ClickMapDefinition definition;
    if (!readClickMap(*map, name, definition)) {
      add("clickmap " + quoted(name) + " that the section \"map\" does not hold: the engine refuses it");
      return;
    }
    if (definition.count < definition.declared)
      add("clickmap " + quoted(name) + " has fewer region lines than its count");
    if (blocks < definition.count)
      add("clickmap " + quoted(name) + ": regions without a block cannot be picked");
    else if (blocks > definition.count)
      add("clickmap " + quoted(name) + ": more blocks than regions; the extra ones never run");
  }

  // A construct that must end with a line beginning with "}" after `from`.
  void closing(int32_t from, const char* message) {
    // Any later line starting with "}" counts, even one that belongs to another construct.
    if (image_.nextLineStartingWith(from, '}') < 0) add(message);
  }

  void label(const char* kind, std::string_view name, const ScriptImage& image,
             std::string_view script) {
    // The search starts at position 0, so labels before the jump count too. The script name is
    // added to the message only for a jump into another script.
    if (image.findMarkedName(0, ":", name) >= 0) return;
    std::string message = std::string(kind) + " to a missing label " + quoted(name);
    if (!script.empty()) message += " in " + quoted(script);
    add(message);
  }

  void scriptTarget(const char* kind, std::string_view arguments, size_t examined) {
    const ScriptArgument argument = splitScriptArgument(arguments, examined);
    // The length is checked before the lookup, so an over-long name never reaches the archives.
    if (argument.name.size() > kScriptNameBytes) {
      add(std::string(kind) + " to a script name longer than 29 bytes: the engine refuses it");
      return;
    }
    const ScriptImage* target = script(argument.name);
    if (!target) {
      add(std::string(kind) + " to a missing script " + quoted(argument.name));
      return;
    }
    if (argument.hasLabel) label(kind, argument.label, *target, argument.name);
  }

  // Another script, read once; null when no data archive holds it (or it cannot be used).
  const ScriptImage* script(std::string_view name) {
    // The cache is keyed by the upper-cased name. Failed reads are cached as null too, so each
    // script is read at most once per lint. The read is capped at the image size, so an entry
    // larger than that also gives null.
    const std::string key = upperSjisName(name);
    auto it = others_.find(key);
    if (it != others_.end()) return it->second.get();
    std::unique_ptr<ScriptImage> image;
    EntryRead entry = scripts_.readScript(name, uint64_t(kScriptImageBytes));
    if (entry.ok()) {
      image = std::make_unique<ScriptImage>();
      image->allocate(entry.bytes.size());
      image->assign(entry.bytes);
    }
    return others_.emplace(key, std::move(image)).first->second.get();
  }

  const ScriptSource& scripts_;
  const ReferenceCheck* references_;
  const TextFit* fit_;
  std::optional<PageFit> pageFit_;
  ScriptImage image_;
  // The `select` texts just read against the bar the engine would draw them on.
  void choiceWidths() {
    // For example, with SELECT_EXPAND 10, a longest text of 20 bytes selects the wide bar. With
    // TX_PITCH_X 8, a 30-byte text is then 240 pixels wide.
    if (!fit_ || !fit_->config || fit_->barWidth <= 0) return;
    size_t longest = 0;
    for (int32_t k = 0; k < blocks_.count; ++k) longest = std::max(longest, blocks_.blocks[size_t(k)].text.view().size());
    const bool wide = int64_t(longest) >= 2 * int64_t(fit_->config->selectExpand);
    const int64_t bar = wide ? fit_->wideBarWidth : fit_->barWidth;
    for (int32_t k = 0; k < blocks_.count; ++k) {
      const std::string_view text = blocks_.blocks[size_t(k)].text.view();
      const int64_t width = int64_t(text.size()) * fit_->config->txPitchX;
      if (width > bar)
        add("choice text " + quoted(text) + " is " + std::to_string(width) +
            " pixels wide, wider than its bar of " + std::to_string(bar) + " pixels");
    }
  }

  int32_t line_ = 0;
  std::vector<LintFinding> findings_;
  // These are the other scripts read for chain and call targets. A null entry marks a script that
  // could not be read.
  std::map<std::string, std::unique_ptr<ScriptImage>> others_;
  VariableSpaces vars_;  // scratch: statements are run to be checked
  ChoiceBlocks blocks_;   // scratch of the choice-block reading
  RandomGenerator random_;
};

}  // namespace

std::vector<LintFinding> lintScript(std::span<const uint8_t> bytes, const ScriptSource& scripts,
                                    const ReferenceCheck* references, const TextFit* fit) {
  // A fresh Linter is made for each script, so no variables, cache or findings carry over between
  // scripts.
  return Linter(scripts, references, fit).run(bytes);
}

}  // namespace corvid
