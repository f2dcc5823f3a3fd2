#pragma once
// A progress line for the long tool runs (build, unbuild, text export and import): "WHAT:
// DONE/TOTAL entries" kept on one line of stderr while stderr is a terminal, and nothing at
// all when it is not (a pipe, a file, a test).

#include <cstddef>
#include <string>

namespace corvid::tool {

class Progress {
 public:
  // `wanted` false: nothing is shown even on a terminal (a build made for another command).
  Progress(std::string what, size_t total, bool wanted = true);
  ~Progress();  // clears the line
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void step(size_t count = 1);

 private:
  void show();

  std::string what_;
  size_t total_;
  size_t done_ = 0;
  size_t shownPercent_ = 101;  // none shown yet
  bool terminal_;
};

}  // namespace corvid::tool
