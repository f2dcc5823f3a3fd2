// The backlog screen and the page history played headless: which waits store a page, the
// routes that open and close the backlog, its rows, scroll, thumb and voice marks, and the
// stored pages shown back and forth.

#include <fstream>
#include <functional>

#include "demo/ogg_writer.h"
#include "picture_fixture.h"
#include "title_fixture.h"

namespace corvid::testing {
namespace {

using Bytes = std::vector<uint8_t>;

const std::vector<std::string> kConfig = {"TITLE:Backlog", "MAKER_REG:Software\\Corvid",
                                          "GAME_ID:BLTEST", "MOJI_MAX_X:40", "MOJI_MAX_Y:4"};

// The backlog's layout: the bar's picture at (700, 100), its track (700, 120) - (720, 480) with a
// 40-pixel thumb (travel 320), the arrows at (700, 60) and (700, 500), rows from (40, 40) every
// 40 pixels, ten of them, the voice band from y = 48, its marks 24 x 16 at y = 44 + 40 row.
const std::vector<std::string> kLogLayout = {
    "LOG_BAR:700,100,720,500", "LOG_BAR_INSIDE:0,20,20,380", "LOG_BAR_UP:700,60,720,80",
    "LOG_BAR_DOWN:700,500,720,520", "LOG_WINDOW:40,40,600,560", "LOG_FONTSIZE:16",
    "LOG_PITCH:40", "LOG_LINES:10", "LOG_RV_OFS:8"};
constexpr int kTrackTop = 120, kTravel = 320, kThumbX = 700;
constexpr int kBandX = 40, kBandTop = 48, kPitch = 40;

// 0x00BBGGRR fills; the pixels read back as (B, G, R).
constexpr uint32_t kBar = 0x0000C8, kThumb = 0x00C800, kUp1 = 0x204060, kUp2 = 0x60A0E0,
                   kDown1 = 0x402060, kDown2 = 0xA060E0, kMark1 = 0xFF0000, kMark2 = 0xFF00FF;
Bytes bgr(uint32_t c) { return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)}; }
// A picture drawn through a full mask: each byte c becomes floor(c * 255 / 256).
Bytes drawn(uint32_t c) {
  Bytes b = bgr(c);
  for (uint8_t& v : b) v = uint8_t(v * 255 / 256);
  return b;
}
const Bytes kDark = {20, 20, 20};  // the grey stage (128) x 40 / 256

Surface sideBySide(int w, int h, uint32_t colour) {
  Surface s(2 * w, h);
  s.fill(colour);
  for (int y = 0; y < h; ++y) std::fill(s.at(w, y), s.at(w, y) + 3 * w, 255);
  return s;
}

Surface stacked(int w, int h, uint32_t colour) {
  Surface s(w, 2 * h);
  s.fill(colour);
  for (int y = h; y < 2 * h; ++y) std::fill(s.row(y), s.row(y) + s.stride(), 255);
  return s;
}

Bytes voice(int frames) {
  std::vector<int16_t> s(size_t(frames), 3000);
  return oggwriter::encodeOggVorbis(s, 1, 22050);
}

// A title with the backlog's pictures, a grey background "Abg", two voices and "SSE09".
std::string writeBacklogTitle(TitleFixture& title, const std::vector<std::string>& main,
                              std::vector<std::string> layout = kLogLayout) {
  std::vector<std::string> config = kConfig;
  config.insert(config.end(), layout.begin(), layout.end());
  Surface grey(800, 600), grey2(800, 600);
  grey.fill(0x808080);
  grey2.fill(0x404040);
  title.script("_config", config).script("main", main);
  title.entry("qd_gra.cvd", "Abg", entryOf(grey))
      .entry("qd_gra.cvd", "Abg2", entryOf(grey2))
      .entry("qd_gra.cvd", "sys_bl_bar", entryOf(sideBySide(20, 400, kBar)))
      .entry("qd_gra.cvd", "sys_bl_cur", entryOf(sideBySide(20, 40, kThumb)))
      .entry("qd_gra.cvd", "sys_bl_up1", entryOf(sideBySide(20, 20, kUp1)))
      .entry("qd_gra.cvd", "sys_bl_up2", entryOf(sideBySide(20, 20, kUp2)))
      .entry("qd_gra.cvd", "sys_bl_down1", entryOf(sideBySide(20, 20, kDown1)))
      .entry("qd_gra.cvd", "sys_bl_down2", entryOf(sideBySide(20, 20, kDown2)))
      .entry("qd_gra.cvd", "sys_bl_VR1", entryOf(stacked(24, 16, kMark1)))
      .entry("qd_gra.cvd", "sys_bl_VR2", entryOf(stacked(24, 16, kMark2)))
      .entry("qd_ogg1.cvd", "V001", voice(2205))
      .entry("qd_ogg1.cvd", "V002", voice(2205))
      .entry("qd_ogg1.cvd", "SSE09", voice(2205));
  return title.write();
}

