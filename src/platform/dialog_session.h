#pragma once
// What both back ends do with an open dialog besides drawing it: the keyboard focus and the
// caret of the text fields, the input method's pre-edit text, the editing keys, and the
// checks at the door (a text that Shift_JIS cannot hold or that passes the field's limit is
// refused, an item or row that does not exist is ignored, a slider is held in its range).
// The headless back end feeds it the input file's events; the real window its keys, typed
// text and the clicks ImGui reports.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/platform.h"

namespace corvid {

class DialogSession {
 public:
  explicit DialogSession(DialogModel& model);

  DialogModel& model() { return model_; }
  const DialogDescription& description() const { return model_.description(); }
  bool closed() const { return model_.description().closed; }

  // The focused text field's id (empty: none), the caret as a byte offset into its UTF-8 text,
  // and the input method's pre-edit text shown at the caret (not part of the text).
  const std::string& focus() const { return focus_; }
  size_t caret() const;
  const std::string& preedit() const { return preedit_; }

  // Focus to a reachable text field, the caret after its text. False for any other id.
  bool focusField(const std::string& id);
  void setCaret(size_t byteOffset);
  // Committed text typed at the caret of the focused field; refused whole when Shift_JIS
  // cannot hold it or the field's limit would be passed.
  bool typeText(const std::string& utf8);
  void setPreedit(const std::string& utf8) { preedit_ = utf8; }
  // A key pressed: BackSpace deletes the character before the caret, Left/Right move it by a
  // character, Tab moves the focus to the next text field, Return presses the default button,
  // Escape cancels (with a close box), a character key types itself.
  void keyDown(Key key, char character);

  // The player's changes through the controls (checked as above). False when refused.
  bool setText(const std::string& id, const std::string& utf8);
  bool setValue(const std::string& id, int value);
  bool pressButton(const std::string& id);
  bool pressCaption(const std::string& caption);
  bool pressDefault();
  void cancel();
  bool activateRow(const std::string& id, int row);
  bool sortBy(const std::string& id, int column);

  // The input file's dialog events, the words after "dialog" ("set ID VALUE", "press CAPTION",
  // "focus ID", "ok", "cancel", and the dialog's own answers), and "textinput T" /
  // "textedit T" in the same form. False when the event did nothing.
  bool answer(const std::vector<std::string>& words);

 private:
  const DialogControl* reachable(const std::string& id, DialogControlKind kind) const;
  const DialogControl* reachableValueControl(const std::string& id) const;

  DialogModel& model_;
  std::string focus_;
  size_t caret_ = 0;
  std::string preedit_;
};

// Whether `utf8` may stand in `field`: Shift_JIS holds every character and, with a limit, it
// takes at most that many bytes there.
bool dialogTextFits(const DialogControl& field, const std::string& utf8);

}  // namespace corvid
