/*
 * Turns the program's arguments into a CommandLine, gives the usage text, and picks the title
 * folder when none is given. parseCommandLine walks the arguments once, left to right: an option
 * that takes a value consumes the next argument, and any other argument not starting with '-'
 * becomes the title folder. It stops at the first error, leaving the message in `error`.
 * findDefaultTitle looks for "qd_data.cvd" in the program's folder, the current folder and the
 * installed demo before falling back to the demo folder it is given.
 */
#include "core/command_line.h"

#include <charconv>

#include "data/file_io.h"

namespace corvid {

namespace {

// Only digits are accepted: "12x" stops before x so p is not end, "-1" and a leading '+' fail for
// an unsigned type, and "4294967296" fails as out of range.
bool parseUnsigned(const std::string& text, uint32_t& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && !text.empty();
}

}  // namespace

const char* commandLineUsage() {
  return "usage: corvid [TITLE_DIR] [options]\n"
         "  --headless         run on the virtual clock with no window and a virtual sound device\n"
         "  --input FILE       headless input events, one a line: <ms> <event> [args]\n"
         "  --run-ms N         headless: virtual milliseconds to run (default 600000)\n"
         "  --seed N           seed of the random generator (headless default 0)\n"
         "  --settings FILE    the player settings file\n"
         "  --data-dir DIR     where saves and global data go\n"
         "  --trace FILE       write executed script lines and ignored errors\n"
         "  --record FILE      write the player's input as an input file for --input\n"
         "  --audio-out FILE   headless: write the sound as a WAV file (16-bit stereo, 44100 Hz)\n"
         "  --help, --version\n"
         "keys and mouse:\n"
         "  left click, Return, Z   next page (a click while text appears shows the whole page), choose\n"
         "  right click, Tab, X     the right-click action (the popup menu by default)\n"
         "  wheel down / up         next page / the page history (or the backlog)\n"
         "  Ctrl held               skip;  Space or Shift: auto-advance on and off\n"
         "  Up, Down                the choice bars; the quick buttons\n"
         "  Left, Right             the page history: Left opens it, both step through it\n"
         "  BackSpace               the backlog (again: close it)\n"
         "  Escape                  close the popup menu\n"
         "  W, V                    hide the text window, replay the last voice\n"
         "  C, L, S, Q              settings, load, save, quick save\n"
         "  F11, Alt+Enter          full screen on and off\n"
         "gamepad:\n"
         "  A                       left click at the pointer (next page, choose)\n"
         "  B                       right click at the pointer (the right-click action)\n"
         "  d-pad                   the arrow keys (choice bars, quick buttons, page history)\n"
         "  left stick              moves the pointer a step a push, repeating while held\n"
         "  left shoulder held      skip (as Ctrl held)\n"
         "  right shoulder          auto-advance on and off (as Space)\n"
         "  Start                   the popup menu (as Tab: the right-click action)\n"
         "  Back                    the backlog (as BackSpace)\n";
}

bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Taking the value advances i, so it is never read as an option; it is taken verbatim even
    // when it starts with '-'. "--seed" as the last argument fails with "--seed needs a value".
    auto value = [&](std::string& dest) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      dest = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--input") {
      if (!value(out.inputFile)) return false;
    } else if (a == "--settings") {
      if (!value(out.settingsFile)) return false;
    } else if (a == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (a == "--trace") {
      if (!value(out.traceFile)) return false;
    } else if (a == "--record") {
      if (!value(out.recordFile)) return false;
    } else if (a == "--audio-out") {
      if (!value(out.audioOut)) return false;
    } else if (a == "--run-ms" || a == "--seed") {
      if (!value(v)) return false;
      uint32_t n;
      if (!parseUnsigned(v, n)) {
        error = a + " needs a whole number, not '" + v + "'";
        return false;
      }
      if (a == "--run-ms") out.runMs = n;
      else out.seed = n;
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option " + a;
      return false;
    } else if (out.titleDir.empty()) {
      out.titleDir = a;
    } else {
      error = "more than one title folder given";
      return false;
    }
  }
  // Checked after the loop, so --input and --headless may come in either order.
  if (!out.inputFile.empty() && !out.headless) {
    error = "--input needs --headless";
    return false;
  }
  return true;
}

std::string findDefaultTitle(const std::string& programDir, const std::string& currentDir,
                             const std::string& demoDir) {
  // An empty programDir means the program's path was not found; it is skipped so that
  // "/qd_data.cvd" at the root is never tried.
  if (!programDir.empty() && fileExists(programDir + "/qd_data.cvd")) return programDir;
  if (fileExists(currentDir + "/qd_data.cvd")) return currentDir;
  // The installed demo is looked for relative to the program's folder, one level up under
  // share/corvid.
  const std::string installed = programDir + "/../share/corvid/demo";
  if (!programDir.empty() && fileExists(installed + "/qd_data.cvd")) return installed;
  return demoDir;
}

}  // namespace corvid
