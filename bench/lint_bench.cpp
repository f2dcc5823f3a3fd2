// `cvdtool lint` on generated titles of 1 000 to 30 000 scripts, each a labelled page with a
// call into another script, a jump to its label and a chain to the next: the whole program,
// process start included, timed per run. Lint must stay close to linear in the number of
// scripts (goal: a title of 30 000 scripts under 0.5 s); the figures per size show the slope.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "data/archive_writer.h"
#include "data/sjis.h"
#include "script_lines.h"

namespace corvid::bench {
namespace {

namespace fs = std::filesystem;

std::string generatedTitle(int scripts) {
  const fs::path dir = fs::temp_directory_path() / ("corvid-lint-bench-" + std::to_string(scripts));
  fs::create_directories(dir);
  std::vector<ArchiveSource> sources;
  sources.push_back({"main", scriptLines({"*chain s0"})});
  for (int i = 0; i < scripts; ++i) {
    const std::string next = "s" + std::to_string((i + 1) % scripts);
    const std::string called = "s" + std::to_string((i * 7 + 1) % scripts);
    sources.push_back({"s" + std::to_string(i),
                       scriptLines({":top", "テキスト" + std::to_string(i) + "\\", "*call " + called,
                              "*go top", "*chain " + next})});
  }
  std::string error;
  writeArchiveFile((dir / "qd_data.cvd").string(), ArchiveLayout::Data, sources, error);
  return dir.string();
}

void BM_LintTitle(benchmark::State& state) {
  const std::string title = generatedTitle(int(state.range(0)));
  const std::string command =
      std::string("'") + CORVID_BIN_DIR + "/cvdtool' lint '" + title + "' >/dev/null 2>&1";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("lint found problems");
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.SetComplexityN(state.range(0));
  fs::remove_all(title);
}
BENCHMARK(BM_LintTitle)
    ->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Complexity(benchmark::oN);

}  // namespace
}  // namespace corvid::bench
