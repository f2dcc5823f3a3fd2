#pragma once
// PageHistory: the last 50 pages as the player read them, for stepping back through them
// (play mode History), and the voices of the page being read.
//
// A page is stored at the click waits that end it (and at a "=" wait, whose unfinished page its
// next store replaces): the character plane of the text grid, "background,sprite line", S23,
// S160, S80 ... S99 and the page's voice list. pageCount grows without bound; page p lies in
// slot p mod 50.
//
// Sections: the records; storing pages and voices; which slot a page lies in; save slots.
//
// Save slots keep pageCount in the interpreter record and the 50 slots in seven blocks, one
// after the other, 123600 bytes in all (writeSlots / readSlots):
//   100000  the character planes, 50 x 2000 bytes (20 rows of 100 bytes, row 0 first)
//      200  S23 of each page, 50 int32
//     2000  S80 ... S89 of each page, 50 x 10 int32
//     2000  S90 ... S99 of each page, 50 x 10 int32
//     6400  the scene text of each page, 50 x 128 bytes, NUL-terminated
//    12800  the voice list of each page, 50 x 256 bytes, NUL-terminated
//      200  S160 of each page, 50 int32
// Integers are little-endian. The voice list of the page being read is not kept in a slot.

#include <array>
#include <cstdint>
#include <string_view>

#include "script/text_sink.h"
#include "script/variables.h"

namespace corvid {

class ByteReader;
class ByteWriter;

class PageHistory {
 public:
  // ---- The records ---------------------------------------------------------------------------
  static constexpr int kSlots = 50;
  static constexpr int kGridBytes = TextGrid::kRows * TextGrid::kColumns;  // 2000
  static constexpr int kSceneBytes = 128;
  static constexpr int kVoiceBytes = 256;  // 255 bytes of names and blanks, and a NUL
  static constexpr size_t kSavedBytes = size_t(kSlots) * (kGridBytes + 4 + 40 + 40 + kSceneBytes +
                                                          kVoiceBytes + 4);  // 123600

  struct Page {
    std::array<char, kGridBytes> grid{};     // the character plane, row-major
    std::array<char, kSceneBytes> scene{};   // background name "," sprite line, NUL-terminated
    int32_t s23 = 0;
    int32_t s160 = 0;                        // full-screen text mode when stored
    std::array<int32_t, 10> s80{};           // S80 ... S89
    std::array<int32_t, 10> s90{};           // S90 ... S99
    std::array<char, kVoiceBytes> voices{};  // the voices the page played, each with a blank

    // The background name: the scene text before its first "," or ":".
    std::string_view backgroundName() const;
    // The sprite line: the scene text after that separator.
    std::string_view spriteLine() const;
    // The first voice the page played (up to its blank, at most 128 bytes); empty for none.
    std::string_view firstVoice() const;
  };

  void clear();  // start-up: no pages, no voices

  int32_t pageCount() const { return pageCount_; }
  // A loaded game's count (the interpreter record of a save slot).
  void setPageCount(int32_t count) { pageCount_ = count; }
  const Page& page(int slot) const { return pages_[size_t(slot)]; }

  // ---- Storing pages and voices -----------------------------------------------------------------
  // storePage: the page on screen into slot pageCount mod 50; S39 = 0; the voice list emptied;
  // pageCount + 1.
  void storePage(const TextGrid& grid, std::string_view backgroundName,
                 std::string_view spriteLine, std::array<int32_t, 200>& S);
  // After a "=" wait: the unfinished page is stored again, over this one, at its next wait.
  void pageContinues() { --pageCount_; }
  // A voice the page being read plays: its name and a blank are appended. A name that no longer
  // fits the list's 255 bytes is left out whole; the list never runs past its end.
  void addPageVoice(std::string_view name);
  std::string_view voiceList() const;
  // Whether the newest page stored (number pageCount + s39 - 1) holds these characters.
  bool newestPageHolds(const TextGrid& grid, int32_t s39) const;

  // ---- Which slot a page lies in -------------------------------------------------------------
  // The slot of page number p, p mod 50 taken in 0 ... 49 also for a negative p (a script may
  // have made S39 negative).
  static int slotOf(int64_t page);

  // ---- Save slots -----------------------------------------------------------------------------
  // The seven blocks of the table above, kSavedBytes in all.
  void writeSlots(ByteWriter& out) const;
  // Reads the seven blocks; false (and nothing changed) when the reader has not that many
  // bytes. Every text field is ended with a NUL, so a damaged file cannot run one into the next.
  bool readSlots(ByteReader& in);

 private:
  std::array<Page, kSlots> pages_{};
  int32_t pageCount_ = 0;
  std::array<char, kVoiceBytes> voiceList_{};
  int32_t voiceLength_ = 0;  // bytes of names and blanks in voiceList_
};

}  // namespace corvid
