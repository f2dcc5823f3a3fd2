/*
 * Models the save/load list for the dialog layer. The constructor lays out the controls once.
 * open() rebuilds one Row per slot from SlotFiles and reapplies the kept sort. The DialogModel
 * calls route to select, act, writeComment and deleteRow. rows_ is indexed by slot minus one,
 * order_ holds slots in display order, and selected_ is a position in order_. After order_ or a
 * row's cells change, rebuildRows copies them into the list control.
 */
#include "screens/save_dialog.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "data/sjis.h"
#include "persist/save_slot.h"

namespace corvid {

namespace {

const char* const kActionId = "action";
const char* const kCommentButtonId = "commentButton";
const char* const kDeleteId = "delete";
const char* const kCloseId = "close";
const char* const kTitleId = "title";

// Sets only the id, kind, caption and rectangle; the constructor adds headers, maxBytes or
// isDefault to the copy.
DialogControl makeControl(const char* id, DialogControlKind kind, const char* caption, int x, int y,
                      int w, int h) {
  DialogControl c;
  c.id = id;
  c.kind = kind;
  c.caption = caption;
  c.x = x, c.y = y, c.width = w, c.height = h;
  return c;
}

// Case-insensitive for the single-byte letters, byte order otherwise.
int compareCells(const std::string& a, const std::string& b) {
  // Compares byte by byte up to the shorter length, then puts the shorter string first: "Abc"
  // against "abd" gives -1, and so does "ab" against "ABC".
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool parseSlot(const std::string& text, int& slot) {
  // Takes one or two decimal digits only: "7" and "07" give 7, while "", "100" and "-1" fail.
  if (text.empty() || text.size() > 2) return false;
  slot = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    slot = slot * 10 + (c - '0');
  }
  return true;
}

}  // namespace

// ---- Construction -------------------------------------------------------------------------------

SaveDialog::SaveDialog() {
  d_.width = 560;
  d_.height = 420;
  DialogControl list = makeControl(kListId, DialogControlKind::ListView, "", 8, 28, 544, 300);
  // The four headers match the four cells of every Row, and the widths add up to the list's 544.
  list.headers = {"スロット", "更新日時", "詳細", "ユーザーコメント"};
  list.columnWidths = {60, 140, 224, 120};
  DialogControl comment = makeControl(kCommentId, DialogControlKind::TextField, "", 8, 340, 300, 22);
  comment.maxBytes = int(kSlotCommentBytes);
  DialogControl action = makeControl(kActionId, DialogControlKind::Button, "", 468, 380, 84, 26);
  action.isDefault = true;
  d_.controls = {
      makeControl(kTitleId, DialogControlKind::Label, "", 8, 8, 200, 14),
      list,
      comment,
      makeControl(kCommentButtonId, DialogControlKind::Button, "コメント登録(最大全角15文字)", 316, 338, 236, 26),
      makeControl(kDeleteId, DialogControlKind::Button, "削除", 8, 380, 80, 26),
      makeControl(kCloseId, DialogControlKind::Button, "閉じる", 376, 380, 84, 26),
      action,
  };
}

DialogControl& SaveDialog::control(const char* id) {
  for (DialogControl& c : d_.controls)
    if (c.id == id) return c;
  return d_.controls.front();  // every id asked for is one of the constructor's
}

// ---- Opening and the result ---------------------------------------------------------------------

void SaveDialog::open(SaveDialogMode mode, SlotFiles& files) {
  mode_ = mode;
  files_ = &files;
  const char* verb = mode == SaveDialogMode::Save ? "セーブ" : "ロード";
  d_.kind = mode == SaveDialogMode::Save ? "save" : "load";
  d_.caption = verb;
  control(kTitleId).caption = verb;
  control(kActionId).caption = verb;
  control(kActionId).enabled = true;
  d_.closed = false;
  chosen_.reset();
  chosenComment_.clear();
  const int last = mode == SaveDialogMode::Save ? kLastSaveDialogSlot : kQuickSaveSlot;
  rows_.assign(size_t(last), Row{});
  for (int slot = 1; slot <= last; ++slot) {
    Row& row = rows_[size_t(slot - 1)];
    row.slot = slot;
    char number[16];
    // Two digits, so sorting the number column by bytes follows the slot numbers.
    std::snprintf(number, sizeof number, "%02d", slot);
    const std::optional<SlotSummary> s = files.summary(slot);
    row.saved = s.has_value();
    row.cells = s ? std::vector<std::string>{number, sjisToUtf8(s->date), sjisToUtf8(s->detail),
                                             sjisToUtf8(s->comment)}
                  : std::vector<std::string>{number, kEmptyRow, "", ""};
  }
  order_.clear();
  for (int slot = 1; slot <= last; ++slot) order_.push_back(slot);
  // Direction -1 keeps slot order; 0 or 1 reapplies the last header sort to the fresh cells, and
  // stable_sort keeps equal cells, such as the empty rows, in slot order.
  if (sortDirection_ >= 0) {
    const int column = sortColumn_;
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
      const int c = compareCells(rows_[size_t(a - 1)].cells[size_t(column)],
                                 rows_[size_t(b - 1)].cells[size_t(column)]);
      return sortDirection_ == 0 ? c < 0 : c > 0;
    });
  }
  rebuildRows();
  // selected_ is a position kept from the last opening, clamped to this mode's last row, so a
  // position only reachable when loading falls back to the last row when saving.
  select(std::min(selected_, last - 1));
}

