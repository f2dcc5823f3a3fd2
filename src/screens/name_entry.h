#pragma once
// The name-entry dialog of `setname`: one field per player name (the third is hidden), the
// defaults button and OK. OK checks the names in use in order, taking each valid one at once;
// a refused name only returns its field to the name in effect, and the dialog stays until every
// name in use passes. There is no cancel and no close box.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dialog.h"

namespace corvid {

struct VariableSpaces;

struct NameEntryContext {
  VariableSpaces& vars;                        // string slots $0..$2 hold the names in effect
  const std::array<std::string, 3>& defaults;  // DEFAULT_NAME..3 (Shift_JIS); empty: not in use
  // The engine's player name k (0..2) := the text, and, with `store`, all three written to the
  // settings store as PlayerName, PlayerName2, PlayerName3.
  std::function<void(int k, const std::string& sjis)> holdName;
  std::function<void()> storeNames;
};

// 1 to 12 bytes of double-byte characters: stepping two bytes at a time from the first, every
// step lands on a lead byte.
bool validPlayerName(std::string_view sjis);

class NameEntryDialog final : public DialogModel {
 public:
  inline static constexpr int kMaxNameBytes = 12;

  explicit NameEntryDialog(NameEntryContext context);

  // Fills the fields from the string slots; the dialog is then ready to run.
  void open();
  // The field texts as they stand (Shift_JIS).
  const std::string& field(int k) const { return fields_[size_t(k)]; }

  const DialogDescription& description() const override { return d_; }
  void setText(const std::string& id, const std::string& utf8) override;
  void setValue(const std::string&, int) override {}
  void press(const std::string& id) override;
  // "text T1 [T2 [T3]]": the fields given, then OK.
  bool scriptedAnswer(const std::vector<std::string>& words) override;

 private:
  void setField(int k, const std::string& sjis);
  void accept();

  NameEntryContext c_;
  std::array<std::string, 3> fields_;
  DialogDescription d_;
};

}  // namespace corvid
