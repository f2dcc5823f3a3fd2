// The save slot's layout byte by byte, its header and comment, the refusal of files of another
// size, and the slot files' atomic replacement.

#include <gtest/gtest.h>

#include "data/byte_reader.h"
#include "data/sjis.h"
#include "persist/save_slot.h"
#include "persist/slot_files.h"

namespace corvid {
namespace {

namespace L = slot_layout;

// A slot with a marker in every block, each where the layout puts it.
std::unique_ptr<SaveSlot> markedSlot() {
  auto s = std::make_unique<SaveSlot>();
  s->header[0] = 'H';
  s->header[127] = 'h';
  s->fFlags[0] = 0xF1;
  s->reserved[1023] = 0x5E;
  s->V[0] = 1000;
  s->V[999] = -999;
  s->S[0] = 200;
  s->S[199] = -199;
  s->readMarks[10239] = 0xAB;
  s->tFlags[1249] = 0x7E;
  s->record[0] = 3;
  s->record[63] = 63;
  s->log[13999] = 'L';
  s->line[2047] = 'B';
  for (int i = 0; i < kSlotCallLevels; ++i) s->names.callNames[size_t(i)] = "CALL" + std::to_string(i);
  s->names.currentScript = "CUR";
  s->names.loadedScript = "LOADED";
  s->names.background = "BG01";
  s->names.spriteLine = std::string(59, 'S');
  s->names.overlay = "OVR";
  s->names.recScript = "REC";
  s->names.loopName = "SEH1";
  s->names.lastVoice = "V001";
  s->names.speakerName = std::string(19, 'N');
  s->strings[0] = "name0";
  s->strings[9] = std::string(63, 'z');
  s->gridCharacters[1999] = 'g';
  s->gridColours[0] = 4;
  s->pageHistory[0] = 'p';
  s->pageHistory[123599] = 'q';
  s->thumbnail[57599] = 0x99;
  return s;
}

int32_t i32At(const std::vector<uint8_t>& b, size_t at) {
  ByteReader r(b);
  r.seek(at);
  return r.i32();
}

std::string textAt(const std::vector<uint8_t>& b, size_t at) {
  return std::string(reinterpret_cast<const char*>(b.data() + at));
}

TEST(SaveSlot, EveryBlockLiesAtItsOffset) {
  const std::vector<uint8_t> b = writeSaveSlot(*markedSlot());
  ASSERT_EQ(b.size(), 220738u);
  const struct { size_t at; uint8_t byte; } bytes[] = {
      {0, 'H'}, {127, 'h'}, {128, 0xF1}, {1279, 0x5E}, {16319, 0xAB}, {17569, 0x7E},
      {31825, 'L'}, {33873, 'B'}, {37537, 'g'}, {37538, 4}, {39538, 'p'}, {163137, 'q'},
      {220737, 0x99},
  };
  for (const auto& c : bytes) EXPECT_EQ(b[c.at], c.byte) << "offset " << c.at;
  const struct { size_t at; int32_t value; } ints[] = {
      {1280, 1000}, {5276, -999}, {5280, 200}, {6076, -199}, {17570, 3}, {17822, 63},
  };
  for (const auto& c : ints) EXPECT_EQ(i32At(b, c.at), c.value) << "offset " << c.at;
  const struct { size_t at; const char* text; } texts[] = {
      {33874, "CALL0"}, {33874 + 8 * 30, "CALL8"}, {34144, "CUR"}, {34174, "LOADED"},
      {34204, "BG01"}, {34294, "OVR"}, {34324, "REC"}, {34354, "SEH1"}, {34384, "V001"},
      {34898, "name0"},
  };
  for (const auto& c : texts) EXPECT_EQ(textAt(b, c.at), c.text) << "offset " << c.at;
  EXPECT_EQ(textAt(b, 34234), std::string(59, 'S'));
  EXPECT_EQ(textAt(b, 34414), std::string(19, 'N'));
  EXPECT_EQ(textAt(b, 34898 + 9 * 64), std::string(63, 'z'));
}

TEST(SaveSlot, ReadsBackWhatItWrote) {
  const std::unique_ptr<SaveSlot> s = markedSlot();
  const std::vector<uint8_t> b = writeSaveSlot(*s);
  std::unique_ptr<SaveSlot> back = readSaveSlot(b);
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == *s);
  EXPECT_EQ(writeSaveSlot(*back), b);
}

TEST(SaveSlot, FilesOfAnotherSizeAreRefused) {
  for (size_t size : {size_t(0), size_t(220737), size_t(220739), size_t(128)}) {
    std::string error;
    EXPECT_FALSE(readSaveSlot(std::vector<uint8_t>(size, 0), &error)) << size;
    EXPECT_FALSE(error.empty()) << size;
  }
}

// Texts longer than their fields keep the field's NUL and never end in half a character;
// a stored field without a NUL is read up to the field's end.
TEST(SaveSlot, TextsKeepTheirFields) {
  auto s = std::make_unique<SaveSlot>();
  s->names.background = std::string(28, 'a') + "\x82\xa0";  // a double-byte character at 28-29
  s->names.spriteLine = std::string(70, 'x');
  s->strings[1] = std::string(80, 'y');
  std::vector<uint8_t> b = writeSaveSlot(*s);
  EXPECT_EQ(textAt(b, 34204), std::string(28, 'a'));
  EXPECT_EQ(textAt(b, 34234), std::string(59, 'x'));
  EXPECT_EQ(textAt(b, 34898 + 64), std::string(63, 'y'));
  std::fill(b.begin() + 34294, b.begin() + 34324, uint8_t('o'));  // the overlay without its NUL
  EXPECT_EQ(readSaveSlot(b)->names.overlay, std::string(30, 'o'));
}

TEST(SaveSlot, HeaderCarriesDateTitleAndMap) {
  const SlotTime t{2026, 3, 7, 9, 5, 1};
  EXPECT_EQ(slotHeaderText(t, "Title", false), "2026/03/07 09:05:01  Title");
  EXPECT_EQ(slotHeaderText(t, "Title", true), "2026/03/07 09:05:01  Title(Map)");
  // Titles are kept to 63 bytes, never cut inside a character, so "(Map)" and the NUL fit in
  // front of the comment.
  const std::string long63 = std::string(63, 't');
  EXPECT_EQ(slotHeaderText(t, long63 + "more", false).size(), 21u + 63u);
  const std::string wide = std::string(62, 't') + "\x82\xa0";  // the character would end at 64
  EXPECT_EQ(slotHeaderText(t, wide, true), "2026/03/07 09:05:01  " + std::string(62, 't') + "(Map)");
  const auto header = slotHeader(t, std::string(200, 't'), true);
  EXPECT_EQ(header[95], 0);
  EXPECT_EQ(header[94], 0);
  // A year of more digits still leaves the comment field alone.
  EXPECT_LE(slotHeaderText(SlotTime{123456789, 1, 1, 0, 0, 0}, std::string(63, 't'), true).size(), 95u);
}

TEST(SaveSlot, ListShowsDateDetailAndComment) {
  auto header = slotHeader(SlotTime{2026, 12, 31, 23, 59, 58}, "Chapter", false);
  std::vector<uint8_t> file(220738, 0);
  std::copy(header.begin(), header.end(), file.begin());
  putSlotComment(file, "note");
  const SlotSummary s = summariseSlotHeader(std::span(file).first(128));
  EXPECT_EQ(s.date, "2026/12/31 23:59:58");
  EXPECT_EQ(s.detail, " Chapter");
  EXPECT_EQ(s.comment, "note");
  EXPECT_EQ(slotTitle(std::span(file).first(128)), "Chapter");
  EXPECT_EQ(slotTitle(slotHeader(SlotTime{}, "Map", true)), "Map");
}

TEST(SaveSlot, CommentsAreCutToThirtyBytesOfShiftJis) {
  const std::string kana = utf8ToSjis("あいうえおかきくけこさしすせそた");  // 16 characters, 32 bytes
  const struct { std::string in, out; } cases[] = {
      {std::string(30, 'c'), std::string(30, 'c')},
      {std::string(31, 'c'), std::string(30, 'c')},
      {kana, kana.substr(0, 30)},
      {"c" + kana, "c" + kana.substr(0, 28)},  // the character at 29..30 would pass 30
  };
  for (const auto& c : cases) EXPECT_EQ(slotComment(c.in), c.out) << sjisToUtf8(c.in);
  std::vector<uint8_t> file(220738, 0xEE);
  putSlotComment(file, std::string(40, 'c'));
  EXPECT_EQ(textAt(file, 96), std::string(30, 'c'));
  EXPECT_EQ(file[95], 0xEE);   // the header text is not touched
  EXPECT_EQ(file[127], 0);     // the field is zero-padded
  EXPECT_EQ(file[128], 0xEE);
}

TEST(SlotFiles, AFailedWriteKeepsTheOldSlot) {
  MemoryFileSystem disk;
  SlotFiles files("/data", disk);
  EXPECT_EQ(files.path(7), "/data/save/save07.dat");
  std::string error;
  ASSERT_TRUE(files.write(7, std::vector<uint8_t>(220738, 1), &error)) << error;
  disk.writesFail = true;
  EXPECT_FALSE(files.write(7, std::vector<uint8_t>(220738, 2), &error));
  EXPECT_NE(error.find("/data/save/save07.dat"), std::string::npos) << error;
  EXPECT_EQ(disk.files().at("/data/save/save07.dat"), std::vector<uint8_t>(220738, 1));
  EXPECT_FALSE(files.writeComment(7, "c", &error));
  EXPECT_EQ(disk.files().at("/data/save/save07.dat")[96], 1);
}

TEST(SlotFiles, CommentsAndDeletion) {
  MemoryFileSystem disk;
  SlotFiles files("/data", disk);
  std::string error;
  EXPECT_FALSE(files.writeComment(3, "x", &error));  // no such slot
  disk.putFile("/data/save/save04.dat", std::vector<uint8_t>(100, 0));
  EXPECT_FALSE(files.writeComment(4, "x", &error));  // no slot of the layout
  EXPECT_TRUE(files.summary(4));                      // listed all the same
  ASSERT_TRUE(files.write(3, std::vector<uint8_t>(220738, 0), &error));
  ASSERT_TRUE(files.writeComment(3, "hello", &error)) << error;
  EXPECT_EQ(files.summary(3)->comment, "hello");
  EXPECT_TRUE(files.remove(3, &error));
  EXPECT_FALSE(files.exists(3));
  EXPECT_FALSE(files.summary(3));
}

}  // namespace
}  // namespace corvid
