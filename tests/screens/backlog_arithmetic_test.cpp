// The backlog's and the page history's arithmetic: rows shown, scroll clamps, the thumb, the
// track and its drag, the held arrow's repeat, the slot of the page shown and the stepping limits.

#include <gtest/gtest.h>

#include "screens/backlog_screen.h"
#include "screens/page_history_view.h"

namespace corvid {
namespace {

using namespace backlog;

TEST(BacklogArithmetic, RowsAndFirstLine) {
  EXPECT_EQ(rowsShown(50), 50);
  EXPECT_EQ(rowsShown(51), 50);
  EXPECT_EQ(rowsShown(-3), 0);
  struct Case {
    int32_t n, lines, scroll, first;
  };
  const Case cases[] = {{5, 10, 0, 0},     {10, 10, 0, 0},     {11, 10, 0, 1},    {200, 10, 0, 190},
                        {200, 10, 190, 0}, {200, 10, 189, 1},  {200, 10, 191, 0}, {5, 10, -5, 0},
                        {200, 50, 4, 146}, {0, 10, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(firstLine(c.n, c.lines, c.scroll), c.first) << c.n << " " << c.scroll;
}

TEST(BacklogArithmetic, ScrollClamps) {
  struct Case {
    int32_t scroll, step, n, lines;
    bool back;
    int32_t result;
  };
  const Case cases[] = {
      {0, 2, 200, 10, true, 2},     {188, 2, 200, 10, true, 190}, {189, 2, 200, 10, true, 190},
      {190, 4, 200, 10, true, 190}, {0, 2, 5, 10, true, -5},      {-5, 4, 5, 10, true, -5},
      {3, 2, 0, 0, false, 1},       {2, 2, 0, 0, false, 0},       {1, 2, 0, 0, false, 0},
      {-5, 4, 0, 0, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.back ? scrollBack(c.scroll, c.step, c.n, c.lines) : scrollForward(c.scroll, c.step),
              c.result)
        << c.scroll << (c.back ? " back " : " forward ") << c.step;
}

// The thumb rises from the bottom of its travel; a track click or drag maps the pointer back.
TEST(BacklogArithmetic, ThumbAndTrack) {
  EXPECT_EQ(thumbRise(0, 320, 200, 10), 0);
  EXPECT_EQ(thumbRise(190, 320, 200, 10), 320);
  EXPECT_EQ(thumbRise(186, 320, 200, 10), 313);
  EXPECT_EQ(thumbRise(1, 320, 200, 10), 1);
  struct Case {
    int32_t p, travel, n, lines;
    std::optional<int32_t> scroll;
  };
  const Case cases[] = {
      {0, 320, 200, 10, 190},   {320, 320, 200, 10, 0},  {160, 320, 200, 10, 95},
      {319, 320, 200, 10, 0},   {1, 320, 200, 10, 189},  {-40, 320, 200, 10, 190},
      {900, 320, 200, 10, 0},   {0, 320, 5, 10, -5},     {10, 0, 200, 10, std::nullopt},
      {10, -8, 200, 10, std::nullopt}, {0, 2000000000, 200, 10, 190},
  };
  for (const Case& c : cases) EXPECT_EQ(scrollAtTrack(c.p, c.travel, c.n, c.lines), c.scroll) << c.p << " " << c.travel;
}

TEST(BacklogArithmetic, HeldArrowRepeatsOnTheTwelfthTickThenEveryFifth) {
  int32_t count = 0;
  EXPECT_FALSE(holdTick(count));
  EXPECT_EQ(count, 0) << "nothing held";
  count = 1;  // the press
  std::vector<int> repeats;
  for (int tick = 1; tick <= 30; ++tick)
    if (holdTick(count)) repeats.push_back(tick);
  EXPECT_EQ(repeats, (std::vector<int>{12, 17, 22, 27}));
}

TEST(BacklogArithmetic, Rectangles) {
  const std::array<int32_t, 4> r = {10, 20, 30, 40};
  const std::pair<std::pair<int, int>, bool> cases[] = {
      {{10, 20}, true}, {{29, 39}, true}, {{30, 20}, false}, {{10, 40}, false}, {{9, 20}, false}, {{10, 19}, false}};
  for (auto [p, inside] : cases) EXPECT_EQ(inRect(r, p.first, p.second), inside) << p.first << "," << p.second;
}

// The page shown is top - back, top = pageCount + S39; back stops at 50 or at the first page.
TEST(PageHistoryArithmetic, SlotsAndLimits) {
  using namespace page_history;
  EXPECT_EQ(shownSlot(4, 0, 2), 2);
  EXPECT_EQ(shownSlot(52, 0, 2), 0);
  EXPECT_EQ(shownSlot(52, 1, 2), 1);
  EXPECT_EQ(shownSlot(1, -5, 2), 44);
  struct Case {
    int32_t pageCount, s39, back;
    bool canStep;
  };
  const Case cases[] = {{4, 0, 2, true},   {4, 0, 3, true},   {4, 0, 4, false}, {4, 1, 4, true},
                        {70, 0, 49, true}, {70, 0, 50, false}, {2, -3, 2, false}, {INT32_MAX, 1, 2, true}};
  for (const Case& c : cases)
    EXPECT_EQ(canStepBack(c.pageCount, c.s39, c.back), c.canStep) << c.pageCount << " " << c.s39 << " " << c.back;
}

}  // namespace
}  // namespace corvid
