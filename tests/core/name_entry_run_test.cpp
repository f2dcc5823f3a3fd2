#include "title_fixture.h"

namespace corvid::testing {
namespace {

const std::vector<std::string> kConfig = {
    "TITLE:Names", "MAKER_REG:Software\\Corvid", "GAME_ID:NTEST", "DEFAULT_NAME:佐倉",
    "DEFAULT_NAME2:悠人",
};

std::string makeTitle(TitleFixture& title) {
  title.script("_config", kConfig).script("main", {"*setname", "$0$1\\"});
  return title.write();
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The dialog stays open on the virtual clock: the state shows it and its committed text, the
// timer keeps ticking, keys go to it; then OK takes the names, stores them and sets S6.
TEST(NameEntryRun, DialogAnsweredFromTheInputFile) {
  TitleFixture title;
  const std::string dir = makeTitle(title);
  TempDir out;
  const std::string during = out.path() + "/during.json", refused = out.path() + "/refused.json";
  HeadlessRun run(dir,
                  "100 key BackSpace\n"
                  "110 textinput 本\n"
                  "120 textedit た\n"
                  "130 dialog focus name2\n"
                  "140 key BackSpace\n"
                  "150 key BackSpace\n"
                  "160 textinput 😀\n"
                  "170 click 400 300\n"
                  "180 menu SM01\n"
                  "190 state " + during + "\n"
                  // An empty given name is refused (its field goes back), then both pass.
                  "300 dialog text 鈴木\n"
                  "310 state " + refused + "\n"
                  "400 dialog text 鈴木 一郎\n",
                  3000);
  run.runUntil(500);
  const std::string open = readText(during);
  EXPECT_TRUE(contains(open, "\"dialog\":{\"kind\":\"name\",\"caption\":\"名前の変更\","
                             "\"controls\":{\"name1\":\"佐本\",\"name2\":\"\",\"name3\":\"\"},"
                             "\"hidden\":[\"name3\"]}"))
      << open.substr(open.find("\"dialog\""), 200);
  EXPECT_TRUE(contains(open, "\"busyCount\":1"));
  EXPECT_TRUE(contains(open, "\"popupOpen\":false"));  // the right click never reached play
  EXPECT_TRUE(contains(readText(refused), "\"strings\":[\"鈴木\",\"悠人\""));
  EXPECT_TRUE(contains(readText(refused), "\"name2\":\"悠人\""));

  EXPECT_EQ(run.engine.openDialog(), nullptr);
  EXPECT_EQ(sjisToUtf8(run.engine.vars().strings[1]), "一郎");
  EXPECT_EQ(run.engine.vars().S[6], 1);
  EXPECT_EQ(run.engine.flags().busyCount, 0);
  EXPECT_GT(run.engine.flags().timerTickCount, 6u);  // the timer ran under the dialog
  const std::string json = run.engine.stateJson();
  EXPECT_TRUE(contains(json, "\"PlayerName\":\"鈴木\",\"PlayerName2\":\"一郎\",\"PlayerName3\":\"\""))
      << json.substr(json.find("\"settings\""), 300);
  EXPECT_TRUE(contains(json, "\"dialog\":null"));
}

// Defaults accepted: S6 is 0; a dialog event while none is open does nothing.
TEST(NameEntryRun, DefaultsLeaveS6Clear) {
  TitleFixture title;
  const std::string dir = makeTitle(title);
  HeadlessRun run(dir, "100 dialog press デフォルト\n110 dialog ok\n200 dialog text 高橋 次郎\n", 3000);
  run.runUntil(300);
  EXPECT_EQ(run.engine.openDialog(), nullptr);
  EXPECT_EQ(sjisToUtf8(run.engine.vars().strings[0]), "佐倉");
  EXPECT_EQ(run.engine.vars().S[6], 0);
}

// The run ends with the dialog open: it does not hold the run up, and nothing is stored.
TEST(NameEntryRun, RunEndsWithTheDialogOpen) {
  TitleFixture title;
  const std::string dir = makeTitle(title);
  HeadlessRun run(dir, "100 textinput 本\n", 1000);
  run.run();
  EXPECT_EQ(run.platform.millis(), 1000u);
  EXPECT_FALSE(contains(run.engine.stateJson(), "\"PlayerName\""));
}

}  // namespace
}  // namespace corvid::testing
