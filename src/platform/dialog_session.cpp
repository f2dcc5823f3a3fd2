/*
 * DialogSession turns player and scripted input into calls on a DialogModel, checking each change
 * against the model's description before the model's setter runs. The session keeps only the
 * focused field's id, a caret byte offset and the pre-edit text; every control's text and value
 * stay in the model. Because a handler can replace the text, caret() re-derives a character
 * boundary from the current text on each read. answer() maps script words onto the same checked
 * calls and hands unknown forms to the model's scriptedAnswer.
 */
#include "platform/dialog_session.h"

#include <algorithm>
#include <charconv>

#include "data/sjis.h"

namespace corvid {

namespace {

// A UTF-8 continuation byte has top bits 10; any other byte starts a character (in "é", C3 A9,
// only A9 matches).
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps back to the lead byte of the character before `at`, and 0 stays 0: in "aé" (61 C3 A9), at
// 3 goes to 2, a continuation, then to 1.
size_t previousCharacter(const std::string& s, size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && isContinuation(s[at])) --at;
  return at;
}

// Steps past one whole character; at or beyond the end it returns the size.
size_t nextCharacter(const std::string& s, size_t at) {
  if (at >= s.size()) return s.size();
  ++at;
  while (at < s.size() && isContinuation(s[at])) ++at;
  return at;
}

bool parseNumber(const std::string& word, int& out) {
  const char* end = word.data() + word.size();
  auto [p, ec] = std::from_chars(word.data(), end, out);
  // The whole word must be consumed, so "12x" is refused because parsing stops at the x.
  return ec == std::errc() && p == end && !word.empty();
}

}  // namespace

bool dialogTextFits(const DialogControl& field, const std::string& utf8) {
  std::string sjis;
  if (!utf8ToSjisStrict(utf8, sjis)) return false;
  // A limit of zero or below means none; the limit counts Shift_JIS bytes, not UTF-8 ones.
  return field.maxBytes <= 0 || sjis.size() <= size_t(field.maxBytes);
}

DialogSession::DialogSession(DialogModel& model) : model_(model) {
  // Focus starts on the first enabled, reachable text field in control order; with none, focus
  // stays empty.
  for (const DialogControl& c : description().controls) {
    if (c.kind == DialogControlKind::TextField && !description().unreachable(c) && c.enabled) {
      focusField(c.id);
      break;
    }
  }
}

const DialogControl* DialogSession::reachable(const std::string& id, DialogControlKind kind) const {
  const DialogControl* c = description().find(id);
  if (!c || c->kind != kind || !c->enabled || description().unreachable(*c)) return nullptr;
  return c;
}

// Unlike reachable(), any kind passes here, so callers decide by the control's kind.
const DialogControl* DialogSession::reachableValueControl(const std::string& id) const {
  const DialogControl* c = description().find(id);
  if (!c || !c->enabled || description().unreachable(*c)) return nullptr;
  return c;
}

// The caret stays on a character boundary of the text as it is now (a handler may have
// replaced the text since the caret was placed).
size_t DialogSession::caret() const {
  const DialogControl* field = description().find(focus_);
  // An empty or unknown focus gives caret 0.
  if (!field) return 0;
  size_t at = std::min(caret_, field->text.size());
  while (at > 0 && at < field->text.size() && isContinuation(field->text[at])) --at;
  return at;
}

bool DialogSession::focusField(const std::string& id) {
  const DialogControl* field = reachable(id, DialogControlKind::TextField);
  if (!field) return false;
  focus_ = id;
  caret_ = field->text.size();
  preedit_.clear();
  return true;
}

void DialogSession::setCaret(size_t byteOffset) {
  caret_ = byteOffset;
  // The stored offset is normalised at once, so caret_ holds a boundary within the current text.
  caret_ = caret();
}

bool DialogSession::typeText(const std::string& utf8) {
  const DialogControl* field = reachable(focus_, DialogControlKind::TextField);
  if (!field || utf8.empty()) return false;
  const size_t at = caret();
  std::string text = field->text;
  text.insert(at, utf8);
  // The whole new text is checked; when it is refused, text and caret stay as they were.
  if (!dialogTextFits(*field, text)) return false;
  model_.setText(focus_, text);
  caret_ = at + utf8.size();
  return true;
}

