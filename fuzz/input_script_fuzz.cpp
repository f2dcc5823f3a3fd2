// The headless input file on arbitrary text: a file that is read gives its events, each from a
// line the file has, in the order of their lines; a refused one gives none and says why.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/input_script.h"

namespace {

void require(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<corvid::ScriptedEvent> events;
  std::string error;
  if (!corvid::parseInputScript(text, events, error)) {
    require(events.empty() && !error.empty());
    return 0;
  }
  const int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
  int previous = 1;
  for (const corvid::ScriptedEvent& e : events) {
    require(e.line >= previous && e.line <= lines);
    previous = e.line;
  }
  return 0;
}
