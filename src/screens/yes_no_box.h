#pragma once
// The yes/no box: a question drawn over the scene, answered by the next click. It is not modal:
// while it is up (systemDialogOpen holds its purpose) the interpreter and the choice tick wait,
// keys and the wheel are ignored, pointer moves go to yesNoHover and clicks to yesNoClick.
//
// Two looks: the plain box, a darkened band over the screen's rows 150 to 237 with the
// question, "はい" and "いいえ" (only "はい" has an area: 300..369 x 194..223); and, when
// "PANEL_USE" is set, the picture panel "sys_panel" at "PANEL_BASE" with its answer pictures at
// "PANEL_YES" and "PANEL_NO" (where the two overlap, the no answer wins).
//
// Sections: the pictures; asking; hover and click; state.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/game_config.h"
#include "gfx/picture_loader.h"
#include "gfx/surface.h"
#include "gfx/text_runs.h"
#include "screens/plain_text.h"
#include "screens/screen_host.h"

namespace corvid {

// What the box asks: 1 the quick load, 3 the return to the title.
inline constexpr int32_t kAskQuickLoad = 1;
inline constexpr int32_t kAskReturnToTitle = 3;

struct YesNoSurfaces {
  Surface& screen;   // the finished frame; the box is drawn onto it and taken off again
  Surface& display;  // what the player sees
};

// What a yes carries out, and the redraw after every answer.
struct YesNoActions {
  std::function<void()> quickLoad;       // load the quick-save slot
  std::function<void()> returnToTitle;
  std::function<void()> redrawQuickButtons;
};

class YesNoBox {
 public:
  static constexpr int kPlainTop = 150;
  static constexpr int kPlainRows = 88;
  static constexpr int kTextHeight = kPointsToPixels24;

  YesNoBox(const GameConfig& config, YesNoSurfaces surfaces, PlainText& plain, TextRuns& runs,
           ScreenHost& host, int32_t& systemDialogOpen, YesNoActions actions)
      : config_(config), s_(surfaces), plain_(plain), runs_(runs), host_(host),
        open_(systemDialogOpen), actions_(std::move(actions)) {}

  // ---- The pictures ----------------------------------------------------------------------
  // Start-up: the five panel pictures when "PANEL_USE" is set (a missing one is empty).
  void loadPanelPictures(PictureLoader& pictures);
  // The panel's five pictures as loaded (stacked: colour rows over coverage rows).
  void setPanelPictures(Surface panel, Surface yes1, Surface yes2, Surface no1, Surface no2);

  // ---- Asking ----------------------------------------------------------------------------
  // Shift_JIS question; purpose kAskQuickLoad or kAskReturnToTitle.
  void askYesNo(std::string_view question, int32_t purpose);

  // ---- Hover and click -------------------------------------------------------------------
  void yesNoHover(int x, int y);
  // keep: the box's state is cleared but the box stays drawn (the special click states).
  void yesNoClick(bool rightButton, bool keep);
  // What lies at (x, y): 0 nothing, 1 the yes answer, 2 the no answer (the panel only).
  int32_t answerAt(int x, int y) const;

  // ---- State -----------------------------------------------------------------------------
  int32_t yesNoAnswer() const { return open_ != 0 ? answer_ : 0; }
  bool usesPanel() const { return config_.panelUse != 0; }

 private:
  void drawPlainBox(std::string_view question);
  void drawPanel(std::string_view question);
  void drawPlainAnswers(Surface& onto, int y, bool yesLit);
  void putBack();

  const GameConfig& config_;
  YesNoSurfaces s_;
  PlainText& plain_;
  TextRuns& runs_;
  ScreenHost& host_;
  int32_t& open_;  // systemDialogOpen: the purpose of the box that is up, 0 none
  YesNoActions actions_;
  int32_t answer_ = 0;  // yesNoAnswer

  Surface panel_, yes1_, yes2_, no1_, no2_;  // "sys_panel", "sys_panel_y1" ...
  Surface yesLit_, noLit_;  // the panel's area under each answer with the lit answer drawn in
  Surface box_;             // the box as drawn
  Surface boxBase_;         // the plain box before its answers (hover redraws them from it)
  Surface saved_;           // the screen under the box
  int boxX_ = 0, boxY_ = 0;
};

}  // namespace corvid
