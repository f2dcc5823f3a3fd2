/*
 * Routes the selection tree's requests to the engine. Display output and sleeps go to the
 * platform, the busy guard edits the engine flags' busyCount, fades go to the transitions, and
 * calling a target goes through the interpreter's call stack.
 */
#include "core/selection_tree_host.h"

#include "core/engine.h"

namespace corvid {

void EngineSelectionTreeHost::present(const Surface& display) { engine_.platform().present(display); }

void EngineSelectionTreeHost::presentRect(const Surface& display, int x, int y, int w, int h) {
  engine_.platform().presentRect(display, x, y, w, h);
}

void EngineSelectionTreeHost::raiseBusy() { ++engine_.flags().busyCount; }

void EngineSelectionTreeHost::lowerBusy() {
  // Never takes the count below zero, so a lower with no matching raise, such as one after
  // clearBusy, leaves it at 0.
  if (engine_.flags().busyCount > 0) --engine_.flags().busyCount;
}

void EngineSelectionTreeHost::clearBusy() { engine_.flags().busyCount = 0; }

void EngineSelectionTreeHost::sleep(uint32_t ms) { engine_.platform().sleep(ms); }

// A click during the fade has cut it short and is spent; a close asked for meanwhile gets its
// question now, as after a transition command.
void EngineSelectionTreeHost::crossFade(int step, int period) {
  engine_.transitions().crossFade(step, period);
  EngineFlags& flags = engine_.flags();
  // Only the value 1 is cleared; any other request value is left for its own handler.
  if (flags.effectRequest == 1) flags.effectRequest = 0;
  engine_.scriptHost().askAfterCloseRequest();
}

bool EngineSelectionTreeHost::callScript(std::string_view script, std::string_view label) {
  Interpreter& interpreter = engine_.interpreter();
  // Refused before the interpreter is asked, so its call stack stays as it was and the problem
  // goes to the trace.
  if (interpreter.callDepth() >= kCallLevels) {
    problem("call nested deeper than 9 levels, refused", script);
    return false;
  }
  if (!interpreter.callScript(script)) return false;
  // The label jump happens only after the script was called successfully; an empty label keeps the
  // position callScript left.
  if (!label.empty()) interpreter.gotoLabel(label);
  return true;
}

void EngineSelectionTreeHost::problem(std::string_view what, std::string_view text) {
  engine_.traceScriptProblem(what, text);
}

}  // namespace corvid
