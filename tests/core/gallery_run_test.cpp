// The gallery viewer played headless: a picture page with plates, the percentage and
// highlights, picture view (seen pictures in a circle, a tall picture scrolled), set and page
// buttons, leaving; a scene page whose entry replays a script and comes back.

#include "gfx/picture_draw.h"
#include "picture_fixture.h"
#include "title_fixture.h"

namespace corvid::testing {
namespace {

using Bytes = std::vector<uint8_t>;

Surface solid(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  Surface s(w, h);
  s.fill(uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16);
  return s;
}

// Side by side: the colour on the left, an opaque mask on the right.
Surface masked(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  Surface s = solid(2 * w, h, 255, 255, 255);
  copyRect(solid(w, h, b, g, r), 0, 0, w, h, s, 0, 0);
  return s;
}

// Through an opaque mask a byte c becomes floor(c * 255 / 256).
uint8_t throughMask(uint8_t c) { return uint8_t(c * 255 / 256); }

constexpr uint8_t kNormal = 40, kHigh = 160;

Surface digitSheet() {  // 8 x 10 digits; digit d has blue 20 d + 10
  Surface s(16, 100);
  for (int d = 0; d < 10; ++d) {
    copyRect(solid(8, 10, uint8_t(20 * d + 10), 0, 0), 0, 0, 8, 10, s, 0, 10 * d);
    copyRect(solid(8, 10, 255, 255, 255), 0, 0, 8, 10, s, 8, 10 * d);
  }
  return s;
}

Surface tallPicture() {  // 1200 rows: green above, red below
  Surface s = solid(800, 1200, 0, 0, 100);
  copyRect(solid(800, 600, 0, 100, 0), 0, 0, 800, 600, s, 0, 0);
  return s;
}

const std::vector<std::string> kView = {
    ":VIEW_0", "{", "M2:700,0,750,50", "M4:750,0,800,50", "}",
    ":VIEW_1", "{", "TYPE:0", "GRA:GN,GH", "PLATE:PL", "PLATE2:PL2", "SET:2", "THM_SIZE:100,80",
    "NEXT:0,500,100,600", "PREV:100,500,200,600", "EXIT:700,500,800,600", "PER_NUM:DIG",
    "PER_POS:600,200", "M1:600,0,650,50", "1:100,100", "2:300,100", "3:500,100", "}",
    "{", "1:ACG1,ACG2,ACG3", "2:ATALL", "3:ACG4", "}",
    "{", "GRA:GN2,GH", "1:ACG1", "}",
    ":VIEW_2", "{", "TYPE:1", "GRA:GN,GH", "SET:1", "EXIT:700,500,800,600", "1:100,100",
    "2:300,100", "THM_SIZE:100,80", "}",
    "{", "1:7,SCENE,First", "2:8,NEVER,Second", "}"};

std::string writeGalleryTitle(TitleFixture& title, const std::vector<std::string>& main) {
  const std::vector<std::pair<std::string, Surface>> pictures = {
      {"GN", solid(800, 600, kNormal, kNormal, kNormal)},
      {"GN2", solid(800, 600, 0, kNormal, 0)},
      {"GH", solid(800, 600, kHigh, kHigh, kHigh)},
      {"PL", masked(100, 80, 0, 0, 200)},
      {"PL2", masked(100, 80, 200, 0, 0)},
      {"DIG", digitSheet()},
      {"ACG1", solid(800, 600, 1, 1, 1)},
      {"ACG2", solid(800, 600, 2, 2, 2)},
      {"ACG3", solid(800, 600, 3, 3, 3)},
      {"ACG4", solid(800, 600, 4, 4, 4)},
      {"ATALL", tallPicture()},
  };
  for (const auto& [name, surface] : pictures) title.entry("qd_gra.cvd", name, entryOf(surface));
  title.script("_config", {"TITLE:Gallery", "GAME_ID:GTEST"})
      .script("view", kView)
      .script("scene", {"!V002=5", "*sleep 300", "*vend"})
      .script("main", main);
  return title.write();
}

Bytes shownAt(const HeadlessPlatform& platform, int x, int y) {
  const uint8_t* p = platform.display().at(x, y);
  return Bytes(p, p + 3);
}
Bytes grey(uint8_t c) { return {c, c, c}; }

const std::vector<std::string> kMain = {"*bg ACG2", "*bg ATALL", "*viewer view_1", "!V001=1"};

TEST(GalleryRun, APageShowsPlatesPercentageAndHighlights) {
  TitleFixture title;
  const std::string dir = writeGalleryTitle(title, kMain);
  HeadlessRun run(dir, "2000 move 350 140\n2300 move 10 10\n");
  run.runUntil(1900);
  ASSERT_EQ(run.engine.playMode(), PlayMode::Viewer);
  const GalleryPage& page = run.engine.viewer().page();
  EXPECT_EQ(page.name, "VIEW_1");
  EXPECT_EQ(page.entryState[0][1], 2);  // ACG2 of three seen
  EXPECT_EQ(page.entryState[0][2], 3);
  EXPECT_EQ(page.entryState[0][3], 1);
  EXPECT_EQ(run.engine.vars().S[0], 2);
  EXPECT_FALSE(run.engine.input().menus().find("N9")->enabled);
  const HeadlessPlatform& p = run.platform;
  EXPECT_EQ(shownAt(p, 150, 140), Bytes({throughMask(200), 0, 0}));  // second plate
  EXPECT_EQ(shownAt(p, 550, 140), Bytes({0, 0, throughMask(200)}));  // plate
  EXPECT_EQ(shownAt(p, 350, 140), grey(kNormal));
  // 2 of 6 pictures: 33, the tens at x + 8, the units at x + 16, nothing at x.
  EXPECT_EQ(shownAt(p, 601, 201), grey(kNormal));
  EXPECT_EQ(shownAt(p, 609, 201), Bytes({throughMask(70), 0, 0}));
  EXPECT_EQ(shownAt(p, 617, 209), Bytes({throughMask(70), 0, 0}));
  EXPECT_EQ(shownAt(p, 625, 201), grey(kNormal));

  run.runUntil(2100);
  EXPECT_EQ(page.hovered, 2);
  EXPECT_EQ(shownAt(p, 350, 140), grey(kHigh));
  EXPECT_EQ(shownAt(p, 399, 179), grey(kHigh));
  EXPECT_EQ(shownAt(p, 400, 140), grey(kNormal));
  // Leaving, the highlight fades over 16 passes of 20 ms.
  run.runUntil(2400);
  EXPECT_EQ(page.hovered, 0);
  const uint8_t fading = shownAt(p, 350, 140)[0];
  EXPECT_GT(fading, kNormal);
  EXPECT_LT(fading, kHigh);
  run.runUntil(2700);
  EXPECT_EQ(shownAt(p, 350, 140), grey(kNormal));
}

TEST(GalleryRun, PictureViewShowsSeenPicturesAndScrollsTallOnes) {
  TitleFixture title;
  const std::string dir = writeGalleryTitle(title, kMain);
  HeadlessRun run(dir,
                  "2000 click 150 140\n2200 click 150 140\n2400 rclick 5 5\n"
                  "2600 click 350 140\n2800 click 350 140\n3800 click 350 140\n"
                  "4800 mclick 5 5\n");
  const HeadlessPlatform& p = run.platform;
  const GalleryPage& page = run.engine.viewer().page();
  run.runUntil(2100);
  EXPECT_TRUE(page.pictureView);
  EXPECT_EQ(shownAt(p, 5, 5), grey(2));
  run.runUntil(2300);
  EXPECT_EQ(shownAt(p, 5, 5), grey(2));  // the only seen picture, again
  run.runUntil(2500);
  EXPECT_FALSE(page.pictureView);
  EXPECT_EQ(shownAt(p, 350, 140), grey(kNormal));
  // The tall picture: its bottom first, then a scroll to the top, then back down.
  run.runUntil(2700);
  EXPECT_EQ(shownAt(p, 5, 5), Bytes({0, 0, 100}));
  EXPECT_EQ(page.scrollState, 1);
  run.runUntil(3750);
  EXPECT_EQ(shownAt(p, 5, 5), Bytes({0, 100, 0}));
  EXPECT_EQ(shownAt(p, 5, 595), Bytes({0, 100, 0}));
  EXPECT_EQ(page.scrollState, 2);
  run.runUntil(4750);
  EXPECT_EQ(shownAt(p, 5, 5), Bytes({0, 0, 100}));
  run.runUntil(4900);
  EXPECT_FALSE(page.pictureView);
  // Without a second plate the page would have unlocked all three; here they stay locked.
  EXPECT_FALSE(run.engine.vars().galleryBits.get(0));
}

TEST(GalleryRun, ButtonsSwitchSetsAndPagesAndLeave) {
  TitleFixture title;
  const std::string dir = writeGalleryTitle(title, kMain);
  HeadlessRun run(dir,
                  "2000 click 50 550\n2100 click 50 550\n2200 click 150 550\n"
                  "2300 click 620 10\n2400 click 770 10\n2500 click 720 10\n"
                  "2600 click 750 550\n");
  const GalleryPage& page = run.engine.viewer().page();
  run.runUntil(2050);
  EXPECT_EQ(page.currentSet, 1);
  EXPECT_EQ(shownAt(run.platform, 5, 5), Bytes({0, kNormal, 0}));
  run.runUntil(2150);
  EXPECT_EQ(page.currentSet, 0);  // NEXT on the last set wraps
  run.runUntil(2250);
  EXPECT_EQ(page.currentSet, 1);  // PREV on set 0 goes to the last
  run.runUntil(2350);
  EXPECT_EQ(page.hovered, 0);  // the page's own button is no button
  EXPECT_EQ(page.name, "VIEW_1");
  run.runUntil(2450);
  EXPECT_EQ(page.name, "VIEW_1");  // VIEW_4 does not exist: the page stays usable
  EXPECT_EQ(page.currentSet, 1);
  run.runUntil(2550);
  EXPECT_EQ(page.name, "VIEW_2");
  EXPECT_EQ(page.type, 1);
  run.runUntil(2700);
  EXPECT_EQ(run.engine.playMode(), PlayMode::Play);
  EXPECT_EQ(run.engine.vars().S[0], 1);
  EXPECT_TRUE(run.engine.input().menus().find("N9")->enabled);
  EXPECT_EQ(run.engine.vars().V[1], 1);  // the script went on after `viewer`
}

TEST(GalleryRun, ASceneEntryReplaysItsScriptAndComesBack) {
  TitleFixture title;
  const std::string dir =
      writeGalleryTitle(title, {"*call scene", "*viewer VIEW_2", "!V001=1"});
  HeadlessRun run(dir, "2000 click 350 140\n2100 click 150 140\n3000 click 750 550\n");
  const GalleryPage& page = run.engine.viewer().page();
  run.runUntil(1900);
  // `vend` outside a replay does nothing; the scene's first load set its E flag.
  ASSERT_EQ(run.engine.playMode(), PlayMode::Viewer);
  EXPECT_TRUE(run.engine.vars().E.get(7));
  EXPECT_EQ(page.entryState[0][1], 3);
  EXPECT_EQ(page.entryState[0][2], 1);
  run.engine.vars().V[2] = 0;
  run.runUntil(2050);
  EXPECT_EQ(page.hovered, 0);  // a locked scene is no entry
  EXPECT_EQ(run.engine.playMode(), PlayMode::Viewer);
  run.runUntil(2150);
  EXPECT_EQ(run.engine.interpreter().state().replayKind, 1);
  EXPECT_EQ(run.engine.interpreter().loadedScriptName(), "SCENE");
  EXPECT_TRUE(run.engine.input().menus().find("bar:終了/回想終了")->visible);
  run.runUntil(2900);
  EXPECT_EQ(run.engine.vars().V[2], 5);
  EXPECT_EQ(run.engine.playMode(), PlayMode::Viewer);
  EXPECT_EQ(run.engine.interpreter().state().replayKind, 0);
  EXPECT_EQ(run.engine.interpreter().loadedScriptName(), "main");
  EXPECT_FALSE(run.engine.input().menus().find("bar:終了/回想終了")->visible);
  EXPECT_EQ(page.currentSet, 0);
  run.runUntil(3100);
  EXPECT_EQ(run.engine.playMode(), PlayMode::Play);
  run.runUntil(3200);
  EXPECT_EQ(run.engine.vars().V[1], 1);
}

// A picture scrolled in play and the `cgfull` command mark gallery pictures seen.
TEST(GalleryRun, ScrollAndCgfullSetCgFlags) {
  struct Case {
    std::vector<std::string> main;
    std::vector<bool> flags;  // ACG1, ACG2, ACG3, ATALL, ACG4
  };
  const Case cases[] = {
      {{"*scroll ATALL,0,1,0", "*viewer VIEW_1"}, {false, false, false, true, false}},
      {{"*cgfull", "*viewer VIEW_1"}, {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    TitleFixture title;
    const std::string dir = writeGalleryTitle(title, c.main);
    HeadlessRun run(dir, "");
    run.runUntil(3000);
    ASSERT_EQ(run.engine.playMode(), PlayMode::Viewer);
    for (int f = 0; f < 5; ++f)
      EXPECT_EQ(run.engine.vars().galleryBits.get(f), c.flags[size_t(f)]) << f;
  }
}

}  // namespace
}  // namespace corvid
