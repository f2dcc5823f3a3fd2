// obj_ in small titles played headless: objects placed on the display only or also on the
// screen surface, the masked composition and its groups of 8 bytes, the composition buffer's
// life cycle, WAIT, and the sub-commands that must do nothing.

#include <cstring>

#include "picture_fixture.h"
#include "title_fixture.h"

namespace corvid::testing {
namespace {

using Bytes = std::vector<uint8_t>;

Surface solid(uint32_t colour, int w, int h) {
  Surface s(w, h);
  s.fill(colour);
  return s;
}

// An object of w x h: the image (blue 200, green 100, red 50) over the mask, 255 in the left
// `opaque` columns and 0 in the rest.
Surface object(int w, int h, int opaque) {
  Surface s(w, 2 * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = s.at(x, y);
      p[0] = 200, p[1] = 100, p[2] = 50;
      std::memset(s.at(x, y + h), x < opaque ? 255 : 0, 3);
    }
  return s;
}

const Bytes kGrey = {50, 50, 50}, kBlue = {90, 0, 0};
const Bytes kObject = {199, 99, 49};  // the image through mask 255: one less than each byte

// The title's script runs `main` after showing a grey screen; "shot NAME" and "state NAME"
// events write files of the run.
struct ObjectRun {
  TitleFixture title;
  TempDir out;
  std::unique_ptr<HeadlessRun> run;
  explicit ObjectRun(const std::vector<std::string>& main, std::string events = "",
                     uint32_t runMs = 1500) {
    for (const char* word : {"shot ", "state "})
      for (size_t at = events.find(word); at != std::string::npos; at = events.find(word, at + 1))
        events.insert(at + std::strlen(word), out.path() + "/");
    title.entry("qd_gra.cvd", "AGREY", entryOf(solid(0x323232, 800, 600)))
        .entry("qd_gra.cvd", "ABLUE", entryOf(solid(0x5A0000, 800, 600)))
        .entry("qd_gra.cvd", "OBJ", entryOf(object(64, 64, 32)))
        .entry("qd_gra.cvd", "ODD", entryOf(object(10, 4, 10)))
        .entry("qd_gra.cvd", "SMALL", entryOf(object(16, 16, 16)))
        .script("_config", {"TITLE:Objects", "GAME_ID:OBTEST"});
    std::vector<std::string> lines = {"*gra Agrey,4"};
    lines.insert(lines.end(), main.begin(), main.end());
    lines.push_back("%100");
    title.script("main", lines);
    run = std::make_unique<HeadlessRun>(title.write(), events, runMs);
    run->run();
  }
  Bytes display(int x, int y) const {
    const uint8_t* p = run->platform.display().at(x, y);
    return Bytes(p, p + 3);
  }
  Bytes shot(const std::string& name, int x, int y) const { return pngPixel(out.path() + "/" + name, x, y); }
  std::string state(const std::string& name) const { return readText(out.path() + "/" + name); }
  Bytes screen(int x, int y) const {
    const uint8_t* p = run->engine.screen().at(x, y);
    return Bytes(p, p + 3);
  }
};

TEST(ObjectRun, SetShowsOnTheDisplayOnlyAndFixAlsoOnTheScreenSurface) {
  for (const char* sub : {"set ", "fix", "SET ", "Fix "}) {
    ObjectRun r({"*obj_load 0,OBJ", std::string("*obj_") + sub + "0,100,50"});
    const bool fixed = sub[0] == 'f' || sub[0] == 'F';
    // A 64x128 picture places a 64x64 object: its left half opaque, its right half clear.
    EXPECT_EQ(r.display(100, 50), kObject) << sub;
    EXPECT_EQ(r.display(131, 113), kObject) << sub;
    EXPECT_EQ(r.display(132, 50), kGrey) << sub;
    EXPECT_EQ(r.display(100, 114), kGrey) << sub;
    EXPECT_EQ(r.display(99, 50), kGrey) << sub;
    EXPECT_EQ(r.screen(100, 50), fixed ? kObject : kGrey) << sub;
    EXPECT_EQ(r.screen(100, 114), kGrey) << sub;
  }
}

// A row of 10 pixels is 30 bytes: three groups of 8 bytes are composed (8 pixels), the last
// 6 bytes keep what lies under the object.
TEST(ObjectRun, ObjectsAreComposedInGroupsOf8Bytes) {
  ObjectRun r({"*obj_load 3,ODD", "*obj_set 3,V000,20"});  // V000 is 0
  EXPECT_EQ(r.display(7, 20), kObject);
  EXPECT_EQ(r.display(8, 20), kGrey);
  EXPECT_EQ(r.display(9, 23), kGrey);
  EXPECT_EQ(r.display(7, 24), kGrey);
}

TEST(ObjectRun, ASecondLoadReusesTheSlotAtTheNewSize) {
  ObjectRun r({"*obj_load 0,OBJ", "*obj_load 0,SMALL", "*obj_set 0,100,50"});
  EXPECT_EQ(r.display(115, 65), kObject);
  EXPECT_EQ(r.display(116, 50), kGrey);
  EXPECT_EQ(r.display(100, 66), kGrey);
}

TEST(ObjectRun, EraShowsTheScreenSurfaceUnderTheObjectAgain) {
  ObjectRun r({"*obj_load 0,OBJ", "*obj_set 0,100,50", "*obj_load 1,SMALL", "*obj_set 1,300,50",
               "*obj_era 0,100,50"});
  EXPECT_EQ(r.display(100, 50), kGrey);
  EXPECT_EQ(r.display(131, 113), kGrey);
  EXPECT_EQ(r.display(300, 50), kObject) << "another object stays";
}

TEST(ObjectRun, TheCompositionBuffer) {
  // b_make loads the picture into the screen surface; nothing shows until b_show; b_end keeps
  // the buffer in the screen surface.
  ObjectRun r({"*obj_load 1,SMALL", "*obj_b_make ABLUE", "*obj_b_reset", "*obj_b_set 1,10,10",
               "*obj_set 1,400,400,200", "*obj_b_show", "*obj_set 1,500,500,200", "*obj_b_end",
               "*obj_b_set 1,600,10", "*obj_b_show"},
              "120 shot before.png\n320 shot shown.png\n");
  EXPECT_EQ(r.shot("before.png", 10, 10), kGrey) << "the buffer is not shown before b_show";
  EXPECT_EQ(r.shot("before.png", 400, 400), kObject) << "set shows on the display meanwhile";
  EXPECT_EQ(r.shot("shown.png", 10, 10), kObject);
  EXPECT_EQ(r.shot("shown.png", 0, 0), kBlue);
  EXPECT_EQ(r.shot("shown.png", 400, 400), kBlue) << "b_show covers what set showed";
  EXPECT_EQ(r.screen(10, 10), kObject);
  EXPECT_EQ(r.screen(0, 0), kBlue);
  EXPECT_EQ(r.screen(600, 10), kBlue) << "b_set outside buffer mode does nothing";
  EXPECT_EQ(r.display(10, 10), kObject);
  EXPECT_EQ(r.display(600, 10), kBlue) << "b_set and b_show outside buffer mode do nothing";
  EXPECT_FALSE(r.run->engine.objects().bufferMode());
}

TEST(ObjectRun, WaitTakesItsTimeFromTheSubCommandsStart) {
  // The script's step runs at 20 ms; set with WAIT 300 ends at 320.
  ObjectRun r({"*obj_load 0,OBJ", "*obj_set 0,100,50,300", "!V001=1"},
              "310 state during.json\n330 state after.json\n");
  EXPECT_NE(r.state("during.json").find("\"V\":[0,0,"), std::string::npos);
  EXPECT_NE(r.state("after.json").find("\"V\":[0,1,"), std::string::npos);
}

TEST(ObjectRun, SubCommandsThatDoNothing) {
  ObjectRun r({"*obj_set 5,100,50", "*obj_fix 5,100,50", "*obj_load 32,OBJ", "*obj_load -1,OBJ",
               "*obj_b_show", "*obj_b_end", "*obj_b_set 0,0,0", "*obj_frobnicate 1",
               "*obj_load 2,OBJ", "*obj_del 2", "*obj_set 2,0,0", "*obj_b_make", "*obj_b_make ABLUE"});
  EXPECT_EQ(r.display(100, 50), kGrey);
  EXPECT_EQ(r.display(0, 0), kGrey);
  ASSERT_TRUE(r.run->engine.objects().bufferMode());
  EXPECT_EQ(r.run->engine.objects().buffer().at(0, 0)[0], 0) << "the first b_make's buffer, black";
  EXPECT_EQ(r.screen(0, 0), kGrey) << "the second b_make loads nothing";
  for (int n : {-1, 2, 5, 32}) EXPECT_FALSE(r.run->engine.objects().slotExists(n)) << n;
}

}  // namespace
}  // namespace corvid::testing
