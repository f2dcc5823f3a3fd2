// Saving and loading a full slot, warm: a title played to a page with a background, two
// standing pictures, a full message log and page history; then saveGame (the thumbnail taken,
// the slot and the global data written to a memory-backed folder, so no disk flush is timed)
// and loadGame up to the first frame of the restored scene. The anchor: memcpy of the slot's
// 220738 bytes in the same run. Goals: a save under 2 ms, a load under one frame (16 ms).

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
#include "gfx/picture_draw.h"
#include "platform/headless/headless_platform.h"
#include "sample_pictures.h"

namespace corvid::bench {
namespace {

namespace fs = std::filesystem;

ArchiveSource script(const std::string& name, const std::vector<std::string>& lines) {
  ArchiveSource s{name, {}};
  for (const std::string& line : lines) {
    const std::string sjis = utf8ToSjis(line);
    s.bytes.insert(s.bytes.end(), sjis.begin(), sjis.end());
    s.bytes.push_back(0);
  }
  return s;
}

// The title in a folder of its own; saves and the global data in memory-backed storage
// (/dev/shm where there is one), so that flushing costs nothing.
struct SavedGame {
  std::string title, data, settings;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Engine> engine;

  SavedGame() {
    const fs::path shm = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (fs::temp_directory_path() / "corvid-save-bench-XXXXXX").string();
    title = ::mkdtemp(pattern.data());
    pattern = (shm / "corvid-save-bench-data-XXXXXX").string();
    data = ::mkdtemp(pattern.data());
    settings = data + "/settings.ini";
    std::vector<ArchiveSource> pictures;
    std::vector<uint8_t> entry;
    encodePicture(photoLikeBackground(), entry);
    pictures.push_back({"ABG", entry});
    Surface colour, mask;
    splitSideBySide(standingPicture(), colour, mask);
    for (int i = 0; i < 2; ++i) {
      encodePicture(colour, entry);
      pictures.push_back({"BCHR" + std::to_string(i), entry});
      encodePicture(mask, entry);
      pictures.push_back({"MCHR" + std::to_string(i), entry});
    }
    std::string error;
    writeArchiveFile(title + "/qd_gra.cvd", ArchiveLayout::Media, pictures, error);
    std::vector<ArchiveSource> scripts = {
        script("_config", {"TITLE:Bench", "GAME_ID:SAVEBENCH", "MOJI_MAX_X:40", "MOJI_MAX_Y:4",
                           "TXW_OFS_X:0", "TXW_OFS_Y:450", "TXW_SIZE_X:800", "TXW_SIZE_Y:150"}),
        script("main", {"!S000=0", "!S028=1", "*title 保存の測定", "*gra Abg,0", "*spr Bchr0,Bchr1",
                        "一行目の文章、二行目に続く長めの文章です。", "\\", "次の頁"})};
    writeArchiveFile(title + "/qd_data.cvd", ArchiveLayout::Data, scripts, error);
    platform = std::make_unique<HeadlessPlatform>(HeadlessOptions{{}, 1u << 30, {1024, 768}});
    engine = std::make_unique<Engine>(*platform, EngineOptions{title, true, 0, settings, data, "", ""});
    platform->setClient(engine.get());
    engine->formCreate();
    while (platform->millis() < 3000) {
      platform->pumpEvents();
      engine->appIdle();
    }
    fill();
  }
  ~SavedGame() {
    platform->setClient(nullptr);
    engine.reset();
    fs::remove_all(title);
    fs::remove_all(data);
  }

  // Every block the slot keeps holds something: 200 log lines, 50 pages, variables and flags.
  void fill() {
    VariableSpaces& vars = engine->vars();
    for (int i = 0; i < 1000; ++i) vars.V[size_t(i)] = i * 7;
    for (int i = 0; i < 1024; i += 3) vars.F.set(i);
    for (int i = 0; i < 10000; i += 5) vars.T.set(i);
    const std::string line = utf8ToSjis("ログに残る一行の文章です。");
    for (int i = 0; i < 210; ++i) {
      engine->messageLog().appendText(line);
      engine->messageLog().closeLine();
    }
    for (int i = 0; i < 60; ++i)
      engine->pageHistory().storePage(engine->textWindow().grid(), "ABG", "BCHR0,BCHR1", vars.S);
  }
};

SavedGame& game() {
  static SavedGame g;
  return g;
}

constexpr int kSlot = 61;  // past 60: no LastSaveSlot written to the settings file

void BM_MemcpySlot(benchmark::State& state) {
  std::vector<uint8_t> from(220738, 7), to(220738);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(from.size()));
}
BENCHMARK(BM_MemcpySlot);

void BM_SaveGame(benchmark::State& state) {
  GameSaves& saves = game().engine->saves();
  for (auto _ : state) benchmark::DoNotOptimize(saves.saveGame(kSlot, true));
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond);

// The slot alone: the blocks taken, the thumbnail scaled, the bytes written out (no file).
void BM_CaptureAndEncode(benchmark::State& state) {
  GameSaves& saves = game().engine->saves();
  for (auto _ : state) benchmark::DoNotOptimize(writeSaveSlot(*saves.captureSlot()));
}
BENCHMARK(BM_CaptureAndEncode)->Unit(benchmark::kMicrosecond);

void BM_LoadGame(benchmark::State& state) {
  GameSaves& saves = game().engine->saves();
  saves.saveGame(kSlot, true);
  for (auto _ : state) benchmark::DoNotOptimize(saves.loadGame(kSlot, true));
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvid::bench
