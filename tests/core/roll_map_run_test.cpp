// The staff rolls, the day panel and the partner choice in small titles played headless: the
// play mode and menus while they run, their timelines, the pictures they leave on the display,
// clicks, and the variables and voices of a pick.

#include <algorithm>
#include <cstring>
#include <fstream>

#include <png.h>

#include "demo/ogg_writer.h"
#include "picture_fixture.h"
#include "title_fixture.h"

namespace corvid::testing {
namespace {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

Surface solid(uint32_t colour, int w = 800, int h = 600) {
  Surface s(w, h);
  s.fill(colour);
  return s;
}

// A masked picture: the colour (0x00BBGGRR) in the left half, a fully opaque mask in the right.
Surface masked(uint32_t colour, int w, int h) {
  Surface s(2 * w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 2 * w; ++x) {
      uint8_t* p = s.at(x, y);
      const uint32_t c = x < w ? colour : 0xFFFFFF;
      p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c);
    }
  return s;
}

// What an opaque masked draw leaves of a colour byte.
uint8_t throughFullMask(int b) { return uint8_t(b * 255 / 256); }

Bytes bgr(uint32_t colour) { return {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)}; }
Bytes at(const Surface& s, int x, int y) { return Bytes(s.at(x, y), s.at(x, y) + 3); }

bool has(const std::string& json, const std::string& text) { return json.find(text) != std::string::npos; }

// Variable i of the space "V" or "S" of a state file.
int32_t var(const std::string& json, const char* space, int i) {
  size_t p = json.find(std::string("\"") + space + "\":[");
  if (p == std::string::npos) return INT32_MIN;
  p += std::strlen(space) + 4;
  for (int k = 0; k < i; ++k) p = json.find(',', p) + 1;
  return int32_t(std::stol(json.substr(p)));
}

std::vector<uint8_t> voice(int frames) {
  std::vector<int16_t> s;
  for (int f = 0; f < frames; ++f) s.push_back(int16_t(8000 * ((f / 20) % 2 ? 1 : -1)));
  return oggwriter::encodeOggVorbis(s, 1, 22050);
}

struct TitlePlay {
  TempDir out;
  std::string path(const std::string& name) const { return out.path() + "/" + name; }
  // Plays the title; "shot NAME" and "state NAME" write into this run's folder. Keeps the
  // last display.
  Surface play(const std::string& dir, std::string events, uint32_t runMs) {
    for (const char* word : {"shot ", "state "})
      for (size_t a = events.find(word); a != std::string::npos; a = events.find(word, a + 1))
        events.insert(a + std::strlen(word), out.path() + "/");
    HeadlessRun run(dir, events, runMs);
    run.runUntil(runMs);
    EXPECT_TRUE(run.platform.errors().empty());
    ended = run.platform.millis();
    return run.platform.display();
  }
  std::string state(const std::string& name) const { return readText(path(name)); }
  // A shot read back (an empty picture when it cannot be read).
  Surface shot(const std::string& name) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path(name).c_str())) return Surface(800, 600);
    image.format = PNG_FORMAT_BGR;
    Surface s(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, s.pixels.data(), 0, nullptr)) return Surface(800, 600);
    return s;
  }
  uint32_t ended = 0;
};

const Lines kConfig = {"TITLE:Rolls", "GAME_ID:ROLLTEST"};

// ---- The text roll -----------------------------------------------------------------------------

// The white pixels of a picture inside a rectangle: {min x, min y, max x, max y}, or all -1.
std::array<int, 4> whiteBox(const Surface& s, int x0, int y0, int x1, int y1) {
  std::array<int, 4> box{-1, -1, -1, -1};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (at(s, x, y) != Bytes{255, 255, 255}) continue;
      if (box[0] < 0 || x < box[0]) box[0] = x;
      if (box[1] < 0 || y < box[1]) box[1] = y;
      box[2] = std::max(box[2], x);
      box[3] = std::max(box[3], y);
    }
  return box;
}