void DialogSession::keyDown(Key key, char character) {
  const DialogControl* field = reachable(focus_, DialogControlKind::TextField);
  switch (key) {
    case Key::BackSpace:
      if (field && caret() > 0) {
        // The deletion runs from the previous character's lead byte up to the caret, so one
        // multi-byte character goes at once.
        const size_t end = caret(), start = previousCharacter(field->text, end);
        std::string text = field->text;
        text.erase(start, end - start);
        model_.setText(focus_, text);
        caret_ = start;
      }
      return;
    case Key::Left:
      if (field) caret_ = previousCharacter(field->text, caret());
      return;
    case Key::Right:
      if (field) caret_ = nextCharacter(field->text, caret());
      return;
    case Key::Tab: {
      std::vector<std::string> fields;
      for (const DialogControl& c : description().controls)
        if (reachable(c.id, DialogControlKind::TextField)) fields.push_back(c.id);
      if (fields.empty()) return;
      auto it = std::find(fields.begin(), fields.end(), focus_);
      focusField(it == fields.end() || it + 1 == fields.end() ? fields.front() : *(it + 1));
      return;
    }
    case Key::Return: pressDefault(); return;
    case Key::Escape: cancel(); return;
    case Key::Space: typeText(" "); return;
    case Key::Character: typeText(std::string(1, character)); return;
    default: return;
  }
}

bool DialogSession::setText(const std::string& id, const std::string& utf8) {
  const DialogControl* field = reachable(id, DialogControlKind::TextField);
  if (!field || !dialogTextFits(*field, utf8)) return false;
  model_.setText(id, utf8);
  // The caret jumps to the end only when the field set is the focused one.
  if (id == focus_) caret_ = utf8.size();
  return true;
}

bool DialogSession::setValue(const std::string& id, int value) {
  const DialogControl* c = reachableValueControl(id);
  if (!c) return false;
  switch (c->kind) {
    // A check box takes any nonzero value as 1, choices and lists refuse out-of-range indexes, and
    // a slider clamps: with a range of 0 to 10, 15 becomes 10. Any other kind is refused.
    case DialogControlKind::CheckBox: value = value != 0 ? 1 : 0; break;
    case DialogControlKind::Choice:
      if (value < 0 || size_t(value) >= c->items.size()) return false;
      break;
    case DialogControlKind::Slider: value = std::clamp(value, c->minimum, c->maximum); break;
    case DialogControlKind::ListView:
      if (value < 0 || size_t(value) >= c->rows.size()) return false;
      break;
    default: return false;
  }
  model_.setValue(id, value);
  return true;
}

bool DialogSession::pressButton(const std::string& id) {
  if (!reachable(id, DialogControlKind::Button)) return false;
  model_.press(id);
  return true;
}

bool DialogSession::pressCaption(const std::string& caption) {
  for (const DialogControl& c : description().controls)
    if (c.kind == DialogControlKind::Button && c.caption == caption && pressButton(c.id)) return true;
  return false;
}

bool DialogSession::pressDefault() {
  for (const DialogControl& c : description().controls)
    if (c.kind == DialogControlKind::Button && c.isDefault && pressButton(c.id)) return true;
  return false;
}

void DialogSession::cancel() {
  // Without a close box, cancelling does nothing.
  if (description().closeBox) model_.cancel();
}

bool DialogSession::activateRow(const std::string& id, int row) {
  // The row is selected and range-checked first; the model hears of the activation only after that
  // succeeds.
  if (!setValue(id, row)) return false;
  model_.activateRow(id, row);
  return true;
}

bool DialogSession::sortBy(const std::string& id, int column) {
  const DialogControl* list = reachable(id, DialogControlKind::ListView);
  if (!list || column < 0 || size_t(column) >= list->headers.size()) return false;
  model_.sortBy(id, column);
  return true;
}

bool DialogSession::answer(const std::vector<std::string>& words) {
  // A closed dialog takes no events.
  if (words.empty() || closed()) return false;
  const std::string& verb = words[0];
  // Each verb needs its exact word count; any other count falls through to the model's own
  // answers.
  if (verb == "ok" && words.size() == 1) return pressDefault();
  if (verb == "cancel" && words.size() == 1) {
    cancel();
    return true;
  }
  if (verb == "press" && words.size() == 2) return pressCaption(words[1]);
  if (verb == "focus" && words.size() == 2) return focusField(words[1]);
  if (verb == "textinput" && words.size() == 2) return typeText(words[1]);
  if (verb == "textedit" && words.size() == 2) {
    if (!reachable(focus_, DialogControlKind::TextField)) return false;
    setPreedit(words[1]);
    return true;
  }
  if (verb == "set" && words.size() == 3) {
    const DialogControl* c = reachableValueControl(words[1]);
    if (!c) return false;
    // A text field takes the word as given; other controls need a whole integer.
    if (c->kind == DialogControlKind::TextField) return setText(words[1], words[2]);
    int value;
    return parseNumber(words[2], value) && setValue(words[1], value);
  }
  return model_.scriptedAnswer(words);
}

}  // namespace corvid
