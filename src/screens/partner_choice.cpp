#include "screens/partner_choice.h"

#include <algorithm>
#include <string>

#include "gfx/blend.h"
#include "gfx/picture_draw.h"
#include "script/script_text.h"

namespace corvid {

namespace {

struct Place {
  int x, y;
};

constexpr Place kFirstCard{30, 0}, kSecondCard{500, 0}, kThirdButton{265, 280};
constexpr Place kBigPicture{60, 0};   // c1 and c2 come to rest here
constexpr int kCardWidth = 270, kCardHeight = 320;  // the hit areas, from the places above
constexpr int kBigStart = 640;        // c1 and c2 are drawn at v - 640 while they move
constexpr int kEnterStep = 40, kEnterEnd = 700;
constexpr int kExitStep = 20, kExitEnd = 1600;
constexpr int kDarkenFrom = 576;      // past this v the exit darkens: 256 - (v - 576) / 4
constexpr int kSlideEnd = 321;
constexpr int kRestMs = 1000;         // the picked character rests before its second voice
constexpr int kVoiceWaitMs = 100;

// The character letters: "M" 1, "T" 2, "K" 3 (sets 2, 3, 4).
int32_t characterOf(char letter) {
  switch (upperAscii(letter)) {
    case 'M': return 1;
    case 'T': return 2;
    case 'K': return 3;
    default: return 0;
  }
}

bool inside(int x, int y, Place p, int w, int h) {
  return x >= p.x && x < p.x + w && y >= p.y && y < p.y + h;
}

// The voice of a picked set: "A" for set 1 .. "D" for set 4, then "_SYS_" and the number.
std::string voiceOf(int set, int number) {
  return std::string(1, char('A' + set - 1)) + "_SYS_000" + std::to_string(number);
}

}  // namespace

PartnerChoice::Item PartnerChoice::itemAt(int x, int y, bool twoCards) {
  if (inside(x, y, kFirstCard, kCardWidth, kCardHeight)) return FirstCard;
  if (twoCards && inside(x, y, kSecondCard, kCardWidth, kCardHeight)) return SecondCard;
  if (inside(x, y, kThirdButton, kCardWidth, kCardHeight)) return ThirdButton;
  return None;
}

// ---- Opening --------------------------------------------------------------------------------

void PartnerChoice::open(std::string_view letters) {
  c_.host.stopSkipping();
  const int32_t first = letters.empty() ? 0 : characterOf(letters[0]);
  if (first == 0) return;
  first_ = first;
  second_ = letters.size() > 1 ? characterOf(letters[1]) : 0;
  opening_ = true;
  phase_ = Opening;
  hover_ = lastHover_ = None;
  blink_ = 0;
  loadSets();
  saved_ = c_.stage;
  copyFrame(c_.stage, c_.work);
  draw();
  pacer_.pacerStart();
  c_.host.lockMenus(true);
  c_.host.setBusy(true);
  c_.host.setMapScreenMode(true);
  crossFadeIn();
  pacer_.pacerWait(kPauseMs);
  slideThirdButtonIn();
  phase_ = Choosing;
  draw();
  c_.host.lockMenus(false);
  hover_ = lastHover_ = None;
  c_.host.setBusy(false);
  opening_ = false;
}

// Missing pictures stay empty and draw nothing.
void PartnerChoice::loadSets() {
  static const char* const kKinds[7] = {"c1", "c2", "n1", "n2", "o1", "o2", "ok"};
  for (int s = 1; s <= 4; ++s) {
    PictureSet& set = sets_[size_t(s - 1)];
    Surface* pictures[7] = {&set.c1, &set.c2, &set.n1, &set.n2, &set.o1, &set.o2, &set.ok};
    for (int k = 0; k < 7; ++k) {
      *pictures[k] = Surface();
      c_.pictures.loadPicture("0" + std::to_string(s) + "_" + kKinds[k], *pictures[k]);
    }
  }
}

// From the saved scene to the screen surface, ending on the screen surface itself.
void PartnerChoice::crossFadeIn() {
  for (int level = 0;; level += kFadeStep * pacer_.pacerWait(kFadePeriodMs)) {
    blendSurfaces(c_.screen, saved_, std::min(level, 256), c_.display);
    c_.host.present(c_.display);
    if (level >= 256 || windowGone()) return;
  }
}

void PartnerChoice::slideThirdButtonIn() {
  const Surface& button = sets_[0].n1;
  for (int v = 0; v < kSlideEnd && !windowGone(); v += kSlideStep * pacer_.pacerWait(kSlidePeriodMs)) {
    copyFrame(c_.screen, c_.stage);
    drawSideBySide(c_.stage, button, kThirdButton.x, kScreenHeight - v);
    show(c_.stage);
  }
}

// ---- Drawing --------------------------------------------------------------------------------

// The darkened scene on both surfaces; while opening, the cards' first frames on the screen
// surface; while choosing, every item's first frame on the screen surface and its second on the
// stage surface, the hovered one's hovered frames.
void PartnerChoice::draw() {
  darkenSurface(saved_, c_.screen, kDarken);
  copyFrame(c_.screen, c_.stage);
  if (phase_ == Opening) {
    drawItem(FirstCard, c_.screen, nullptr);
    if (second_ != 0) drawItem(SecondCard, c_.screen, nullptr);
    return;
  }
  drawItem(FirstCard, c_.screen, &c_.stage);
  if (second_ != 0) drawItem(SecondCard, c_.screen, &c_.stage);
  drawItem(ThirdButton, c_.screen, &c_.stage);
}

void PartnerChoice::drawItem(Item item, Surface& frame1, Surface* frame2) {
  const PictureSet& set = setOf(item);
  const Place p = item == FirstCard ? kFirstCard : item == SecondCard ? kSecondCard : kThirdButton;
  const bool hovered = phase_ == Choosing && hover_ == item;
  drawSideBySide(frame1, hovered ? set.o1 : set.n1, p.x, p.y);
  if (frame2) drawSideBySide(*frame2, hovered ? set.o2 : set.n2, p.x, p.y);
}

const PartnerChoice::PictureSet& PartnerChoice::setOf(Item item) const {
  const int32_t character = item == FirstCard ? first_ : item == SecondCard ? second_ : 0;
  return sets_[size_t(character)];  // character c is set c + 1, kept at c
}

void PartnerChoice::show(const Surface& s) {
  copyFrame(s, c_.display);
  c_.host.present(c_.display);
}

void PartnerChoice::showBlink() { show(shownSurface()); }

// ---- The clocks and the pointer ---------------------------------------------------------------

void PartnerChoice::tick() {
  const bool turn = (blink_ & 15) == 14;
  ++blink_;
  if (turn) showBlink();
}

void PartnerChoice::hover(int x, int y) {
  if (phase_ != Choosing || opening_) return;
  const Item item = itemAt(x, y, second_ != 0);
  if (item == hover_) return;
  lastHover_ = hover_;
  hover_ = item;
  draw();
  showBlink();
}

// ---- The pick -------------------------------------------------------------------------------

void PartnerChoice::click() {
  if (hover_ == None || opening_) return;
  c_.host.lockMenus(true);
  opening_ = true;
  phase_ = Chosen;
  showPick();
  const Item picked = Item(hover_);
  const int set = picked == ThirdButton ? 1 : int(picked == FirstCard ? first_ : second_) + 1;
  const PictureSet& pictures = sets_[size_t(set - 1)];
  c_.host.playVoice(voiceOf(set, 1));
  c_.host.setEffectRunning(true);
  bool clicked = false;
  for (int i = 0; i < kPickWaitSteps && !clicked && !windowGone(); ++i) {
    pacer_.sleepAndPump(kPickWaitStepMs);
    clicked = c_.host.effectRequested();
  }
  if (clicked) shortExit(pictures);
  else fullExit(pictures);
  // Both ways end with the engine taking clicks again, so no request is left behind.
  c_.host.setEffectRunning(false);
  c_.host.clearEffectRequest();
  c_.host.hideWindowAndShow("S000,4");
  for (PictureSet& s : sets_) s = PictureSet{};
  saved_ = Surface();
  c_.vars.V[kResultVariable] = picked;
  c_.host.setMapScreenMode(false);
  c_.host.lockMenus(false);
}

// The darkened scene with every item at rest, the picked one in its "ok" picture.
void PartnerChoice::showPick() {
  darkenSurface(saved_, c_.screen, kDarken);
  const auto drawAt = [&](Item item, Place p) {
    const PictureSet& set = setOf(item);
    drawSideBySide(c_.screen, hover_ == item ? set.ok : set.n1, p.x, p.y);
  };
  drawAt(ThirdButton, kThirdButton);
  drawAt(FirstCard, kFirstCard);
  if (second_ != 0) drawAt(SecondCard, kSecondCard);
  show(c_.screen);
}

// A click during the first voice: the picked character at rest, its second picture, then out.
void PartnerChoice::shortExit(const PictureSet& set) {
  copyFrame(c_.screen, c_.stage);
  drawSideBySide(c_.stage, set.c1, kBigPicture.x, kBigPicture.y);
  show(c_.stage);
  pacer_.sleepAndPump(kPauseMs);
  drawSideBySide(c_.stage, set.c2, kBigPicture.x, kBigPicture.y);
  show(c_.stage);
  fadeOutFrom(kEnterEnd, set, false);
}

// No click: the picked character slides in, rests, says its second line and slides out.
void PartnerChoice::fullExit(const PictureSet& set) {
  pacer_.pacerStart();
  int v = 0;
  while (v < kEnterEnd && !windowGone()) {
    copyFrame(c_.screen, c_.stage);
    drawSideBySide(c_.stage, set.c1, v - kBigStart, 0);
    show(c_.stage);
    v += kEnterStep * pacer_.pacerWait(kExitStep);
    if (c_.host.effectRequested()) break;  // a click ends the slide
  }
  copyFrame(c_.screen, c_.stage);
  drawSideBySide(c_.stage, set.c1, kBigPicture.x, kBigPicture.y);
  show(c_.stage);
  pacer_.sleepAndPump(kRestMs);
  drawSideBySide(c_.stage, set.c2, kBigPicture.x, kBigPicture.y);
  show(c_.stage);
  const int picked = int(&set - sets_.data()) + 1;
  c_.host.playVoice(voiceOf(picked, 2));
  // A click (also one that ended the slide) ends the wait for the voice and puts the picture
  // where the slide ends.
  while (!windowGone()) {
    if (c_.host.effectRequested()) {
      v = kEnterEnd;
      break;
    }
    if (!c_.host.voicePlaying()) break;
    pacer_.sleepAndPump(kVoiceWaitMs);
  }
  c_.host.setEffectRunning(false);
  c_.host.clearEffectRequest();
  fadeOutFrom(v, set, true);
}

// c2 at rest (or moving on from v - 640), the whole picture darkening past v = 576.
void PartnerChoice::fadeOutFrom(int v, const PictureSet& set, bool moving) {
  pacer_.pacerStart();
  while (v < kExitEnd && !windowGone()) {
    copyFrame(c_.screen, c_.stage);
    drawSideBySide(c_.stage, set.c2, moving ? v - kBigStart : kBigPicture.x, kBigPicture.y);
    if (v > kDarkenFrom) darkenSurface(c_.stage, c_.stage, 256 - (v - kDarkenFrom) / 4);
    show(c_.stage);
    v += kExitStep * pacer_.pacerWait(kExitStep);
  }
}

}  // namespace corvid
