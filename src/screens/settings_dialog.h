#pragma once
// The settings dialog: every player setting on five tabs (a sixth, "ゲーム設定", exists hidden),
// filled from the settings store and the engine when it opens; each change is stored at once
// and put into effect as its control says. Closing it leaves the rest to applySettings (the
// screen mode, the text speed, the transitions and, when marked, the text appearance).

#include <string>

#include "data/game_config.h"
#include "platform/dialog.h"
#include "screens/settings_host.h"

namespace corvid {

struct VariableSpaces;

class SettingsDialog final : public DialogModel {
 public:
  inline static constexpr int kMinFontSize = 18, kMaxFontSize = 23;

  SettingsDialog(SettingsHost& host, const GameConfig& config, VariableSpaces& vars);

  // Fills every control and clears the text-appearance mark; the dialog is then ready to run.
  void open();
  // A font or text-background control changed since open().
  bool textAppearanceChanged() const { return textAppearanceChanged_; }

  const DialogDescription& description() const override { return d_; }
  void setText(const std::string& id, const std::string& utf8) override;
  void setValue(const std::string& id, int value) override;
  void press(const std::string& id) override;
  void cancel() override { d_.closed = true; }

 private:
  DialogControl* control(const std::string& id);
  void show(const std::string& id, int value);
  void fillFonts();
  void paintPreview();

  SettingsHost& host_;
  const GameConfig& config_;
  VariableSpaces& vars_;
  DialogDescription d_;
  bool textAppearanceChanged_ = false;
};

}  // namespace corvid
