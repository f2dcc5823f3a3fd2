#pragma once
// Where play goes back to after a replayed scene: the script that opened the screen, its read
// position, its call depth and the call stack's names (the return positions are not kept).

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "script/interpreter.h"

namespace corvid {

struct ReplayReturn {
  ScriptName name;
  int32_t position = 0;
  int32_t depth = 0;
  std::array<ScriptName, kCallLevels> names;

  void save(const Interpreter& interpreter) {
    const InterpreterState& s = interpreter.state();
    name = s.currentScriptName;
    position = interpreter.images().main.position;
    depth = s.calls.depth;
    names = s.calls.names;
  }

  // Loads the script again and goes on where it was.
  void restore(Interpreter& interpreter) const {
    InterpreterState& s = interpreter.state();
    if (interpreter.loadScript(name.view(), ScriptTarget::Main)) {
      ScriptImage& main = interpreter.images().main;
      main.position = std::clamp(position, 0, main.size());
    }
    s.fetch = true;
    s.currentScriptName = name;
    s.calls.depth = depth;
    s.calls.names = names;
  }
};

// A scene replay starts: call depth 0, `script` the current script, loaded from its start.
// False (nothing changed) when no data archive holds it.
inline bool startReplayScript(Interpreter& interpreter, std::string_view script) {
  if (!interpreter.images().main.allocated()) return false;
  if (!interpreter.loadScript(script, ScriptTarget::Main)) return false;
  InterpreterState& s = interpreter.state();
  s.calls.depth = 0;
  s.currentScriptName.assign(script);
  return true;
}

}  // namespace corvid