std::string textRollTitle(TitleFixture& title, const Lines& roll, const Lines& main) {
  title.entry("qd_gra.cvd", "ABLUE", entryOf(solid(0xC80000)))
      .entry("qd_gra.cvd", "ARED", entryOf(solid(0x0000C8)))
      .script("_config", kConfig)
      .script("credits", roll)
      .script("main", main);
  return title.write();
}

// WIN 100,400,700,560, two lines, PUT 1, WAIT 30, ERA 1: the text fades in, stays until three
// seconds after the roll's start (WAIT counts from the start, not from the fade's end), then
// fades out, leaving the background. A click does not end the roll.
TEST(TextRoll, BoxFadesInWaitsOnTheTimeBaseAndFadesOut) {
  TitleFixture title;
  const std::string dir = textRollTitle(
      title, {"*GRA Ared,0", "*WIN 100,400,700,560", "Directed by", "Ann", "*PUT 1", "*WAIT 30", "*ERA 1"},
      {"*gra Ablue,4", "*roll credits", "!V001=1", "%100"});
  TitlePlay run;
  const Surface last = run.play(dir,
                                "1500 click 400 450\n2000 state during.json\n2000 shot text.png\n"
                                "2990 shot late.png\n3400 shot fading.png\n4500 state after.json\n",
                                4600);
  const std::string during = run.state("during.json");
  EXPECT_EQ(var(during, "V", 1), 0);
  EXPECT_TRUE(has(during, "\"playMode\":3")) << during;
  EXPECT_TRUE(has(during, "\"menusLocked\":false"));
  const std::string after = run.state("after.json");
  EXPECT_TRUE(has(after, "\"playMode\":0"));
  EXPECT_EQ(var(after, "V", 1), 1);

  // Two centred lines in the 600 x 160 box: they stand in rows 448 .. 511 around x = 400.
  const Surface text = run.shot("text.png");
  const auto box = whiteBox(text, 0, 0, 800, 600);
  ASSERT_GE(box[0], 0);
  EXPECT_GE(box[1], 448);
  EXPECT_LT(box[3], 512);
  EXPECT_LE(std::abs((box[0] + box[2]) / 2 - 400), 3);
  EXPECT_EQ(at(text, 100, 399), bgr(0x0000C8));
  EXPECT_EQ(whiteBox(run.shot("late.png"), 0, 0, 800, 600), box);  // still there at 2.99 s
  EXPECT_EQ(whiteBox(run.shot("fading.png"), 0, 0, 800, 600)[0], -1);  // the fade out is under way
  EXPECT_EQ(whiteBox(last, 0, 0, 800, 600)[0], -1);
  EXPECT_EQ(at(last, 400, 470), bgr(0x0000C8));
}

// The GRA fade modes: the roll starts at 20 ms; frame k of a fade is drawn at 20 + 30k ms with
// the new picture weighing 16k (mode 1) or 8k (mode 2); other modes show it at once.
TEST(TextRoll, PictureFadeModes) {
  struct Case {
    const char* mode;
    int level;  // at 315 ms: frame 9
  };
  for (const Case c : {Case{"", 144}, Case{",1", 144}, Case{",2", 72}, Case{",3", 256}}) {
    TitleFixture title;
    const std::string dir = textRollTitle(title, {std::string("*GRA Ared") + c.mode, "*WAIT 20"},
                                          {"*gra Ablue,4", "*roll credits", "%100"});
    TitlePlay run;
    run.play(dir, "315 shot fade.png\n", 400);
    const uint8_t red = uint8_t((0xC8 * c.level) >> 8), blue = uint8_t((0xC8 * (256 - c.level)) >> 8);
    EXPECT_EQ(at(run.shot("fade.png"), 5, 5), (Bytes{blue, 0, red})) << c.mode;
  }
}

