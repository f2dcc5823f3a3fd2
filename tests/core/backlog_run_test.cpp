// The backlog screen and the page history played headless: which waits store a page, the
// routes that open and close the backlog, its rows, scroll, thumb and voice marks, and the
// stored pages shown back and forth.

#include "title_fixture.h"

namespace corvid::testing {
namespace {

const std::vector<std::string> kConfig = {"TITLE:Backlog", "MAKER_REG:Software\\Corvid",
                                          "GAME_ID:BLTEST", "MOJI_MAX_X:40", "MOJI_MAX_Y:4"};

// Row r of a stored page's character plane, its zero bytes left out (UTF-8).
std::string pageRow(const PageHistory::Page& page, int r) {
  std::string text;
  for (int c = 0; c < TextGrid::kColumns; ++c)
    if (char b = page.grid[size_t(r * TextGrid::kColumns + c)]) text.push_back(b);
  return sjisToUtf8(text);
}

std::string clicks(int count, int every = 500) {
  std::string events;
  for (int i = 1; i <= count; ++i) events += std::to_string(i * every) + " click 400 300\n";
  return events;
}

// "\", "~" and "\" in text store the page; "=" stores it and lowers the count so that the
// page's next store replaces it; "▼" and "+" store nothing. Voices of the page go with it.
TEST(PageStore, StoredAtTheWaitsThatEndAPage) {
  TitleFixture title;
  const std::string dir = title.script("_config", kConfig)
                              .script("main", {"!S028=1", "一\\", "二", "=", "三\\", "四▼", "五",
                                               "+", "六[cv VA]", "*cv VB", "~", "七\\八", "九\\"})
                              .write();
  HeadlessRun run(dir, clicks(6));
  run.runUntil(2900);  // five waits ended, the sixth ("~") reached
  PageHistory& history = run.engine.pageHistory();
  EXPECT_EQ(history.pageCount(), 3);
  EXPECT_EQ(pageRow(history.page(0), 1), "一");
  EXPECT_EQ(pageRow(history.page(1), 1), "二");
  EXPECT_EQ(pageRow(history.page(1), 2), "三");
  EXPECT_EQ(pageRow(history.page(2), 1), "六");
  EXPECT_EQ(std::string(history.page(2).voices.data()), "VA VB ");
  EXPECT_EQ(run.engine.vars().S[39], 0);
  run.runUntil(3400);
  EXPECT_EQ(history.pageCount(), 4);
  EXPECT_EQ(pageRow(history.page(3), 1), "七");
}

TEST(PageStore, UnfinishedPageMarksS39) {
  TitleFixture title;
  const std::string dir =
      title.script("_config", kConfig).script("main", {"!S028=1", "一\\", "二", "=", "三\\"}).write();
  HeadlessRun run(dir, clicks(1));
  run.runUntil(900);
  EXPECT_EQ(run.engine.pageHistory().pageCount(), 1);
  EXPECT_EQ(run.engine.vars().S[39], 1);
  EXPECT_EQ(pageRow(run.engine.pageHistory().page(1), 1), "二");
}

}  // namespace
}  // namespace corvid::testing
