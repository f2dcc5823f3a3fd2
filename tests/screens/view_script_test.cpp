// The "view" script: the keys of a page block, the set blocks and each entry's state from the
// CG and E flags, the CG list and the scene list read at start-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/view_script.h"

namespace corvid {
namespace {

// Each line ends with its NUL. EXPECT_TRUE reports a failed assign without stopping the test.
ScriptImage imageOf(const std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  for (const std::string& line : lines) {
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back(0);
  }
  ScriptImage image;
  image.allocate();
  EXPECT_TRUE(image.assign(bytes));
  return image;
}

TEST(ViewScript, PageKeysFillThePage) {
  const ScriptImage view = imageOf({
      ":view_0", "{", "m1:1,2,3,4", "m2:5,6,7,8,2,3", "}",
      ":VIEW_1", "{", "type:2", "gra:normal,high", "plate:pl", "plate2:pl2", "set:0",
      "music:7", "thm_size:100,80", "next:10,20,30,40", "prev:11,21,31,41",
      "exit:12,22,32,42", "caption:13,23,33,43", "per_num:digits", "per_pos:600,20",
      "p0:0,0,10,10", "p1:1,1,11,11,2,5", "p17:2,2,12,12,0,3,9", "p18:3,3,13,13",
      "m3:9,9,19,19", "1:100,110", "49:5,6", "50:7,8", "51:9,9", "}"});
  GalleryPage page;
  VariableSpaces vars;
  // The name is asked for in lower case yet finds ":VIEW_1". The stored name, pictures, plates and
  // digit sheet come back in upper case.
  ASSERT_TRUE(readGalleryPage(view, "view_1", page, vars, {}));
  EXPECT_EQ(page.name, "VIEW_1");
  EXPECT_EQ(page.type, 2);
  EXPECT_EQ(page.setPictures[0], "NORMAL,HIGH");
  EXPECT_EQ(page.plateName, "PL");
  EXPECT_EQ(page.plate2Name, "PL2");
  EXPECT_FALSE(page.noPlate2);
  EXPECT_EQ(page.music, 7);
  EXPECT_EQ(page.thumbW, 100);
  EXPECT_EQ(page.thumbH, 80);
  EXPECT_EQ(page.next.x1, 10);
  EXPECT_EQ(page.prev.y2, 41);
  EXPECT_EQ(page.exit.x2, 32);
  EXPECT_EQ(page.caption.y1, 23);
  EXPECT_EQ(page.digitSheetName, "DIGITS");
  EXPECT_EQ(page.percentX, 600);
  EXPECT_EQ(page.percentY, 20);
  // Set buttons: first and last default to 0 and 99, the target to the button's number.
  const SetButton& p0 = page.setButtons[0];
  EXPECT_EQ(p0.rect.x2, 10);
  EXPECT_EQ(p0.first, 0);
  EXPECT_EQ(p0.last, 99);
  EXPECT_EQ(p0.target, 0);
  // "p1:1,1,11,11,2,5" gives first 2 and last 5, with the target left at its number 1. In p17 the
  // seventh field, 9, sets the target.
  EXPECT_EQ(page.setButtons[1].first, 2);
  EXPECT_EQ(page.setButtons[1].last, 5);
  EXPECT_EQ(page.setButtons[1].target, 1);
  EXPECT_EQ(page.setButtons[17].target, 9);
  EXPECT_FALSE(page.setButtons[2].rect.given());
  // Page buttons from ":VIEW_0" and from the page itself.
  EXPECT_EQ(page.pageButtons[1].rect.x1, 1);
  EXPECT_EQ(page.pageButtons[2].first, 2);
  EXPECT_EQ(page.pageButtons[2].last, 3);
  EXPECT_EQ(page.pageButtons[3].rect.y2, 19);
  EXPECT_FALSE(page.pageButtons[4].rect.given());
  // Entries 49 and 50 are read like entry 1. Entry 2, never given, keeps kNoEntryX.
  EXPECT_EQ(page.entryX[1], 100);
  EXPECT_EQ(page.entryY[1], 110);
  EXPECT_EQ(page.entryX[49], 5);
  EXPECT_EQ(page.entryX[50], 7);
  EXPECT_EQ(page.entryX[2], GalleryPage::kNoEntryX);
}

// The rectangle takes x1 and y1 but not x2 and y2. A default rectangle does not hold (-1, -1).
TEST(ViewScript, RectanglesAreHalfOpen) {
  const ViewRect r{10, 20, 30, 40};
  EXPECT_TRUE(r.contains(10, 20));
  EXPECT_TRUE(r.contains(29, 39));
  EXPECT_FALSE(r.contains(30, 39));
  EXPECT_FALSE(r.contains(29, 40));
  EXPECT_FALSE(r.contains(9, 20));
  EXPECT_FALSE(ViewRect{}.contains(-1, -1));
}

TEST(ViewScript, MissingLabelsOpenNothing) {
  GalleryPage page;
  VariableSpaces vars;
  // The first call has no ":VIEW_0" and the second no ":VIEW_1", so both fail.
  EXPECT_FALSE(readGalleryPage(imageOf({":VIEW_1", "{", "TYPE:0", "}"}), "VIEW_1", page, vars, {}));
  EXPECT_FALSE(readGalleryPage(imageOf({":VIEW_0", "{", "}", ":VIEW_2"}), "VIEW_1", page, vars, {}));
  // The page must come after ":VIEW_0".
  EXPECT_FALSE(readGalleryPage(imageOf({":VIEW_1", ":VIEW_0", "{", "}"}), "VIEW_1", page, vars, {}));
  // Existence needs only the label after ":VIEW_0", not a block.
  EXPECT_TRUE(viewPageExists(imageOf({":VIEW_0", "{", "}", ":VIEW_1"}), "view_1"));
}

// Set 0 holds entry 1 with pictures A, B, C and entry 2 with D. Set 1 holds entry 1 with E, an
// empty field, then F. The CG counter numbers A to F as 0 to 5 and skips the empty field, so E's
// entry starts at flag 4.
std::vector<std::string> galleryPage(bool plate2) {
  std::vector<std::string> lines = {":VIEW_0", "{", "}", ":VIEW_1", "{", "TYPE:0", "SET:2"};
  if (plate2) lines.push_back("PLATE2:P2");
  for (const char* l : {"}", "{", "GRA:N1,H1", "1:A,B,C", "2:D", "}", "{", "1:E,,F", "}"})
    lines.push_back(l);
  return lines;
}

// Entry states and totals: the CG counter walks the pictures in file order.
TEST(ViewScript, PictureEntriesTakeTheirStatesFromTheCgFlags) {
  struct Case {
    bool plate2;
    std::vector<int> seen;
    uint8_t a, d, e;    // states of set 0 entry 1, set 0 entry 2, set 1 entry 1
    int total, seenCount;
    std::vector<int> flagsAfter;
  };
  // With a second plate, an entry is 1 when none of its pictures is seen, 2 when some are and 3
  // when all are. Without one, seeing flag 1 sets 0, 1 and 2 and makes entry 1 state 3. In the
  // last case, flag 5 fills E's entry to flags 4 and 5.
  const Case cases[] = {
      {true, {1}, 2, 1, 1, 6, 1, {1}},
      {true, {0, 1, 2}, 3, 1, 1, 6, 3, {0, 1, 2}},
      {true, {5}, 1, 1, 2, 6, 1, {5}},
      // Without a second plate one seen picture unlocks its whole entry.
      {false, {1}, 3, 1, 1, 6, 3, {0, 1, 2}},
      {false, {3, 5}, 1, 3, 3, 6, 3, {3, 4, 5}},
  };
  for (const Case& c : cases) {
    const ScriptImage view = imageOf(galleryPage(c.plate2));
    GalleryPage page;
    VariableSpaces vars;
    for (int f : c.seen) vars.galleryBits.set(f);
    ASSERT_TRUE(readGalleryPage(view, "VIEW_1", page, vars, {}));
    EXPECT_EQ(page.entryState[0][1], c.a);
    EXPECT_EQ(page.entryState[0][2], c.d);
    EXPECT_EQ(page.entryState[1][1], c.e);
    // Set 0 has no entry 3, so its state stays 0.
    EXPECT_EQ(page.entryState[0][3], 0);
    EXPECT_EQ(page.pictureTotal, c.total);
    EXPECT_EQ(page.pictureSeen, c.seenCount);
    EXPECT_EQ(page.entryFirstFlag[1][1], 4);
    EXPECT_EQ(page.setPictures[0], "N1,H1");
    for (int f = 0; f < 8; ++f)
      EXPECT_EQ(vars.galleryBits.get(f),
                std::find(c.flagsAfter.begin(), c.flagsAfter.end(), f) != c.flagsAfter.end())
          << f;
  }
}

TEST(ViewScript, ListsAndTheSecondGalleryPageShareTheCounter) {
  std::vector<std::string> lines = galleryPage(true);
  for (const char* l : {":2_VIEW_1", "{", "TYPE:0", "SET:1", "PLATE2:P", "}", "{", "1:G,H", "}",
                        ":VIEW_2", "{", "TYPE:1", "SET:1", "}", "{", "1:12,sc_a,Caption",
                        "2:13,,skipped", "3:14,SC_B", "}"})
    lines.push_back(l);
  const ScriptImage view = imageOf(lines);
  // Only the pictures of ":VIEW_1" enter the list, so G is unknown and base is their count, 6.
  const CgList cg = buildCgList(view);
  EXPECT_EQ(cg.names, (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
  EXPECT_EQ(cg.base, 6);
  EXPECT_EQ(cg.flagOf("D"), 3);
  EXPECT_EQ(cg.flagOf("G"), -1);
  const SceneList scenes = buildSceneList(view);
  // "2:13,,skipped" has no name and is left out, leaving two entries.
  ASSERT_EQ(scenes.entries.size(), 2u);
  EXPECT_EQ(scenes.flagOf("sc_a"), 12);
  EXPECT_EQ(scenes.flagOf("SC_B"), 14);
  EXPECT_EQ(scenes.flagOf("SC_C"), -1);

  GalleryPage page;
  VariableSpaces vars;
  vars.galleryBits.set(7);
  // This page numbers its pictures from cg.base, so G is flag 6 and H flag 7. Seeing flag 7 alone
  // makes the entry partly seen (state 2).
  ASSERT_TRUE(readGalleryPage(view, "2_VIEW_1", page, vars, cg));
  EXPECT_EQ(page.entryFirstFlag[0][1], 6);
  EXPECT_EQ(page.entryState[0][1], 2);

  // A scene page: E flags unlock entries; name and caption are fields 1 and 2.
  vars.E.set(14);
  // Entry 1's flag 12 is not set, so it stays at 1, while flag 14 makes entry 3 state 3. All three
  // lines count toward the total, even the unnamed one.
  ASSERT_TRUE(readGalleryPage(view, "VIEW_2", page, vars, cg));
  EXPECT_EQ(page.entryState[0][1], 1);
  EXPECT_EQ(page.entryState[0][3], 3);
  EXPECT_EQ(page.entryNames[0][1], "SC_A");
  EXPECT_EQ(page.entryCaptions[0][1], "CAPTION");
  EXPECT_EQ(page.pictureTotal, 3);
  EXPECT_EQ(page.pictureSeen, 1);
}

// A set block counts its first 51 lines; the rest up to its "}" is passed over.
TEST(ViewScript, SetBlocksCountFiftyOneLines) {
  // With 50 filler lines, "7:track" is the block's 51st line and is read. With 51 it is the 52nd
  // and is passed over, yet the next block is still read.
  for (int filler : {50, 51}) {
    std::vector<std::string> lines = {":VIEW_0", "{", "}", ":VIEW_1", "{", "TYPE:2", "SET:2", "}", "{"};
    for (int i = 0; i < filler; ++i) lines.push_back("X:" + std::to_string(i));
    lines.insert(lines.end(), {"7:track", "}", "{", "8:other", "}"});
    GalleryPage page;
    VariableSpaces vars;
    ASSERT_TRUE(readGalleryPage(imageOf(lines), "VIEW_1", page, vars, {}));
    EXPECT_EQ(page.entryState[0][7], filler == 50 ? 2 : 0) << filler;
    EXPECT_EQ(page.entryState[1][8], 2) << filler;
  }
}

}  // namespace
}  // namespace corvid
