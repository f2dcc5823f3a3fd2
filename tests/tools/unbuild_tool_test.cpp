// cvdtool unbuild: a title back to a source tree that build takes again. Built anew, every
// archive has the same entry names in the same order, scripts byte for byte, pictures pixel
// for pixel, sounds sample for sample with their variant and loop, everything else as it was;
// --alpha joins a standing picture and its mask into one RGBA PNG that build splits again;
// names that cannot be file names inside the source tree are refused.

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/title_fixture.h"
#include "tools/tool_run.h"
#include "data/archive.h"
#include "data/archive_writer.h"
#include "data/file_io.h"
#include "data/picture_codec.h"
#include "data/picture_encoder.h"
#include "data/sjis.h"
#include "sound/wady.h"
#include "sound/wady_encoder.h"
#include "sound/wady_fixture.h"
#include "sound/wav_file.h"

namespace corvid::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

std::string quoted(const std::string& path) { return "'" + path + "'"; }

void writeArchive(const std::string& path, std::vector<ArchiveSource> sources) {
  std::string error;
  ASSERT_TRUE(writeArchiveFile(path, layoutForArchiveName(fs::path(path).filename().string()),
                               sources, error))
      << error;
}

ArchiveSource source(const std::string& utf8Name, Bytes bytes) {
  return {utf8ToSjis(utf8Name), std::move(bytes)};
}

Bytes scriptBytes(const std::vector<std::string>& lines) {
  Bytes out;
  for (const std::string& line : lines) {
    const std::string sjis = utf8ToSjis(line);
    out.insert(out.end(), sjis.begin(), sjis.end());
    out.push_back(0);
  }
  return out;
}

// A picture with a gradient and flat areas, so that every stage has something to do.
Surface patterned(int w, int h, int seed) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = s.at(x, y);
      p[0] = uint8_t(x * 7 + seed);
      p[1] = uint8_t(y < h / 2 ? 40 : y * 3);
      p[2] = uint8_t((x / 4 + y / 4 + seed) * 13);
    }
  return s;
}

Surface greyMask(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::fill_n(s.at(x, y), 3, uint8_t(x < w / 2 ? 0 : 255 - y * 4));
  return s;
}

Bytes encoded(const Surface& picture, PictureStages stages = PictureStages::Smallest) {
  Bytes out;
  PictureEncodeOptions options;
  options.stages = stages;
  EXPECT_TRUE(encodePicture(picture, out, nullptr, options));
  return out;
}

PcmSound tone(int channels, int frames) {
  PcmSound pcm{channels, 22050, {}};
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      pcm.samples.push_back(int16_t(8000 * std::sin(f * 0.05 * (c + 1)) + (f % 7) * 30));
  return pcm;
}

Bytes byteCodeSound(const PcmSound& pcm, int32_t loop) {
  Bytes out;
  std::string error;
  EXPECT_TRUE(encodeByteCodeWady(pcm, loop, out, error)) << error;
  return out;
}

Bytes packedSound(const PcmSound& pcm) {
  Bytes out;
  std::string error;
  EXPECT_TRUE(encodePackedWady(pcm, out, error)) << error;
  return out;
}

// The archives of a title, entry by entry, with the names as stored.
std::vector<Archive> titleArchives(const std::string& dir) {
  std::vector<Archive> out;
  std::vector<fs::path> paths;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".cvd") paths.push_back(e.path());
  std::sort(paths.begin(), paths.end());
  for (const fs::path& p : paths) {
    std::string error;
    auto a = readArchive(p.string(), layoutForArchiveName(p.filename().string()), error,
                         EntryNames::AsStored);
    EXPECT_TRUE(a) << error;
    if (a) out.push_back(std::move(*a));
  }
  return out;
}

Bytes entryBytes(const Archive& a, size_t i) {
  EntryRead r = readEntry(a, int(i));
  EXPECT_TRUE(r.ok()) << r.error;
  return r.bytes;
}

// What must come back the same: pictures their pixels, sounds their samples, variant and
// loop, every other entry its bytes.
void expectSameEntry(const std::string& archiveName, const Bytes& want, const Bytes& got) {
  Surface a, b;
  if (archiveName.rfind("qd_gra", 0) == 0 && decodePicture(want, a)) {
    ASSERT_TRUE(decodePicture(got, b));
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_TRUE(a.pixels == b.pixels) << "pixels differ";
    return;
  }
  DecodedSound s, t;
  std::string error;
  if (decodeWadyFile(want, s, error)) {
    ASSERT_TRUE(decodeWadyFile(got, t, error)) << error;
    EXPECT_EQ(s.byteCodes, t.byteCodes);
    EXPECT_EQ(s.loopStartFrame, t.loopStartFrame);
    EXPECT_EQ(s.framesPerSecond, t.framesPerSecond);
    EXPECT_EQ(s.channels, t.channels);
    EXPECT_TRUE(s.samples == t.samples) << "samples differ";
    return;
  }
  EXPECT_TRUE(want == got) << "bytes differ";
}

