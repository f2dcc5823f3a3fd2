/*
 * Lays out a message box as a dialog description: a text label sized from the text's line count
 * and widest line, and under it a centred OK button, plus a Cancel button for OK/Cancel boxes.
 * press and cancel record the answer in accepted_ and mark the description closed, which is what a
 * modal run of the dialog waits for.
 */
#include "platform/message_box_dialog.h"

#include <algorithm>

namespace corvid {

namespace {

constexpr int kMargin = 16;
constexpr int kButtonWidth = 96, kButtonHeight = 26;
constexpr int kLineHeight = 20;
constexpr int kCharacterWidth = 8;  // a half-width character's room; a full-width one takes two

// The text's lines, and its widest line in half-width columns (UTF-8: a character of three or
// more bytes counts as a full-width one).
int textColumns(const std::string& text, int& lines) {
  int widest = 0, columns = 0;
  // An empty text still counts as one line, with a width of 0.
  lines = 1;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++lines;
      columns = 0;
      ++i;
      continue;
    }
    // The UTF-8 lead byte gives the sequence length, and stepping by it skips the continuation
    // bytes. For example, "OK?\nはい" has 2 lines; the second line's 2 characters count 2 columns
    // each, so the widest line is 4.
    const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    columns += length >= 3 ? 2 : 1;
    widest = std::max(widest, columns);
    i += length;
  }
  return widest;
}

DialogControl button(const char* id, const char* caption, int x, int y, bool isDefault) {
  DialogControl b;
  b.id = id;
  b.kind = DialogControlKind::Button;
  b.caption = caption;
  b.x = x;
  b.y = y;
  b.width = kButtonWidth;
  b.height = kButtonHeight;
  b.isDefault = isDefault;
  return b;
}

}  // namespace

MessageBoxDialog::MessageBoxDialog(const std::string& text, const std::string& caption,
                                   MessageBoxButtons buttons)
    : okOnly_(buttons == MessageBoxButtons::Ok) {
  int lines = 1;
  const int textWidth = textColumns(text, lines) * kCharacterWidth;
  // Two buttons stand one margin apart.
  const int buttonsWidth = okOnly_ ? kButtonWidth : 2 * kButtonWidth + kMargin;
  description_.kind = "message";
  description_.caption = caption;
  // Example: "Hello" (5 columns, 40 px) in an OK/Cancel box gives a 208 px button row. So the
  // width is 240, the buttons' top 52 and the height 94, with OK at x 16 and Cancel at x 128.
  description_.width = std::max(textWidth, buttonsWidth) + 2 * kMargin;
  const int buttonsTop = kMargin + lines * kLineHeight + kMargin;
  description_.height = buttonsTop + kButtonHeight + kMargin;

  DialogControl label;
  label.id = "text";
  label.kind = DialogControlKind::Label;
  label.caption = text;
  label.x = kMargin;
  label.y = kMargin;
  label.width = description_.width - 2 * kMargin;
  label.height = lines * kLineHeight;
  description_.controls.push_back(label);
  const int left = (description_.width - buttonsWidth) / 2;
  description_.controls.push_back(button("ok", "OK", left, buttonsTop, true));
  if (!okOnly_)
    description_.controls.push_back(
        button("cancel", "キャンセル", left + kButtonWidth + kMargin, buttonsTop, false));
}

void MessageBoxDialog::press(const std::string& id) {
  // Any control id other than "ok" counts as a refusal.
  accepted_ = id == "ok";
  description_.closed = true;
}

void MessageBoxDialog::cancel() {
  // Closing without a button counts as OK only when OK is the box's only button.
  accepted_ = okOnly_;
  description_.closed = true;
}

}  // namespace corvid