// Story play, the grey background, then `count` log lines "行0" ... (one a step, each on a page
// of its own), with the voice `V001` logged before the lines numbered in `voicedAt`, and a
// last page that waits.
std::vector<std::string> loggedLines(int count, std::vector<int> voicedAt = {}) {
  std::vector<std::string> lines = {"!S028=1", "*gra Abg"};
  for (int i = 0; i < count; ++i) {
    if (std::find(voicedAt.begin(), voicedAt.end(), i) != voicedAt.end()) lines.push_back("*cv V001");
    lines.push_back((i == 0 ? "[delay 0]行" : "行") + std::to_string(i) + "▽");
  }
  lines.push_back("=");  // a wait that logs nothing
  return lines;
}

// The engine with WHEEL_MODE as given, its display and state at hand.
struct BacklogRun {
  TempDir settingsDir;
  HeadlessPlatform platform;
  Engine engine;

  static EngineOptions options(const std::string& title, const TempDir& settingsDir, int wheelMode) {
    std::ofstream(settingsDir.path() + "/settings.ini")
        << "[Software\\Corvid\\BLTEST]\nWHEEL_MODE=" << wheelMode << "\n";
    return testOptions(title, settingsDir);
  }
  BacklogRun(const std::string& title, const std::string& events, int wheelMode = 1)
      : platform(HeadlessOptions{parseEvents(events), 60000, {1024, 768}}),
        engine(platform, options(title, settingsDir, wheelMode)) {
    platform.setClient(&engine);
    engine.formCreate();
  }
  ~BacklogRun() { platform.setClient(nullptr); }
  void runUntil(uint32_t ms) {
    while (platform.windowOpen() && platform.millis() < ms) {
      platform.pumpEvents();
      if (!platform.windowOpen()) break;
      engine.appIdle();
    }
  }
  Bytes pixel(int x, int y) const { return Bytes(engine.display().at(x, y), engine.display().at(x, y) + 3); }
  const BacklogScreen& backlog() const { return engine.backlog(); }
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (const std::string& r : engine.backlog().rows()) out.push_back(sjisToUtf8(r));
    return out;
  }
  int32_t S(int i) { return engine.vars().S[size_t(i)]; }
};

// The ten rows for a log of lines "行<dropped>" ... (n of them) at a scroll.
std::vector<std::string> expectedRows(int n, int scroll, int dropped = 0) {
  std::vector<std::string> rows(10);
  const int first = std::max(0, n - 10 - scroll);
  for (int i = 0; i < 10 && first + i < n; ++i)
    rows[size_t(i)] = "行" + std::to_string(dropped + first + i);
  return rows;
}

void press(BacklogRun& run, MouseButton button, int x, int y) { run.engine.input().pbMouseDown(button, x, y); }
void release(BacklogRun& run, int x, int y) { run.engine.input().pbMouseUp(MouseButton::Left, x, y); }
void clickAt(BacklogRun& run, int x, int y) {
  press(run, MouseButton::Left, x, y);
  release(run, x, y);
}
void wheel(BacklogRun& run, int delta, int times = 1) {
  for (int i = 0; i < times; ++i) run.engine.input().formMouseWheel(delta);
}

// ---- The backlog screen ------------------------------------------------------------------------

