#pragma once
// The engine's side of the small screens of play: the play state the quick buttons read, what
// their buttons do, the clock, the display and the menus' lock; and the text font's plain lines
// for the yes/no box and the timed message.

#include "screens/plain_text.h"
#include "screens/quick_buttons.h"

namespace corvid {

class Engine;
class GlyphRenderer;

class EngineScreenHost final : public QuickButtonHost {
 public:
  explicit EngineScreenHost(Engine& engine) : engine_(engine) {}

  uint32_t millis() override;
  void sleep(uint32_t ms) override;
  bool pumpMessages() override;
  void present(const Surface& display) override;
  void presentRect(const Surface& display, int x, int y, int w, int h) override;
  void lockMenus(bool locked) override;

  bool inPlay() const override;
  bool inHistory() const override;
  bool inMapScreen() const override;
  int32_t choiceActive() const override;
  bool windowShown() const override;
  int windowOriginX() const override;
  int windowOriginY() const override;
  bool skipping() const override;
  bool effectRunning() const override;
  bool backgroundAnimationRunning() const override;
  int32_t replayKind() const override;
  bool alreadyRead() const override;
  bool seenSetting() const override;
  Surface& windowStrip() override;
  Surface& keptWindowStrip() override;
  Surface& screen() override;
  Surface& display() override;

  void setSkipLevel(int32_t level) override;
  void hideTextWindow() override;
  void quickSave() override;
  void askQuickLoad() override;
  void openBacklog() override;
  void replayLastVoice() override;
  void openSettingsScreen() override;
  void toggleWindowPosition() override;
  void stepPageHistory(bool back) override;

 private:
  Engine& engine_;
};

class GlyphPlainText final : public PlainText {
 public:
  explicit GlyphPlainText(GlyphRenderer& glyphs) : glyphs_(glyphs) {}
  int print(Surface& surface, std::string_view text, int x, int y, int pixelHeight,
            uint32_t colour) override;
  int width(std::string_view text, int pixelHeight) override;

 private:
  GlyphRenderer& glyphs_;
};

}  // namespace corvid
