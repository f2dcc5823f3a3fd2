// Animation clips: the entry's header and arrays checked against its size, the arguments of
// anim, animq's schedule and doubling, and the player on a virtual clock whose message pump
// takes as long as a slow decode would: dropped pictures, partial pictures after a drop, repeat
// entries redrawing the dropped key pictures, skipping, the sound's slot.

#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "data/archive.h"
#include "data/archive_writer.h"
#include "data/byte_writer.h"
#include "data/jpeg_fixture.h"
#include "gfx/clip_doubling.h"
#include "gfx/clip_player.h"
#include "gfx/clip_writer.h"
#include "gfx/picture_draw.h"
#include "persist/temp_folder.h"

namespace corvid {
namespace {

using Bytes = std::vector<uint8_t>;

// A flat picture whose blue byte tells which it is: 10 + 20 * id. Padded after its end to one
// size, so that the copies a repeat entry holds are as long as the key pictures they stand for.
Bytes flatJpeg(int id, int w = 40, int h = 30) {
  // The blue value 10 + 20 * id sits in the middle of its band of 20, so the lossy JPEG round trip
  // may move it by up to 9 up or 10 down and idOfBlue still returns the same id (id 3 fills 70;
  // anything from 60 to 79 reads back as 3).
  Surface s(w, h);
  s.fill(uint32_t(10 + 20 * id) << 16);
  Bytes jpeg = testing::encodeJpeg(s);
  // resize below would cut an encoding longer than 2000 bytes, so each picture must fit before it
  // is padded.
  EXPECT_LE(jpeg.size(), 2000u);
  // Zero bytes follow the encoded data, so every key and partial picture made here is exactly 2000
  // bytes long and a repeat entry holding k copies is 2000 * k bytes.
  jpeg.resize(2000, 0);
  return jpeg;
}
// Byte 0 of a pixel is the blue byte that flatJpeg set through bits 16 to 23 of the fill value;
// integer division undoes 10 + 20 * id.
int idOfBlue(uint8_t blue) { return blue / 20; }

// Six 32-bit fields in this order (picture count, period, width, height, sound size, sound
// offset), 24 bytes in all, which is why the cases below add 24 to the entry size.
Bytes header(int32_t n, int32_t p, int32_t w, int32_t h, int32_t soundSize, int32_t soundOffset) {
  ByteWriter out;
  for (int32_t v : {n, p, w, h, soundSize, soundOffset}) out.i32(v);
  return out.take();
}

// ---- The header and arrays -------------------------------------------------------------------

TEST(ClipFormat, HeaderIsCheckedAgainstTheEntrySize) {
  // entrySize is the size of the archive entry that the header and the arrays after it must fit
  // in; one picture's array entry takes 14 bytes, so one picture needs 24 + 14 and two need 24 +
  // 28, making 24 + 27 too short.
  struct Case {
    int32_t n, p, soundSize, soundOffset;
    uint64_t entrySize;
    bool ok;
  } cases[] = {
      {1, 100, 0, 0, 24 + 14, true},       // one entry's arrays fill the entry exactly
      {1, 100, 0, 0, 24 + 13, false},      // one byte short
      {2, 100, 0, 0, 24 + 27, false},
      {0, 100, 0, 0, 1000, false},         // no pictures
      {-1, 100, 0, 0, 1000, false},
      {INT32_MAX, 100, 0, 0, 1000, false},
      {1, 1, 0, 0, 100, true},             // the shortest period
      {1, 0, 0, 0, 100, false},
      {1, -5, 0, 0, 100, false},
      {1, 100, 10, 90, 100, true},         // the sound ends at the entry's end
      {1, 100, 11, 90, 100, false},
      {1, 100, 10, -1, 100, false},
      {1, 100, -10, 50, 100, false},
      {1, 100, INT32_MAX, INT32_MAX, 100, false},
      {1, 100, 0, -7, 100, true},          // no sound: its offset is not looked at
  };
  // The INT32_MAX cases check that count * entry bytes and offset + size are not allowed to wrap
  // into a small value that would pass the size check.
  for (const Case& c : cases) {
    ClipHeader h;
    std::string error;
    const Bytes bytes = header(c.n, c.p, 2, 2, c.soundSize, c.soundOffset);
    EXPECT_EQ(readClipHeader(bytes, c.entrySize, h, error), c.ok)
        << c.n << " " << c.p << " " << c.soundSize << " " << c.soundOffset << " " << c.entrySize;
    // The error text is filled in exactly when the header is refused and left empty when it is
    // accepted.
    EXPECT_EQ(error.empty(), c.ok) << error;
  }
  ClipHeader h;
  std::string error;
  // 23 bytes is one short of the six header fields, so the header is refused whatever the entry
  // size.
  EXPECT_FALSE(readClipHeader(Bytes(23, 0), 100, h, error));
}

TEST(ClipFormat, ArraysAreReadAndEachPictureMustLieInTheEntry) {
  // One picture of each kind, with different lengths and a negative x, so a swapped or truncated
  // field would show in the comparison.
  const std::vector<ClipPicture> pictures = {
      {ClipEntryKind::Key, 0, 0, Bytes(10, 1)},
      {ClipEntryKind::Partial, -3, 7, Bytes(5, 2)},
      {ClipEntryKind::Repeat, 0, 0, Bytes(3, 3)}};
  // A period of 100 with a 4x4 picture; writeClip lays the picture data back to back after the
  // arrays.
  const Bytes clip = writeClip({100, 4, 4}, pictures);
  ClipHeader h;
  std::string error;
  ASSERT_TRUE(readClipHeader(clip, clip.size(), h, error)) << error;
  std::vector<ClipEntry> entries;
  // The arrays begin right after the header, and clipArrayBytes gives their length from the
  // picture count.
  const std::span<const uint8_t> arrays(clip.data() + kClipHeaderBytes, clipArrayBytes(h));
  ASSERT_TRUE(readClipArrays(arrays, h, clip.size(), entries, error)) << error;
  // The first picture's data starts after the header and three array entries; the next two follow
  // at +10 and +15, the lengths of the pictures before them.
  const uint32_t first = uint32_t(kClipHeaderBytes + 3 * kClipEntryBytes);
  EXPECT_EQ(entries, (std::vector<ClipEntry>{{ClipEntryKind::Key, 0, 0, first, 10},
                                             {ClipEntryKind::Partial, -3, 7, first + 10, 5},
                                             {ClipEntryKind::Repeat, 0, 0, first + 15, 3}}));
  // The last picture ends at the entry's end: one byte less of entry refuses it.
  EXPECT_FALSE(readClipArrays(arrays, h, clip.size() - 1, entries, error));
  // The error names the offending picture by its zero-based index, here the third and last one.
  EXPECT_NE(error.find("entry 2"), std::string::npos) << error;

  // Overwrites the first picture's kind, a little-endian 16-bit value in the first two bytes of
  // the arrays; the same entries and error are reused on each call.
  auto withKind = [&](int16_t kind) {
    Bytes b(arrays.begin(), arrays.end());
    b[0] = uint8_t(kind);
    b[1] = uint8_t(uint16_t(kind) >> 8);
    return readClipArrays(b, h, clip.size(), entries, error);
  };
  // Kind 2 is still accepted, while 3 and -1 lie outside the known kinds and make the arrays fail.
  EXPECT_TRUE(withKind(2));
  EXPECT_FALSE(withKind(3));
  EXPECT_FALSE(withKind(-1));
}

// For a half-size clip, width and height are each accepted from 2 to 2048; zero, negative, 1 and
// 2049 are refused.
TEST(ClipFormat, HalfSizeLimits) {
  for (auto [w, h, ok] : {std::tuple{2, 2, true}, {1, 2, false}, {2, 1, false}, {2048, 2048, true},
                          {2049, 2, false}, {2, 2049, false}, {0, 0, false}, {-2, 5, false}}) {
    ClipHeader header;
    header.width = w;
    header.height = h;
    std::string error;
    EXPECT_EQ(checkHalfSize(header, error), ok) << w << "x" << h;
  }
}

// ---- The arguments and the schedule -----------------------------------------------------------

TEST(ClipArguments, NameNumbersAndSkipExpression) {
  // Fields are split at commas or spaces, with blanks after a comma ignored; missing numbers read
  // as 0 and a missing skip expression as empty, and the skip expression keeps the rest of the
  // text, commas included ("3,4").
  struct Case {
    std::string_view text;
    ClipArguments expected;
  } cases[] = {
      {"OP01,100,50,1", {"OP01", 100, 50, "1"}},
      {"OP01 100 50 V1+2", {"OP01", 100, 50, "V1+2"}},
      {"OP01, 100, -50,  1", {"OP01", 100, -50, "1"}},
      {"OP01,7", {"OP01", 7, 0, ""}},
      {"OP01", {"OP01", 0, 0, ""}},
      {"", {"", 0, 0, ""}},
      {"A,1,2,3,4", {"A", 1, 2, "3,4"}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseClipArguments(c.text), c.expected) << c.text;
}

// The expected values show period 33 counting as 33333 us a picture (30 * 33333 = 999990 us,
// truncated to 999 ms) and period 15 as 66666 us (16 pictures give 1066 ms). Periods 40 and 34
// count whole milliseconds (7 * 34 = 238).
TEST(ClipSchedule, HalfSizeClipsCountInMicroseconds) {
  struct Case {
    int64_t i;
    int32_t period;
    int64_t ms;
  } cases[] = {{30, 33, 999},  {300, 33, 9999}, {1, 33, 33},   {3, 33, 99},
               {15, 15, 999}, {1, 15, 66},     {16, 15, 1066}, {10, 40, 400},
               {7, 34, 238}};
  for (const Case& c : cases) EXPECT_EQ(halfSizeStartMs(c.i, c.period), c.ms) << c.i << " " << c.period;
}

// ---- The doubling ----------------------------------------------------------------------------

TEST(ClipDoubling, TwoByTwoDoublesToFourByFour) {
  Surface half(2, 2);
  const Bytes p00 = {200, 100, 51}, p01 = {11, 60, 255}, p10 = {0, 1, 2}, p11 = {90, 90, 90};
  std::memcpy(half.at(0, 0), p00.data(), 3);
  std::memcpy(half.at(1, 0), p01.data(), 3);
  std::memcpy(half.at(0, 1), p10.data(), 3);
  std::memcpy(half.at(1, 1), p11.data(), 3);
  // Each byte is halved before the add, so the sum stays within a byte and both low bits are lost:
  // 51 and 255 give 25 + 127 = 152, not 153.
  auto avg = [](const Bytes& a, const Bytes& b) {
    return Bytes{uint8_t((a[0] >> 1) + (b[0] >> 1)), uint8_t((a[1] >> 1) + (b[1] >> 1)),
                 uint8_t((a[2] >> 1) + (b[2] >> 1))};
  };
  // a0 averages the two pixels of half row 0 and a1 those of half row 1.
  const Bytes a0 = avg(p00, p01), a1 = avg(p10, p11);
  // Row 0: p00 and its average with p01 three times; row 2 the same of row 1 of the half
  // picture; row 1 averages rows 0 and 2; rows 2 and 3 then repeat rows 0 and 1.
  const std::vector<Bytes> row0 = {p00, a0, a0, a0}, row2 = {p10, a1, a1, a1};
  std::vector<Bytes> row1;
  // Each byte of the in-between row is the same halved average of the pixels above and below it in
  // the same column.
  for (int k = 0; k < 4; ++k) row1.push_back(avg(row0[size_t(k)], row2[size_t(k)]));
  const std::vector<std::vector<Bytes>> expected = {row0, row1, row0, row1};
  // Both the fast and the reference doubling must give these bytes and a 4x4 result.
  for (auto fn : {doubleHalfPicture, doubleHalfPictureReference}) {
    Surface doubled;
    fn(half, doubled);
    ASSERT_EQ(doubled.width, 4);
    ASSERT_EQ(doubled.height, 4);
    std::vector<std::vector<Bytes>> got(4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) got[size_t(y)].push_back(Bytes(doubled.at(x, y), doubled.at(x, y) + 3));
    EXPECT_EQ(got, expected);
  }
}

TEST(ClipDoubling, FastDoublingGivesTheReferenceBytes) {
  // A fixed seed keeps the random pictures the same from run to run, so a failing size can be
  // reproduced.
  std::mt19937 rng(7);
  // The sizes include the smallest picture, odd widths and heights, and one large picture, so edge
  // columns and rows are covered as well as the inner loop.
  for (auto [w, h] : {std::pair{2, 2}, {3, 2}, {4, 2}, {5, 3}, {2, 5}, {17, 9}, {400, 300}}) {
    Surface half(w, h);
    for (uint8_t& b : half.pixels) b = uint8_t(rng());
    // fast starts at 1x1, which shows that doubleHalfPicture resizes its destination to 2w x 2h.
    Surface fast(1, 1), reference;
    doubleHalfPicture(half, fast);
    doubleHalfPictureReference(half, reference);
    EXPECT_EQ(fast.width, 2 * w);
    EXPECT_EQ(fast.height, 2 * h);
    EXPECT_TRUE(fast.pixels == reference.pixels) << w << "x" << h;
    // At (3, 1) of a larger surface: the same bytes there, nothing touched around them.
    Surface dest(2 * w + 5, 2 * h + 3), expected(2 * w + 5, 2 * h + 3);
    // Both surfaces get the same marker fill, so any byte written outside the doubled rectangle
    // breaks the comparison.
    dest.fill(0xABABAB);
    expected.fill(0xABABAB);
    // The expected surface is the reference doubling copied to (3, 1), which is where
    // doubleHalfPictureAt must put its own result.
    copyRect(reference, 0, 0, 2 * w, 2 * h, expected, 3, 1);
    doubleHalfPictureAt(half, dest, 3, 1);
    EXPECT_TRUE(dest.pixels == expected.pixels) << w << "x" << h;
  }
}

// ---- The player ------------------------------------------------------------------------------

// A virtual clock on which every picture shown takes `drawCost` ms (as a slow decode and draw
// would) and a click arrives at `clickAt`.
struct FakeHost final : ClipHost {
  // The clock starts at 1000, and shown times are recorded as now - 1000, so they read as
  // milliseconds since the clip started.
  uint32_t now = 1000;
  uint32_t drawCost = 0;
  // UINT32_MAX means no click ever arrives.
  uint32_t clickAt = UINT32_MAX;
  int32_t request = 0;
  std::vector<std::pair<uint32_t, int>> shown;  // time since the start, picture id
  int begins = 0, ends = 0;
  std::vector<std::pair<size_t, bool>> sounds;  // bytes, streamed
  std::vector<bool> stops;
  std::vector<std::string> problems;

  uint32_t millis() override { return now; }
  void sleep(uint32_t ms) override { now += ms; }
  bool pumpMessages() override {
    // A click is seen only when the player pumps messages, so one at 150 ms takes effect at the
    // first pump at or after 150 ms. From then on effectRequest reports 1.
    if (now - 1000 >= clickAt) request = 1;
    return true;
  }
  void presentRect(const Surface& d, int x, int y, int w, int h) override {
    // The picture is identified by the blue byte at the rectangle's top-left corner, clamped to
    // the surface, so a rectangle starting off the surface still reads a pixel on it.
    shown.push_back({now - 1000, idOfBlue(d.at(std::max(x, 0), std::max(y, 0))[0])});
    // Time spent drawing is added after the picture is recorded, and that is what makes the
    // following pictures late.
    now += drawCost;
  }
  void beginClip() override { ++begins; }
  void endClip() override { ++ends; }
  int32_t effectRequest() const override { return request; }
  void playClipSound(std::vector<uint8_t> bytes, bool streamed) override {
    // Only the sound's length and whether it was streamed are kept; the bytes are not compared.
    sounds.push_back({bytes.size(), streamed});
  }
  void stopClipSound(bool streamed) override { stops.push_back(streamed); }
  void clipProblem(const std::string& text) override { problems.push_back(text); }
};

struct Rig {
  TempFolder folder;
  Archives archives;
  Surface screen{800, 600}, display{800, 600};
  VariableSpaces vars;
  RandomGenerator random;
  FakeHost host;
  ClipPlayer player{screen, display, vars, random, archives, host};

  explicit Rig(const std::vector<ArchiveSource>& clips) {
    std::string error;
    // Writes every clip into one media archive in the temporary folder, which the next line opens
    // as the player's archives.
    EXPECT_TRUE(writeArchiveFile(folder.file("qd_anim.cvd"), ArchiveLayout::Media, clips, error)) << error;
    archives.openMediaArchives(folder.path(), {}, "NULL", false);
  }
};

// A full picture at (0, 0).
ClipPicture key(int id) { return {ClipEntryKind::Key, 0, 0, flatJpeg(id)}; }
// A small 8x8 picture at (5, 5); the padding still makes it 2000 bytes.
ClipPicture partial(int id) { return {ClipEntryKind::Partial, 5, 5, flatJpeg(id, 8, 8)}; }
// Concatenates padded key pictures, each 2000 bytes, in the order the repeat entry should draw
// them.
ClipPicture repeat(std::vector<int> ids) {
  ClipPicture p{ClipEntryKind::Repeat, 0, 0, {}};
  for (int id : ids) {
    const Bytes j = flatJpeg(id);
    p.data.insert(p.data.end(), j.begin(), j.end());
  }
  return p;
}

TEST(ClipPlayer, LatePicturesAreDroppedAgainstTheClipStart) {
  struct Case {
    const char* what;
    std::vector<ClipPicture> pictures;
    uint32_t drawCost;
    // With a period of 100, picture i is due at 100 * i. A picture is dropped when the clock has
    // passed its due time when its turn comes; one whose due time equals the clock is drawn
    // ("exactly one period late"). At 101 ms a picture, picture 1 (due 100) is dropped at 101, and
    // picture 2 is drawn at 200. When a repeat entry catches up, it draws one of its copies for
    // each key picture dropped since the last partial picture.
    std::vector<std::pair<uint32_t, int>> shown;  // the last is the end's redraw of the last entry
  } cases[] = {
      {"on time", {key(0), key(1), key(2)}, 0, {{0, 0}, {100, 1}, {200, 2}, {300, 2}}},
      {"exactly one period late", {key(0), key(1), key(2)}, 100, {{0, 0}, {100, 1}, {200, 2}, {300, 2}}},
      {"250 ms a picture", {key(0), key(1), key(2), key(3), key(4), key(5), key(6), key(7), key(8)},
       250, {{0, 0}, {300, 3}, {600, 6}, {900, 8}}},
      {"101 ms a picture", {key(0), key(1), key(2), key(3)}, 101, {{0, 0}, {200, 2}, {400, 3}}},
      {"a partial picture after a drop is left out",
       {key(0), key(1), partial(2), key(3), key(4)}, 150, {{0, 0}, {300, 3}, {500, 4}}},
      {"a key picture after a drop is drawn",
       {key(0), key(1), key(2), key(3)}, 150, {{0, 0}, {200, 2}, {400, 3}}},
      {"a repeat entry redraws the dropped key pictures from its own data",
       {key(0), key(1), key(2), repeat({4, 5}), key(6)}, 250,
       {{0, 0}, {300, 4}, {550, 5}, {900, 6}}},
      {"a partial picture ends the look-back",
       {key(0), partial(1), key(2), repeat({4, 5}), key(6)}, 250, {{0, 0}, {300, 4}, {600, 6}}},
      {"a repeat entry on time draws nothing",
       {key(0), repeat({4}), key(2)}, 0, {{0, 0}, {200, 2}, {300, 2}}},
  };
  for (const Case& c : cases) {
    // The archive entry is named "CLIP" but is played as "clip", so the name is matched without
    // case; a skip of "0" lets the click-free run finish.
    Rig rig({{"CLIP", writeClip({100, 0, 0}, c.pictures)}});
    rig.host.drawCost = c.drawCost;
    rig.player.play("clip,0,0,0", ClipForm::Full);
    EXPECT_EQ(rig.host.shown, c.shown) << c.what;
    EXPECT_EQ(rig.host.begins, 1) << c.what;
    EXPECT_EQ(rig.host.ends, 1) << c.what;
    EXPECT_TRUE(rig.host.problems.empty()) << c.what;
  }
}

TEST(ClipPlayer, AClickSkipsOnlyWhenSkipIsNotZero) {
  struct Case {
    const char* skip;
    int32_t v1;
    std::vector<std::pair<uint32_t, int>> shown;
    // s36 is the value S[36] must hold afterwards: 1 when the click skipped the clip, and the
    // preset 9 when it did not.
    int32_t s36;
  } cases[] = {
      {"1", 0, {{0, 0}, {100, 1}, {200, 3}}, 1},  // stops after the entry under way; the last shown
      {"V001", 4, {{0, 0}, {100, 1}, {200, 3}}, 1},
      {"0", 4, {{0, 0}, {100, 1}, {200, 2}, {300, 3}, {400, 3}}, 9},
      {"", 0, {{0, 0}, {100, 1}, {200, 3}, {300, 3}, {400, 3}}, 9},
  };
  for (const Case& c : cases) {
    Rig rig({{"CLIP", writeClip({100, 0, 0}, {key(0), key(1), key(2), key(3)})}});
    rig.vars.V[1] = c.v1;
    // Presetting 9 shows whether the player wrote S[36]: a skip sets it to 1, and a clip that is
    // not skipped leaves it alone.
    rig.vars.S[36] = 9;
    // The click comes between picture 1 (100 ms) and picture 2 (200 ms). After a skip the player
    // shows the last picture, 3, instead of 2.
    rig.host.clickAt = 150;
    rig.player.play(std::string("CLIP,0,0,") + c.skip, ClipForm::Full);
    EXPECT_EQ(rig.vars.S[36], c.s36) << c.skip;
    // For runs that are not skipped only the number of presents is checked, not their times.
    if (c.s36 == 1) EXPECT_EQ(rig.host.shown, c.shown) << c.skip;
    else EXPECT_EQ(rig.host.shown.size(), 5u) << c.skip;
  }
}

// An embedded "sound" of `size` bytes (the player hands it on as stored).
TEST(ClipPlayer, SoundsUpTo3999999BytesPlayWholeLargerOnesStream) {
  // The limit lies between 3,999,999 bytes, played as a whole, and 4,000,000 bytes, streamed; a
  // single byte is also played whole.
  for (auto [size, streamed] : {std::pair{int32_t(3'999'999), false}, {4'000'000, true}, {1, false}}) {
    // The third argument of writeClip is the embedded sound's bytes.
    Rig rig({{"CLIP", writeClip({100, 0, 0}, {key(0)}, Bytes(size_t(size), 7))}});
    rig.player.play("CLIP", ClipForm::Full);
    EXPECT_EQ(rig.host.sounds, (std::vector<std::pair<size_t, bool>>{{size_t(size), streamed}})) << size;
    // The sound is stopped exactly once, with the same streamed flag it was started with.
    EXPECT_EQ(rig.host.stops, std::vector<bool>{streamed}) << size;
  }
}

TEST(ClipPlayer, DamagedClipsAreRefusedBeforeAnythingChanges) {
  // Two 4x4 key pictures; each case below changes one 32-bit field of this clip or cuts it short.
  Bytes good = writeClip({100, 4, 4}, {key(0), key(1)});
  // Writes v as four little-endian bytes at byte offset at; header fields sit at 0 (count), 4
  // (period), 8 (width), 12 (height), 16 (sound size) and 20 (sound offset).
  auto patched = [&](size_t at, int32_t v) {
    Bytes b = good;
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
    return b;
  };
  // The arrays before the size array take 10 bytes per picture, so with two pictures the first
  // picture's size starts at header + 20.
  const size_t sizes = kClipHeaderBytes + 10 * 2;
  struct Case {
    const char* what;
    Bytes clip;
    ClipForm form;
  } cases[] = {
      {"no pictures", patched(0, 0), ClipForm::Full},
      {"more entries than the entry holds", patched(0, 1000), ClipForm::Full},
      {"a picture past the entry", patched(sizes, 1 << 20), ClipForm::Full},
      {"a period of 0", patched(4, 0), ClipForm::Full},
      {"a sound past the entry", patched(16, 50), ClipForm::Full},  // offset 0 + 50 fits; see below
      {"animq below 2 pixels wide", patched(8, 1), ClipForm::HalfSize},
      {"a header cut short", Bytes(good.begin(), good.begin() + 20), ClipForm::Full},
  };
  cases[4].clip = patched(16, 50);
  // The sound offset becomes size - 49, so offset + 50 ends one byte past the entry, while size 50
  // at offset 0 would fit.
  for (int i = 0; i < 4; ++i) cases[4].clip[20 + size_t(i)] = uint8_t(uint32_t(good.size() - 49) >> (8 * i));
  for (const Case& c : cases) {
    Rig rig({{"CLIP", c.clip}});
    // The display is filled with a marker and copied, so any drawing before the clip is refused
    // shows up in the comparison.
    rig.display.fill(0x123456);
    const Surface before = rig.display;
    // With skip "1", an unchanged 5 shows that no end-of-clip bookkeeping ran.
    rig.vars.S[36] = 5;
    rig.player.play("CLIP,0,0,1", c.form);
    // The clip is refused before beginClip: every check happens ahead of playback.
    EXPECT_EQ(rig.host.begins, 0) << c.what;
    ASSERT_EQ(rig.host.problems.size(), 1u) << c.what;
    // The reported problem names the clip.
    EXPECT_NE(rig.host.problems[0].find("CLIP"), std::string::npos) << rig.host.problems[0];
    EXPECT_TRUE(rig.display.pixels == before.pixels) << c.what;
    EXPECT_EQ(rig.vars.S[36], 5) << c.what;
  }
  // Half-size limits are animq's own: anim plays the same clip.
  Rig rig({{"CLIP", patched(8, 1)}});
  // The same width-1 clip plays when it is not half size, because the 2-pixel limit applies only
  // to HalfSize.
  rig.player.play("CLIP", ClipForm::Full);
  EXPECT_EQ(rig.host.begins, 1);
}

TEST(ClipPlayer, AMissingClipDoesNothingAndABrokenPictureIsLeftOut) {
  // The middle picture is 50 bytes of 9, which do not decode as a JPEG.
  Rig rig({{"CLIP", writeClip({100, 0, 0}, {key(0), {ClipEntryKind::Key, 0, 0, Bytes(50, 9)}, key(2)})}});
  rig.player.play("NONE,0,0,1", ClipForm::Full);
  // An unknown clip name begins nothing and reports no problem.
  EXPECT_EQ(rig.host.begins, 0);
  EXPECT_TRUE(rig.host.problems.empty());
  rig.player.play("clip", ClipForm::Full);
  // The broken picture is skipped with one problem and nothing is shown at 100 ms; the clip goes
  // on to picture 2 and the end's redraw.
  EXPECT_EQ(rig.host.shown, (std::vector<std::pair<uint32_t, int>>{{0, 0}, {200, 2}, {300, 2}}));
  EXPECT_EQ(rig.host.problems.size(), 1u);
}

TEST(ClipPlayer, HalfSizeClipsDrawDoubledAndLeaveTheScreenSurfaceWhite) {
  // A 4x3 half picture: a key picture, then a 2x2 partial one at (2, 1).
  Surface k(4, 3), part(2, 2);
  // Byte 2 of a pixel carries the low eight bits of the fill value, so red is 200 here, while byte
  // 0 (blue) is 0.
  k.fill(0x000000C8);  // red 200
  part.fill(0x00640000);  // blue 100
  Rig rig({{"CLIP", writeClip({33, 4, 3}, {{ClipEntryKind::Key, 0, 0, testing::encodeJpeg(k)},
                                           {ClipEntryKind::Partial, 2, 1, testing::encodeJpeg(part)}})}});
  rig.display.fill(0x101010);
  // At (-2, -1), two doubled columns and one doubled row fall off the display and are clipped.
  rig.player.play("CLIP,-2,-1,0", ClipForm::HalfSize);  // partly off the display: clipped
  Surface offDisplay = rig.display;
  rig.display.fill(0x101010);
  rig.player.play("CLIP,100,200,0", ClipForm::HalfSize);
  // After a half-size clip the screen surface is white in every byte: blue is checked at one
  // corner and red at the other.
  EXPECT_EQ(rig.screen.at(0, 0)[0], 255);
  EXPECT_EQ(rig.screen.at(799, 599)[2], 255);
  // The expected half picture is the red key picture with the partial picture's 2x2 blue 100 laid
  // in at (2, 1).
  Surface half(4, 3);
  half.fill(0x000000C8);
  for (int y = 1; y < 3; ++y)
    for (int x = 2; x < 4; ++x) half.at(x, y)[0] = 100, half.at(x, y)[2] = 0;
  Surface expected;
  // The reference doubling of the 4x3 picture gives the 8x6 picture expected at (100, 200).
  doubleHalfPictureReference(half, expected);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      for (int b = 0; b < 3; ++b)
        EXPECT_NEAR(rig.display.at(100 + x, 200 + y)[b], expected.at(x, y)[b], 2) << x << "," << y;
  // x = 108 is the first column after the eight doubled columns, and y = 206 in the next line is
  // the first row below the six doubled rows.
  EXPECT_EQ(rig.display.at(108, 200)[0], 0x10);  // right of the doubled picture: untouched
  EXPECT_EQ(rig.display.at(100, 206)[0], 0x10);
  // Two plays of two pictures each make four presents; unlike the full-size clips, a half-size
  // clip does not redraw its last picture at the end.
  EXPECT_EQ(rig.host.shown.size(), 4u);  // the ends draw nothing more
  // The clipped play shifts everything by (102, 201) compared with the second play, so its visible
  // 6x5 part must match the same doubled pixels there, compared by their blue byte.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(offDisplay.at(x, y)[0], rig.display.at(102 + x, 201 + y)[0]) << x << "," << y;
  // Only 8 - 2 = 6 doubled columns were on the display, so column 6 keeps the fill.
  EXPECT_EQ(offDisplay.at(6, 0)[0], 0x10);
}

}  // namespace
}  // namespace corvid
