/*
 * Tests a picture codec of up to three stages: an LZ stage of flag bytes and items, then a
 * run-length stage and a delta stage that header flag bits 0x40 and 0x80 switch on. Hand-built
 * entries tie each item and record kind to its output, plainLz and a running-sum loop serve as
 * byte-at-a-time references for random streams, and malformed entries must fail with an exact
 * message while leaving the output surface unchanged. Encoder tests round-trip every stage choice,
 * require the default to be no larger than any forced choice, and require lzEncode to give the
 * same bytes whatever it encoded before.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "data/byte_writer.h"
#include "data/picture_codec.h"
#include "data/picture_encoder.h"

namespace corvid {
namespace {

using Bytes = std::vector<uint8_t>;

// ---- Entries written by hand -----------------------------------------------------------------

// One LZ item: its flag bit and its bytes, as the item table gives them.
struct Item {
  bool coded;
  Bytes bytes;
};
Item lit(uint8_t b) { return {false, {b}}; }
Item coded(Bytes b) { return {true, std::move(b)}; }

// Packs items behind flag bytes, most significant bit first, eight items a flag byte.
Bytes lzStream(const std::vector<Item>& items) {
  Bytes out;
  size_t flagAt = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    // Every eighth item opens a new flag byte ahead of its own bytes, so a flag byte always comes
    // before the items it describes; no items give an empty stream.
    if (i % 8 == 0) {
      flagAt = out.size();
      out.push_back(0);
    }
    // Item i takes bit 7 - i % 8: the first of a group of eight is 0x80, the last 0x01.
    if (items[i].coded) out[flagAt] |= uint8_t(0x80 >> (i % 8));
    out.insert(out.end(), items[i].bytes.begin(), items[i].bytes.end());
  }
  return out;
}

// Bytes as plain literals (the LZ stage of the run-length and delta cases).
Bytes literalStream(const Bytes& bytes) {
  std::vector<Item> items;
  for (uint8_t b : bytes) items.push_back(lit(b));
  return lzStream(items);
}

// Writes the 16-byte header in the order the decoder reads it: two unread bytes, flags, bytes a
// pixel, LZ size L, run-length size M, width and height, followed by the stream. L defaults to the
// stream's true size, and a test passes another value to make the header disagree with its stream.
Bytes entry(uint8_t flags, int32_t runLengthSize, uint16_t width, uint16_t height,
            const Bytes& stream, std::optional<int32_t> lzSize = {}, uint8_t bytesPerPixel = 3) {
  ByteWriter w;
  w.u16(0xBEEF);  // never interpreted
  w.u8(flags);
  w.u8(bytesPerPixel);
  w.i32(lzSize ? *lzSize : int32_t(stream.size()));
  w.i32(runLengthSize);
  w.u16(width);
  w.u16(height);
  w.bytes(stream);
  return w.take();
}

Bytes repeat(const Bytes& unit, size_t times) {
  Bytes out;
  for (size_t i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
  return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Steps by 7, wrapping at 256; since 7 is odd no value repeats within 256 bytes, so neighbours
// never form runs.
Bytes iota(size_t n, uint8_t from = 0) {
  Bytes out(n);
  for (size_t i = 0; i < n; ++i) out[i] = uint8_t(from + i * 7);
  return out;
}

struct DecodeCase {
  const char* what;
  Bytes entry;
  int width, height;
  Bytes pixels;
};

// Decodes into a default Surface and requires width, height and every pixel byte to match.
void expectDecodes(const DecodeCase& c) {
  SCOPED_TRACE(c.what);
  Surface out;
  std::string error;
  ASSERT_TRUE(decodePicture(c.entry, out, &error)) << error;
  EXPECT_EQ(out.width, c.width);
  EXPECT_EQ(out.height, c.height);
  EXPECT_EQ(out.pixels, c.pixels);
}

TEST(PictureCodec, LzItemsDecodeToTheirBytes) {
  const Bytes nine = iota(9, 1);
  const Bytes forty = iota(40, 100);
  const Bytes thirtyTwo = iota(32, 50);
  // The item rules, as plainLz reads them: below 0x80 with low bits 3 is a literal run of (u >> 2)
  // + 9 bytes, so 0x03 gives 9 and 0x7F gives 40; any other byte below 0x80 is a short match of
  // distance (u >> 2) + 1 and length (u & 3) + 2, so 0x02 is distance 1, length 4 and 0x7C is
  // distance 32, length 2; 80 2F is a medium match of distance 3, length 15 + 3.
  const DecodeCase cases[] = {
      {"flag byte 0x00 then eight literals; then the next flag byte",
       entry(0, 0, 3, 1, concat({{0x00}, Bytes(nine.begin(), nine.begin() + 8), {0x00, nine[8]}})),
       3, 1, nine},
      {"short match: distance 1, length 4 after 0x41",
       entry(0, 0, 2, 1, lzStream({lit(0x41), coded({0x02}), lit(0x42)})), 2, 1,
       {0x41, 0x41, 0x41, 0x41, 0x41, 0x42}},
      {"short match at its farthest: distance 32, length 2",
       entry(0, 0, 12, 1, lzStream({coded(concat({{0x5F}, thirtyTwo})), coded({0x7C}), lit(1), lit(2)})),
       12, 1, concat({thirtyTwo, {thirtyTwo[0], thirtyTwo[1], 1, 2}})},
      {"shortest literal run (9) and longest (40)",
       entry(0, 0, 17, 1, lzStream({coded(concat({{0x03}, nine})), coded(concat({{0x7F}, forty})), lit(7), lit(8)})),
       17, 1, concat({nine, forty, {7, 8}})},
      {"medium match, overlapping: distance 3, length 18",
       entry(0, 0, 7, 1, lzStream({lit('A'), lit('B'), lit('C'), coded({0x80, 0x2F})})), 7, 1,
       repeat({'A', 'B', 'C'}, 7)},
      {"medium match, shortest: distance 2, length 3",
       entry(0, 0, 2, 1, lzStream({lit(5), lit(6), coded({0x80, 0x10}), lit(9)})), 2, 1,
       {5, 6, 5, 6, 5, 9}},
  };
  for (const DecodeCase& c : cases) expectDecodes(c);
}

TEST(PictureCodec, MediumMatchReachesBack1024) {
  // 1040 literal bytes in 26 runs of 40, then a medium match 1024 back: it copies bytes 16..18.
  std::vector<Item> items;
  Bytes prefix;
  // Each run is one literal-run item of 40 bytes (0x7F); 26 of them give 1040 bytes.
  for (int r = 0; r < 26; ++r) {
    const Bytes run = iota(40, uint8_t(r * 40));
    items.push_back(coded(concat({{0x7F}, run})));
    prefix = concat({prefix, run});
  }
  items.push_back(coded({0xBF, 0xF0}));  // distance (63 << 4) + 15 + 1 = 1024, length 3
  items.push_back(lit(0xEE));
  // The match starts at output 1040, so 1024 back lands on byte 16; 1040 + 3 + 1 = 1044 bytes make
  // 348 pixels.
  expectDecodes({"medium 1024", entry(0, 0, 348, 1, lzStream(items)), 348, 1,
                 concat({prefix, {prefix[16], prefix[17], prefix[18], 0xEE}})});
}

TEST(PictureCodec, LongMatchLengths) {
  struct Case {
    uint8_t c;
    size_t length;
    size_t trailing;  // 'X' literals after the match, to fill whole pixels
  };
  // The third byte gives the length: 0xFF 4096, 0xFE 1024, 0xFD 256, otherwise c + 3.
  for (const Case& k : {Case{0xFF, 4096, 3}, Case{0xFE, 1024, 3}, Case{0xFD, 256, 3},
                        Case{0xFC, 255, 1}, Case{0x00, 3, 1}}) {
    // C0 01 is distance 2, so the match keeps repeating Z Y over its whole length, overlapping the
    // bytes it writes.
    std::vector<Item> items{lit('Z'), lit('Y'), coded({0xC0, 0x01, k.c})};  // distance 2
    for (size_t i = 0; i < k.trailing; ++i) items.push_back(lit('X'));
    // Z Y repeated, then cut to the two literals plus the match; for 0xFC that is 2 + 255 = 257
    // bytes, and one X makes 258, or 86 pixels.
    Bytes want = repeat({'Z', 'Y'}, (k.length + 3) / 2);
    want.resize(k.length + 2);
    want.insert(want.end(), k.trailing, 'X');
    const int width = int(want.size() / 3);
    SCOPED_TRACE(k.length);
    expectDecodes({"long match", entry(0, 0, uint16_t(width), 1, lzStream(items)), width, 1, want});
  }
}

TEST(PictureCodec, LongMatchReachesBack16384) {
  // 'B', then 16383 'A' (a literal and distance-1 matches), then a match 16384 back: it starts
  // at the 'B', which 16383 back would miss.
  std::vector<Item> items{lit('B'), lit('A')};
  // C0 00 is distance 1, so each match repeats 'A': 3*4096 + 3*1024 + 3*256 + 254 = 16382 bytes
  // after the literal 'A', 16383 in all.
  for (int i = 0; i < 3; ++i) items.push_back(coded({0xC0, 0x00, 0xFF}));  // 4096
  for (int i = 0; i < 3; ++i) items.push_back(coded({0xC0, 0x00, 0xFE}));  // 1024
  for (int i = 0; i < 3; ++i) items.push_back(coded({0xC0, 0x00, 0xFD}));  // 256
  items.push_back(coded({0xC0, 0x00, 251}));                               // 254
  items.push_back(coded({0xFF, 0xFF, 0x00}));  // distance 16384, length 3
  items.push_back(lit('X'));
  items.push_back(lit('X'));
  // The last match starts at output 16384, so 16384 back is byte 0 and it copies B A A; with two X
  // the entry is 16389 bytes, 5463 pixels.
  Bytes want = concat({{'B'}, Bytes(16383, 'A'), {'B', 'A', 'A', 'X', 'X'}});
  expectDecodes({"long 16384", entry(0, 0, 5463, 1, lzStream(items)), 5463, 1, want});
}

// First entry: the literal and the 256-byte copy of C0 00 FD reach 257 bytes against the 3 a 1x1
// picture holds. Second entry: flag 0x40 with M = 3, and the LZ output is 6 bytes long.
TEST(PictureCodec, LastItemMayOvershootWithinTheSlack) {
  // A 1-pixel picture whose second item copies 256 bytes: the surplus is dropped.
  expectDecodes({"overshoot", entry(0, 0, 1, 1, lzStream({lit(9), coded({0xC0, 0x00, 0xFD})})),
                 1, 1, {9, 9, 9}});
  // The LZ output of a run-length picture overshoots M the same way; the run-length stage
  // reads only its M bytes.
  // Here the LZ output is 80 05 05 05 05 05 for M = 3: the run 80 05 05 is unit 1, count 6.
  expectDecodes({"overshoot into run-length",
                 entry(0x40, 3, 2, 1, lzStream({lit(0x80), lit(0x05), coded({0x02})})), 2, 1,
                 Bytes(6, 0x05)});
}

TEST(PictureCodec, RunLengthRecords) {
  struct Case {
    const char* what;
    Bytes runs;  // the run-length stream, carried by the LZ stage as literals
    int width;
    Bytes pixels;
  };
  const Bytes fiftyTwo = iota(52, 3);
  // The record rules the cases trace: a first byte below 0x80 is a literal record of b + 1 bytes
  // (0x02 gives 3, 0x7F gives 128). From 0x80 the top three bits pick unit 1 to 4 (0x80, 0xA0,
  // 0xC0, 0xE0), and ((b & 0x1F) << 8 | next) + 1 is the count. So 81 2B gives 256 + 43 + 1 = 300,
  // and the unit's bytes follow. In the cut case, E0 01 asks for two 4-byte units but 2 pixels
  // hold 6 bytes, so one unit is written and the 2-byte literal record fills the rest.
  const Case cases[] = {
      {"literal record of 3", {0x02, 1, 2, 3}, 1, {1, 2, 3}},
      {"literal records of 128 and 1", concat({{0x7F}, iota(128), {0x00, 0xAA}}), 43,
       concat({iota(128), {0xAA}})},
      {"unit 2, count 1: the next record starts at the byte after the unit",
       concat({{0xA0, 0x00, 0x11, 0x22, 0x33}, fiftyTwo}), 18, concat({{0x11, 0x22}, fiftyTwo})},
      {"unit 1, count 300", {0x81, 0x2B, 0x07}, 100, Bytes(300, 0x07)},
      {"unit 3, count 4", {0xC0, 0x03, 1, 2, 3}, 4, repeat({1, 2, 3}, 4)},
      {"unit 4, count 3", {0xE0, 0x02, 1, 2, 3, 4}, 4, repeat({1, 2, 3, 4}, 3)},
      {"a run past the picture is cut to the whole units that fit, then records go on",
       {0xE0, 0x01, 9, 8, 7, 6, 0x01, 5, 4}, 2, {9, 8, 7, 6, 5, 4}},
      {"unit 1, count 8192, cut to the picture", {0x9F, 0xFF, 0x33}, 3, Bytes(9, 0x33)},
  };
  // Each record stream rides as plain literals with flag 0x40 and M set to its own length, so only
  // the run-length stage shapes the one-row picture.
  for (const Case& c : cases)
    expectDecodes({c.what,
                   entry(0x40, int32_t(c.runs.size()), uint16_t(c.width), 1, literalStream(c.runs)),
                   c.width, 1, c.pixels});
}

TEST(PictureCodec, DeltaRunsThroughRows) {
  // Flag 0x80 adds each byte to the one three before it across the whole buffer: the second row's
  // 1 1 1 becomes 11 6 6, and 12 + 255 wraps to 11. With 0xC0, run-length runs first, and its nine
  // 1s sum to 1 1 1 2 2 2 3 3 3.
  const DecodeCase cases[] = {
      {"two rows of one pixel", entry(0x80, 0, 1, 2, literalStream({10, 5, 5, 1, 1, 1})), 1, 2,
       {10, 5, 5, 11, 6, 6}},
      {"the sums do not restart at a row and wrap at 256",
       entry(0x80, 0, 2, 2, literalStream({10, 5, 5, 1, 1, 1, 1, 1, 1, 255, 0, 0})), 2, 2,
       {10, 5, 5, 11, 6, 6, 12, 7, 7, 11, 7, 7}},
      {"run-length, then delta", entry(0xC0, 3, 3, 1, literalStream({0x80, 0x08, 1})), 3, 1,
       {1, 1, 1, 2, 2, 2, 3, 3, 3}},
      {"other flag bits are ignored", entry(0x3F, 0, 1, 1, literalStream({1, 2, 3})), 1, 1, {1, 2, 3}},
  };
  for (const DecodeCase& c : cases) expectDecodes(c);
}

// Plain versions of the stages, to hold the decoder's chunked copies against: one byte at a
// time, straight from the tables.
Bytes plainLz(const Bytes& stream, size_t target) {
  Bytes out;
  size_t i = 0;
  // Starting at 8 makes the first pass read a flag byte before any item.
  int bit = 8;
  uint8_t flags = 0;
  // Runs until target bytes are out; stream.at throws instead of reading past the end of a short
  // stream.
  while (out.size() < target) {
    if (bit == 8) {
      flags = stream.at(i++);
      bit = 0;
    }
    const bool isCoded = flags & (0x80 >> bit++);
    const uint8_t u = stream.at(i++);
    if (!isCoded) {
      out.push_back(u);
      continue;
    }
    size_t distance, length;
    // Low bits 3 are taken as a literal run before the short-match rule, so a short match never
    // has length 5.
    if (u < 0x80 && (u & 3) == 3) {
      for (int k = 0; k < (u >> 2) + 9; ++k) out.push_back(stream.at(i++));
      continue;
    }
    if (u < 0x80) {
      distance = (u >> 2) + 1, length = (u & 3) + 2;
    } else if (u < 0xC0) {
      const uint8_t b = stream.at(i++);
      distance = ((u & 0x3F) << 4) + (b >> 4) + 1, length = (b & 0x0F) + 3;
    } else {
      const uint8_t b = stream.at(i++), c = stream.at(i++);
      distance = ((u & 0x3F) << 8) + b + 1;
      // 0xFD, 0xFE and 0xFF stand for the three long lengths; any other third byte gives c + 3, at
      // most 255.
      length = c == 0xFF ? 4096 : c == 0xFE ? 1024 : c == 0xFD ? 256 : c + 3;
    }
    // Copying one byte at a time lets a match overlap itself: with distance 1, every copied byte
    // is the one just written.
    for (size_t k = 0; k < length; ++k) out.push_back(out[out.size() - distance]);
  }
  // Drops what the last item wrote past target.
  out.resize(target);
  return out;
}

TEST(PictureCodec, LzCopiesMatchTheByteByByteRule) {
  // Random streams of every item kind, at every distance class and overlap.
  std::mt19937 rng(21);
  for (int round = 0; round < 200; ++round) {
    std::vector<Item> items{lit(uint8_t(rng()))};
    size_t written = 1;
    while (written < 3000) {
      // Distances never exceed what has been written, nor 16384, the farthest a long match
      // reaches: (0x3F << 8) + 255 + 1.
      const size_t reach = std::min<size_t>(written, 16384);
      switch (rng() % 5) {
        case 0: items.push_back(lit(uint8_t(rng()))); written += 1; break;
        case 1: {
          const size_t n = 9 + rng() % 32;
          // Puts n - 9 in the top six bits with low bits 3, the literal-run form, so n runs 9..40.
          Bytes run{uint8_t(((n - 9) << 2) | 3)};
          for (size_t k = 0; k < n; ++k) run.push_back(uint8_t(rng()));
          items.push_back(coded(run));
          written += n;
          break;
        }
        case 2: {
          const size_t d = 1 + rng() % std::min<size_t>(reach, 32), len = 2 + rng() % 3;
          items.push_back(coded({uint8_t(((d - 1) << 2) | (len - 2))}));
          written += len;
          break;
        }
        case 3: {
          const size_t d = 1 + rng() % std::min<size_t>(reach, 1024), len = 3 + rng() % 16;
          items.push_back(coded({uint8_t(0x80 | ((d - 1) >> 4)), uint8_t(((d - 1) & 15) << 4 | (len - 3))}));
          written += len;
          break;
        }
        default: {
          const size_t d = 1 + rng() % reach;
          // Lengths here are 256 (0xFD, about one time in eight) or 3..255; 0xFE and 0xFF are
          // never drawn.
          const uint8_t c = uint8_t(rng() % 8 == 0 ? 0xFD : rng() % 253);
          items.push_back(coded({uint8_t(0xC0 | ((d - 1) >> 8)), uint8_t((d - 1) & 0xFF), c}));
          written += c == 0xFD ? 256 : c + 3;
          break;
        }
      }
    }
    const Bytes stream = lzStream(items);
    // Room past written for the decoder's output, by kPictureSlack and kStageMargin, since the
    // chunked copies and a last overshooting item may write past the target.
    Bytes out(written + kPictureSlack + kStageMargin);
    std::string error;
    ASSERT_TRUE(lzDecode(stream, written, out.data(), &error)) << error;
    out.resize(written);
    ASSERT_EQ(out, plainLz(stream, written)) << round;
  }
}

TEST(PictureCodec, DeltaMatchesTheRunningSumsAtEveryLength) {
  std::mt19937 rng(5);
  // Lengths 0..100 cover buffers shorter than three bytes, which stay unchanged, and every
  // remainder of a length divided by 3.
  for (size_t n = 0; n <= 100; ++n) {
    Bytes coded(n);
    for (auto& b : coded) b = uint8_t(rng());
    Bytes want = coded;
    for (size_t k = 3; k < n; ++k) want[k] = uint8_t(want[k] + want[k - 3]);
    Bytes inPlace = coded;
    deltaDecode(inPlace);
    ASSERT_EQ(inPlace, want) << n;
    // Filled with 0xEE so any byte the two-argument form leaves unwritten fails the comparison.
    Bytes apart(n, 0xEE);
    deltaDecode(coded, apart.data());
    ASSERT_EQ(apart, want) << n;
  }
}

// ---- Malformed entries -----------------------------------------------------------------------

TEST(PictureCodec, MalformedEntriesAreRefused) {
  struct Case {
    const char* what;
    Bytes entry;
    std::string error;
  };
  // A flag byte and six literals: 7 stream bytes giving 6 output bytes, enough for 2x1 but three
  // short of 3x1.
  const Bytes six = literalStream({1, 2, 3, 4, 5, 6});
  // Worked numbers behind the messages: the entry holds 16 + 7 bytes, so it ends 7 bytes into an L
  // of 100. A 2x1 picture needs 6 bytes, which an M of 0 or 19 cannot fit. 0x04 at output 1
  // reaches 2 back. C0 00 FE copies 1024 bytes from output 1 into a 6-byte picture.
  const Case cases[] = {
      {"shorter than the header", Bytes(10, 0),
       "the picture entry has 10 bytes, less than its 16-byte header"},
      {"4 bytes a pixel", entry(0, 0, 1, 1, six, {}, 4),
       "the picture claims 4 bytes a pixel; pictures have 3"},
      {"no width", entry(0, 0, 0, 5, six), "the picture is 0x5 pixels"},
      {"absurd size", entry(0, 0, 65535, 65535, six),
       "the picture is 65535x65535 pixels, too large to be a picture"},
      {"negative L", entry(0, 0, 2, 1, six, -5), "the picture's LZ stream size -5 is negative"},
      {"file ends before L bytes", entry(0, 0, 2, 1, six, 100),
       "the picture entry ends 7 bytes into its LZ stream of 100"},
      {"no run-length size", entry(0x40, 0, 2, 1, six),
       "the picture's run-length size 0 does not fit its 2x1 pixels"},
      {"run-length size beyond 3 bytes a pixel byte", entry(0x40, 19, 2, 1, six),
       "the picture's run-length size 19 does not fit its 2x1 pixels"},
      {"stream far too short for its size", entry(0, 0, 1000, 1000, six),
       "the LZ stream of 7 bytes cannot yield the 3000000 it must"},
      {"run-length stream far too short for its size", entry(0x40, 1, 2000, 1000, literalStream({0x9F})),
       "the run-length stream of 1 bytes cannot yield the 6000000 it must"},
      {"only a flag byte", entry(0, 0, 1, 1, {0x00}), "the LZ stream ends after 0 of 3 bytes"},
      {"literals end early", entry(0, 0, 3, 1, six), "the LZ stream ends after 6 of 9 bytes"},
      {"flag byte missing after eight items", entry(0, 0, 3, 1, {0x00, 1, 2, 3, 4, 5, 6, 7, 8}),
       "the LZ stream ends after 8 of 9 bytes"},
      {"literal run cut short", entry(0, 0, 3, 1, {0x80, 0x03, 1, 2, 3}),
       "the LZ stream ends after 0 of 9 bytes"},
      {"medium match without its second byte", entry(0, 0, 1, 1, {0x40, 7, 0x80}),
       "the LZ stream ends after 1 of 3 bytes"},
      {"long match without its third byte", entry(0, 0, 1, 1, {0x40, 7, 0xC0, 0x00}),
       "the LZ stream ends after 1 of 3 bytes"},
      {"a match before the start", entry(0, 0, 1, 1, lzStream({lit(1), coded({0x04})})),
       "an LZ match at output byte 1 reaches 2 bytes back, before the start"},
      {"a match with nothing written", entry(0, 0, 1, 1, lzStream({coded({0x00})})),
       "an LZ match at output byte 0 reaches 1 bytes back, before the start"},
      {"overshoot past the slack", entry(0, 0, 2, 1, lzStream({lit(1), coded({0xC0, 0x00, 0xFE})})),
       "an LZ match of 1024 bytes at output byte 1 overshoots the 6 bytes by more than 256"},
      {"run-length literal cut short", entry(0x40, 3, 2, 1, literalStream({0x05, 1, 2})),
       "the run-length stream ends after 0 of 6 bytes"},
      {"run without its unit", entry(0x40, 3, 2, 1, literalStream({0xE0, 0x00, 1})),
       "the run-length stream ends after 0 of 6 bytes"},
      {"run-length stream ends early", entry(0x40, 3, 2, 1, literalStream({0x80, 0x02, 1})),
       "the run-length stream ends after 3 of 6 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled and copied before the call so each refusal is shown to leave the pixels and the width
    // as they were.
    Surface out(2, 2);
    out.fill(0x123456);
    const Surface before = out;
    std::string error;
    EXPECT_FALSE(decodePicture(c.entry, out, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(out.pixels, before.pixels);
    EXPECT_EQ(out.width, 2);
  }
}

// ---- The encoder -----------------------------------------------------------------------------

Surface picture(int w, int h, uint32_t seed, int kind) {
  Surface s(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = s.at(x, y);
      for (int c = 0; c < 3; ++c) {
        switch (kind) {
          case 0: p[c] = uint8_t(rng()); break;                                   // noise
          case 1: p[c] = uint8_t(40 * c + 7); break;                              // one colour
          case 2: p[c] = uint8_t(x + 2 * y + c); break;                           // gradient
          case 3: p[c] = uint8_t((x / 5 + y / 3) % 2 ? 200 : 30); break;          // blocks
          default: p[c] = uint8_t(x * 3 + y + c * 50 + int(rng() % 5)); break;   // photo-like
        }
      }
    }
  return s;
}

TEST(PictureEncoder, RoundTripsExactlyWithEveryStageChoice) {
  struct Size {
    int w, h;
  };
  const PictureStages stages[] = {PictureStages::Smallest, PictureStages::Lz, PictureStages::RunLength,
                                  PictureStages::Delta, PictureStages::DeltaRunLength};
  for (Size size : {Size{1, 1}, Size{3, 1}, Size{7, 5}, Size{64, 64}, Size{201, 37}})
    for (int kind = 0; kind < 5; ++kind)
      for (PictureStages st : stages) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " kind " << kind
                                        << " stages " << int(st));
        // The seed depends on kind and width, so each size and kind pair gets its own picture.
        const Surface in = picture(size.w, size.h, uint32_t(kind * 31 + size.w), kind);
        Bytes encoded;
        std::string error;
        // Each stage choice is forced in turn; Smallest leaves the choice to the encoder.
        ASSERT_TRUE(encodePicture(in, encoded, &error, {st, 16})) << error;
        Surface out;
        ASSERT_TRUE(decodePicture(encoded, out, &error)) << error;
        EXPECT_EQ(out.width, in.width);
        EXPECT_EQ(out.height, in.height);
        EXPECT_EQ(out.pixels, in.pixels);
      }
}

TEST(PictureEncoder, ChoosesTheSmallestEncodingAndCompresses) {
  struct Case {
    int kind;
    size_t atMost;  // bytes of the entry for a 320x240 picture (230400 bytes of pixels)
  };
  for (Case c : {Case{1, 600}, Case{2, 20000}, Case{3, 20000}, Case{4, 200000}}) {
    SCOPED_TRACE(c.kind);
    const Surface in = picture(320, 240, 5, c.kind);
    Bytes smallest;
    ASSERT_TRUE(encodePicture(in, smallest));
    // The default options must meet the bound and give an entry no larger than any single forced
    // stage choice.
    EXPECT_LE(smallest.size(), c.atMost);
    for (PictureStages st : {PictureStages::Lz, PictureStages::RunLength, PictureStages::Delta,
                             PictureStages::DeltaRunLength}) {
      Bytes one;
      ASSERT_TRUE(encodePicture(in, one, nullptr, {st, 64}));
      EXPECT_LE(smallest.size(), one.size()) << int(st);
    }
  }
}

TEST(PictureEncoder, StagesRoundTripOnLongRunsAndMatches) {
  // Runs and repeats longer than one item carries, at every distance class.
  std::mt19937 rng(3);
  // A 20000-byte run, a 3000-byte block repeated 3000 back, and then 20000 bytes each copied from
  // up to 16000 back, which calls for long-match distances.
  Bytes data = concat({Bytes(20000, 0x11), iota(3000), iota(3000), Bytes(5, 0x22), iota(700, 9)});
  for (int i = 0; i < 20000; ++i) data.push_back(data[data.size() - 1 - rng() % 16000]);
  const Bytes lz = lzEncode(data, 32);
  Bytes out(data.size() + kPictureSlack + kStageMargin);
  std::string error;
  ASSERT_TRUE(lzDecode(lz, data.size(), out.data(), &error)) << error;
  EXPECT_EQ(Bytes(out.begin(), out.begin() + long(data.size())), data);

  const Bytes runs = runLengthEncode(data);
  Bytes back(data.size() + kPictureSlack);
  ASSERT_TRUE(runLengthDecode(runs, data.size(), back.data(), &error)) << error;
  EXPECT_EQ(Bytes(back.begin(), back.begin() + long(data.size())), data);
  // The 20000-byte run alone makes the run-length output shorter than its input.
  EXPECT_LT(runs.size(), data.size());
}

// The run-length stage writes the records its rule picks: the unit whose run saves most (the
// smallest on a tie), only where it saves at least 2 bytes, counts capped at 8192.
TEST(PictureEncoder, RunLengthRecordsPickTheUnitThatSavesMost) {
  struct Case {
    const char* what;
    Bytes data, runs;
  };
  // Worked: 9000 bytes of 0x33 exceed the 8192 cap in unit 1, so unit 2 takes count 4500, written
  // B1 93 as (17 << 8) + 147 + 1. 20000 bytes in unit 4 give count 5000, written F3 87. Five 5s
  // cost a 3-byte record against 5 literal bytes, a saving of 2.
  const Case cases[] = {
      {"unit 1 beats its longer units on a tie-free run", Bytes(300, 0x07), {0x81, 0x2B, 0x07}},
      {"unit 1 is capped at 8192, so unit 2 takes the whole 9000",
       Bytes(9000, 0x33), {0xB1, 0x93, 0x33, 0x33}},
      {"units 1 and 2 capped, unit 3 leaves 2 bytes, unit 4 takes all 20000",
       Bytes(20000, 0x44), {0xF3, 0x87, 0x44, 0x44, 0x44, 0x44}},
      {"unit 3 three times, then the two bytes left as literals",
       {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}, {0xC0, 0x02, 1, 2, 3, 0x01, 1, 2}},
      {"a run saving nothing stays literal", {5, 5, 5, 9}, {0x03, 5, 5, 5, 9}},
      {"a run saving 1 stays literal", {5, 5, 5, 5, 9}, {0x04, 5, 5, 5, 5, 9}},
      {"a run saving 2 is a record", {5, 5, 5, 5, 5}, {0x80, 0x04, 5}},
      {"a literal, then a run", {9, 5, 5, 5, 5, 5}, {0x00, 9, 0x80, 0x04, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(runLengthEncode(c.data), c.runs) << c.what;
}

// The match finder keeps its tables from one encoding to the next: what an earlier picture
// left in them must not change a later picture's bytes.
TEST(PictureEncoder, AnEncodingDoesNotDependOnTheOnesBefore) {
  std::mt19937 rng(11);
  Bytes small = iota(300), large;
  for (int i = 0; i < 60000; ++i) large.push_back(uint8_t(rng() % 7));
  // Encodes small, then large, then each again; a changed result after large shows state left
  // behind by a larger input.
  const Bytes first = lzEncode(small, 32);
  const Bytes largeFirst = lzEncode(large, 32);
  EXPECT_EQ(lzEncode(small, 32), first);
  EXPECT_EQ(lzEncode(large, 32), largeFirst);
  EXPECT_EQ(lzEncode(small, 32), first);
}

TEST(PictureEncoder, RefusesWhatThePictureFormatCannotHold) {
  struct Case {
    Surface in;
    std::string error;
  };
  Surface broken(2, 2);
  // Five bytes where 2x2 needs 12, so the size check refuses it.
  broken.pixels.resize(5);
  const Case cases[] = {
      {Surface(0, 3), "a 0x3 picture is empty"},
      {Surface(70000, 1), "a 70000x1 picture is wider or taller than 65535 pixels"},
      {broken, "the 2x2 picture holds 5 bytes, not 12"},
  };
  for (const Case& c : cases) {
    Bytes out;
    std::string error;
    EXPECT_FALSE(encodePicture(c.in, out, &error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(PictureCodec, EveryTruncationOfAnEntryIsRefused) {
  // Cut anywhere, an encoded picture is refused, never read past: once with the header's L as
  // it was (the entry ends before L bytes), once with L cut too (the stream itself ends early;
  // only a cut that drops bytes the picture does not need may still decode, and exactly).
  const Surface in = picture(24, 8, 9, 4);
  for (PictureStages st : {PictureStages::Lz, PictureStages::DeltaRunLength}) {
    Bytes encoded;
    ASSERT_TRUE(encodePicture(in, encoded, nullptr, {st, 16}));
    // n stops short of the full entry, so every cut drops at least one byte.
    for (size_t n = 0; n < encoded.size(); ++n) {
      SCOPED_TRACE(n);
      Bytes cut(encoded.begin(), encoded.begin() + long(n));
      Surface out;
      EXPECT_FALSE(decodePicture(cut, out));
      // Below the 16-byte header there is no L field to rewrite.
      if (n < kPictureHeaderSize) continue;
      const uint32_t lz = uint32_t(n - kPictureHeaderSize);
      // Rewrites bytes 4..7, where entry() puts L, low byte first, to the number of stream bytes
      // that remain.
      for (int i = 0; i < 4; ++i) cut[4 + i] = uint8_t(lz >> (8 * i));
      // A success is accepted here only with the input's exact pixels.
      if (decodePicture(cut, out)) {
        EXPECT_EQ(out.pixels, in.pixels);
      }
    }
  }
}

}  // namespace
}  // namespace corvid