// Every route opens and closes it; the screen comes back exactly as it was, the menus unlocked,
// the backlog's quick button released.
TEST(Backlog, EveryRouteOpensAndClosesIt) {
  struct Case {
    const char* open;
    const char* close;
  };
  const Case cases[] = {{"key BackSpace", "key BackSpace"}, {"menu N4", "rclick 10 10"},
                        {"menu bar:制御/バックログ", "mclick 10 10"}, {"wheel 1", "rclick 400 300"}};
  TitleFixture title;
  const std::string dir = writeBacklogTitle(title, loggedLines(12));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    BacklogRun run(dir, std::string("1000 ") + c.open + "\n1100 key Space\n1150 key Left\n1200 " +
                            c.close + "\n");
    run.runUntil(900);
    run.engine.input().menus().setVisible("bar:制御", true);  // the title's hidden menu, shown
    const Surface before = run.engine.display();
    run.runUntil(1050);
    EXPECT_TRUE(run.backlog().open());
    EXPECT_TRUE(run.engine.flags().backlogOpen);
    EXPECT_TRUE(run.engine.input().menus().locked());
    EXPECT_EQ(run.pixel(10, 10), kDark);
    run.runUntil(1190);
    EXPECT_TRUE(run.backlog().open()) << "keys other than Backspace are ignored";
    EXPECT_EQ(run.S(26), 0);
    EXPECT_EQ(run.engine.playMode(), PlayMode::Play);
    run.runUntil(1300);
    EXPECT_FALSE(run.backlog().open());
    EXPECT_FALSE(run.engine.input().menus().locked());
    EXPECT_EQ(run.S(65), 0);
    EXPECT_TRUE(run.engine.display().pixels == before.pixels);
    EXPECT_EQ(run.engine.sound().lastPlayedVoice(), "SSE09");
  }
}

// Out of story play nothing opens; with WHEEL_MODE 0 the wheel opens the page history instead.
TEST(Backlog, OpensOnlyInStoryPlay) {
  TitleFixture title;
  std::vector<std::string> lines = loggedLines(3);
  lines.insert(lines.end() - 1, "!S028=0");
  const std::string dir = writeBacklogTitle(title, lines);
  BacklogRun run(dir, "1000 key BackSpace\n1100 wheel 1\n");
  run.runUntil(1200);
  EXPECT_FALSE(run.backlog().open());
  EXPECT_EQ(run.engine.sound().lastPlayedVoice(), "");
}

// While it is up the interpreter does not step and timed waits do not count down.
TEST(Backlog, HoldsTheInterpreter) {
  TitleFixture title;
  const std::string dir = writeBacklogTitle(title, {"!S028=1", "行▽", "%10", "!V001=1", "="});
  BacklogRun run(dir, "100 key BackSpace\n3000 key BackSpace\n");
  run.runUntil(2990);
  EXPECT_EQ(run.engine.vars().V[1], 0);
  EXPECT_GT(run.engine.wait().waitTicks, 5);
  run.runUntil(4000);
  EXPECT_EQ(run.engine.vars().V[1], 1);
}

// 205 lines: the newest 200 are kept. Wheel notches move four lines, arrow clicks two, both held
// to 0 ... n - LOG_LINES; the thumb rises scroll * travel / (n - LOG_LINES) from the bottom.
TEST(Backlog, WheelArrowsAndThumb) {
  TitleFixture title;
  const std::string dir = writeBacklogTitle(title, loggedLines(205));
  BacklogRun run(dir, "");
  run.runUntil(5000);
  run.engine.input().formKeyPress(8);
  ASSERT_TRUE(run.backlog().open());
  EXPECT_EQ(run.rows(), expectedRows(200, 0, 5));
  EXPECT_EQ(run.pixel(kThumbX + 5, kTrackTop + kTravel), drawn(kThumb));
  EXPECT_EQ(run.pixel(kThumbX + 5, kTrackTop + kTravel - 1), drawn(kBar));
  struct Step {
    const char* what;
    std::function<void(BacklogRun&)> act;
    int32_t scroll;
  };
  const Step steps[] = {
      {"wheel up twice", [](BacklogRun& r) { wheel(r, 1, 2); }, 8},
      {"up arrow", [](BacklogRun& r) { clickAt(r, 705, 65); }, 10},
      {"down arrow", [](BacklogRun& r) { clickAt(r, 719, 519); }, 8},
      {"wheel down three", [](BacklogRun& r) { wheel(r, -1, 3); }, 0},
      {"down arrow at the newest", [](BacklogRun& r) { clickAt(r, 700, 500); }, 0},
      {"wheel up past the oldest", [](BacklogRun& r) { wheel(r, 120, 48); }, 190},
      {"up arrow at the oldest", [](BacklogRun& r) { clickAt(r, 700, 60); }, 190},
      {"beside the arrow", [](BacklogRun& r) { clickAt(r, 720, 60); }, 190},
      {"wheel down once", [](BacklogRun& r) { wheel(r, -3); }, 186},
  };
  for (const Step& step : steps) {
    step.act(run);
    EXPECT_EQ(run.backlog().scroll(), step.scroll) << step.what;
    EXPECT_EQ(run.rows(), expectedRows(200, step.scroll, 5)) << step.what;
  }
  // At 186: the thumb's top at 120 + 320 - 186 * 320 / 190 = 127.
  EXPECT_EQ(run.pixel(kThumbX + 5, 127), drawn(kThumb));
  EXPECT_EQ(run.pixel(kThumbX + 5, 126), drawn(kBar));
}