void SaveDialog::rebuildRows() {
  DialogControl& list = control(kListId);
  list.rows.clear();
  for (int slot : order_) list.rows.push_back(rows_[size_t(slot - 1)].cells);
}

void SaveDialog::close() { d_.closed = true; }

// ---- Selection ------------------------------------------------------------------------------------

// The comment field shows the row's comment and the comment button is usable on a saved row;
// an empty row clears the field and disables the button.
void SaveDialog::select(int row) {
  if (row < 0 || row >= int(order_.size())) return;
  selected_ = row;
  control(kListId).value = row;
  const Row& r = selectedRowData();
  control(kCommentId).text = r.saved ? r.cells[3] : std::string();
  // act and writeComment use this Shift_JIS copy, not the field's UTF-8 text.
  comment_ = utf8ToSjis(control(kCommentId).text);
  control(kCommentButtonId).enabled = r.saved;
}

bool SaveDialog::selectSlot(int slot) {
  for (size_t i = 0; i < order_.size(); ++i)
    if (order_[i] == slot) {
      select(int(i));
      return true;
    }
  return false;
}

// ---- DialogModel ----------------------------------------------------------------------------------

void SaveDialog::setText(const std::string& id, const std::string& utf8) {
  if (id != kCommentId) return;
  std::string sjis;
  // Text without a strict Shift_JIS form is dropped whole, and the field and comment_ keep their
  // previous value.
  if (!utf8ToSjisStrict(utf8, sjis)) return;
  comment_ = slotComment(sjis);
  control(kCommentId).text = sjisToUtf8(comment_);
}

void SaveDialog::setValue(const std::string& id, int value) {
  if (id == kListId) select(value);
}

void SaveDialog::press(const std::string& id) {
  if (id == kActionId) act();
  else if (id == kCommentButtonId) writeComment();
  else if (id == kDeleteId) deleteRow();
  else if (id == kCloseId) close();
}

void SaveDialog::activateRow(const std::string& id, int row) {
  if (id != kListId || row < 0 || row >= int(order_.size())) return;
  select(row);
  act();
}

// The same header again turns the order round; another header sorts ascending.
void SaveDialog::sortBy(const std::string& id, int column) {
  if (id != kListId || column < 0 || column > 3) return;
  // The selection follows its slot: if position 0 held slot 5 and the sort moves slot 5 to
  // position 3, selected_ becomes 3.
  const int selectedSlot = order_.empty() ? 0 : order_[size_t(selected_)];
  // Only the same column while ascending turns descending; the first sort from -1 and a third
  // click on one header both give ascending.
  sortDirection_ = column == sortColumn_ && sortDirection_ == 0 ? 1 : 0;
  sortColumn_ = column;
  std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
    const int c = compareCells(rows_[size_t(a - 1)].cells[size_t(column)],
                               rows_[size_t(b - 1)].cells[size_t(column)]);
    return sortDirection_ == 0 ? c < 0 : c > 0;
  });
  rebuildRows();
  selectSlot(selectedSlot);
}

// Loading an empty row does nothing; otherwise the list closes and the caller acts.
void SaveDialog::act() {
  if (order_.empty()) return;
  const Row& r = selectedRowData();
  if (mode_ == SaveDialogMode::Load && !r.saved) return;
  chosen_ = r.slot;
  chosenComment_ = mode_ == SaveDialogMode::Save ? comment_ : std::string();
  // The action stays disabled until the next open, and the caller reads chosen() after the close.
  control(kActionId).enabled = false;
  close();
}

void SaveDialog::writeComment() {
  if (order_.empty() || !files_) return;
  Row& r = selectedRowData();
  // On a failed write the error goes to stderr and the cell keeps its old text.
  if (!r.saved) return;
  std::string error;
  if (!files_->writeComment(r.slot, comment_, &error)) {
    std::fprintf(stderr, "corvid: %s\n", error.c_str());
    return;
  }
  r.cells[3] = sjisToUtf8(comment_);
  rebuildRows();
}

void SaveDialog::deleteRow() {
  if (order_.empty() || !files_) return;
  Row& r = selectedRowData();
  std::string error;
  if (!files_->remove(r.slot, &error)) {
    std::fprintf(stderr, "corvid: %s\n", error.c_str());
    return;
  }
  r.saved = false;
  // The slot number cell stays, and the row keeps its list position until the next sort or
  // opening.
  r.cells = {r.cells[0], kEmptyRow, "", ""};
  rebuildRows();
  // Selecting the same position again clears the comment field and disables the comment button for
  // the now empty row.
  select(selected_);
}

bool SaveDialog::scriptedAnswer(const std::vector<std::string>& words) {
  if (words.size() < 2) return false;
  int slot;
  // A bad number or a slot not listed in this mode counts as answered; the slot is selected before
  // the word is checked, so an unknown word returns false after moving the selection.
  if (!parseSlot(words[1], slot) || !selectSlot(slot)) return true;  // a row not listed: nothing
  if (words[0] == "slot") {
    // When loading, the text reaches the field but act passes no comment on.
    if (words.size() == 4 && words[2] == "text") setText(kCommentId, words[3]);
    act();
  } else if (words[0] == "comment" && words.size() == 3) {
    setText(kCommentId, words[2]);
    writeComment();
  } else if (words[0] == "delete") {
    deleteRow();
  } else {
    return false;
  }
  return true;
}

}  // namespace corvid