// CENTER: left without vertical centring, then X centres, R aligns right, Y centres vertically;
// the box is 400 x 200 at (100, 100).
TEST(TextRoll, Alignment) {
  struct Case {
    const char* letters;
    bool left, right, top;  // text at the left edge, at the right edge, at the top
  };
  for (const Case c : {Case{"", true, false, true}, Case{"R", false, true, true},
                       Case{"XY", false, false, false}, Case{"RY", false, true, false}}) {
    TitleFixture title;
    const std::string dir = textRollTitle(
        title, {"*GRA Ared,0", "*WIN 100,100,500,300", std::string("*CENTER ") + c.letters,
                "WWWW", "*PUT 0", "*WAIT 20"},
        {"*gra Ablue,4", "*roll credits", "%100"});
    TitlePlay run;
    const auto box = whiteBox(run.play(dir, "", 500), 0, 0, 800, 600);
    ASSERT_GE(box[0], 0) << c.letters;
    EXPECT_EQ(box[0] < 110, c.left) << c.letters;
    EXPECT_EQ(box[2] > 485, c.right) << c.letters;
    EXPECT_EQ(box[1] < 110, c.top) << c.letters;
    EXPECT_GE(box[0], 100);
    EXPECT_LT(box[2], 500);
  }
}

// The close question confirmed during a roll ends it at once, and the window closes.
TEST(TextRoll, AConfirmedCloseEndsIt) {
  TitleFixture title;
  const std::string dir = textRollTitle(title, {"*GRA Ared,0", "*WAIT 600", "*PUT 1"},
                                        {"*gra Ablue,4", "*roll credits", "%100"});
  TitlePlay run;
  run.play(dir, "1000 quit\n", 100000);
  EXPECT_LT(run.ended, 1200u);
}

// ---- The picture roll --------------------------------------------------------------------------

std::string pictureRollTitle(TitleFixture& title, const Lines& roll, const Lines& main,
                             const Lines& second = {}) {
  title.entry("qd_gra.cvd", "ARED", entryOf(solid(0x0000C8)))
      .entry("qd_gra.cvd", "AGREEN", entryOf(solid(0x00C800)))
      .entry("qd_gra.cvd", "AWHITE", entryOf(solid(0xFFFFFF)))
      .script("_config", kConfig)
      .script("ending", roll)
      .script("main", main);
  if (!second.empty()) title.script("ending2", second);
  return title.write();
}

// WAIT 10 then WAIT 20 end three seconds after the roll's start, though each picture's fade
// (speed 4: about a second) is waited for; the menus are locked meanwhile.
TEST(PictureRoll, WaitsOnTheTimelineFromItsStart) {
  TitleFixture title;
  const std::string dir = pictureRollTitle(
      title, {"@DARK 255", "@GRA Ared,4", "@WAIT 10", "@GRA Agreen,4", "@WAIT 20", "@END", "@WAIT 50"},
      {"*sroll ending", "!V001=1", "%100"});
  TitlePlay run;
  run.play(dir, "1500 shot fading.png\n2950 state during.json\n3100 state after.json\n3100 shot after.png\n", 3200);
  const std::string during = run.state("during.json");
  EXPECT_TRUE(has(during, "\"playMode\":3"));
  EXPECT_TRUE(has(during, "\"menusLocked\":true"));
  const std::string after = run.state("after.json");
  EXPECT_TRUE(has(after, "\"playMode\":0"));
  EXPECT_TRUE(has(after, "\"menusLocked\":false"));
  EXPECT_EQ(var(after, "V", 1), 1);
  const Bytes fading = at(run.shot("fading.png"), 5, 5);
  EXPECT_GT(fading[1], 0);  // red turning green
  EXPECT_GT(fading[2], 0);
  // The fade toward surface 0 ends with it weighing 256 of 256.
  EXPECT_EQ(at(run.shot("after.png"), 5, 5), bgr(0x00C800));
}

// The brightness starts at 0 (a picture shows black), 255 shows pictures unchanged, 128 halves
// them, and the next roll keeps it.
TEST(PictureRoll, BrightnessLevels) {
  TitleFixture title;
  const std::string dir = pictureRollTitle(
      title,
      {"@GRA Awhite,0", "@WAIT 5", "@DARK 255", "@GRA Awhite,0", "@WAIT 5", "@DARK 128",
       "@GRA Awhite,0", "@WAIT 5"},
      {"*sroll ending", "*sroll ending2", "%100"}, {"@GRA Awhite,0", "@WAIT 5"});
  TitlePlay run;
  run.play(dir, "300 shot dark.png\n800 shot full.png\n1300 shot half.png\n1800 shot next.png\n", 2000);
  EXPECT_EQ(at(run.shot("dark.png"), 5, 5), bgr(0));
  EXPECT_EQ(at(run.shot("full.png"), 5, 5), bgr(0xFFFFFF));
  EXPECT_EQ(at(run.shot("half.png"), 5, 5), (Bytes{127, 127, 127}));
  EXPECT_EQ(at(run.shot("next.png"), 5, 5), (Bytes{127, 127, 127}));
}

