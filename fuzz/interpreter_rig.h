#pragma once
// What the interpreter targets share: the input as every script the interpreter asks for, and
// an interpreter over detached owners with the state around it, whose two 256 KiB script
// images are lent from a pool kept across inputs (allocating and clearing them for every input
// took a fifth of a target's time). The images are emptied first, and nothing reads an image
// past its size.

#include <cstdint>
#include <vector>

#include "data/game_config.h"
#include "script/interpreter.h"

namespace corvid::fuzzing {

// Lines a step may run: a script looping without a wait would otherwise run 65536 lines a step.
inline constexpr int32_t kLinesPerFuzzStep = 64;

// The input is every script; an empty name is missing when `emptyNameMissing`.
struct InputScript final : ScriptSource {
  std::vector<uint8_t> bytes;
  bool emptyNameMissing = false;

  EntryRead readScript(std::string_view name, uint64_t maxSize) const override {
    EntryRead r;
    if (emptyNameMissing && name.empty()) return r;
    if (bytes.size() > maxSize) {
      r.status = EntryReadStatus::TooLarge;
      return r;
    }
    r.status = EntryReadStatus::Ok;
    r.bytes = bytes;
    return r;
  }
  bool hasScript(std::string_view name) const override {
    return !(emptyNameMissing && name.empty());
  }
};

// An interpreter with its variables, wait state, log and grid text sink, playing `scripts`
// from "main" once start() is called.
class InterpreterRig {
 public:
  InterpreterRig(const ScriptSource& scripts, const GameConfig& config, CommandOwners& owners,
                 InterpreterHost& host, int32_t skip)
      : skipLevel(skip),
        text(config, vars, log, this->skipLevel),
        interpreter(InterpreterContext{
            vars, random, wait, PlayControl{running, this->skipLevel, sleep, request, quit, device},
            config, scripts, log, text, owners, host}) {
    ScriptImages& images = interpreter.images();
    images.main = std::move(pool().main);
    images.aux = std::move(pool().aux);
    images.main.assign({});
    images.aux.assign({});
  }
  ~InterpreterRig() {
    pool().main = std::move(interpreter.images().main);
    pool().aux = std::move(interpreter.images().aux);
  }
  InterpreterRig(const InterpreterRig&) = delete;
  InterpreterRig& operator=(const InterpreterRig&) = delete;

  // One turn of the engine's loop: the timers and waits are over, a click-wait is ended as a
  // click would, and one step runs at most `lines` lines.
  void turn(int32_t lines = kLinesPerFuzzStep) {
    wait.waitTicks = 0;
    wait.voiceWait = false;
    sleep = 0;
    if (wait.waitKind != 0) interpreter.endClickWait();
    interpreter.step(lines);
  }

  VariableSpaces vars;
  RandomGenerator random{1};
  WaitState wait;
  MessageLog log;
  bool running = false, quit = false, device = true;
  int32_t skipLevel = 0, sleep = 0, request = 0;
  GridTextSink text;
  Interpreter interpreter;

 private:
  static ScriptImages& pool() {
    static ScriptImages images = [] {
      ScriptImages p;
      p.allocate();
      return p;
    }();
    return images;
  }
};

}  // namespace corvid::fuzzing