// A click on the track puts the thumb's top there and the list at the matching line; dragging
// follows the pointer, held to the track; the release ends the drag.
TEST(Backlog, TrackClicksAndDrags) {
  TitleFixture title;
  const std::string dir = writeBacklogTitle(title, loggedLines(205));
  BacklogRun run(dir, "");
  run.runUntil(5000);
  run.engine.input().formKeyPress(8);
  struct Step {
    const char* what;
    std::function<void(BacklogRun&)> act;
    int32_t scroll;
  };
  const Step steps[] = {
      {"track top", [](BacklogRun& r) { clickAt(r, 700, kTrackTop); }, 190},
      {"track middle", [](BacklogRun& r) { clickAt(r, 719, kTrackTop + 160); }, 95},
      {"track low, past the travel", [](BacklogRun& r) { clickAt(r, 710, 479); }, 0},
      {"just above the track", [](BacklogRun& r) { clickAt(r, 710, kTrackTop - 1); }, 0},
      {"press to drag", [](BacklogRun& r) { press(r, MouseButton::Left, 710, kTrackTop + 300); }, 11},
      {"drag up", [](BacklogRun& r) { r.engine.input().pbMouseMove(600, kTrackTop + 1); }, 189},
      {"drag far below", [](BacklogRun& r) { r.engine.input().pbMouseMove(600, 900); }, 0},
      {"drag far above", [](BacklogRun& r) { r.engine.input().pbMouseMove(600, -50); }, 190},
      {"release", [](BacklogRun& r) { release(r, 600, -50); }, 190},
      {"move after the release", [](BacklogRun& r) { r.engine.input().pbMouseMove(710, 470); }, 190},
  };
  for (const Step& step : steps) {
    step.act(run);
    EXPECT_EQ(run.backlog().scroll(), step.scroll) << step.what;
  }
  EXPECT_EQ(run.rows(), expectedRows(200, 190, 5));
  EXPECT_EQ(run.pixel(kThumbX + 5, kTrackTop), drawn(kThumb)) << "the thumb at the top";
}

// A held arrow repeats on the 12th idle tick after the press, then every 5th, until released.
TEST(Backlog, HeldArrowRepeatsOnIdleTicks) {
  TitleFixture title;
  const std::string dir = writeBacklogTitle(title, loggedLines(40));
  BacklogRun run(dir, "");
  run.runUntil(2000);
  run.engine.input().formKeyPress(8);
  press(run, MouseButton::Left, 705, 65);
  std::vector<int32_t> scrolls;
  for (int tick = 1; tick <= 23; ++tick) {
    run.engine.appIdle();
    scrolls.push_back(run.backlog().scroll());
  }
  const std::vector<int32_t> expected = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6,
                                         6, 6, 6, 6, 8, 8};
  EXPECT_EQ(scrolls, expected);
  release(run, 705, 65);
  for (int tick = 0; tick < 20; ++tick) run.engine.appIdle();
  EXPECT_EQ(run.backlog().scroll(), 8);
}