// The lit columns of rows y0 .. y1.
std::vector<int> litColumns(const Surface& s, int y0, int y1) {
  std::vector<int> columns;
  for (int x = 0; x < 800; ++x)
    for (int y = y0; y < y1; ++y)
      if (at(s, x, y)[0] > 60) {
        columns.push_back(x);
        break;
      }
  return columns;
}

// ">" and three one-byte characters at pitch 16 in the default area (x0 200, width 400) put
// the first at x0 + 16 + 400 - 48: 352 right of where "<" puts it (x0 + 16).
TEST(PictureRoll, TextLineAlignment) {
  const auto columns = [](const char* line) {
    TitleFixture title;
    const std::string dir = pictureRollTitle(title, {"@DARK 255", "@GRA S000,0", line, "@MOJ 0", "@WAIT 5"},
                                             {"*sroll ending", "%100"});
    TitlePlay run;
    return litColumns(run.play(dir, "", 300), 100, 170);
  };
  const std::vector<int> left = columns("<abc"), right = columns(">abc");
  ASSERT_FALSE(left.empty());
  EXPECT_GE(left.front(), 216);
  EXPECT_LT(left.front(), 220);
  std::vector<int> shifted;
  for (int x : left) shifted.push_back(x + 352);
  EXPECT_EQ(right, shifted);
}

TEST(PictureRoll, AClickEndsIt) {
  TitleFixture title;
  const std::string dir = pictureRollTitle(title, {"@GRA Ared,0", "@WAIT 50"}, {"*sroll ending", "%100"});
  TitlePlay run;
  run.play(dir, "1000 click 10 10\n1100 state after.json\n", 1200);
  EXPECT_TRUE(has(run.state("after.json"), "\"playMode\":0"));
}

// ---- The day panel ------------------------------------------------------------------------------

constexpr uint32_t kGrey = 0x303030, kBase = 0xC80000, kEnding = 0x00C800, kPrologue = 0x00C8C8;
uint32_t digitColour(int d) { return uint32_t(20 * d + 10) * 0x010101; }

std::string dayPanelTitle(TitleFixture& title, const Lines& main) {
  title.entry("qd_gra.cvd", "AGREY", entryOf(solid(kGrey)))
      .entry("qd_gra.cvd", "DAYBASE", entryOf(masked(kBase, 120, 100)))
      .entry("qd_gra.cvd", "DAY_ED", entryOf(masked(kEnding, 120, 100)))
      .entry("qd_gra.cvd", "DAY_EP", entryOf(masked(kPrologue, 120, 100)))
      .script("_config", kConfig)
      .script("main", main);
  for (int d = 0; d < 10; ++d) title.entry("qd_gra.cvd", "DN" + std::to_string(d), entryOf(masked(digitColour(d), 40, 40)));
  return title.write();
}

Bytes opaque(uint32_t colour) {
  Bytes b = bgr(colour);
  for (uint8_t& v : b) v = throughFullMask(v);
  return b;
}

