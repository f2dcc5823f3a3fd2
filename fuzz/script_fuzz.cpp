// Fuzzes the interpreter with arbitrary script bytes: the input is "main" (and every script it
// chains to or calls), played for a bounded number of steps of a bounded number of lines with
// its waits ended as a click would; paced when the input's length is even, skipping when it is odd. The
// linter has its own target (script_lint_fuzz.cpp).

#include <cstddef>
#include <cstdint>

#include "interpreter_rig.h"

namespace {

using namespace corvid;

constexpr int kSteps = 40;

// Sounds exist by a rule of their name, addresses open and the quit question answers Yes, so
// both sides of those branches run; the trace paths run too.
struct Host final : DetachedHost {
  bool soundExists(std::string_view name) const override { return name.size() % 2 == 0; }
  bool openAddress(std::string_view) override { return true; }
  bool askQuitQuestion() override { return true; }
  bool tracing() const override { return true; }
};

const GameConfig& config() {
  static const GameConfig c = [] {
    GameConfig g;
    g.mojiMaxX = 20;
    g.mojiMax2X = 30;
    g.spdMax = 5;
    return g;
  }();
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::InputScript scripts;
  scripts.bytes.assign(data, data + size);
  scripts.emptyNameMissing = true;  // some names are missing
  DetachedOwners owners;
  Host host;
  fuzzing::InterpreterRig rig(scripts, config(), owners, host, int32_t(size % 2));
  rig.interpreter.startMain();
  for (int i = 0; i < kSteps; ++i) rig.turn();
  return 0;
}