// Five lines under ten rows fill rows 0 to 4; no thumb; the arrows and the wheel change nothing
// that shows (the scroll may go below 0, the lines still start at the top row).
TEST(Backlog, FewerLinesThanRows) {
  TitleFixture title;
  const std::string dir = writeBacklogTitle(title, loggedLines(5));
  BacklogRun run(dir, "");
  run.runUntil(1000);
  run.engine.input().formKeyPress(8);
  EXPECT_EQ(run.rows(), expectedRows(5, 0));
  EXPECT_EQ(run.pixel(kThumbX + 5, kTrackTop + kTravel), drawn(kBar));
  const Surface shown = run.engine.display();
  clickAt(run, 705, 65);
  EXPECT_EQ(run.backlog().scroll(), -5);
  wheel(run, 1);
  EXPECT_EQ(run.backlog().scroll(), -5);
  EXPECT_TRUE(run.engine.display().pixels == shown.pixels);
  wheel(run, -1);
  EXPECT_EQ(run.backlog().scroll(), 0);
  EXPECT_EQ(run.rows(), expectedRows(5, 0));
}

// Voice marks: drawn and replayable below the top row; a mark on the top row takes the row but
// shows nothing and offers nothing. The mark under the pointer is lit.
TEST(Backlog, VoiceMarksReplayTheirVoices) {
  TitleFixture title;
  const std::string dir = writeBacklogTitle(title, loggedLines(4, {0, 2}));
  BacklogRun run(dir, "");
  run.runUntil(1000);
  run.engine.input().formKeyPress(8);
  EXPECT_EQ(run.rows(), (std::vector<std::string>{"", "行0", "行1", "@V001", "行2", "行3", "", "", "", ""}));
  const int markY = 44 + 3 * kPitch;
  EXPECT_EQ(run.pixel(kBandX, markY), drawn(kMark1));
  EXPECT_EQ(run.pixel(kBandX + 23, markY + 15), drawn(kMark1));
  EXPECT_EQ(run.pixel(kBandX + 24, markY), kDark);
  EXPECT_EQ(run.pixel(kBandX, 44), kDark) << "no mark on the top row";

  run.engine.input().pbMouseMove(kBandX + 23, kBandTop + 3 * kPitch);
  EXPECT_EQ(run.pixel(kBandX, markY), drawn(kMark2));
  run.engine.input().pbMouseMove(kBandX + 24, kBandTop + 3 * kPitch);
  EXPECT_EQ(run.pixel(kBandX, markY), drawn(kMark1));

  clickAt(run, kBandX, kBandTop);  // the top row's band
  EXPECT_EQ(run.engine.sound().lastPlayedVoice(), "SSE09");
  clickAt(run, kBandX, kBandTop + 3 * kPitch - 1);  // row 2: a text row
  EXPECT_EQ(run.engine.sound().lastPlayedVoice(), "SSE09");
  clickAt(run, kBandX, kBandTop + 4 * kPitch - 1);
  EXPECT_EQ(run.engine.sound().lastPlayedVoice(), "V001");
  EXPECT_TRUE(run.backlog().open());
}

// The arrows under the pointer are lit on the display; the screen surface keeps the plain ones.
TEST(Backlog, ArrowsLightUnderThePointer) {
  TitleFixture title;
  const std::string dir = writeBacklogTitle(title, loggedLines(3));
  BacklogRun run(dir, "");
  run.runUntil(1000);
  run.engine.input().formKeyPress(8);
  EXPECT_EQ(run.pixel(705, 65), drawn(kUp1));
  EXPECT_EQ(run.pixel(705, 505), drawn(kDown1));
  EXPECT_EQ(run.pixel(705, 105), drawn(kBar));
  run.engine.input().pbMouseMove(719, 79);
  EXPECT_EQ(run.pixel(705, 65), drawn(kUp2));
  EXPECT_EQ(Bytes(run.engine.screen().at(705, 65), run.engine.screen().at(705, 65) + 3), drawn(kUp1));
  run.engine.input().pbMouseMove(400, 300);
  EXPECT_EQ(run.pixel(705, 65), drawn(kUp1));
  run.engine.input().pbMouseMove(710, 510);
  EXPECT_EQ(run.pixel(705, 65), drawn(kUp1));
  EXPECT_EQ(run.pixel(705, 505), drawn(kDown2));
  run.engine.input().pbMouseMove(400, 300);
  EXPECT_EQ(run.pixel(705, 505), drawn(kDown1));
}