// The panel at (29, 0) over a grey scene: the base, the tens digit at (21, 24) and the units at
// (67, 24) of the panel, by V1; only with S4 set and S79 0.
TEST(DayPanel, DrawnByDayWhenTheSceneIsShown) {
  struct Case {
    int day, s4, s79;
    uint32_t base, tens, units;  // the colours at the three places; 0: grey, not drawn
  };
  const uint32_t none = 0;
  const Case cases[] = {
      {7, 1, 0, kBase, kBase, digitColour(7)},
      {9, 1, 0, kBase, kBase, digitColour(9)},
      {10, 1, 0, kBase, digitColour(1), digitColour(0)},
      {23, 1, 0, kBase, digitColour(2), digitColour(3)},
      {79, 1, 0, kBase, digitColour(7), digitColour(9)},
      {80, 1, 0, kEnding, kEnding, kEnding},
      {85, 1, 0, none, none, none},
      {90, 1, 0, kPrologue, kPrologue, kPrologue},
      {0, 1, 0, none, none, none},
      {23, 0, 0, none, none, none},
      {23, 1, 1, none, none, none},
  };
  for (const Case& c : cases) {
    TitleFixture title;
    const std::string dir = dayPanelTitle(
        title, {"!S004=" + std::to_string(c.s4), "!S079=" + std::to_string(c.s79),
                "!V001=" + std::to_string(c.day), "*gra Agrey,4", "%100"});
    TitlePlay run;
    const Surface shown = run.play(dir, "", 300);
    const auto expect = [&](uint32_t colour) { return colour == none ? bgr(kGrey) : opaque(colour); };
    const std::string what = "V1 " + std::to_string(c.day) + " S4 " + std::to_string(c.s4) +
                             " S79 " + std::to_string(c.s79);
    EXPECT_EQ(at(shown, 29 + 5, 5), expect(c.base)) << what;
    EXPECT_EQ(at(shown, 29 + 21 + 5, 24 + 5), expect(c.tens)) << what;
    EXPECT_EQ(at(shown, 29 + 67 + 5, 24 + 5), expect(c.units)) << what;
    EXPECT_EQ(at(shown, 29 + 120, 5), bgr(kGrey)) << what;  // the panel is 120 wide
  }
}

// ---- The partner choice -------------------------------------------------------------------------

// Set s, picture kind k (c1 c2 n1 n2 o1 o2 ok): red 40s, green 30k + 20, blue 100.
uint32_t setColour(int s, int k) { return uint32_t(40 * s) | uint32_t(30 * k + 20) << 8 | 100u << 16; }
enum Kind { C1, C2, N1, N2, O1, O2, OK };
constexpr uint32_t kBackground = 0xC8C8C8;  // darkened by 100 / 256: 78 each

std::string partnerTitle(TitleFixture& title, const Lines& main) {
  static const char* kKinds[7] = {"C1", "C2", "N1", "N2", "O1", "O2", "OK"};
  for (int s = 1; s <= 4; ++s)
    for (int k = 0; k < 7; ++k) {
      const bool big = k < 2;
      title.entry("qd_gra.cvd", "0" + std::to_string(s) + "_" + kKinds[k],
                  entryOf(masked(setColour(s, k), big ? 200 : 270, big ? 200 : 320)));
    }
  for (const char* v : {"A_SYS_0001", "A_SYS_0002", "B_SYS_0001", "B_SYS_0002", "C_SYS_0001", "C_SYS_0002"})
    title.entry("qd_ogg1.cvd", v, voice(6615));  // 0.3 s
  title.entry("qd_gra.cvd", "ABG", entryOf(solid(kBackground))).script("_config", kConfig).script("main", main);
  return title.write();
}

bool oneOf(const Bytes& pixel, std::initializer_list<uint32_t> colours) {
  for (uint32_t c : colours)
    if (pixel == opaque(c)) return true;
  return false;
}

