#pragma once
// A message box as a modal dialog (dialog.h), so that the real window draws it with Dear ImGui
// in the Japanese font over the picture, answered by the mouse, Return (OK) and Escape (the
// close box: Cancel, or OK for a box with OK alone). The texts are the engine's own.

#include <string>

#include "platform/dialog.h"
#include "platform/platform.h"

namespace corvid {

class MessageBoxDialog final : public DialogModel {
 public:
  MessageBoxDialog(const std::string& text, const std::string& caption, MessageBoxButtons buttons);

  // True for OK once the dialog is closed.
  bool accepted() const { return accepted_; }

  const DialogDescription& description() const override { return description_; }
  void setText(const std::string&, const std::string&) override {}
  void setValue(const std::string&, int) override {}
  void press(const std::string& id) override;
  void cancel() override;

 private:
  DialogDescription description_;
  bool okOnly_;
  bool accepted_ = false;
};

}  // namespace corvid
