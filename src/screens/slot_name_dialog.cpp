/*
 * Holds the slot-naming dialog's state. The constructor lays out the label, field, OK and Cancel;
 * open loads a Shift_JIS name, setText takes edits, and press or cancel settle result_ and close
 * the description. The field keeps two copies in step: text_ in Shift_JIS and the control's UTF-8
 * text.
 */
#include "screens/slot_name_dialog.h"

#include "data/sjis.h"
#include "screens/record_slots.h"

namespace corvid {

namespace {

const char* const kFieldId = "text";
const char* const kOkId = "ok";
const char* const kCancelId = "cancel";

DialogControl control(DialogControlKind kind, const char* id, const char* caption, int x, int y,
                      int w, int h) {
  DialogControl c;
  c.kind = kind;
  c.id = id;
  c.caption = caption;
  c.x = x, c.y = y, c.width = w, c.height = h;
  return c;
}

}  // namespace

SlotNameDialog::SlotNameDialog() {
  d_.kind = "slotName";
  d_.caption = "回想スロット";
  d_.width = 300;
  d_.height = 96;
  d_.controls = {
      control(DialogControlKind::Label, "", "回想スロットに名前を付けます（全角12文字まで）", 12, 10,
              276, 14),
      control(DialogControlKind::TextField, kFieldId, "", 12, 30, 276, 20),
      control(DialogControlKind::Button, kOkId, "OK", 120, 62, 80, 24),
      control(DialogControlKind::Button, kCancelId, "Cancel", 208, 62, 80, 24),
  };
  // field() depends on the order above: index 1 is the text field and index 2 is OK.
  field().maxBytes = kFieldBytes;
  d_.controls[2].isDefault = true;
}

DialogControl& SlotNameDialog::field() { return d_.controls[1]; }

void SlotNameDialog::open(const std::string& sjisName) {
  d_.closed = false;
  opening_ = sjisName;
  // An over-long name is cut with sjisCutLength to fit kFieldBytes before it is shown.
  text_ = sjisName.substr(0, sjisCutLength(sjisName, size_t(kFieldBytes)));
  field().text = sjisToUtf8(text_);
  // Closing without OK yields the opening name, uncut.
  result_ = opening_;
}

void SlotNameDialog::setText(const std::string& id, const std::string& utf8) {
  std::string sjis;
  // A rejected edit leaves both text_ and the shown text unchanged.
  if (id != kFieldId || !utf8ToSjisStrict(utf8, sjis) || sjis.size() > size_t(kFieldBytes)) return;
  text_ = sjis;
  field().text = utf8;
}

void SlotNameDialog::press(const std::string& id) {
  if (id == kOkId) {
    result_ = cutSlotName(text_);
    d_.closed = true;
  } else if (id == kCancelId) {
    cancel();
  }
}

void SlotNameDialog::cancel() {
  result_ = opening_;
  d_.closed = true;
}

bool SlotNameDialog::scriptedAnswer(const std::vector<std::string>& words) {
  if (words.size() != 2 || words[0] != "text") return false;
  std::string sjis;
  // This is checked here as well because setText reports nothing; without it, OK would keep the
  // old text.
  if (!utf8ToSjisStrict(words[1], sjis) || sjis.size() > size_t(kFieldBytes)) return false;
  setText(kFieldId, words[1]);
  press(kOkId);
  return true;
}

}  // namespace corvid