// map MT: two cards (sets 2 and 3) and the third button over the darkened scene; the hovered
// card shows its hovered frames; picking the second card plays "C_SYS_0001", and after the
// exit V10 is 2, the screen black and play goes on.
TEST(PartnerChoice, TwoCardsHoverAndPick) {
  TitleFixture title;
  const std::string dir = partnerTitle(title, {"*gra Abg,4", "*map MT", "!V002=V010", "%100"});
  TitlePlay run;
  const Surface last = run.play(dir,
                                "1200 state opening.json\n2000 state choosing.json\n2000 shot choosing.png\n"
                                "2100 move 600 100\n2110 shot hovered.png\n2200 click 600 100\n"
                                "2300 state picked.json\n4500 state exiting.json\n9000 state after.json\n",
                                9100);
  const std::string opening = run.state("opening.json");
  EXPECT_TRUE(has(opening, "\"playMode\":4"));
  EXPECT_TRUE(has(opening, "\"busyCount\":1,"));
  EXPECT_TRUE(has(opening, "\"menusLocked\":true"));
  const std::string choosing = run.state("choosing.json");
  EXPECT_TRUE(has(choosing, "\"playMode\":4"));
  EXPECT_TRUE(has(choosing, "\"busyCount\":0,"));
  EXPECT_TRUE(has(choosing, "\"menusLocked\":false"));

  const Surface shown = run.shot("choosing.png");
  EXPECT_EQ(at(shown, 400, 100), (Bytes{78, 78, 78}));
  EXPECT_TRUE(oneOf(at(shown, 35, 5), {setColour(2, N1), setColour(2, N2)}));
  EXPECT_TRUE(oneOf(at(shown, 505, 5), {setColour(3, N1), setColour(3, N2)}));
  EXPECT_TRUE(oneOf(at(shown, 400, 590), {setColour(1, N1), setColour(1, N2)}));
  const Surface hovered = run.shot("hovered.png");
  EXPECT_TRUE(oneOf(at(hovered, 505, 5), {setColour(3, O1), setColour(3, O2)}));
  EXPECT_TRUE(oneOf(at(hovered, 35, 5), {setColour(2, N1), setColour(2, N2)}));

  const std::string picked = run.state("picked.json");
  EXPECT_TRUE(has(picked, "\"name\":\"C_SYS_0001\"")) << picked;
  EXPECT_TRUE(has(picked, "\"effectRunning\":true"));
  EXPECT_TRUE(has(run.state("exiting.json"), "\"playMode\":4"));  // no click: the long exit
  const std::string after = run.state("after.json");
  EXPECT_TRUE(has(after, "\"playMode\":0"));
  EXPECT_TRUE(has(after, "\"menusLocked\":false"));
  EXPECT_TRUE(has(after, "\"effectRunning\":false"));
  EXPECT_EQ(var(after, "V", 10), 2);
  EXPECT_EQ(var(after, "V", 2), 2);
  EXPECT_EQ(at(last, 400, 300), bgr(0));
}

// A click during the first 2.5 s after the pick shortens the exit: it is over two seconds
// later.
TEST(PartnerChoice, AClickShortensTheExit) {
  TitleFixture title;
  const std::string dir = partnerTitle(title, {"*gra Abg,4", "*map MT", "%100"});
  TitlePlay run;
  run.play(dir, "2100 move 100 100\n2200 click 100 100\n2700 click 100 100\n4500 state after.json\n", 4600);
  const std::string after = run.state("after.json");
  EXPECT_TRUE(has(after, "\"playMode\":0"));
  EXPECT_EQ(var(after, "V", 10), 1);
}

// With one letter only the first card and the third button react; "counter" is the same
// screen.
TEST(PartnerChoice, OneCard) {
  TitleFixture title;
  const std::string dir = partnerTitle(title, {"*gra Abg,4", "*counter M", "%100"});
  TitlePlay run;
  run.play(dir, "2100 move 600 100\n2200 click 600 100\n2300 state ignored.json\n"
                "2400 move 400 400\n2500 click 400 400\n2600 state picked.json\n9000 state after.json\n",
           9100);
  const std::string ignored = run.state("ignored.json");
  EXPECT_TRUE(has(ignored, "\"playMode\":4"));
  EXPECT_TRUE(has(ignored, "\"effectRunning\":false"));
  EXPECT_TRUE(has(run.state("picked.json"), "\"name\":\"A_SYS_0001\""));
  EXPECT_EQ(var(run.state("after.json"), "V", 10), 3);
}

TEST(PartnerChoice, AnUnknownFirstLetterDoesNothing) {
  TitleFixture title;
  const std::string dir = partnerTitle(title, {"!V010=9", "*map XM", "!V002=5", "%100"});
  TitlePlay run;
  run.play(dir, "300 state after.json\n", 400);
  const std::string after = run.state("after.json");
  EXPECT_TRUE(has(after, "\"playMode\":0"));
  EXPECT_EQ(var(after, "V", 2), 5);
  EXPECT_EQ(var(after, "V", 10), 9);
}

}  // namespace
}  // namespace corvid::testing
