// The page history's records: storing pages and voices, the slot of a page, the save blocks.

#include "script/page_history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/byte_reader.h"
#include "data/byte_writer.h"

namespace corvid {
namespace {

using Vars = std::array<int32_t, 200>;

TextGrid gridWith(int row, const std::string& text) {
  TextGrid grid;
  std::memcpy(grid.characters[size_t(row)].data(), text.data(), text.size());
  return grid;
}

TEST(PageHistory, StorePageTakesThePageOnScreen) {
  PageHistory history;
  Vars S{};
  for (int i = 80; i < 100; ++i) S[size_t(i)] = i * 10;
  S[23] = 7;
  S[160] = 1;
  S[39] = 1;
  history.addPageVoice("V001");
  history.addPageVoice("V002");
  history.storePage(gridWith(1, "hello"), "BG01", "SPR1,SPR2", S);

  const PageHistory::Page& page = history.page(0);
  EXPECT_EQ(history.pageCount(), 1);
  EXPECT_EQ(std::string(page.grid.data() + 100), "hello");
  EXPECT_EQ(std::string(page.scene.data()), "BG01,SPR1,SPR2");
  EXPECT_EQ(page.backgroundName(), "BG01");
  EXPECT_EQ(page.spriteLine(), "SPR1,SPR2");
  EXPECT_EQ(page.s23, 7);
  EXPECT_EQ(page.s160, 1);
  EXPECT_EQ(page.s80.front(), 800);
  EXPECT_EQ(page.s90.back(), 990);
  EXPECT_EQ(S[39], 0);
  EXPECT_EQ(std::string(page.voices.data()), "V001 V002 ");
  EXPECT_EQ(page.firstVoice(), "V001");
  EXPECT_EQ(history.voiceList(), "");
}

// Page p goes to slot p mod 50; a "=" wait's page is replaced by its next store.
TEST(PageHistory, PagesWrapAroundFiftySlots) {
  PageHistory history;
  Vars S{};
  for (int p = 0; p < 51; ++p) {
    S[23] = p;
    history.storePage(TextGrid{}, "", "", S);
  }
  EXPECT_EQ(history.pageCount(), 51);
  EXPECT_EQ(history.page(0).s23, 50);
  EXPECT_EQ(history.page(1).s23, 1);
  history.pageContinues();
  S[23] = 99;
  history.storePage(TextGrid{}, "", "", S);
  EXPECT_EQ(history.pageCount(), 51);
  EXPECT_EQ(history.page(0).s23, 99);
}

TEST(PageHistory, SlotOfAnyPageNumberLiesInTheFifty) {
  const std::pair<int64_t, int> cases[] = {{0, 0},   {49, 49}, {50, 0},  {51, 1},
                                           {-1, 49}, {-50, 0}, {-51, 49}, {INT32_MIN, 2}};
  for (auto [page, slot] : cases) EXPECT_EQ(PageHistory::slotOf(page), slot) << page;
}

// The list holds 255 bytes of names and blanks: a name that would pass them is left out whole.
TEST(PageHistory, VoiceListKeepsWhatFits) {
  PageHistory history;
  const std::string a(126, 'a'), b(127, 'b');
  history.addPageVoice(a);  // 127 bytes
  history.addPageVoice(b);  // 128: 255 in all
  EXPECT_EQ(history.voiceList().size(), 255u);
  history.addPageVoice("c");
  EXPECT_EQ(history.voiceList(), a + " " + b + " ");

  PageHistory other;
  other.addPageVoice(a);
  other.addPageVoice(b + "b");  // one byte too many
  other.addPageVoice("c");
  EXPECT_EQ(other.voiceList(), a + " c ");
}

TEST(PageHistory, FirstVoiceIsAtMost128Bytes) {
  PageHistory history;
  Vars S{};
  history.addPageVoice(std::string(200, 'v'));
  history.storePage(TextGrid{}, "BG:X", "", S);
  EXPECT_EQ(history.page(0).firstVoice(), std::string(128, 'v'));
  EXPECT_EQ(history.page(0).backgroundName(), "BG");  // ":" separates too
  EXPECT_EQ(history.page(0).spriteLine(), "X,");
}

// The blocks lie one after another in the order the save slot lays them out.
TEST(PageHistory, SaveBlocksRoundTripAtTheirOffsets) {
  PageHistory history;
  Vars S{};
  S[23] = 5;
  S[81] = -2;
  S[99] = 9;
  S[160] = 1;
  history.storePage(TextGrid{}, "", "", S);  // slot 0, left mostly empty
  history.addPageVoice("VOICE");
  history.storePage(gridWith(0, "name"), "BG", "S1", S);  // slot 1

  ByteWriter out;
  history.writeSlots(out);
  ASSERT_EQ(out.size(), PageHistory::kSavedBytes);
  ASSERT_EQ(out.size(), 123600u);
  const std::vector<uint8_t>& b = out.data();
  ByteReader at(b);
  const auto i32At = [&](size_t offset) {
    at.seek(offset);
    return at.i32();
  };
  const auto textAt = [&](size_t offset) { return std::string(reinterpret_cast<const char*>(&b[offset])); };
  EXPECT_EQ(textAt(2000), "name");
  EXPECT_EQ(i32At(100000 + 4), 5);            // S23 of page 1
  EXPECT_EQ(i32At(100200 + 40 + 4), -2);      // S81 of page 1
  EXPECT_EQ(i32At(102200 + 40 + 36), 9);      // S99 of page 1
  EXPECT_EQ(textAt(104200 + 128), "BG,S1");
  EXPECT_EQ(textAt(110600 + 256), "VOICE ");
  EXPECT_EQ(i32At(123400 + 4), 1);            // S160 of page 1

  PageHistory loaded;
  ByteReader in(b);
  ASSERT_TRUE(loaded.readSlots(in));
  EXPECT_EQ(in.pos(), 123600u);
  EXPECT_EQ(loaded.page(1).backgroundName(), "BG");
  EXPECT_EQ(loaded.page(1).firstVoice(), "VOICE");
  EXPECT_EQ(loaded.page(1).s90.back(), 9);
  EXPECT_EQ(std::string(loaded.page(1).grid.data()), "name");
}

TEST(PageHistory, DamagedBlocksChangeNothingOrAreEnded) {
  PageHistory history;
  Vars S{};
  history.storePage(TextGrid{}, "KEEP", "", S);
  std::vector<uint8_t> bytes(PageHistory::kSavedBytes, 'x');
  ByteReader shortIn(bytes.data(), bytes.size() - 1);
  EXPECT_FALSE(history.readSlots(shortIn));
  EXPECT_EQ(history.page(0).backgroundName(), "KEEP");

  ByteReader in(bytes);
  ASSERT_TRUE(history.readSlots(in));
  EXPECT_EQ(std::string(history.page(0).scene.data()), std::string(127, 'x'));
  EXPECT_EQ(history.page(49).firstVoice(), std::string(128, 'x'));
}

// Whether the page on screen is the newest stored: it is after a store, also after a "=" wait
// (S39 = 1), and no longer once more text is placed.
TEST(PageHistory, NewestPageHoldsThePageOnScreen) {
  PageHistory history;
  Vars S{};
  TextGrid grid = gridWith(1, "one");
  history.storePage(grid, "", "", S);
  EXPECT_TRUE(history.newestPageHolds(grid, S[39]));
  grid = gridWith(1, "two");
  EXPECT_FALSE(history.newestPageHolds(grid, S[39]));
  history.storePage(grid, "", "", S);
  history.pageContinues();
  S[39] = 1;
  EXPECT_TRUE(history.newestPageHolds(grid, S[39]));
  grid.characters[2][0] = 'x';
  EXPECT_FALSE(history.newestPageHolds(grid, S[39]));
}

}  // namespace
}  // namespace corvid
