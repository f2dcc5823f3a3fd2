// cvdtool sound decode and encode: files written from the format's tables decode to their PCM,
// encoded files decode back close to their source with the variant the header rule gives, bad
// files and command lines are refused; cvdtool lint reports sounds no archive holds.

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/title_fixture.h"
#include "tools/tool_run.h"
#include "data/file_io.h"
#include "sound/wady.h"
#include "sound/wady_fixture.h"
#include "sound/wav_file.h"

namespace corvid::testing {
namespace {

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(writeFileAtomic(path, bytes));
}

// Returns an empty PcmSound, after recording a failure, when the file cannot be read or parsed.
PcmSound readWavFile(const std::string& path) {
  PcmSound pcm;
  std::string error;
  const auto bytes = readWholeFile(path);
  EXPECT_TRUE(bytes && parseWav(*bytes, pcm, error)) << path << ": " << error;
  return pcm;
}

TEST(SoundTool, DecodesBothVariantsFromTheirTables) {
  TempDir dir;
  const std::string d = dir.path();
  // Packed mono at 11025 Hz: 1000, +12, absolute 0, a 3-sample run to -96.
  const uint16_t w = uint16_t(uint16_t(int16_t(-96)) & 0xFFF0);
  // Three codes make six samples: 0x07 adds 12 to 1000, 0x81 sets 0, and the run steps by -32 down
  // to -96.
  writeBytes(d + "/p.wdy", packedMono(3, 1000, {0x07, 0x81, uint8_t(w), uint8_t(w >> 8)}, 6, 11025));
  ASSERT_EQ(cvdtool("sound decode " + d + "/p.wdy " + d + "/p.wav").exitCode, 0);
  PcmSound p = readWavFile(d + "/p.wav");
  EXPECT_EQ(p.channels, 1);
  EXPECT_EQ(p.framesPerSecond, 11025);
  EXPECT_EQ(p.samples, (std::vector<int16_t>{1000, 1012, 0, -32, -64, -96}));
  // Byte codes, stereo at 8000 Hz, scale 3.
  writeBytes(d + "/b.wdy", byteCodeFile(3, 2, 8000, {0x81, 0xC0, 5, 69, 64, 64}));
  ASSERT_EQ(cvdtool("sound decode " + d + "/b.wdy " + d + "/b.wav").exitCode, 0);
  PcmSound b = readWavFile(d + "/b.wav");
  EXPECT_EQ(b.channels, 2);
  EXPECT_EQ(b.framesPerSecond, 8000);
  // Codes alternate left and right. 0x81 gives 512 and 0xC0 gives 32768, read as -32768; at scale
  // 3, code 5 adds 30 and code 69 takes 30, so -32768 - 30 = -32798 reads as 32738. Code 64 leaves
  // both channels unchanged.
  EXPECT_EQ(b.samples, (std::vector<int16_t>{512, -32768, 542, 32738, 542, 32738}));  // -32798 wraps
}

TEST(SoundTool, EncodesEffectsAndLoopingMusic) {
  TempDir dir;
  const std::string d = dir.path();
  PcmSound pcm{2, 22050, {}};
  for (int f = 0; f < 22050; ++f)
    for (int c = 0; c < 2; ++c) pcm.samples.push_back(int16_t(8000 * std::sin(2 * M_PI * (440 + 220 * c) * f / 22050.0)));
  writeBytes(d + "/in.wav", writeWav(pcm));
  ASSERT_EQ(cvdtool("sound encode " + d + "/in.wav " + d + "/se").exitCode, 0);
  // --music with --loop 11025 writes the byte-code variant; without --music the tool writes the
  // packed one.
  ASSERT_EQ(cvdtool("sound encode " + d + "/in.wav " + d + "/bgm --music --loop 11025").exitCode, 0);
  for (const char* name : {"se", "bgm"}) {
    const auto bytes = readWholeFile(d + "/" + name);
    ASSERT_TRUE(bytes);
    WadyHeader h;
    std::string error;
    ASSERT_TRUE(readWadyHeader(*bytes, h, error));
    EXPECT_EQ(isByteCodeHeader(h), std::string(name) == "bgm");
    // For this stereo file the header holds twice the loop frame given on the command line: 11025
    // × 2 = 22050.
    if (std::string(name) == "bgm") EXPECT_EQ(h.loopStart, 11025 * 2);
    else EXPECT_EQ(h.codeSize, 0);
    ASSERT_EQ(cvdtool("sound decode " + d + "/" + name + " " + d + "/out.wav").exitCode, 0);
    const PcmSound back = readWavFile(d + "/out.wav");
    ASSERT_EQ(back.samples.size(), pcm.samples.size()) << name;
    int worst = 0;
    for (size_t i = 0; i < pcm.samples.size(); ++i) worst = std::max(worst, std::abs(back.samples[i] - pcm.samples[i]));
    // Both variants must decode to within 300 of the source on every sample.
    EXPECT_LE(worst, 300) << name;
  }
}

TEST(SoundTool, RefusesBadFilesAndCommandLines) {
  TempDir dir;
  const std::string d = dir.path();
  writeBytes(d + "/bad.wdy", {'W', 'A', 'D', 'Y', 1, 2});
  writeBytes(d + "/in.wav", writeWav(PcmSound{1, 8000, {1, 2, 3, 4}}));
  struct Case {
    std::string args;
    int exitCode;
  } cases[] = {
      {"sound decode " + d + "/bad.wdy " + d + "/o.wav", 1},
      {"sound decode " + d + "/missing " + d + "/o.wav", 1},
      {"sound encode " + d + "/bad.wdy " + d + "/o", 1},
      {"sound encode " + d + "/in.wav " + d + "/o --music --loop 4", 1},
      {"sound encode " + d + "/in.wav " + d + "/o --loop 1", 2},
      {"sound encode " + d + "/in.wav " + d + "/o --music --loop x", 2},
      {"sound encode " + d + "/in.wav", 2},
      {"sound play " + d + "/in.wav " + d + "/o", 2},
  };
  // Exit 1 marks input that cannot be read or encoded, including a loop start of 4 on the 4-frame
  // input. Exit 2 marks rejected command lines: --loop without --music, a non-numeric loop, a
  // missing output and an unknown subcommand.
  for (const Case& c : cases) {
    const ToolResult r = cvdtool(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
  }
}

TEST(SoundTool, LintReportsSoundsNoArchiveHolds) {
  TitleFixture title;
  // Lint looks sounds up as archive entries for *se, *seloop, *cv, inline [cv] and *music, with
  // *music 3 found as M03. Track 0 is not reported though no entry exists for it, and SEH1 is
  // found in qd_se1.cvd.
  title.script("main", {"*se SE01", "*seloop SE02", "*cv V001", "声[cv V002]", "*music 3", "*music 4",
                        "*music 0", "*se SEH1"})
      .entry("qd_se0.cvd", "SE01", {})
      .entry("qd_ogg2.cvd", "V001", {})
      .entry("qd_se1.cvd", "SEH1", {})
      .entry("qd_bgm.cvd", "M03", {});
  const std::string dir = title.write();
  const ToolResult r = cvdtool("lint " + dir);
  EXPECT_EQ(r.exitCode, 1);
  // The output has one fault to a line, in the order of the script's lines.
  EXPECT_EQ(r.output,
            "MAIN:2: sound \"SE02\" is in no archive\n"
            "MAIN:4: voice \"V002\" is in no archive\n"
            "MAIN:6: music track 4 (\"M04\") is in no archive\n");
}

}  // namespace
}  // namespace corvid::testing
