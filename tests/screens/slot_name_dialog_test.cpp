// The recollection-slot naming dialog: OK keeps 24 bytes of the field, Cancel the name shown at
// opening; the field takes at most 36 bytes.

#include <gtest/gtest.h>

#include "data/sjis.h"
#include "screens/slot_name_dialog.h"

namespace corvid {
namespace {

TEST(SlotNameDialog, OkCutsAndCancelKeeps) {
  SlotNameDialog d;
  d.open("Record Slot 3");
  EXPECT_EQ(d.description().kind, "slotName");
  EXPECT_EQ(d.description().find("text")->text, "Record Slot 3");
  d.setText("text", "あいうえおかきくけこさしす");  // 13 characters, 26 bytes
  d.press("ok");
  EXPECT_TRUE(d.description().closed);
  EXPECT_EQ(d.result(), utf8ToSjis("あいうえおかきくけこさし"));

  d.open("Old");
  d.setText("text", "New");
  d.cancel();
  EXPECT_EQ(d.result(), "Old");

  d.open("Old");
  d.setText("text", std::string(37, 'x'));  // over the field's 36 bytes: refused
  EXPECT_EQ(d.description().find("text")->text, "Old");
  EXPECT_TRUE(d.scriptedAnswer({"text", "Mine"}));
  EXPECT_EQ(d.result(), "Mine");
}

}  // namespace
}  // namespace corvid
