// corvid: plays a title folder. See commandLineUsage() for the options.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/engine.h"
#include "data/file_io.h"
#include "platform/headless/headless_platform.h"
#include "platform/instance_lock.h"
#include "platform/termination_signals.h"
#ifdef CORVID_HAVE_SDL
#include "platform/sdl/sdl_platform.h"
#endif

#ifndef CORVID_DEMO_DIR
// The title folder used as the last resort, when neither the program's folder, the current folder
// nor the installed demo holds "qd_data.cvd"; a build may define it to point elsewhere.
#define CORVID_DEMO_DIR "demo"
#endif

namespace {

// The process's exit codes: 1 when another copy holds the instance lock, 2 for a bad command line,
// an unreadable or malformed input file or an audio file that cannot be started, 3 when the title
// fails to start or no window opens.
constexpr int kExitOk = 0;
constexpr int kExitOtherInstance = 1;
constexpr int kExitUsage = 2;
constexpr int kExitTitleNotLoaded = 3;

// readlink gives the running program's path without a terminating null, so n is its length;
// cutting at the last '/' drops the file name. On failure the result is empty, which
// findDefaultTitle takes as no program folder.
std::string programDir() {
  std::vector<char> buf(4096);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "";
  std::string path(buf.data(), size_t(n));
  return path.substr(0, path.find_last_of('/'));
}

// When getcwd fails, for instance on a path longer than the buffer, "." stands for the current
// folder.
std::string currentDir() {
  std::vector<char> buf(4096);
  return ::getcwd(buf.data(), buf.size()) ? std::string(buf.data()) : ".";
}

// Makes a private folder under /tmp for a headless run's settings file and removes it, with
// everything in it, when the object is destroyed; if mkdtemp fails, a fixed /tmp path is returned
// and nothing is removed.
class TempSettings {
 public:
  std::string create() {
    std::string pattern = "/tmp/corvid-settings-XXXXXX";
    // mkdtemp rewrites the X's in place, which is why the pattern is a writable string.
    if (!::mkdtemp(pattern.data())) return "/tmp/corvid-headless-settings.ini";
    dir_ = pattern;
    return dir_ + "/settings.ini";
  }
  ~TempSettings() {
    if (dir_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
};

int play(corvid::Platform& platform, const corvid::CommandLine& cl) {
  corvid::EngineOptions options;
  options.titleDir = cl.titleDir.empty()
                         ? corvid::findDefaultTitle(programDir(), currentDir(), CORVID_DEMO_DIR)
                         : cl.titleDir;
  // A headless run always counts as seeded, so without --seed it uses seed 0 rather than the
  // clock.
  options.seedGiven = cl.headless || cl.seed.has_value();
  options.seed = cl.seed.value_or(0);
  options.traceFile = cl.traceFile;
  options.recordFile = cl.recordFile;
  options.settingsPath = cl.settingsFile;
  options.dataDir = cl.dataDir;
  // A headless run without --settings gets a fresh settings file of its own, so automated runs
  // neither read nor change the player's settings.
  TempSettings temp;
  // temp is declared before engine, so the folder is removed only after the engine is destroyed.
  if (cl.headless && options.settingsPath.empty()) options.settingsPath = temp.create();
  corvid::Engine engine(platform, options);
  // The client is set only while the engine lives, so the platform never keeps a pointer to it
  // after play returns.
  platform.setClient(&engine);
  engine.formCreate();
  corvid::runMessageLoop(platform, engine);
  engine.formDestroy();
  platform.setClient(nullptr);
  return engine.startupFailed() ? kExitTitleNotLoaded : kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  corvid::CommandLine cl;
  std::string error;
  if (!corvid::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), cl, error)) {
    std::fprintf(stderr, "corvid: %s\n%s", error.c_str(), corvid::commandLineUsage());
    return kExitUsage;
  }
  // Help and version are acted on only after the whole line parses, so a bad option next to --help
  // still exits with 2.
  if (cl.help) {
    std::fputs(corvid::commandLineUsage(), stdout);
    return kExitOk;
  }
  if (cl.version) {
    std::printf("corvid %s\n", CORVID_VERSION);
    return kExitOk;
  }

  std::vector<corvid::ScriptedEvent> events;
  if (!cl.inputFile.empty()) {
    auto text = corvid::readWholeFile(cl.inputFile);
    if (!text) {
      std::fprintf(stderr, "corvid: %s: cannot read the input file\n", cl.inputFile.c_str());
      return kExitUsage;
    }
    if (!corvid::parseInputScript(std::string(text->begin(), text->end()), events, error)) {
      std::fprintf(stderr, "corvid: %s: %s\n", cl.inputFile.c_str(), error.c_str());
      return kExitUsage;
    }
  }

  corvid::watchTerminationSignals();
  // A second copy of the engine never opens a window.
  corvid::InstanceLock lock;
  // The lock is taken after the arguments and input file are checked, so a bad command line
  // reports its error even while another copy runs.
  if (!lock.acquire("CORVIDENGINE")) return kExitOtherInstance;

  if (cl.headless) {
    corvid::HeadlessOptions options;
    options.events = std::move(events);
    options.runMs = cl.runMs;
    corvid::HeadlessPlatform platform(std::move(options));
    if (!cl.audioOut.empty() && !platform.startAudioOut(cl.audioOut, error)) {
      std::fprintf(stderr, "corvid: %s\n", error.c_str());
      return kExitUsage;
    }
    const int code = play(platform, cl);
    // A failure to finish the WAV file is only reported; the exit code stays the one play
    // returned.
    if (!platform.finishAudioOut(error)) std::fprintf(stderr, "corvid: %s\n", error.c_str());
    return code;
  }
  if (!cl.audioOut.empty())
    std::fprintf(stderr, "corvid: --audio-out is written by headless runs only; ignored\n");
#ifdef CORVID_HAVE_SDL
  corvid::SdlPlatform platform;
  if (!platform.init(error)) {
    std::fprintf(stderr, "corvid: cannot open a window: %s\n", error.c_str());
    return kExitTitleNotLoaded;
  }
  return play(platform, cl);
#else
  std::fprintf(stderr, "corvid: built without a window; use --headless\n");
  return kExitUsage;
#endif
}