// Unusual layouts leave the engine running: more than 50 rows are held to 50, a track no
// higher than the thumb leaves the scroll to the wheel, a title without the pictures shows the
// rows over the darkened stage.
TEST(Backlog, UnusualLayoutsAndMissingPictures) {
  {
    TitleFixture title;
    std::vector<std::string> layout = kLogLayout;
    layout[7] = "LOG_LINES:60";
    layout[1] = "LOG_BAR_INSIDE:0,20,20,60";  // 40 high: travel 0
    const std::string dir = writeBacklogTitle(title, loggedLines(80, {30, 79}), layout);
    BacklogRun run(dir, "");
    run.runUntil(3000);
    run.engine.input().formKeyPress(8);
    EXPECT_EQ(run.rows().size(), 50u);
    EXPECT_EQ(run.rows()[49], "行79");
    clickAt(run, 705, kTrackTop + 10);
    run.engine.input().pbMouseMove(705, kTrackTop + 30);
    EXPECT_EQ(run.backlog().scroll(), 0);
    release(run, 705, 0);
    wheel(run, 1, 20);
    EXPECT_EQ(run.backlog().scroll(), 32);  // n - 50 with n = 82
    clickAt(run, kBandX, kBandTop + 49 * kPitch);  // the bottom row's band
    EXPECT_TRUE(run.backlog().open());
  }
  TitleFixture bare;
  Surface grey(800, 600);
  grey.fill(0x808080);
  std::vector<std::string> config = kConfig;
  config.insert(config.end(), kLogLayout.begin(), kLogLayout.end());
  const std::string dir = bare.script("_config", config)
                              .script("main", loggedLines(30, {25}))
                              .entry("qd_gra.cvd", "Abg", entryOf(grey))
                              .write();
  BacklogRun run(dir, "");
  run.runUntil(2000);
  run.engine.input().formKeyPress(8);
  ASSERT_TRUE(run.backlog().open());
  EXPECT_EQ(run.pixel(705, 65), kDark);
  EXPECT_EQ(run.pixel(kThumbX + 5, kTrackTop + kTravel), kDark);
  wheel(run, 1);
  clickAt(run, kBandX, kBandTop + 5 * kPitch);
  EXPECT_EQ(run.backlog().scroll(), 4);
  run.engine.input().formKeyPress(8);
  EXPECT_FALSE(run.backlog().open());
}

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

// ---- The page history shown ------------------------------------------------------------------

// Plays on, clicking each click wait away, until `pages` pages are stored and the last one waits.
void readPages(BacklogRun& run, int pages) {
  for (int guard = 0; guard < 2000; ++guard) {
    run.runUntil(run.platform.millis() + 40);
    if (run.engine.wait().waitKind == 0) continue;
    if (run.engine.pageHistory().pageCount() >= pages) return;
    clickAt(run, 400, 300);
  }
  ADD_FAILURE() << "the pages were not reached";
}

const Bytes kYellow = {0, 254, 254};  // colour code 4 (and a past page's speaker) as drawn

bool showsColour(const Surface& s, int x0, int y0, int x1, int y1, const Bytes& colour) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Bytes(s.at(x, y), s.at(x, y) + 3) == colour) return true;
  return false;
}

