// The message log: slots of 69 bytes of text, 200 finished lines kept, the oldest dropped.

#include "script/message_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/byte_reader.h"
#include "data/byte_writer.h"
#include "data/sjis.h"
#include "script/variables.h"

namespace corvid {
namespace {

// Appending and then closing finishes exactly one log line per call, so the tests below count
// finished lines rather than an open one.
void appendLine(MessageLog& log, const std::string& text) {
  log.appendText(text);
  log.closeLine();
}

TEST(MessageLog, SlotHoldsSixtyNineBytesAndNeverHalfACharacter) {
  struct Case {
    std::string text;
    std::string kept;
  };
  const std::string a69(69, 'a');
  const std::string kana = utf8ToSjis("あ");
  std::string kanaRun;
  // Each "あ" is two bytes here, so the 35th character would take bytes 68 and 69 and cross the
  // 69-byte limit; only 68 bytes stay.
  for (int i = 0; i < 35; ++i) kanaRun += kana;  // 70 bytes
  const Case cases[] = {
      {"", ""},
      {a69, a69},
      {a69 + "b", a69},
      {kanaRun, kanaRun.substr(0, 68)},  // the 35th would end at byte 70
      {std::string(68, 'a') + kana, std::string(68, 'a')},
  };
  for (const Case& c : cases) {
    MessageLog log;
    appendLine(log, c.text);
    EXPECT_EQ(log.finishedLines(), std::vector<std::string>{c.kept});
    // Closing a line moves the write position to the next slot boundary, whether the text was
    // empty or cut.
    EXPECT_EQ(log.writeLength(), MessageLog::kSlotBytes);
  }
}

TEST(MessageLog, KeepsTheLastTwoHundredLines) {
  MessageLog log;
  for (int i = 0; i < 203; ++i) appendLine(log, "line" + std::to_string(i));
  EXPECT_EQ(log.slotIndex(), 200);
  EXPECT_EQ(log.writeLength(), 200 * MessageLog::kSlotBytes);
  const std::vector<std::string> lines = log.finishedLines();
  ASSERT_EQ(lines.size(), 200u);
  EXPECT_EQ(lines.front(), "line3");
  EXPECT_EQ(lines.back(), "line202");
  log.appendText("open");
  EXPECT_EQ(log.currentLine(), "open");
}

TEST(MessageLog, CloseLogLineClearsTheWrappedFlag) {
  MessageLog log;
  VariableSpaces vars;
  vars.S[38] = 1;
  log.appendText("x");
  closeLogLine(log, vars);
  EXPECT_EQ(vars.S[38], 0);
  EXPECT_EQ(log.slotIndex(), 1);
  EXPECT_EQ(log.currentLine(), "");
}

TEST(MessageLog, SaveSlotBlockKeepsTheFirstTwoHundredSlots) {
  MessageLog log;
  for (int i = 0; i < 205; ++i) appendLine(log, "line" + std::to_string(i));
  log.appendText("open");
  ByteWriter out;
  log.writeSavedSlots(out);
  ASSERT_EQ(out.size(), 14000u);
  // Slots lie 70 bytes apart (69 of text and an end byte), and the block's last slot holds the
  // newest finished line.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data().data()) + 199 * 70), "line204");

  MessageLog loaded;
  ByteReader in(out.data());
  ASSERT_TRUE(loaded.readSavedSlots(in));
  // Counters are not in the slot block, so they must be restored after it is read.
  loaded.restoreCounters(log.slotIndex(), log.writeLength());
  EXPECT_EQ(loaded.finishedLines(), log.finishedLines());
  EXPECT_EQ(loaded.currentLine(), "");  // slot 200's text is in no block

  // One byte short makes reading fail and leaves the already-loaded slots untouched.
  ByteReader shortIn(out.data().data(), 13999);
  EXPECT_FALSE(loaded.readSavedSlots(shortIn));
  EXPECT_EQ(loaded.finishedLines(), log.finishedLines());
}

// A damaged record's counters are brought into range; the slot's last byte always ends it.
TEST(MessageLog, RestoredCountersAreHeldInRange) {
  struct Case {
    int32_t index, length;
    int32_t wantIndex, wantLength;
  };
  // For example, a length of 2*70+69 with index 3 lies before slot 3, so it rises to 210. A length
  // of 3*70+70 falls back to 279. Negatives become 0, and index and length are capped at 200 and
  // 14000.
  const Case cases[] = {
      {3, 3 * 70 + 5, 3, 3 * 70 + 5},   {3, 3 * 70 + 69, 3, 3 * 70 + 69},
      {3, 3 * 70 + 70, 3, 3 * 70 + 69}, {3, 2 * 70 + 69, 3, 3 * 70},
      {-1, -5, 0, 0},                   {200, 14000, 200, 14000},
      {200, 14005, 200, 14000},         {201, 99999, 200, 14000},
  };
  // The block has no end bytes, so the slot(0) check shows that the slot's last byte is forced to
  // end the text.
  std::vector<uint8_t> block(14000, 'x');
  for (const Case& c : cases) {
    MessageLog log;
    ByteReader in(block);
    ASSERT_TRUE(log.readSavedSlots(in));
    log.restoreCounters(c.index, c.length);
    EXPECT_EQ(log.slotIndex(), c.wantIndex) << c.index << " " << c.length;
    EXPECT_EQ(log.writeLength(), c.wantLength) << c.index << " " << c.length;
    if (log.slotIndex() > 0) {
      EXPECT_EQ(log.slot(0), std::string(69, 'x'));
    }
  }
}

}  // namespace
}  // namespace corvid
