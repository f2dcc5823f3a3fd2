// The save/load list: its rows for saving and loading, empty rows, the row kept between
// openings, sorting by a header, the comment field and button, deletion, and the input file's
// answers.

#include "screens/save_dialog.h"

#include <gtest/gtest.h>

#include "data/sjis.h"
#include "platform/dialog_session.h"

namespace corvid {
namespace {

// A slot file whose header holds `title` and `comment`.
std::vector<uint8_t> slotFile(int day, const std::string& title, const std::string& comment = "") {
  // Slot file of the full slot size, zero-filled. The header built from the time and the Shift_JIS
  // title is copied to its start, and then the comment is put in.
  std::vector<uint8_t> file(slot_layout::kSlotBytes, 0);
  const auto header = slotHeader(SlotTime{2026, 1, day, 12, 0, 0}, utf8ToSjis(title), false);
  std::copy(header.begin(), header.end(), file.begin());
  putSlotComment(file, utf8ToSjis(comment));
  return file;
}

// Slots 2, 3 and 99 hold files on days 5, 9 and 7, so their date order is 2, 99, 3. Every other
// slot is empty.
struct DialogRig {
  MemoryFileSystem disk;
  SlotFiles files{"/d", disk};
  SaveDialog dialog;
  DialogRig() {
    disk.putFile(files.path(2), slotFile(5, "Beta", "b-note"));
    disk.putFile(files.path(3), slotFile(9, "alpha"));
    disk.putFile(files.path(99), slotFile(7, "Quick", "Quick Save"));
  }
  // Reads the list control's rows, the comment field's text and the comment button's enabled state
  // from the dialog's description.
  const std::vector<std::vector<std::string>>& rows() const {
    return dialog.description().find(SaveDialog::kListId)->rows;
  }
  std::string comment() const { return dialog.description().find(SaveDialog::kCommentId)->text; }
  bool commentButton() const { return dialog.description().find("commentButton")->enabled; }
};

TEST(SaveDialog, RowsForSavingAndLoading) {
  DialogRig rig;
  rig.dialog.open(SaveDialogMode::Save, rig.files);
  EXPECT_EQ(rig.dialog.description().kind, "save");
  EXPECT_EQ(rig.dialog.description().caption, "セーブ");
  // Saving lists slots 1 to 98. An empty row reads " 未登録" with a blank date and comment, and the
  // title is shown after a leading space.
  ASSERT_EQ(rig.rows().size(), 98u);
  EXPECT_EQ(rig.rows()[0], (std::vector<std::string>{"01", " 未登録", "", ""}));
  EXPECT_EQ(rig.rows()[1], (std::vector<std::string>{"02", "2026/01/05 12:00:00", " Beta", "b-note"}));
  EXPECT_EQ(rig.rows()[97][0], "98");
  rig.dialog.open(SaveDialogMode::Load, rig.files);
  // Loading adds slot 99 as a 99th row at the end.
  ASSERT_EQ(rig.rows().size(), 99u);
  EXPECT_EQ(rig.rows()[98][3], "Quick Save");
}

TEST(SaveDialog, TheRowSelectedLastIsKeptAndClamped) {
  DialogRig rig;
  rig.dialog.open(SaveDialogMode::Load, rig.files);
  EXPECT_EQ(rig.dialog.selectedRow(), 0);
  EXPECT_FALSE(rig.commentButton());  // row 01 is empty
  rig.dialog.setValue(SaveDialog::kListId, 1);
  EXPECT_EQ(rig.comment(), "b-note");
  EXPECT_TRUE(rig.commentButton());
  // Row index 98 is slot 99, which exists only in the load list.
  rig.dialog.setValue(SaveDialog::kListId, 98);
  rig.dialog.cancel();
  EXPECT_TRUE(rig.dialog.description().closed);
  EXPECT_FALSE(rig.dialog.chosen());
  rig.dialog.open(SaveDialogMode::Save, rig.files);
  // The kept row is clamped to the save list's last index, 97.
  EXPECT_EQ(rig.dialog.selectedRow(), 97);  // the last row of the save list
  EXPECT_FALSE(rig.dialog.description().closed);
}

// The first press of a header sorts ascending and a second press of the same header sorts
// descending. Pressing another header starts ascending again.
TEST(SaveDialog, HeadersSortAscendingDescendingAscending) {
  DialogRig rig;
  rig.dialog.open(SaveDialogMode::Load, rig.files);
  const auto firstSlots = [&] {
    std::vector<int> first(rig.dialog.order().begin(), rig.dialog.order().begin() + 3);
    return first;
  };
  // The empty details of slots 1, 4 and the rest sort before " alpha", " Beta" and " Quick", so
  // slot 99 lands last.
  rig.dialog.sortBy(SaveDialog::kListId, 2);  // the detail, without case: alpha, Beta, Quick
  EXPECT_EQ(rig.dialog.order().back(), 99);
  EXPECT_EQ(rig.rows()[96][2], " alpha");
  EXPECT_EQ(rig.rows()[97][2], " Beta");
  rig.dialog.sortBy(SaveDialog::kListId, 2);
  EXPECT_EQ(firstSlots(), (std::vector<int>{99, 2, 3}));
  rig.dialog.sortBy(SaveDialog::kListId, 2);
  EXPECT_EQ(rig.dialog.order().back(), 99);
  // Dates ascend as day 5, 7, 9, giving slots 2, 99, 3 at the end.
  rig.dialog.sortBy(SaveDialog::kListId, 1);  // another header: ascending by date
  EXPECT_EQ(std::vector<int>(rig.dialog.order().end() - 3, rig.dialog.order().end()),
            (std::vector<int>{2, 99, 3}));
  rig.dialog.sortBy(SaveDialog::kListId, 0);
  EXPECT_EQ(firstSlots(), (std::vector<int>{1, 2, 3}));
  // The order is kept for the next opening.
  rig.dialog.sortBy(SaveDialog::kListId, 0);
  rig.dialog.open(SaveDialogMode::Load, rig.files);
  EXPECT_EQ(rig.dialog.order().front(), 99);
}

TEST(SaveDialog, ActionsOnRows) {
  DialogRig rig;
  rig.dialog.open(SaveDialogMode::Load, rig.files);
  DialogSession session(rig.dialog);
  // An answer for an empty slot is taken (true) but loads nothing, so the dialog stays open.
  EXPECT_TRUE(session.answer({"slot", "1"}));  // an empty row does not load
  EXPECT_FALSE(rig.dialog.description().closed);
  EXPECT_TRUE(session.answer({"slot", "3"}));
  EXPECT_EQ(rig.dialog.chosen(), 3);
  EXPECT_TRUE(rig.dialog.description().closed);

  rig.dialog.open(SaveDialogMode::Save, rig.files);
  DialogSession save(rig.dialog);
  EXPECT_TRUE(save.answer({"slot", "99"}));  // not listed when saving
  EXPECT_FALSE(rig.dialog.description().closed);
  // The 40-character text becomes the chosen comment, cut to 30 characters.
  EXPECT_TRUE(save.answer({"slot", "1", "text", std::string(40, 'c')}));
  EXPECT_EQ(rig.dialog.chosen(), 1);
  EXPECT_EQ(rig.dialog.chosenComment(), std::string(30, 'c'));
}

TEST(SaveDialog, CommentsAndDeletion) {
  DialogRig rig;
  rig.dialog.open(SaveDialogMode::Load, rig.files);
  DialogSession session(rig.dialog);
  EXPECT_TRUE(session.answer({"comment", "3", "新しいメモ"}));
  EXPECT_EQ(rig.rows()[2][3], "新しいメモ");
  // Reads back the first 128 bytes of the file on disk, so the new comment is written into the
  // slot's header there.
  EXPECT_EQ(summariseSlotHeader(std::span(rig.disk.files().at(rig.files.path(3))).first(128)).comment,
            utf8ToSjis("新しいメモ"));
  // Commenting an empty row is accepted but creates no file.
  EXPECT_TRUE(session.answer({"comment", "1", "x"}));  // an empty row takes no comment
  EXPECT_FALSE(rig.files.exists(1));
  // Deleting removes the file, returns the row to its empty form and leaves the dialog open.
  EXPECT_TRUE(session.answer({"delete", "2"}));
  EXPECT_FALSE(rig.files.exists(2));
  EXPECT_EQ(rig.rows()[1], (std::vector<std::string>{"02", " 未登録", "", ""}));
  EXPECT_EQ(rig.comment(), "");
  EXPECT_FALSE(rig.dialog.description().closed);
  EXPECT_TRUE(session.answer({"press", "閉じる"}));
  EXPECT_TRUE(rig.dialog.description().closed);
}

}  // namespace
}  // namespace corvid
