// The recollection list ("sys_flashbak"), its flag rule, the playlist edits of a record slot
// and the slot names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/sjis.h"
#include "screens/flashback_list.h"
#include "screens/record_slots.h"

namespace corvid {
namespace {

ScriptImage imageOf(const std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  for (const std::string& line : lines) {
    const std::string sjis = utf8ToSjis(line);
    bytes.insert(bytes.end(), sjis.begin(), sjis.end());
    bytes.push_back(0);
  }
  ScriptImage image;
  image.allocate();
  EXPECT_TRUE(image.assign(bytes));
  return image;
}

const std::vector<std::string> kList = {
    "groups before :setting are dropped", ":setting", "a1,a2,a3", "", "b1",
    ":A1", "*", "scene one,sc01", "*Chapter", "Scene two:sc02", "sc03 shown,SC03",
    ":a2", "*Other", "x,sc04", ":END", "after,sc05"};

TEST(FlashbackList, GroupsLabelsAndScenes) {
  const FlashbackList list = readFlashbackList(imageOf(kList));
  EXPECT_EQ(list.tabCount, 2);
  EXPECT_EQ(list.groups[0], (std::vector<std::string>{":A1", ":A2", ":A3"}));
  EXPECT_EQ(list.groups[1], (std::vector<std::string>{":B1"}));
  ASSERT_EQ(list.shown.size(), 10u);  // up to and with ":END"
  EXPECT_EQ(list.shown[0], ":A1");
  EXPECT_EQ(list.shown[2], "SCENE ONE");
  EXPECT_EQ(list.scripts[2], "SC01");
  EXPECT_EQ(list.shown[4], "SCENE TWO");
  EXPECT_EQ(list.scripts[4], "SC02");
  EXPECT_TRUE(list.isHeader(3));
  EXPECT_TRUE(list.isLabel(6));
  EXPECT_EQ(list.labelPosition(":A2"), 6);
  EXPECT_EQ(list.labelPosition(":B1"), -1);
  EXPECT_EQ(list.shown.back(), ":END");
}

TEST(FlashbackList, EightGroupsOfEightAtMost) {
  std::vector<std::string> lines = {":SETTING"};
  for (int g = 0; g < 9; ++g) lines.push_back("1,2,3,4,5,6,7,8,9");
  lines.push_back(":1");
  const FlashbackList list = readFlashbackList(imageOf(lines));
  EXPECT_EQ(list.tabCount, 8);
  EXPECT_EQ(list.groups[7].size(), 8u);
  EXPECT_EQ(list.groups[7].back(), ":8");
}

// A loaded scene sets its flag and that of the nearest header above it with text.
TEST(FlashbackList, LoadingMarksTheSceneAndItsHeader) {
  const FlashbackList list = readFlashbackList(imageOf(kList));
  struct Case {
    const char* script;
    std::vector<int> flags;
  };
  const Case cases[] = {{"SC01", {2}}, {"SC02", {3, 4}}, {"SC03", {3, 5}}, {"SC04", {7, 8}},
                        {"SC05", {}},  {"sc01", {}}};
  for (const Case& c : cases) {
    FlagSpace<2000> flags;
    list.markLoaded(c.script, flags);
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(flags.get(i), std::find(c.flags.begin(), c.flags.end(), i) != c.flags.end())
          << c.script << " " << i;
  }
}

RecordSlot slotOf(std::vector<int32_t> scenes) {
  RecordSlot s;
  for (size_t i = 0; i < scenes.size(); ++i) s.scenes[i] = scenes[i];
  return s;
}
std::vector<int32_t> entries(const RecordSlot& s) {
  return std::vector<int32_t>(s.scenes.begin(), s.scenes.begin() + slotLength(s));
}

TEST(RecordSlots, PlaylistEdits) {
  RecordSlot s = slotOf({1, 2, 3, 4, 5});
  insertIntoSlot(s, 3, 9);  // row 3 of five: the new entry 4, the old 4 and 5 move down
  EXPECT_EQ(entries(s), (std::vector<int32_t>{1, 2, 3, 9, 4, 5}));
  insertIntoSlot(s, 20, 7);  // beyond the last: appended
  EXPECT_EQ(entries(s), (std::vector<int32_t>{1, 2, 3, 9, 4, 5, 7}));
  moveInSlot(s, 0, 2);
  EXPECT_EQ(entries(s), (std::vector<int32_t>{2, 3, 1, 9, 4, 5, 7}));
  moveInSlot(s, 5, 1);
  EXPECT_EQ(entries(s), (std::vector<int32_t>{2, 5, 3, 1, 9, 4, 7}));
  moveInSlot(s, 0, 24);  // beyond the last: to the end
  EXPECT_EQ(entries(s), (std::vector<int32_t>{5, 3, 1, 9, 4, 7, 2}));
  removeFromSlot(s, 0);
  EXPECT_EQ(entries(s), (std::vector<int32_t>{3, 1, 9, 4, 7, 2}));

  // Full: an insertion pushes the 25th out; the screen never uses entries past 25.
  std::vector<int32_t> full;
  for (int i = 1; i <= 25; ++i) full.push_back(i);
  RecordSlot f = slotOf(full);
  f.scenes[30] = 77;
  insertIntoSlot(f, 24, 99);
  EXPECT_EQ(slotLength(f), 25);
  EXPECT_EQ(f.scenes[24], 99);
  EXPECT_EQ(f.scenes[23], 24);
  EXPECT_EQ(f.scenes[30], 77);
  insertIntoSlot(f, 0, 50);
  EXPECT_EQ(f.scenes[0], 50);
  EXPECT_EQ(f.scenes[24], 24);

  RecordSlot gaps = slotOf({0, 4, 0, 6});
  compactSlot(gaps);
  EXPECT_EQ(entries(gaps), (std::vector<int32_t>{4, 6}));
}

TEST(RecordSlots, Names) {
  EXPECT_EQ(defaultSlotName(2), "Record Slot 3");
  EXPECT_EQ(defaultSlotName(9), "Record Slot 10");
  const std::string ascii(30, 'a');
  EXPECT_EQ(cutSlotName(ascii), std::string(24, 'a'));
  // 23 single bytes and a double-byte character: the cut keeps 23 bytes, no lone lead byte.
  const std::string mixed = std::string(23, 'b') + utf8ToSjis("あい");
  EXPECT_EQ(cutSlotName(mixed), std::string(23, 'b'));
  const std::string twelve = utf8ToSjis("あいうえおかきくけこさしす");
  EXPECT_EQ(cutSlotName(twelve), utf8ToSjis("あいうえおかきくけこさし"));
}

}  // namespace
}  // namespace corvid