// Four pages differing in background, S80, S160, speaker and voice; the window at (0, 400).
std::string writeHistoryTitle(TitleFixture& title) {
  return writeBacklogTitle(
      title,
      {"!S028=1", "*gra Abg", "!S080=11;S099=1", ">アリス", "一ページ。\\",
       "*gra Abg2", "!S080=22;S099=2", "[cv V001]二ページ。\\",
       "*mode 1", "!S080=33", "三ページ。\\",
       "*mode 0", "!S080=44;S099=4", "*cv V002", "四ページ。\\", "五ページ。\\"},
      {"TXW_OFS_X:0", "TXW_OFS_Y:400", "TXW_SIZE_X:800", "TXW_SIZE_Y:200", "TX_OFS_X:20",
       "TX_OFS_Y:20", "TX_PITCH_X:16", "TX_PITCH_Y:36", "MOJI_MAX_X:40", "MOJI_MAX_Y:4",
       "TX2_OFS_X:40", "TX2_OFS_Y:40", "TX2_PITCH_X:16", "TX2_PITCH_Y:40", "MOJI_MAX2_X:40",
       "MOJI_MAX2_Y:10", "NP_TYPE:0", "NP_OFS_X:10", "NP_OFS_Y:4", "NP_SZ_X:200",
       "NP_SZ_Y:36", "TXW_ALPHA2:128"});
}

// Opened at the fourth page's wait: the third (full-screen text), then back to the first, which
// is the limit; forward again, and past the fourth back to play with the scene as it was.
TEST(PageHistoryShown, StepsBackAndForthAndCloses) {
  TitleFixture title;
  const std::string dir = writeHistoryTitle(title);
  BacklogRun run(dir, "", 0);
  readPages(run, 4);
  ASSERT_EQ(run.engine.pageHistory().pageCount(), 4);
  const Surface before = run.engine.display();
  const std::vector<int32_t> ownS(run.engine.vars().S.begin() + 80, run.engine.vars().S.begin() + 100);

  run.engine.input().formKeyDown(Key::Left);
  EXPECT_EQ(run.engine.playMode(), PlayMode::History);
  EXPECT_TRUE(run.engine.input().menus().locked());
  EXPECT_EQ(run.engine.pageHistoryView().back(), 2);
  EXPECT_EQ(run.S(160), 1) << "the third page was in full-screen text mode";
  EXPECT_EQ(run.S(80), 33);
  const int keep = 255 - run.engine.settings().txbgA2;
  EXPECT_EQ(run.pixel(5, 5), Bytes(3, uint8_t(0x40 * keep / 256))) << "the darkened stage of full-screen text";
  EXPECT_TRUE(showsColour(run.engine.display(), 40, 40, 400, 120, kYellow));

  wheel(run, 1);  // back: the second page, in the window, its voice played
  EXPECT_EQ(run.engine.pageHistoryView().back(), 3);
  EXPECT_EQ(run.S(160), 0);
  EXPECT_EQ(run.S(80), 22);
  EXPECT_EQ(run.S(99), 2);
  EXPECT_EQ(run.engine.sound().lastPlayedVoice(), "V001");
  EXPECT_EQ(run.pixel(5, 5), Bytes(3, 0x40));
  EXPECT_TRUE(showsColour(run.engine.display(), 20, 440, 500, 500, kYellow));

  run.engine.input().formKeyDown(Key::Left);  // the first page: its speaker in yellow
  EXPECT_EQ(run.engine.pageHistoryView().back(), 4);
  EXPECT_EQ(run.pixel(5, 5), Bytes(3, 0x80));
  EXPECT_TRUE(showsColour(run.engine.display(), 10, 404, 210, 440, kYellow));
  run.engine.input().formKeyDown(Key::Left);
  wheel(run, 1);
  EXPECT_EQ(run.engine.pageHistoryView().back(), 4) << "the first page stored is the limit";
  EXPECT_EQ(run.S(80), 11);

  run.engine.input().formKeyDown(Key::Right);
  wheel(run, -1);
  EXPECT_EQ(run.engine.pageHistoryView().back(), 2);
  EXPECT_EQ(run.engine.playMode(), PlayMode::History);
  run.engine.input().formKeyDown(Key::Right);
  EXPECT_EQ(run.engine.playMode(), PlayMode::Play);
  EXPECT_FALSE(run.engine.input().menus().locked());
  EXPECT_EQ(run.S(160), 0);
  EXPECT_EQ(run.S(37), 0xFFFFFF);
  EXPECT_EQ(std::vector<int32_t>(run.engine.vars().S.begin() + 80, run.engine.vars().S.begin() + 100), ownS);
  EXPECT_TRUE(run.engine.display().pixels == before.pixels) << "the scene as it stood";
  EXPECT_EQ(run.engine.scene().lastTransition(), 1);
}

