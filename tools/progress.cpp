#include "progress.h"

#include <unistd.h>

#include <cstdio>

namespace corvid::tool {

Progress::Progress(std::string what, size_t total, bool wanted)
    : what_(std::move(what)), total_(total), terminal_(wanted && isatty(STDERR_FILENO) == 1) {
  show();
}

Progress::~Progress() {
  if (terminal_) std::fputs("\r\033[K", stderr);
}

void Progress::step(size_t count) {
  done_ += count;
  show();
}

// Redrawn when the percentage changes, so that a run of many small entries writes at most a
// hundred lines.
void Progress::show() {
  if (!terminal_) return;
  const size_t percent = total_ ? done_ * 100 / total_ : 100;
  if (percent == shownPercent_ && done_ != total_) return;
  shownPercent_ = percent;
  std::fprintf(stderr, "\r\033[K%s: %zu/%zu entries", what_.c_str(), done_, total_);
  std::fflush(stderr);
}

}  // namespace corvid::tool
