#pragma once
// The state of the open gallery page (the viewer's `GalleryPage`), reset when a page opens,
// and the item numbers its hit test gives.

#include <array>
#include <cstdint>
#include <string>

namespace corvid {

// A rectangle of the "view" script: it holds (x, y) when x1 <= x < x2 and y1 <= y < y2. One
// that was not given is all -1 and holds nothing.
struct ViewRect {
  int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  bool contains(int x, int y) const { return x1 <= x && x < x2 && y1 <= y && y < y2; }
  bool given() const { return x1 != -1; }
  int32_t width() const { return x2 - x1; }
  int32_t height() const { return y2 - y1; }
};

struct SetButton {
  ViewRect rect;
  int32_t first = 0, last = 99;  // shown for these sets
  int32_t target = 0;            // the set a click shows
};

struct PageButton {
  ViewRect rect;
  int32_t first = 0, last = 99;
};

struct GalleryPage {
  static constexpr int kSets = 18;
  static constexpr int kSetButtons = 18;
  static constexpr int kPageButtons = 10;
  static constexpr int kEntries = 51;      // entry numbers 1 to 50 (0 unused)
  static constexpr int kHitEntries = 49;   // the hit test looks at entries 1 to 49
  static constexpr int kPicturesPerEntry = 50;
  static constexpr int32_t kNoEntryX = -999;
  // Items: 1-49 entries, 51 next, 52 prev, 53 exit, 60 + i set button i, 80 + i page button i.
  static constexpr int kNext = 51, kPrev = 52, kExit = 53, kSetButton0 = 60, kPageButton0 = 80;
  static constexpr int kHighlights = kSetButton0 + kSetButtons;  // every fading item

  std::string name;  // as opened, upper case
  int32_t type = 0, setCount = 0, music = 0;
  int32_t thumbW = 0, thumbH = 0;
  int32_t percentX = 0, percentY = 0, digitW = 0, digitH = 0;
  ViewRect next, prev, exit, caption;
  std::array<SetButton, kSetButtons> setButtons{};
  std::array<PageButton, kPageButtons> pageButtons{};
  std::array<int32_t, kEntries> entryX{}, entryY{};
  std::array<std::string, kSets> setPictures;  // each set's GRA value: normal,highlight
  // TYPE 0: the picture list; TYPE 1: the script to replay; TYPE 2: the value.
  std::array<std::array<std::string, kEntries>, kSets> entryNames;
  std::array<std::array<std::string, kEntries>, kSets> entryCaptions;  // TYPE 1
  // 0 no entry, 1 locked, 2 partly seen (or always available), 3 fully seen.
  std::array<std::array<uint8_t, kEntries>, kSets> entryState{};
  // TYPE 0: the CG flag the page's counter gave the entry's first picture.
  std::array<std::array<int32_t, kEntries>, kSets> entryFirstFlag{};
  int32_t pictureTotal = 0, pictureSeen = 0;
  int32_t currentSet = 0, hovered = 0;
  bool pictureView = false;
  int32_t pictureIndex = 0, scrollState = 0;
  int32_t playingTrack = 0, lastTrack = 0;
  std::array<int32_t, kHighlights> highlight{};  // fading counter per item
  bool noPlate2 = true;
  bool showing = false;  // a gallery picture is being drawn or scrolled

  // The picture names the page block gave (loaded by the viewer).
  std::string plateName, plate2Name, digitSheetName;
};

}  // namespace corvid
