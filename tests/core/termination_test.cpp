// SIGTERM, SIGINT and SIGHUP end the engine within a second with exit code 0 and without the
// quit question, and the global data of the run is written as on a normal close.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "title_fixture.h"

namespace corvid::testing {
namespace {

// Waits up to `ms` for the child; its exit status, or -1 when it is still running.
int waitFor(pid_t child, int ms) {
  for (int waited = 0; waited <= ms; waited += 10) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

TEST(Termination, SignalsEndTheRunAndKeepItsGlobalData) {
  TitleFixture title;
  title.script("_config", {"TITLE:Term", "GAME_ID:TERM"}).script("main", {"!E007=1"});
  const std::string dir = title.write();
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir runtime, data, settings;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
      const std::string bin = std::string(CORVID_BIN_DIR) + "/corvid";
      const std::string settingsFile = settings.path() + "/settings.ini";
      ::execl(bin.c_str(), bin.c_str(), "--headless", "--run-ms", "4000000000", "--data-dir",
              data.path().c_str(), "--settings", settingsFile.c_str(), dir.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // The flag is set by the first step; the run goes on for far longer than the test.
    const std::string lockPath = runtime.path() + "/CORVIDENGINE.lock";
    for (int i = 0; i < 200 && !std::filesystem::exists(lockPath); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(::kill(child, signal), 0);
    const int status = waitFor(child, 1000);
    if (status == -1) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      FAIL() << "still running a second after the signal";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EngineOptions options = testOptions(dir, settings);
    options.dataDir = data.path();
    HeadlessPlatform platform(HeadlessOptions{{}, 10, {1024, 768}});
    Engine next(platform, options);
    platform.setClient(&next);
    next.formCreate();
    EXPECT_TRUE(next.vars().E.get(7));
    platform.setClient(nullptr);
  }
}

}  // namespace
}  // namespace corvid::testing
