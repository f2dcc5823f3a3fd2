/*
 * Draws a yes/no question over the scene, either as a darkened band or as the picture panel, and
 * follows which answer the pointer is over until a click. askYesNo saves the covered area into
 * saved_, draws the box onto both screen and display, and writes the purpose into the shared
 * systemDialogOpen reference. yesNoHover repaints only the display, and yesNoClick restores the
 * saved area unless told to keep it, then runs the action for a yes. setPanelPictures must have
 * run before a panel box is asked, because the lit surfaces take their sizes from the loaded
 * pictures.
 */
#include "screens/yes_no_box.h"

#include "data/sjis.h"
#include "gfx/blend.h"
#include "gfx/picture_draw.h"

namespace corvid {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kYellow = 0x00FFFF;  // red 255, green 255, blue 0 (0x00BBGGRR)
constexpr int kEdgeRows = 16;
constexpr int kYesX = 300, kNoX = 390, kAnswerY = 44;  // within the plain box
constexpr int kYesRight = 369, kYesTop = 194, kYesBottom = 223;  // on the screen, inclusive
constexpr int kQuestionY = 12;

// The shown half of a stacked picture (colour above coverage).
int shownHeight(const Surface& stacked) { return stacked.height / 2; }

// Right and bottom are exclusive here, unlike the inclusive plain-box yes area tested in answerAt.
bool inside(int x, int y, int left, int top, int w, int h) {
  return x >= left && x < left + w && y >= top && y < top + h;
}

}  // namespace

void YesNoBox::loadPanelPictures(PictureLoader& pictures) {
  if (!usesPanel()) return;
  Surface p[5];
  const char* const names[5] = {"sys_panel", "sys_panel_y1", "sys_panel_y2", "sys_panel_n1",
                                "sys_panel_n2"};
  for (int i = 0; i < 5; ++i) pictures.loadPicture(names[i], p[i]);
  setPanelPictures(std::move(p[0]), std::move(p[1]), std::move(p[2]), std::move(p[3]), std::move(p[4]));
}

void YesNoBox::setPanelPictures(Surface panel, Surface yes1, Surface yes2, Surface no1, Surface no2) {
  panel_ = std::move(panel);
  yes1_ = std::move(yes1);
  yes2_ = std::move(yes2);
  no1_ = std::move(no1);
  no2_ = std::move(no2);
  // The lit surfaces hold only the colour half, so a 60-row stacked yes picture gives a 30-row
  // yesLit_.
  yesLit_ = Surface(yes1_.width, shownHeight(yes1_));
  noLit_ = Surface(no1_.width, shownHeight(no1_));
}

// ---- Asking -----------------------------------------------------------------------------------

void YesNoBox::askYesNo(std::string_view question, int32_t purpose) {
  // The menus stay locked until yesNoClick unlocks them.
  host_.lockMenus(true);
  if (usesPanel()) drawPanel(question);
  else drawPlainBox(question);
  // A cleared answer makes the first hover over any answer count as a change and redraw.
  answer_ = 0;
  open_ = purpose;
}

// The band darkens towards its middle: rows i and 87 - i keep (255 - 12 i) / 256 of each byte
// for the first sixteen, the rows between 63 / 256.
void YesNoBox::drawPlainBox(std::string_view question) {
  boxX_ = 0;
  boxY_ = kPlainTop;
  box_ = Surface(kScreenWidth, kPlainRows);
  // saved_ keeps an untouched copy of these rows so that putBack can restore them after the
  // darkening.
  copyRect(s_.screen, 0, kPlainTop, kScreenWidth, kPlainRows, box_, 0, 0);
  saved_ = box_;
  const auto darken = [&](int row, int keep) {
    uint8_t* p = box_.row(row);
    for (int i = 0; i < box_.stride(); ++i) p[i] = uint8_t(p[i] * keep / 256);
  };
  for (int i = 0; i < kEdgeRows; ++i) {
    // Row 0 and its mirror row 87 keep 255/256, while row 15 and row 72 keep 75/256.
    darken(i, 255 - 12 * i);
    darken(kPlainRows - 1 - i, 255 - 12 * i);
  }
  for (int row = kEdgeRows; row < kPlainRows - kEdgeRows; ++row) darken(row, 63);
  const int x = (kScreenWidth - plain_.width(question, kTextHeight)) / 2;
  plain_.print(box_, question, x, kQuestionY, kTextHeight, kWhite);
  // The snapshot is taken after the question but before the answers, so hover can repaint the
  // answers in new colours without the old ones showing through.
  boxBase_ = box_;
  drawPlainAnswers(box_, kAnswerY, false);
  // Writing to the screen as well keeps the box in later frames until putBack removes it.
  copyRect(box_, 0, 0, box_.width, box_.height, s_.display, 0, kPlainTop);
  copyRect(box_, 0, 0, box_.width, box_.height, s_.screen, 0, kPlainTop);
  host_.presentRect(s_.display, 0, kPlainTop, box_.width, box_.height);
}

