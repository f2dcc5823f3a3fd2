#pragma once
// The save/load list: a modal dialog of the slots with their date, title and comment. Rows
// "01" ... "98" when saving (the quick-save slot 99 cannot be saved from here), "01" ... "99"
// when loading; a slot without a file shows " 未登録". The row selected last, the sort column
// and its direction are kept between openings.
//
// The action (the "セーブ"/"ロード" button, a double click, Enter, the input file's
// `dialog slot N`) closes the list first and leaves the slot to save or load in chosen(): the
// caller saves or loads once the dialog is gone. "削除" deletes the row's file; the comment
// button writes the comment field into a saved row; "閉じる" and Escape close the list.
//
// Sections: construction; opening and the result; DialogModel; what tests read.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "persist/slot_files.h"
#include "platform/dialog.h"

namespace corvid {

enum class SaveDialogMode { Load = 0, Save = 1 };

class SaveDialog final : public DialogModel {
 public:
  inline static const char* const kEmptyRow = " 未登録";
  inline static const char* const kListId = "slots";
  inline static const char* const kCommentId = "comment";

  SaveDialog();

  // Lists the slots of `files` for saving or loading, with the kept selection and sorting.
  void open(SaveDialogMode mode, SlotFiles& files);
  // The slot the action was taken on and the comment to write with it (Shift_JIS); nothing
  // when the list was closed without one.
  std::optional<int> chosen() const { return chosen_; }
  const std::string& chosenComment() const { return chosenComment_; }

  // ---- DialogModel -----------------------------------------------------------------------
  const DialogDescription& description() const override { return d_; }
  void setText(const std::string& id, const std::string& utf8) override;
  void setValue(const std::string& id, int value) override;
  void press(const std::string& id) override;
  void cancel() override { close(); }
  void activateRow(const std::string& id, int row) override;
  void sortBy(const std::string& id, int column) override;
  // "slot N", "slot N text T", "comment N T", "delete N".
  bool scriptedAnswer(const std::vector<std::string>& words) override;

  // ---- What tests read -------------------------------------------------------------------
  int selectedRow() const { return selected_; }
  // The slot numbers in the order shown.
  const std::vector<int>& order() const { return order_; }

 private:
  struct Row {
    int slot = 0;
    bool saved = false;
    std::vector<std::string> cells;  // UTF-8, as shown
  };
  DialogControl& control(const char* id);
  void rebuildRows();
  void select(int row);
  bool selectSlot(int slot);
  void act();
  void writeComment();
  void deleteRow();
  void close();
  Row& selectedRowData() { return rows_[size_t(order_[size_t(selected_)] - 1)]; }

  DialogDescription d_;
  SaveDialogMode mode_ = SaveDialogMode::Load;
  SlotFiles* files_ = nullptr;
  std::vector<Row> rows_;   // by slot number - 1
  std::vector<int> order_;  // slot numbers as shown
  std::string comment_;     // the comment field, Shift_JIS
  std::optional<int> chosen_;
  std::string chosenComment_;
  // Kept between openings.
  int selected_ = 0;
  int sortColumn_ = 0;
  int sortDirection_ = -1;  // -1 as listed, 0 ascending, 1 descending
};

}  // namespace corvid
