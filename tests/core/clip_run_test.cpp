// Clips and objects in small titles played headless: what the display and the screen surface
// show during and after anim and animq, the flags, menus and sound slot while a clip plays, a
// click that skips, a damaged clip named on stderr; obj_ placing objects on the display, the
// screen surface and the composition buffer.

#include <png.h>

#include <cstring>

#include "data/jpeg_fixture.h"
#include "gfx/clip_writer.h"
#include "picture_fixture.h"
#include "sound/wady_encoder.h"
#include "title_fixture.h"

namespace corvid::testing {
namespace {

using Bytes = std::vector<uint8_t>;

Surface solid(uint32_t colour, int w, int h) {
  Surface s(w, h);
  s.fill(colour);
  return s;
}

struct ClipTitleRun {
  TempDir out;
  std::string path(const std::string& name) const { return out.path() + "/" + name; }
  // Plays the title; "shot NAME" and "state NAME" write files of this run.
  void play(const std::string& dir, std::string events, uint32_t runMs) {
    for (const char* word : {"shot ", "state "})
      for (size_t at = events.find(word); at != std::string::npos; at = events.find(word, at + 1))
        events.insert(at + std::strlen(word), out.path() + "/");
    HeadlessRun run(dir, events, runMs);
    run.run();
    EXPECT_TRUE(run.platform.errors().empty());
  }
  std::string state(const std::string& name) const { return readText(path(name)); }
  Bytes pixel(const std::string& shot, int x, int y) const { return pngPixel(path(shot), x, y); }
};

bool has(const std::string& json, const std::string& text) { return json.find(text) != std::string::npos; }

int32_t sVar(const std::string& json, int i) {
  size_t at = json.find("\"S\":[");
  if (at == std::string::npos) return INT32_MIN;
  at += 5;
  for (int k = 0; k < i; ++k) at = json.find(',', at) + 1;
  return int32_t(std::stol(json.substr(at)));
}

// Whether sound slot i shows a sound playing.
bool slotPlaying(const std::string& json, int i) {
  size_t at = json.find("\"slots\":[");
  for (int k = 0; k <= i && at != std::string::npos; ++k) at = json.find("\"playing\":", at + 1);
  return at != std::string::npos && json.compare(at + 10, 4, "true") == 0;
}

// Channel values within the JPEG decoder's rounding.
::testing::AssertionResult near(const Bytes& got, const Bytes& want) {
  if (got.size() == 3)
    for (size_t i = 0;; ++i) {
      if (i == 3) return ::testing::AssertionSuccess();
      if (std::abs(int(got[i]) - int(want[i])) > 2) break;
    }
  ::testing::AssertionResult r = ::testing::AssertionFailure() << "got";
  for (uint8_t b : got) r << " " << int(b);
  return r;
}

Bytes byteCodeSound(int frames) {
  PcmSound pcm{1, 8000, std::vector<int16_t>(size_t(frames), 3000)};
  Bytes out;
  std::string error;
  EXPECT_TRUE(encodeByteCodeWady(pcm, 0, out, error)) << error;
  return out;
}

const Bytes kGrey = {50, 50, 50}, kRed = {0, 0, 200}, kGreen = {0, 200, 0}, kBlue = {200, 0, 0};

// A clip of 100 ms a picture at (100, 50): a red key picture of 200x100, a green partial one of
// 48x48 at (10, 10), a blue key picture; with two seconds of sound.
std::string clipTitle(TitleFixture& title, const std::vector<std::string>& main) {
  const Bytes clip = writeClip(
      {100, 0, 0}, {{ClipEntryKind::Key, 0, 0, encodeJpeg(solid(0x0000C8, 200, 100))},
                    {ClipEntryKind::Partial, 10, 10, encodeJpeg(solid(0x00C800, 48, 48))},
                    {ClipEntryKind::Key, 0, 0, encodeJpeg(solid(0xC80000, 200, 100))}},
      byteCodeSound(16000));
  // A 4x3 half-size clip, doubled at (0, 0).
  const Bytes half = writeClip({40, 4, 3}, {{ClipEntryKind::Key, 0, 0, encodeJpeg(solid(0xC80000, 4, 3))}});
  title.entry("qd_gra.cvd", "AGREY", entryOf(solid(0x323232, 800, 600)))
      .entry("qd_anim.cvd", "CLIP", clip)
      .entry("qd_anim2.cvd", "HALF", half)
      .entry("qd_anim2.cvd", "BROKEN", Bytes(clip.begin(), clip.begin() + 40))
      .script("_config", {"TITLE:Clips", "GAME_ID:CLTEST"})
      .script("main", main);
  return title.write();
}

// The script's first step runs at 20 ms, and the clip starts there.
TEST(ClipRun, AnimDrawsOnTheDisplayAndKeepsItsLastPicture) {
  TitleFixture title;
  const std::string dir = clipTitle(title, {"*gra Agrey,4", "!S036=7", "*anim clip,100,50,1", "!V001=1", "%1000"});
  ClipTitleRun run;
  run.play(dir,
           "70 shot key.png\n70 state playing.json\n170 shot partial.png\n270 shot last.png\n"
           "600 state after.json\n",
           700);
  EXPECT_TRUE(near(run.pixel("key.png", 100, 50), kRed));
  EXPECT_TRUE(near(run.pixel("key.png", 299, 149), kRed));
  EXPECT_TRUE(near(run.pixel("key.png", 300, 150), kGrey));
  EXPECT_TRUE(near(run.pixel("key.png", 99, 49), kGrey));
  EXPECT_TRUE(near(run.pixel("partial.png", 110, 60), kGreen));
  EXPECT_TRUE(near(run.pixel("partial.png", 157, 107), kGreen));
  EXPECT_TRUE(near(run.pixel("partial.png", 158, 108), kRed));
  EXPECT_TRUE(near(run.pixel("last.png", 110, 60), kBlue));

  const std::string playing = run.state("playing.json");
  EXPECT_TRUE(has(playing, "\"busyCount\":1"));
  EXPECT_TRUE(has(playing, "\"effectRunning\":true"));
  EXPECT_TRUE(has(playing, "\"menusLocked\":true"));
  EXPECT_TRUE(has(playing, "\"bar:設定\":{\"enabled\":false"));
  EXPECT_TRUE(slotPlaying(playing, 5));
  EXPECT_FALSE(slotPlaying(playing, 3));
  EXPECT_EQ(sVar(playing, 36), 7);

  const std::string after = run.state("after.json");
  EXPECT_TRUE(has(after, "\"busyCount\":0"));
  EXPECT_TRUE(has(after, "\"effectRunning\":false"));
  EXPECT_TRUE(has(after, "\"menusLocked\":false"));
  EXPECT_TRUE(has(after, "\"bar:終了\":{\"enabled\":true"));
  EXPECT_TRUE(has(after, "\"bar:設定\":{\"enabled\":true"));
  EXPECT_FALSE(slotPlaying(after, 5)) << "the sound stops with the clip";
  EXPECT_EQ(sVar(after, 36), 7) << "a clip that ends by itself leaves S36";
  EXPECT_TRUE(has(after, "\"V\":[0,1,"));
}

// Pictures whose blue byte tells them apart (10 + 20 * id) make a clip of 100 ms a picture; a
// stall of 250 ms during the first picture's sleep makes the second one late: it is drawn at
// once, the third is dropped, and the fourth comes on time.
TEST(ClipRun, ALateClipDropsPictures) {
  std::vector<ClipPicture> pictures;
  for (int id = 0; id < 6; ++id)
    pictures.push_back({ClipEntryKind::Key, 0, 0, encodeJpeg(solid(uint32_t(10 + 20 * id) << 16, 100, 100))});
  TitleFixture title;
  title.entry("qd_anim.cvd", "LATE", writeClip({100, 0, 0}, pictures));
  const std::string dir = clipTitle(title, {"*gra Agrey,4", "*anim LATE,0,0,0", "%1000"});
  ClipTitleRun run;
  run.play(dir, "30 stall 250\n290 shot second.png\n330 shot fourth.png\n430 shot fifth.png\n", 600);
  auto id = [&](const char* shot) {
    const Bytes p = run.pixel(shot, 50, 50);
    return p.size() == 3 ? p[0] / 20 : -1;
  };
  EXPECT_EQ(id("second.png"), 1);
  EXPECT_EQ(id("fourth.png"), 3);
  EXPECT_EQ(id("fifth.png"), 4);
}

TEST(ClipRun, AClickSkipsWhenSkipIsNotZero) {
  for (const char* skip : {"1", "0"}) {
    TitleFixture title;
    const std::string dir = clipTitle(title, {"*gra Agrey,4", std::string("*anim CLIP 100 50 ") + skip, "%1000"});
    ClipTitleRun run;
    run.play(dir, "130 click 5 5\n250 shot skipped.png\n250 state skipped.json\n", 500);
    const std::string state = run.state("skipped.json");
    if (skip[0] == '1') {
      EXPECT_EQ(sVar(state, 36), 1);
      EXPECT_TRUE(has(state, "\"busyCount\":0")) << "the clip has ended";
      EXPECT_TRUE(near(run.pixel("skipped.png", 110, 60), kBlue)) << "the last picture is shown";
    } else {
      EXPECT_EQ(sVar(state, 36), 0);
      EXPECT_TRUE(has(state, "\"busyCount\":1")) << "the clip plays on";
    }
  }
}

TEST(ClipRun, AnimqShowsTheDoubledPictureOverAWhiteScreen) {
  TitleFixture title;
  const std::string dir = clipTitle(title, {"*gra Agrey,4", "*animq half,0,0,0", "%1000"});
  ClipTitleRun run;
  run.play(dir, "200 shot doubled.png\n200 state after.json\n", 300);
  EXPECT_TRUE(near(run.pixel("doubled.png", 0, 0), kBlue));
  EXPECT_TRUE(near(run.pixel("doubled.png", 7, 5), kBlue));
  EXPECT_TRUE(near(run.pixel("doubled.png", 8, 0), kGrey)) << "the display keeps what lay beside";
  EXPECT_TRUE(has(run.state("after.json"), "\"busyCount\":0"));
}

TEST(ClipRun, TheScreenSurfaceAfterAnimAndAnimq) {
  for (auto [line, colour] : {std::pair{"*anim CLIP,0,0,0", kBlue}, {"*animq HALF,0,0,0", Bytes{255, 255, 255}}}) {
    TitleFixture t;
    HeadlessRun run(clipTitle(t, {"*gra Agrey,4", line, "%1000"}), "", 1000);
    run.run();
    const uint8_t* p = run.engine.screen().at(5, 5);
    EXPECT_TRUE(near(Bytes(p, p + 3), colour)) << line;
    const uint8_t* beside = run.engine.screen().at(300, 300);
    EXPECT_TRUE(near(Bytes(beside, beside + 3), line[5] == 'q' ? colour : kGrey)) << line;
  }
}

TEST(ClipRun, ADamagedClipIsNamedOnStderrAndNotPlayed) {
  TitleFixture title;
  const std::string dir = clipTitle(title, {"*gra Agrey,4", "*anim broken,0,0,1", "!V001=1", "%1000"});
  ::testing::internal::CaptureStderr();
  HeadlessRun run(dir, "", 500);
  run.run();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("clip broken:"), std::string::npos) << err;
  EXPECT_EQ(run.engine.vars().V[1], 1);
  EXPECT_EQ(run.engine.flags().busyCount, 0);
  EXPECT_FALSE(run.engine.input().menus().locked());
}

}  // namespace
}  // namespace corvid::testing
