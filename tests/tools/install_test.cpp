// `make install` into a DESTDIR: the programs, the demo title, the desktop entry, the icon, the
// AppStream metadata and the man pages land where a desktop looks for them and validate; the
// installed corvid plays the installed demo without an argument; `make uninstall` removes
// every file the install wrote.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/title_fixture.h"

namespace corvid::testing {
namespace {

namespace fs = std::filesystem;

int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool have(const char* program) {
  return shell(std::string("command -v ") + program + " >/dev/null 2>&1") == 0;
}

TEST(Install, InstallsValidatesPlaysAndUninstalls) {
  TempDir dest, work;
  const std::string root = dest.path();
  ASSERT_EQ(shell("DESTDIR='" + root + "' cmake --install '" CORVID_BIN_DIR "' --prefix /usr >/dev/null"), 0);
  for (const char* file :
       {"usr/bin/corvid", "usr/bin/cvdtool", "usr/share/corvid/demo/qd_data.cvd",
        "usr/share/corvid/demo/qd_gra.cvd", "usr/share/applications/org.corvid.Corvid.desktop",
        "usr/share/metainfo/org.corvid.Corvid.metainfo.xml",
        "usr/share/icons/hicolor/scalable/apps/org.corvid.Corvid.svg",
        "usr/share/man/man6/corvid.6", "usr/share/man/man1/cvdtool.1"})
    EXPECT_TRUE(fs::exists(root + "/" + file)) << file;
  if (have("desktop-file-validate"))
    EXPECT_EQ(shell("desktop-file-validate '" + root +
                    "/usr/share/applications/org.corvid.Corvid.desktop'"), 0);
  if (have("appstreamcli"))
    EXPECT_EQ(shell("appstreamcli validate --no-net '" + root +
                    "/usr/share/metainfo/org.corvid.Corvid.metainfo.xml' >/dev/null"), 0);

  // Played from a folder without a title, the installed program finds the installed demo.
  std::ofstream(work.path() + "/input.txt") << "3000 state " << work.path() << "/state.json\n";
  fs::create_directories(work.path() + "/data");
  EXPECT_EQ(shell("cd '" + work.path() + "' && XDG_RUNTIME_DIR='" + work.path() + "' '" + root +
                  "/usr/bin/corvid' --headless --run-ms 4000 --data-dir data --input input.txt"),
            0);
  EXPECT_NE(readText(work.path() + "/state.json").find("コルヴィッド"), std::string::npos);

  ASSERT_EQ(shell("make -s -C '" CORVID_SOURCE_DIR "' uninstall BUILD='" CORVID_BIN_DIR
                  "' DESTDIR='" + root + "' PREFIX=/usr >/dev/null"), 0);
  for (const auto& e : fs::recursive_directory_iterator(root))
    EXPECT_FALSE(e.is_regular_file()) << e.path();
  EXPECT_FALSE(fs::exists(root + "/usr/share/corvid"));
}

}  // namespace
}  // namespace corvid::testing