void YesNoBox::drawPlainAnswers(Surface& onto, int y, bool yesLit) {
  static const std::string yes = utf8ToSjis("はい"), no = utf8ToSjis("いいえ");
  plain_.print(onto, yes, kYesX, y, kTextHeight, yesLit ? kYellow : kGrey);
  plain_.print(onto, no, kNoX, y, kTextHeight, yesLit ? kGrey : kYellow);
}

void YesNoBox::drawPanel(std::string_view question) {
  boxX_ = config_.panelBase[0];
  boxY_ = config_.panelBase[1];
  const int w = panel_.width, h = shownHeight(panel_);
  box_ = Surface(w, h);
  copyRect(s_.screen, boxX_, boxY_, w, h, box_, 0, 0);
  saved_ = box_;
  drawStacked(box_, panel_, 0, 0);
  runs_.drawTextRunCentredPitch(question, w / 2 - 10, 13, box_, 0, 30);
  const int yx = config_.panelYes[0], yy = config_.panelYes[1];
  const int nx = config_.panelNo[0], ny = config_.panelNo[1];
  // Each lit area is cut from box_ before yes1_ and no1_ are drawn onto it, so the lit picture
  // sits over the bare panel rather than over the unlit answer.
  copyRect(box_, yx, yy, yesLit_.width, yesLit_.height, yesLit_, 0, 0);
  drawStacked(yesLit_, yes2_, 0, 0);
  copyRect(box_, nx, ny, noLit_.width, noLit_.height, noLit_, 0, 0);
  drawStacked(noLit_, no2_, 0, 0);
  drawStacked(box_, yes1_, yx, yy);
  drawStacked(box_, no1_, nx, ny);
  copyRect(box_, 0, 0, w, h, s_.screen, boxX_, boxY_);
  copyRect(box_, 0, 0, w, h, s_.display, boxX_, boxY_);
  host_.presentRect(s_.display, boxX_, boxY_, w, h);
}

// ---- Hover and click --------------------------------------------------------------------------

int32_t YesNoBox::answerAt(int x, int y) const {
  // The plain box has no area for the no answer, so this path only returns 0 or 1.
  if (!usesPanel())
    return x >= kYesX && x <= kYesRight && y >= kYesTop && y <= kYesBottom ? 1 : 0;
  int32_t h = 0;
  if (inside(x, y, boxX_ + config_.panelYes[0], boxY_ + config_.panelYes[1], yesLit_.width,
             yesLit_.height))
    h = 1;
  // This test comes after the yes test, so a point inside both answers gives 2.
  if (inside(x, y, boxX_ + config_.panelNo[0], boxY_ + config_.panelNo[1], noLit_.width,
             noLit_.height))
    h = 2;
  return h;
}

void YesNoBox::yesNoHover(int x, int y) {
  const int32_t h = answerAt(x, y);
  if (h == answer_) return;
  answer_ = h;
  if (!usesPanel()) {
    // The display only: the answers drawn again in their new colours over the band.
    Surface lit = boxBase_;
    drawPlainAnswers(lit, kAnswerY, h == 1);
    copyRect(lit, 0, 0, lit.width, lit.height, s_.display, 0, kPlainTop);
    host_.presentRect(s_.display, 0, kPlainTop, lit.width, lit.height);
    return;
  }
  // The unlit box is restored first, then the lit answer is laid over it; only the display
  // changes, so screen still holds the unlit box.
  copyRect(box_, 0, 0, box_.width, box_.height, s_.display, boxX_, boxY_);
  if (h == 1)
    copyRect(yesLit_, 0, 0, yesLit_.width, yesLit_.height, s_.display,
             boxX_ + config_.panelYes[0], boxY_ + config_.panelYes[1]);
  if (h == 2)
    copyRect(noLit_, 0, 0, noLit_.width, noLit_.height, s_.display,
             boxX_ + config_.panelNo[0], boxY_ + config_.panelNo[1]);
  host_.presentRect(s_.display, boxX_, boxY_, box_.width, box_.height);
}

void YesNoBox::putBack() {
  // An empty saved_ means no box is drawn, so a second call does nothing.
  if (saved_.empty()) return;
  copyRect(saved_, 0, 0, saved_.width, saved_.height, s_.screen, boxX_, boxY_);
  copyRect(saved_, 0, 0, saved_.width, saved_.height, s_.display, boxX_, boxY_);
  host_.presentRect(s_.display, boxX_, boxY_, saved_.width, saved_.height);
  box_ = boxBase_ = saved_ = Surface();
}

// The box goes before a yes acts, so a quick load starts from the scene without it.
void YesNoBox::yesNoClick(bool rightButton, bool keep) {
  if (!keep) putBack();
  host_.lockMenus(false);
  if (actions_.redrawQuickButtons) actions_.redrawQuickButtons();
  // The purpose is copied first because open_ is the shared flag and is cleared below; for a quick
  // load it is cleared before the load runs.
  const int32_t purpose = open_;
  // A right click never carries out an action, whatever the answer.
  if (!rightButton && answer_ == 1) {
    if (purpose == kAskQuickLoad) {
      open_ = 0;
      if (actions_.quickLoad) actions_.quickLoad();
    } else if (purpose == kAskReturnToTitle) {
      if (actions_.returnToTitle) actions_.returnToTitle();
    }
  }
  open_ = 0;
  answer_ = 0;
}

}  // namespace corvid
