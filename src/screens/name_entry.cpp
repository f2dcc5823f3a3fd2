#include "screens/name_entry.h"

#include <sstream>

#include "data/sjis.h"
#include "script/variables.h"

namespace corvid {

namespace {

const char* const kFieldIds[3] = {"name1", "name2", "name3"};
const char* const kDefaultButton = "default";
const char* const kOkButton = "ok";

DialogControl label(const char* caption, int x, int y, int w) {
  DialogControl c;
  c.kind = DialogControlKind::Label;
  c.caption = caption;
  c.x = x, c.y = y, c.width = w, c.height = 12;
  return c;
}

DialogControl textField(int k, int y) {
  DialogControl c;
  c.id = kFieldIds[k];
  c.kind = DialogControlKind::TextField;
  c.x = 40, c.y = y, c.width = 121, c.height = 20;
  return c;
}

DialogControl button(const char* id, const char* caption, int y, bool isDefault) {
  DialogControl c;
  c.id = id;
  c.kind = DialogControlKind::Button;
  c.caption = caption;
  c.x = 200, c.y = y, c.width = 84, c.height = 25;
  c.isDefault = isDefault;
  return c;
}

int fieldIndex(const std::string& id) {
  for (int k = 0; k < 3; ++k)
    if (id == kFieldIds[k]) return k;
  return -1;
}

}  // namespace

bool validPlayerName(std::string_view sjis) {
  if (sjis.empty() || sjis.size() > size_t(NameEntryDialog::kMaxNameBytes)) return false;
  // An odd length would end in half a character; fields only ever hold whole ones, but a
  // name is never stored broken.
  if (sjis.size() % 2 != 0) return false;
  for (size_t i = 0; i < sjis.size(); i += 2)
    if (!isSjisLeadByte(static_cast<unsigned char>(sjis[i]))) return false;
  return true;
}

// A dialog border without title-bar buttons, 292 x 125; the third field stands below the
// client area, hidden.
NameEntryDialog::NameEntryDialog(NameEntryContext context) : c_(std::move(context)) {
  d_.kind = "name";
  d_.caption = "名前の変更";
  d_.width = 292;
  d_.height = 125;
  d_.closeBox = false;
  d_.controls = {
      label("主人公の名前を入力してください。", 8, 8, 192),
      label("（全角６文字以内）", 8, 24, 184),
      label("苗字", 8, 52, 28),
      textField(0, 48),
      label("名前", 8, 80, 28),
      textField(1, 76),
      textField(2, 140),
      button(kDefaultButton, "デフォルト", 8, false),
      button(kOkButton, "ＯＫ", 92, true),
  };
  for (DialogControl& c : d_.controls)
    if (c.id == kFieldIds[2]) c.hidden = true;
}

void NameEntryDialog::open() {
  d_.closed = false;
  for (int k = 0; k < 3; ++k) setField(k, c_.vars.strings[size_t(k)]);
}

void NameEntryDialog::setField(int k, const std::string& sjis) {
  fields_[size_t(k)] = sjis;
  for (DialogControl& c : d_.controls)
    if (c.id == kFieldIds[k]) c.text = sjisToUtf8(sjis);
}

void NameEntryDialog::setText(const std::string& id, const std::string& utf8) {
  const int k = fieldIndex(id);
  std::string sjis;
  if (k < 0 || !utf8ToSjisStrict(utf8, sjis)) return;
  setField(k, sjis);
}

void NameEntryDialog::press(const std::string& id) {
  if (id == kDefaultButton) {
    for (int k = 0; k < 3; ++k) setField(k, c_.defaults[size_t(k)]);
  } else if (id == kOkButton) {
    accept();
  }
}

// Names in use are checked in order; each that passes is in effect at once. A refused name
// resets its field and ends the check. A name whose field the player cannot reach (the hidden
// third) is not refused when it fails: the player could never mend it and would be held in
// the dialog for good; it keeps the name in effect instead.
void NameEntryDialog::accept() {
  for (int k = 0; k < 3; ++k) {
    if (c_.defaults[size_t(k)].empty()) continue;
    const std::string t = fields_[size_t(k)];
    if (!validPlayerName(t)) {
      const DialogControl* f = d_.find(kFieldIds[k]);
      if (f && d_.unreachable(*f)) continue;
      setField(k, c_.vars.strings[size_t(k)]);
      return;
    }
    c_.holdName(k, t);
    c_.vars.setString(k, t);
  }
  c_.storeNames();
  d_.closed = true;
}

bool NameEntryDialog::scriptedAnswer(const std::vector<std::string>& words) {
  if (words.size() != 2 || words[0] != "text") return false;
  std::istringstream in(words[1]);
  int k = 0;
  for (std::string name; k < 3 && in >> name; ++k) {
    std::string sjis;
    // A text that Shift_JIS cannot hold is refused like the typing of it: the field keeps its text.
    if (utf8ToSjisStrict(name, sjis)) setField(k, sjis);
  }
  accept();
  return true;
}

}  // namespace corvid