void expectSameTitle(const std::string& original, const std::string& rebuilt) {
  const std::vector<Archive> a = titleArchives(original), b = titleArchives(rebuilt);
  ASSERT_EQ(a.size(), b.size());
  for (size_t k = 0; k < a.size(); ++k) {
    const std::string name = fs::path(a[k].path).filename().string();
    SCOPED_TRACE(name);
    std::vector<std::string> namesA, namesB;
    for (const ArchiveEntry& e : a[k].entries) namesA.push_back(e.name);
    for (const ArchiveEntry& e : b[k].entries) namesB.push_back(e.name);
    ASSERT_EQ(namesA, namesB);
    for (size_t i = 0; i < a[k].entries.size(); ++i) {
      SCOPED_TRACE(sjisToUtf8(a[k].entries[i].name));
      expectSameEntry(name, entryBytes(a[k], i), entryBytes(b[k], i));
    }
  }
}

class Unbuild : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return tmp_.path() + "/" + name; }
  ToolResult unbuild(const std::string& extra = "") {
    return cvdtool("unbuild " + quoted(path("title")) + " " + quoted(path("src")) + extra);
  }
  ToolResult build() { return cvdtool("build " + quoted(path("src")) + " " + quoted(path("again"))); }
  void SetUp() override { fs::create_directories(path("title")); }
  TempDir tmp_;
};

// A title this tool did not make: hand-packed archives in no sorted order, names in lower
// case, with half-width katakana and a 0x5C second byte, every picture encoding, both sound
// variants, JPEG, Ogg and data that is not text.
void writeHandPackedTitle(const std::string& dir) {
  writeArchive(dir + "/qd_data.cvd",
               {source("main", scriptBytes({"; start", "ｿﾌﾄ", "ソ\\表", "", "gra Abg"})),
                source("_config", scriptBytes({"MOJI_MAX_X=48"})),
                source("blob", {1, 2, 0, 13, 10, 0xFF}),       // not text: kept as it is
                source("tail", {'a', 0, 'b'}),                  // the last line has no NUL
                source("ascript", scriptBytes({"a", "b"}))});  // lower case, out of order
  writeArchive(dir + "/qd_gra.cvd",
               {source("Zlast", encoded(patterned(33, 17, 1), PictureStages::Lz)),
                source("Bgirl", encoded(patterned(20, 30, 2), PictureStages::RunLength)),
                source("Abg", encoded(patterned(64, 48, 3), PictureStages::Delta)),
                source("Mgirl", encoded(greyMask(20, 30), PictureStages::DeltaRunLength)),
                source("broken", {1, 2, 3})});
  writeArchive(dir + "/qd_gjp.cvd", {source("Photo", {0xFF, 0xD8, 0xFF, 0xE0, 9, 9})});
  writeArchive(dir + "/qd_se0.cvd", {source("SE02", packedSound(tone(1, 900))),
                                     source("SE01", packedSound(tone(2, 200)))});
  writeArchive(dir + "/qd_bgm.cvd", {source("M02", byteCodeSound(tone(2, 3000), 1234)),
                                     source("M01", byteCodeSound(tone(1, 2000), 0))});
  writeArchive(dir + "/qd_ogg1.cvd", {source("V0001", {'O', 'g', 'g', 'S', 1, 2})});
}

TEST_F(Unbuild, HandPackedTitleComesBackEntryByEntry) {
  writeHandPackedTitle(path("title"));
  const ToolResult u = unbuild();
  ASSERT_EQ(u.exitCode, 0) << u.output;
  // Scripts are UTF-8 text, pictures PNG, looping music WAV with its loop, the rest as it was.
  EXPECT_EQ(readText(path("src/qd_data/main.txt")), "; start\nｿﾌﾄ\nソ\\表\n\ngra Abg\n");
  EXPECT_TRUE(fs::exists(path("src/qd_data/blob")));
  EXPECT_TRUE(fs::exists(path("src/qd_data/tail")));
  EXPECT_TRUE(fs::exists(path("src/qd_data/ascript.txt")));
  for (const char* f : {"Zlast.png", "Bgirl.png", "Mgirl.png", "Abg.png", "broken"})
    EXPECT_TRUE(fs::exists(path(std::string("src/qd_gra/") + f))) << f;
  EXPECT_TRUE(fs::exists(path("src/qd_gjp/Photo.jpg")));
  for (const char* f : {"src/qd_se0/SE01.wav", "src/qd_se0/SE02.wav", "src/qd_bgm/M01.wav"})
    EXPECT_TRUE(fs::exists(path(f))) << f;
  PcmSound pcm;
  WavLoop loop;
  std::string error;
  const auto wav = readWholeFile(path("src/qd_bgm/M02.wav"));
  ASSERT_TRUE(wav && parseWav(*wav, pcm, error, &loop)) << error;
  EXPECT_EQ(loop, (WavLoop{true, 1234, 2999}));

  const ToolResult b = build();
  ASSERT_EQ(b.exitCode, 0) << b.output;
  expectSameTitle(path("title"), path("again"));
}

