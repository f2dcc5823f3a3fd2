#include "screens/name_entry.h"

#include <gtest/gtest.h>

#include "data/sjis.h"
#include "platform/dialog_session.h"
#include "script/variables.h"

namespace corvid {
namespace {

TEST(NameEntry, NameRule) {
  struct Case {
    const char* utf8;
    bool valid;
  };
  const Case cases[] = {
      {"", false},
      {"悠", true},
      {"悠人悠人悠人", true},     // six full-width characters, 12 bytes
      {"悠人悠人悠人悠", false},  // seven, 14 bytes
      {"a", false},
      {"悠a", false},
      {"a悠", false},             // the walk lands on the second byte of 悠
      {"悠ｱ", false},            // half-width katakana is one byte
      {"ＡＢ", true},            // full-width letters are double-byte
  };
  for (const Case& c : cases) EXPECT_EQ(validPlayerName(utf8ToSjis(c.utf8)), c.valid) << c.utf8;
  // 11 bytes: ends in a lead byte alone.
  EXPECT_FALSE(validPlayerName(utf8ToSjis("悠人悠人悠") + "\x82"));
}

struct NameRig {
  VariableSpaces vars;
  std::array<std::string, 3> defaults{utf8ToSjis("佐倉"), utf8ToSjis("悠人"), ""};
  std::array<std::string, 3> held;
  int stores = 0;
  NameEntryDialog dialog{NameEntryContext{
      vars, defaults, [this](int k, const std::string& t) { held[size_t(k)] = t; },
      [this] { ++stores; }}};
  NameRig() {
    vars.setString(0, utf8ToSjis("山田"));
    vars.setString(1, utf8ToSjis("太郎"));
    dialog.open();
  }
  std::string text(const char* id) const { return dialog.description().find(id)->text; }
};

TEST(NameEntry, OkChecksInOrderAndKeepsEarlierNames) {
  NameRig rig;
  DialogSession session(rig.dialog);
  EXPECT_EQ(session.focus(), "name1");
  EXPECT_TRUE(session.setText("name1", "鈴木"));
  EXPECT_TRUE(session.setText("name2", "一郎x"));
  EXPECT_TRUE(session.pressCaption("ＯＫ"));
  // The surname is in effect at once; the given name's field returns to the name in effect.
  EXPECT_EQ(sjisToUtf8(rig.vars.strings[0]), "鈴木");
  EXPECT_EQ(sjisToUtf8(rig.held[0]), "鈴木");
  EXPECT_EQ(rig.text("name2"), "太郎");
  EXPECT_FALSE(session.closed());
  EXPECT_EQ(rig.stores, 0);

  EXPECT_TRUE(session.setText("name2", "一郎"));
  EXPECT_TRUE(session.answer({"ok"}));
  EXPECT_TRUE(session.closed());
  EXPECT_EQ(sjisToUtf8(rig.vars.strings[1]), "一郎");
  EXPECT_EQ(rig.stores, 1);
}

TEST(NameEntry, DefaultsThenOkRestoresThem) {
  NameRig rig;
  DialogSession session(rig.dialog);
  EXPECT_TRUE(session.pressCaption("デフォルト"));
  EXPECT_EQ(rig.text("name1"), "佐倉");
  EXPECT_EQ(sjisToUtf8(rig.vars.strings[0]), "山田");  // nothing accepted yet
  EXPECT_TRUE(session.pressDefault());
  EXPECT_TRUE(session.closed());
  EXPECT_EQ(sjisToUtf8(rig.vars.strings[0]), "佐倉");
  EXPECT_EQ(sjisToUtf8(rig.vars.strings[1]), "悠人");
}

TEST(NameEntry, NamesNotInUseAreIgnored) {
  NameRig rig;
  rig.defaults[1].clear();
  DialogSession session(rig.dialog);
  session.setText("name2", "x");
  session.pressDefault();
  EXPECT_TRUE(session.closed());
  EXPECT_EQ(sjisToUtf8(rig.vars.strings[1]), "太郎");
}

// The third field is hidden: a third name that fails the rule cannot hold the player.
TEST(NameEntry, UnreachableNameNeverTrapsThePlayer) {
  NameRig rig;
  rig.defaults[2] = "ABC";
  rig.vars.setString(2, "ABC");
  rig.dialog.open();
  DialogSession session(rig.dialog);
  EXPECT_FALSE(session.setText("name3", "花子"));  // hidden: the player cannot reach it
  session.pressDefault();
  EXPECT_TRUE(session.closed());
  EXPECT_EQ(rig.vars.strings[2], "ABC");
}

TEST(NameEntry, ScriptedTextAnswerFillsFieldsThenPressesOk) {
  NameRig rig;
  DialogSession session(rig.dialog);
  EXPECT_TRUE(session.answer({"text", "高橋 ab"}));
  EXPECT_FALSE(session.closed());
  EXPECT_EQ(sjisToUtf8(rig.vars.strings[0]), "高橋");
  EXPECT_EQ(rig.text("name2"), "太郎");
  EXPECT_TRUE(session.answer({"text", "高橋 次郎"}));
  EXPECT_TRUE(session.closed());
  EXPECT_TRUE(session.answer({"cancel"}) == false);  // closed: nothing more
}

// Typing goes through the session's door: whole characters, Shift_JIS only.
TEST(NameEntry, TypingAtTheCaret) {
  NameRig rig;
  DialogSession session(rig.dialog);
  EXPECT_EQ(session.caret(), rig.text("name1").size());
  session.keyDown(Key::BackSpace, 0);
  EXPECT_EQ(rig.text("name1"), "山");
  EXPECT_TRUE(session.answer({"textinput", "本"}));
  EXPECT_EQ(rig.text("name1"), "山本");
  EXPECT_FALSE(session.answer({"textinput", "😀"}));  // Shift_JIS has no such character
  EXPECT_FALSE(session.answer({"textinput", "本한"}));  // refused whole
  EXPECT_EQ(rig.text("name1"), "山本");
  session.keyDown(Key::Left, 0);
  session.keyDown(Key::Left, 0);
  session.keyDown(Key::Left, 0);  // stops at the start
  EXPECT_EQ(session.caret(), 0u);
  EXPECT_TRUE(session.answer({"textinput", "大"}));
  EXPECT_EQ(rig.text("name1"), "大山本");
  EXPECT_TRUE(session.answer({"textedit", "か"}));
  EXPECT_EQ(session.preedit(), "か");
  EXPECT_EQ(rig.text("name1"), "大山本");  // pre-edit text is not part of the text
  session.keyDown(Key::Tab, 0);
  EXPECT_EQ(session.focus(), "name2");  // the hidden third field is skipped
  session.keyDown(Key::Tab, 0);
  EXPECT_EQ(session.focus(), "name1");
  EXPECT_FALSE(session.answer({"focus", "name3"}));
  session.keyDown(Key::Escape, 0);  // no close box
  EXPECT_FALSE(session.closed());
  session.keyDown(Key::Return, 0);
  EXPECT_TRUE(session.closed());
  EXPECT_EQ(sjisToUtf8(rig.vars.strings[0]), "大山本");
}

}  // namespace
}  // namespace corvid
