// The backlog and the page history on a headless engine: opening the backlog over a full log
// (200 lines) and closing it, drawing its page of 20 rows, one wheel step, the rows printed with
// and without the kept characters, and one page-history step; each against a memcpy of an
// 800x600 frame in the same run.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/engine.h"
#include "data/archive_writer.h"
#include "data/picture_encoder.h"
#include "data/sjis.h"
#include "script_lines.h"
#include "platform/headless/headless_platform.h"

namespace corvid::bench {
namespace {

namespace fs = std::filesystem;

// Builds a picture entry from a surface twice the size: one half filled with the colour, the other
// half all 255 bytes. The second half sits to the right when sideBySide is set, and below
// otherwise.
std::vector<uint8_t> picture(int w, int h, uint32_t colour, bool sideBySide) {
  Surface s(sideBySide ? 2 * w : w, sideBySide ? h : 2 * h);
  s.fill(colour);
  if (sideBySide) {
    // at(w, y) points at the first pixel of the right half. 3 * w bytes cover its w pixels of
    // three bytes each, so 24 wide writes 72 bytes a row.
    for (int y = 0; y < h; ++y) std::memset(s.at(w, y), 255, size_t(3 * w));
  } else {
    for (int y = h; y < 2 * h; ++y) std::memset(s.row(y), 255, size_t(s.stride()));
  }
  std::vector<uint8_t> entry;
  encodePicture(s, entry);
  return entry;
}

// A line of 24 characters taken from a fixed text at a moving start, so the rows differ.
std::string textLine(int i) {
  // Every character here lies above U+0800, so each one takes the three-byte UTF-8 branch below.
  static const std::u32string text =
      U"春の庭に風が吹いて花びらが舞い散る夕暮れの池では鯉がゆったりと泳ぎ灯籠に小さな明かりがともる遠くで鐘の音が聞こえた今日はここまで";
  std::u32string part;
  // Row i starts 7 characters further along the text than row i - 1, wrapping around its end. Row
  // 1 starts at the eighth character.
  for (int k = 0; k < 24; ++k) part.push_back(text[size_t((i * 7 + k) % text.size())]);
  std::string utf8;
  for (char32_t c : part) {
    // Encodes by hand: two bytes below U+0800, three bytes otherwise.
    if (c < 0x800) {
      utf8 += char(0xC0 | (c >> 6));
      utf8 += char(0x80 | (c & 0x3F));
    } else {
      utf8 += char(0xE0 | (c >> 12));
      utf8 += char(0x80 | ((c >> 6) & 0x3F));
      utf8 += char(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

// A title: 210 logged lines (the log keeps 200, a voice mark every tenth), then 60 pages of
// three lines each over two backgrounds and a standing picture.
struct Run {
  std::string dir;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Engine> engine;

  Run() {
    std::string pattern = (fs::temp_directory_path() / "corvid-backlog-bench-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    // The log lines come first, before any page is built.
    std::vector<std::string> main = {"!S028=1", "*gra Abg"};
    for (int i = 0; i < 210; ++i) {
      if (i % 10 == 5) main.push_back("*cv V001");
      // Only the first line carries the delay tag, and every logged line ends with ▽.
      main.push_back((i == 0 ? "[delay 0]" : "") + textLine(i) + "▽");
    }
    // Even pages show Abg2 and odd pages show Abg. The page number is written to S080 before the
    // name line and three text lines.
    for (int p = 0; p < 60; ++p) {
      main.push_back(p % 2 ? "*gra Abg,0" : "*gra Abg2,0");
      main.push_back("!S080=" + std::to_string(p));
      main.push_back(">佐倉");
      for (int l = 0; l < 3; ++l) main.push_back(textLine(p * 3 + l));
      main.push_back("\\");
    }
    // The log window origin (60, 50), font size 16, pitch 24 and 20 lines match the coordinates
    // that printRows uses.
    const std::vector<std::string> config = {
        "TITLE:Bench", "MAKER_REG:Software\\Corvid", "GAME_ID:BLBENCH", "TXW_OFS_X:20",
        "TXW_OFS_Y:430", "TXW_SIZE_X:760", "TXW_SIZE_Y:160", "TX_OFS_X:24", "TX_PITCH_X:15",
        "TX_PITCH_Y:34", "MOJI_MAX_X:44", "MOJI_MAX_Y:5", "NP_TYPE:0", "NP_OFS_X:16",
        "NP_OFS_Y:4", "NP_SZ_X:200", "NP_SZ_Y:36", "LOG_BAR:740,60,764,500",
        "LOG_BAR_INSIDE:0,20,24,420", "LOG_BAR_UP:740,30,764,54", "LOG_BAR_DOWN:740,506,764,530",
        "LOG_WINDOW:60,50,700,560", "LOG_FONTSIZE:16", "LOG_PITCH:24", "LOG_LINES:20",
        "LOG_RV_OFS:8"};
    // 2400 is 800 pixels times 3 bytes. The byte values wrap modulo 256, so the two backgrounds
    // differ at every pixel off the diagonal.
    Surface bg(800, 600), bg2(800, 600);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 2400; ++x) bg.row(y)[x] = uint8_t(x + y), bg2.row(y)[x] = uint8_t(x - y);
    std::vector<uint8_t> bgEntry, bg2Entry;
    encodePicture(bg, bgEntry);
    encodePicture(bg2, bg2Entry);
    std::string error;
    writeArchiveFile(dir + "/qd_data.cvd", ArchiveLayout::Data,
                     {{"_config", scriptLines(config)}, {"main", scriptLines(main)}}, error);
    writeArchiveFile(dir + "/qd_gra.cvd", ArchiveLayout::Media,
                     {{"Abg", bgEntry}, {"Abg2", bg2Entry},
                      {"sys_bl_bar", picture(24, 440, 0x806050, true)},
                      {"sys_bl_cur", picture(24, 48, 0xF0E0D0, true)},
                      {"sys_bl_up1", picture(24, 24, 0xC0B0A0, true)},
                      {"sys_bl_up2", picture(24, 24, 0x90E0FF, true)},
                      {"sys_bl_down1", picture(24, 24, 0xC0B0A0, true)},
                      {"sys_bl_down2", picture(24, 24, 0x90E0FF, true)},
                      {"sys_bl_VR1", picture(20, 16, 0xF0C0A0, false)},
                      {"sys_bl_VR2", picture(20, 16, 0x90E0FF, false)}},
                     error);
    // The platform is made before the engine and outlives it, since the engine holds a reference
    // to it.
    platform = std::make_unique<HeadlessPlatform>(HeadlessOptions{{}, 100000000, {1024, 768}});
    EngineOptions options;
    options.titleDir = dir;
    options.seedGiven = true;
    options.settingsPath = dir + "/settings.ini";
    options.dataDir = dir;
    engine = std::make_unique<Engine>(*platform, options);
    platform->setClient(engine.get());
    engine->formCreate();
    // Plays until the sixtieth page waits, each click wait clicked away.
    while (engine->pageHistory().pageCount() < 60 || engine->wait().waitKind == 0) {
      const uint32_t until = platform->millis() + 40;
      while (platform->millis() < until) {
        platform->pumpEvents();
        engine->appIdle();
      }
      // Clicks only before the sixtieth page, so that page's wait stays open for the benchmarks.
      if (engine->wait().waitKind != 0 && engine->pageHistory().pageCount() < 60) {
        engine->input().pbMouseDown(MouseButton::Left, 400, 300);
        engine->input().pbMouseUp(MouseButton::Left, 400, 300);
      }
    }
  }
  // Detaches the engine from the platform before destroying it, then removes the temporary title
  // folder.
  ~Run() {
    platform->setClient(nullptr);
    engine.reset();
    fs::remove_all(dir);
  }
};

// Built on the first call, before any timed loop, and shared by every benchmark in the run. It is
// destroyed at exit.
Run& sharedRun() {
  static Run run;
  return run;
}

// Copies 800 × 600 × 3 = 1 440 000 bytes each iteration. ClobberMemory keeps the copy from being
// dropped.
void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint8_t> from(800 * 600 * 3, 7), to(800 * 600 * 3);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyFrame);

void BM_BacklogOpenAndClose(benchmark::State& state) {
  BacklogScreen& backlog = sharedRun().engine->backlog();
  for (auto _ : state) {
    // Each iteration ends closed, so the next open starts from the same state.
    backlog.openBacklog();
    backlog.closeBacklog();
  }
}
BENCHMARK(BM_BacklogOpenAndClose);

void BM_BacklogDrawPage(benchmark::State& state) {
  BacklogScreen& backlog = sharedRun().engine->backlog();
  // Opened once outside the loop, so only drawing the page is timed.
  backlog.openBacklog();
  for (auto _ : state) backlog.drawBacklog();
  backlog.closeBacklog();
}
BENCHMARK(BM_BacklogDrawPage);

void BM_BacklogWheelStep(benchmark::State& state) {
  BacklogScreen& backlog = sharedRun().engine->backlog();
  backlog.openBacklog();
  // The sign flips after each step, so the view moves one step and back and stays near where it
  // opened.
  int delta = 1;
  for (auto _ : state) {
    backlog.backlogWheel(delta);
    delta = -delta;
  }
  backlog.closeBacklog();
}
BENCHMARK(BM_BacklogWheelStep);

// The twenty rows alone, printed with the kept characters and rasterised again each time.
void printRows(benchmark::State& state, bool kept) {
  Engine& engine = *sharedRun().engine;
  // The rasteriser and the font are set up outside the timed loop.
  std::unique_ptr<GlyphRasteriser> rasteriser = makeFreeTypeRasteriser();
  SystemTextOutput text(*rasteriser);
  text.setFont(BacklogScreen::kDefaultFaceStandIn, 16);
  Surface surface(800, 600);
  const MessageLog& log = engine.messageLog();
  for (auto _ : state) {
    for (int i = 0; i < 20; ++i) {
      // Reads slots 180 to 199. Row i is drawn at y = 50 + 24 · i, so row 19 lands at y = 506.
      const std::string_view row = log.slot(180 + i);
      // print may reuse the glyphs it keeps, while printUncached rasterises every character again.
      if (kept) text.print(surface, row, 60, 50 + 24 * i, 0xFFFFFF);
      else text.printUncached(surface, row, 60, 50 + 24 * i, 0xFFFFFF);
    }
    benchmark::DoNotOptimize(surface.pixels.data());
  }
}
void BM_BacklogRowsKept(benchmark::State& state) { printRows(state, true); }
void BM_BacklogRowsRasterised(benchmark::State& state) { printRows(state, false); }
BENCHMARK(BM_BacklogRowsKept);
BENCHMARK(BM_BacklogRowsRasterised);

// One step back and one forward between the second and third page before the newest.
void BM_PageHistoryStep(benchmark::State& state) {
  Engine& engine = *sharedRun().engine;
  PageHistoryView& view = engine.pageHistoryView();
  // The view is opened once, outside the timed loop.
  view.openPageHistory();
  bool back = true;
  for (auto _ : state) {
    // Alternates back and forward, so each pair returns to the same page.
    view.stepPageHistory(back);
    back = !back;
  }
  // One more forward step follows the loop, and the view is closed only if it still reports itself
  // open.
  view.stepPageHistory(false);
  if (view.open()) view.closePageHistory();
}
BENCHMARK(BM_PageHistoryStep);

}  // namespace
}  // namespace corvid::bench