TEST_F(Unbuild, AlphaJoinsStandingPictureAndMask) {
  writeHandPackedTitle(path("title"));
  ASSERT_EQ(unbuild(" --alpha").exitCode, 0);
  EXPECT_FALSE(fs::exists(path("src/qd_gra/Mgirl.png")));
  const auto png = readWholeFile(path("src/qd_gra/Bgirl.png"));
  ASSERT_TRUE(png && png->size() > 26);
  EXPECT_EQ((*png)[25], 6) << "colour type RGBA";
  const ToolResult b = build();
  ASSERT_EQ(b.exitCode, 0) << b.output;
  expectSameTitle(path("title"), path("again"));
}

TEST_F(Unbuild, DemoTitleComesBack) {
  for (const auto& e : fs::directory_iterator(CORVID_BIN_DIR "/demo"))
    if (e.path().extension() == ".cvd")
      fs::copy_file(e.path(), path("title") / e.path().filename());
  const ToolResult u = unbuild(" --alpha");
  ASSERT_EQ(u.exitCode, 0) << u.output;
  const ToolResult b = build();
  ASSERT_EQ(b.exitCode, 0) << b.output;
  expectSameTitle(path("title"), path("again"));
}

TEST_F(Unbuild, NamesThatAreNoFileNamesAreRefused) {
  writeArchive(path("title/qd_ogg1.cvd"), {source("../escape", {1}), source("a/b", {2}),
                                           source("..", {3}), source("fine", {4})});
  const ToolResult u = unbuild();
  EXPECT_EQ(u.exitCode, 1);
  EXPECT_NE(u.output.find("\"../escape\""), std::string::npos) << u.output;
  EXPECT_NE(u.output.find("\"a/b\""), std::string::npos) << u.output;
  EXPECT_FALSE(fs::exists(path("escape")));
  EXPECT_FALSE(fs::exists(path("src/escape")));
  EXPECT_TRUE(fs::exists(path("src/qd_ogg1/fine")));
  EXPECT_EQ(std::distance(fs::directory_iterator(path("src/qd_ogg1")), fs::directory_iterator()),
            2) << "fine and the order file";
}

// A raw entry whose name ends as a converted file would come back under another name.
TEST_F(Unbuild, RawEntryNamedLikeAConvertedFileIsRefused) {
  writeArchive(path("title/qd_gra.cvd"), {source("junk.png", {1, 2, 3})});
  const ToolResult u = unbuild();
  EXPECT_EQ(u.exitCode, 1);
  EXPECT_NE(u.output.find("junk.png"), std::string::npos) << u.output;
}

TEST(BuildSounds, WavFilesBecomeWadyByTheirLoop) {
  TempDir tmp;
  fs::create_directories(tmp.path() + "/src/qd_se0");
  fs::create_directories(tmp.path() + "/src/qd_data");
  ASSERT_TRUE(writeFileAtomic(tmp.path() + "/src/qd_data/main.txt", Bytes{'a'}));
  const PcmSound pcm = tone(1, 500);
  ASSERT_TRUE(writeFileAtomic(tmp.path() + "/src/qd_se0/S1.wav", writeWav(pcm)));
  ASSERT_TRUE(writeFileAtomic(tmp.path() + "/src/qd_se0/S2.wav", writeWav(pcm, {true, 100, 499})));
  ASSERT_EQ(cvdtool("build " + quoted(tmp.path() + "/src") + " " + quoted(tmp.path() + "/out")).exitCode, 0);
  const std::vector<Archive> out = titleArchives(tmp.path() + "/out");
  ASSERT_EQ(out.size(), 2u);
  const Archive& se = out[1];
  ASSERT_EQ(se.entries.size(), 2u);
  DecodedSound s1, s2;
  std::string error;
  ASSERT_TRUE(decodeWadyFile(entryBytes(se, 0), s1, error)) << error;
  ASSERT_TRUE(decodeWadyFile(entryBytes(se, 1), s2, error)) << error;
  EXPECT_FALSE(s1.byteCodes);
  EXPECT_TRUE(s2.byteCodes);
  EXPECT_EQ(s2.loopStartFrame, 100);
}

}  // namespace
}  // namespace corvid::testing
