/*
 * Tests parseInputScript, which turns a script of timed lines into ScriptedEvent records in order.
 * Each line gives a millisecond time, an event word and its arguments; blank lines and text after
 * '#' are skipped. One line can give several events, and dialog or text events keep their last
 * text as one word. A bad line fails the whole parse with an error naming its line.
 */
#include <gtest/gtest.h>

#include "platform/headless/input_script.h"

namespace corvid {
namespace {

TEST(InputScript, EveryEventKind) {
  // These 13 event lines give 16 events, because click, rclick and key each give a press and then
  // a release at the same time.
  const std::string text =
      "# header\n"
      "10 click 5 6\n"
      "20 rclick 1 2\n"
      "30 down middle 3 4\n"
      "40 move 7 8\n"
      "50 wheel -2\n"
      "60 key Return\n"
      "70 keydown A\n"
      "80 menu SM01\n"
      "90 dialog text 悠 人\n"
      "95 dialog slot 3\n"
      "100 shot a.png\n"
      "110 state b.json  # written here\n"
      "120 quit\n";
  std::vector<ScriptedEvent> events;
  std::string error;
  ASSERT_TRUE(parseInputScript(text, events, error)) << error;
  using T = InputEvent::Type;
  using A = ScriptedEvent::Action;
  struct Row {
    uint32_t ms;
    A action;
    T type;
  };
  // Only the first 11 events are all Input events; the five after them carry words, a path or
  // another action and are checked field by field below.
  std::vector<Row> expected = {
      {10, A::Input, T::MouseDown}, {10, A::Input, T::MouseUp},   {20, A::Input, T::MouseDown},
      {20, A::Input, T::MouseUp},   {30, A::Input, T::MouseDown}, {40, A::Input, T::MouseMove},
      {50, A::Input, T::Wheel},     {60, A::Input, T::KeyDown},   {60, A::Input, T::KeyUp},
      {70, A::Input, T::KeyDown},   {80, A::Input, T::Menu},
  };
  // 11 Input events, plus dialog text, dialog slot, shot, state and quit, gives 16.
  ASSERT_EQ(events.size(), expected.size() + 5);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(events[i].ms, expected[i].ms) << i;
    EXPECT_EQ(events[i].action, expected[i].action) << i;
    EXPECT_EQ(events[i].input.type, expected[i].type) << i;
  }
  // Index 2 is rclick's MouseDown and index 4 is the 'down middle' event, because click and rclick
  // each take two slots.
  EXPECT_EQ(events[2].input.button, MouseButton::Right);
  EXPECT_EQ(events[4].input.button, MouseButton::Middle);
  EXPECT_EQ(events[5].input.x, 7);
  EXPECT_EQ(events[6].input.wheel, -2);
  // 'keydown A' gives a Character key holding lowercase 'a'.
  EXPECT_EQ(events[9].input.key, Key::Character);
  EXPECT_EQ(events[9].input.character, 'a');
  EXPECT_EQ(events[10].input.menuId, "SM01");
  // The text after 'dialog text' keeps its inner space as a single word.
  EXPECT_EQ(events[11].words, (std::vector<std::string>{"text", "悠 人"}));
  EXPECT_EQ(events[12].words, (std::vector<std::string>{"slot", "3"}));
  EXPECT_EQ(events[13].path, "a.png");
  EXPECT_EQ(events[14].action, A::State);
  // The trailing '# written here' comment is dropped, so only the path is left.
  EXPECT_EQ(events[14].path, "b.json");
  EXPECT_EQ(events[15].action, A::Quit);
}

// The words the open dialog receives; a text ending the event is the rest of the line.
TEST(InputScript, DialogAndTextEvents) {
  using W = std::vector<std::string>;
  struct Case {
    const char* line;
    W words;
  };
  // When a text ends the event, a missing text is an empty word, not an error, as in 'set name1',
  // 'press ' and a bare 'textedit'.
  const Case cases[] = {
      {"5 dialog set name1 山田 太郎", W{"set", "name1", "山田 太郎"}},
      {"5 dialog set name1", W{"set", "name1", ""}},
      {"5 dialog set Vol1 -3000", W{"set", "Vol1", "-3000"}},
      {"5 dialog press ＯＫ", W{"press", "ＯＫ"}},
      {"5 dialog press ", W{"press", ""}},
      {"5 dialog focus name2", W{"focus", "name2"}},
      {"5 dialog ok", W{"ok"}},
      {"5 dialog cancel", W{"cancel"}},
      {"5 dialog slot 7 text 城の前 にて", W{"slot", "7", "text", "城の前 にて"}},
      {"5 dialog comment 2 メモ", W{"comment", "2", "メモ"}},
      {"5 dialog delete 99", W{"delete", "99"}},
      {"5 textinput 山 田", W{"textinput", "山 田"}},
      {"5 textedit やま", W{"textedit", "やま"}},
      {"5 textedit", W{"textedit", ""}},
  };
  for (const Case& c : cases) {
    std::vector<ScriptedEvent> events;
    std::string error;
    ASSERT_TRUE(parseInputScript(c.line, events, error)) << c.line << ": " << error;
    ASSERT_EQ(events.size(), 1u) << c.line;
    EXPECT_EQ(events[0].action, ScriptedEvent::Action::Dialog) << c.line;
    EXPECT_EQ(events[0].words, c.words) << c.line;
  }
  // Each of these fails: set and focus need a name, delete allows 99 but not 100, comment needs a
  // number, a slot can only be followed by text, and ok takes nothing more.
  for (const char* bad : {"5 dialog set", "5 dialog focus", "5 dialog delete 100", "5 dialog comment x t",
                          "5 dialog slot 1 note t", "5 dialog ok now"}) {
    std::vector<ScriptedEvent> events;
    std::string error;
    EXPECT_FALSE(parseInputScript(bad, events, error)) << bad;
  }
}

// Found by fuzzing: a line of a vertical tab or a form feed has no words, and was read as an
// event with no time.
TEST(InputScript, LinesOfAnyBlanksAreSkipped) {
  std::vector<ScriptedEvent> events;
  std::string error;
  // Only the third line has words; vertical tab, form feed, tab and carriage return all count as
  // blanks, and skipped lines still count toward the line number.
  ASSERT_TRUE(parseInputScript("\v\n\f \t\r\n10 quit\n\v", events, error)) << error;
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].line, 3);
}

TEST(InputScript, MalformedLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"10 click 1\n", "line 1: 'click' takes 2 arguments"},
      {"x click 1 2\n", "line 1: bad time 'x'"},
      {"10 quit\n5 quit\n", "line 2: time goes backwards"},
      {"10 jump\n", "line 1: unknown event 'jump'"},
      {"10 key F13\n", "line 1: unknown key 'F13'"},
      {"10 down left 1\n", "line 1: 'down' takes 3 arguments"},
      {"10 down top 1 2\n", "line 1: bad button 'top'"},
      {"10 wheel 0\n", "line 1: bad wheel count"},
      {"10 dialog\n", "line 1: 'dialog' needs an answer"},
      {"10 dialog slot\n", "line 1: 'dialog slot' needs a slot number"},
      {"\n# c\n10 click a b\n", "line 3: bad coordinates"},
      {"10\n", "line 1: missing event"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptedEvent> events;
    std::string error;
    EXPECT_FALSE(parseInputScript(c.text, events, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    // A failed parse leaves the output empty, even when earlier lines were good, as with '10 quit'
    // followed by '5 quit'.
    EXPECT_TRUE(events.empty());
  }
}

}  // namespace
}  // namespace corvid