// Right-clicking closes; with fewer than two pages stored, or out of story play, it does not
// open; a page still streaming shows the newest stored page first and keeps what the script
// set since.
TEST(PageHistoryShown, OpeningRulesAndTheUnfinishedPage) {
  TitleFixture title;
  const std::string dir = writeHistoryTitle(title);
  {
    BacklogRun run(dir, "500 key Left\n1000 click 400 300\n1500 key Left\n1600 rclick 400 300\n", 0);
    run.runUntil(700);
    EXPECT_EQ(run.engine.playMode(), PlayMode::Play) << "one page stored";
    run.runUntil(1550);
    EXPECT_EQ(run.engine.playMode(), PlayMode::History);
    EXPECT_EQ(run.S(80), 11);
    run.runUntil(1700);
    EXPECT_EQ(run.engine.playMode(), PlayMode::Play);
    EXPECT_EQ(run.S(80), 22);
  }
  TitleFixture streaming;
  const std::string slow = writeBacklogTitle(
      streaming, {"!S028=1", "*gra Abg", "!S080=1", "一。\\", "!S080=2", "二。\\", "!S080=3",
                  "*spr Abg2", "三ページ目は長く長く続く文章です。\\"});
  BacklogRun run(slow, "500 click 400 300\n1000 click 400 300\n", 0);
  run.runUntil(1100);  // the third page streams
  ASSERT_EQ(run.engine.wait().waitKind, 0);
  run.engine.input().formKeyDown(Key::Left);
  EXPECT_EQ(run.engine.pageHistoryView().back(), 1);
  EXPECT_EQ(run.S(80), 2) << "the second page, the newest stored";
  run.engine.input().formKeyDown(Key::Left);
  EXPECT_EQ(run.S(80), 1);
  run.engine.input().formKeyDown(Key::Right);
  run.engine.input().formKeyDown(Key::Right);
  EXPECT_EQ(run.engine.playMode(), PlayMode::Play);
  EXPECT_EQ(run.S(80), 3);
  EXPECT_EQ(run.engine.scene().state().spriteLine, "ABG2");
}

// At a "▼" wait (a click wait that stores nothing) the first view is still two pages back.
TEST(PageHistoryShown, FirstViewAtAWaitThatStoresNothing) {
  TitleFixture title;
  const std::string dir = writeBacklogTitle(
      title, {"!S028=1", "*gra Abg", "!S080=1", "一。\\", "!S080=2", "二。\\", "!S080=3", "三。▼", "四。\\"});
  BacklogRun run(dir, "", 0);
  readPages(run, 2);
  clickAt(run, 400, 300);
  run.runUntil(run.platform.millis() + 300);
  ASSERT_EQ(run.engine.wait().waitKind, 1);
  ASSERT_EQ(run.engine.pageHistory().pageCount(), 2);
  run.engine.input().formKeyDown(Key::Left);
  EXPECT_EQ(run.engine.pageHistoryView().back(), 2);
  EXPECT_EQ(run.S(80), 1);
}

// Over many more than 50 pages, stepping back stops 49 pages before the page on screen.
TEST(PageHistoryShown, StopsFiftyPagesBack) {
  std::vector<std::string> lines = {"!S028=1", "*gra Abg", "[delay 0]"};
  for (int p = 1; p <= 70; ++p) lines.insert(lines.end(), {"!S080=" + std::to_string(p), "頁\\"});
  TitleFixture title;
  const std::string dir = writeBacklogTitle(title, lines);
  BacklogRun run(dir, "", 0);
  readPages(run, 70);
  ASSERT_EQ(run.engine.pageHistory().pageCount(), 70);
  run.engine.input().formKeyDown(Key::Left);
  EXPECT_EQ(run.S(80), 69);
  wheel(run, 1, 47);
  EXPECT_EQ(run.S(80), 22);
  EXPECT_EQ(run.engine.pageHistoryView().back(), 49);
  wheel(run, 1);
  EXPECT_EQ(run.S(80), 21);
  wheel(run, 1, 5);
  EXPECT_EQ(run.engine.pageHistoryView().back(), 50);
  EXPECT_EQ(run.S(80), 21);
}

}  // namespace
}  // namespace corvid::testing
