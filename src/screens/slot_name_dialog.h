#pragma once
// The recollection-slot naming dialog ("回想スロット"): a label, one edit field holding the
// slot's name, OK and Cancel. OK keeps the field's first 24 bytes (never half a character);
// Cancel, the close box and Escape keep the name shown at opening.

#include <string>
#include <vector>

#include "platform/dialog.h"

namespace corvid {

class SlotNameDialog final : public DialogModel {
 public:
  inline static constexpr int kFieldBytes = 36;

  SlotNameDialog();

  // The name (Shift_JIS) into the field; the dialog is then ready to run.
  void open(const std::string& sjisName);
  // The name to keep once the dialog has closed (Shift_JIS).
  const std::string& result() const { return result_; }

  const DialogDescription& description() const override { return d_; }
  void setText(const std::string& id, const std::string& utf8) override;
  void setValue(const std::string&, int) override {}
  void press(const std::string& id) override;
  void cancel() override;
  // "text T": the field := T, then OK.
  bool scriptedAnswer(const std::vector<std::string>& words) override;

 private:
  DialogControl& field();

  DialogDescription d_;
  std::string opening_;  // Shift_JIS
  std::string text_;     // Shift_JIS, as the field holds it
  std::string result_;
};

}  // namespace corvid
