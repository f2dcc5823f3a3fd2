// The WADY decoders on files written from the format's tables, the encoder's round trips, and
// the files the decoders refuse.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sound/wady.h"
#include "sound/wady_encoder.h"
#include "sound/wav_file.h"
#include "sound/wady_fixture.h"

namespace corvid {
namespace {

using testing::byteCodeFile;
using testing::packedBlock;
using testing::packedMono;
using testing::wadyBytes;
using testing::WadyFields;

// Builds a one-byte packed code: the low bit set marks a one-sample code and bits 1 to 7 carry c.
// So one(3) is 0x07 and one(64) is 0x81.
uint8_t one(int c) { return uint8_t(c << 1 | 1); }
// Builds a little-endian two-byte run code from the target's top 12 bits, the run index in bits 1
// to 3 and a clear low bit. For example, run(4096, 7) gives 0x100E, written as 0x0E then 0x10, and
// a target that is not a multiple of 16 loses its low four bits.
std::vector<uint8_t> run(int16_t target, int runIndex) {
  const uint16_t w = uint16_t(uint16_t(target) & 0xFFF0) | uint16_t(runIndex << 1);
  return {uint8_t(w), uint8_t(w >> 8)};
}
std::vector<uint8_t> cat(std::vector<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Decodes either variant and returns the samples. A refusal is recorded as a non-fatal failure
// carrying the decoder's message, and whatever the samples hold is still returned.
std::vector<int16_t> decodeOk(const std::vector<uint8_t>& file) {
  DecodedSound sound;
  std::string error;
  EXPECT_TRUE(decodeWadyFile(file, sound, error)) << error;
  return sound.samples;
}

TEST(WadyPacked, OneByteCodesSetOrMoveTheRunningValue) {
  struct Case {
    int16_t first;
    std::vector<uint8_t> codes;
    std::vector<int16_t> samples;
  } cases[] = {
      {500, {0x81}, {500, 0}},                       // c = 64: absolute 0
      {500, {0xC1}, {500, -32768}},                  // c = 96
      {500, {0xFF}, {500, -1024}},                   // c = 127
      {500, {one(95)}, {500, 31744}},                // c = 95
      {500, {one(3), one(35), one(0)}, {500, 512, 500, 500}},  // +12, -12, +0
      {32000, {one(31)}, {32000, -25536}},           // +8000 wraps to 16 bits
      {-32000, {one(63)}, {-32000, 25536}},          // -8000 wraps
  };
  // Each file holds one code for each sample after the first, so the code count is the codes'
  // size. Absolute codes give (c - 64) × 1024 wrapped to 16 bits: c = 96 gives 32768, read as
  // -32768, and c = 127 gives 64512, read as -1024. Likewise 32000 + 8000 = 40000 reads as 40000 -
  // 65536 = -25536.
  for (const Case& c : cases)
    EXPECT_EQ(decodeOk(packedMono(int32_t(c.codes.size()), c.first, c.codes, c.samples.size())),
              c.samples);
}

TEST(WadyPacked, RunCodesInterpolateTowardsTheirTarget) {
  // Run index 7: 256 samples from 0 ending exactly at 4096.
  std::vector<int16_t> want{0};
  // The step is 4096 / 256 = 16, so sample k sits at 16k and the last sample lands exactly on the
  // target.
  for (int k = 1; k <= 256; ++k) want.push_back(int16_t(16 * k));
  EXPECT_EQ(decodeOk(packedMono(1, 0, run(4096, 7), 257)), want);
  // Every run length, each from the target of the one before, then a delta from the target.
  const int lengths[8] = {3, 4, 5, 6, 8, 16, 32, 256};
  for (int r = 0; r < 8; ++r) {
    const int n = lengths[r];
    // Two codes: a run to -32n with index r, then +12 from its target, giving n + 2 samples. Every
    // target -32n is a multiple of 16, so the run code keeps it whole and each run step is -32.
    const std::vector<int16_t> s = decodeOk(packedMono(2, 0, cat({run(int16_t(-32 * n), r), {one(3)}}), size_t(n) + 2));
    ASSERT_EQ(s.size(), size_t(n) + 2) << "run index " << r;
    EXPECT_EQ(s[1], -32) << r;
    EXPECT_EQ(s[size_t(n)], -32 * n) << r;
    EXPECT_EQ(s[size_t(n) + 1], -32 * n + 12) << r;
  }
  // The count counts codes: one run code is one code however many samples it gives.
  EXPECT_EQ(decodeOk(packedMono(2, 0, cat({run(96, 0), run(0, 0)}), 7)),
            (std::vector<int16_t>{0, 32, 64, 96, 64, 32, 0}));
}

TEST(WadyPacked, TheRunningValueResetsBeforeCodeCountMinus300) {
  std::vector<uint8_t> codes(301, one(3));  // +12 each
  // With 301 codes of +12 after a first sample of 1000, 301 - 300 = 1, so the value resets to 0
  // before the second code.
  const std::vector<int16_t> s = decodeOk(packedMono(301, 1000, codes, 302));
  EXPECT_EQ(s[1], 1012);
  EXPECT_EQ(s[2], 12);  // code 1 = 301 - 300 starts from 0
  EXPECT_EQ(s[301], 300 * 12);
  // With fewer than 300 codes nothing resets.
  std::vector<uint8_t> few(299, one(3));
  // Here 299 - 300 is negative, so no code index matches and the last sample is 1000 + 299 × 12 =
  // 4588.
  EXPECT_EQ(decodeOk(packedMono(299, 1000, few, 300)).back(), 1000 + 299 * 12);
}

TEST(WadyPacked, StereoBlocksLieAt52And56PlusL) {
  const std::vector<uint8_t> left = packedBlock(3, 100, {one(3), 0x81, one(0)});  // 100 112 0 0
  const std::vector<uint8_t> right = packedBlock(1, 0, run(-96, 0));              // 0 -32 -64 -96
  // The i32 ahead of the left block is L: the left block's length minus 4, plus the gap. So the
  // right block starts gap bytes after the left one ends, and the decoder must skip the 0x55
  // filler using L alone.
  for (int gap : {0, 4, 9}) {
    WadyFields f;
    f.formatChannels = 2;
    f.pcmSize = 4 * 2 * 2;
    ByteWriter l;
    l.i32(int32_t(left.size()) - 4 + gap);
    const std::vector<uint8_t> data =
        cat({l.take(), left, std::vector<uint8_t>(size_t(gap), 0x55), right});
    EXPECT_EQ(decodeOk(wadyBytes(f, data)),
              (std::vector<int16_t>{100, 0, 112, -32, 0, -64, 0, -96}))
        << "gap " << gap;
  }
}

// Absolute byte codes give (b - 0x80) × 512 wrapped to 16 bits: 0xBF gives 32256, 0xC0 gives 32768
// (read as -32768) and 0xFF gives 65024 (read as -512). In the stereo file, the left channel's
// 32256 + 40000 = 72256 reads as 6720.
TEST(WadyByteCodes, CodesAreScaledDeltasOrAbsoluteValues) {
  // Scale 2: 0x80 -> 0, +B[1] = +4, B[64] = 0 leaves it, B[65] = -2 -> -4, 0xBF, 0xC0, +2000.
  EXPECT_EQ(decodeOk(byteCodeFile(2, 1, 8000, {0x80, 1, 64, 65, 0xBF, 0xC0, 63, 0xFF})),
            (std::vector<int16_t>{0, 4, 4, 0, 32256, -32768, -30768, -512}));
  // Stereo: interleaved, each channel with its own state; scale 40 deltas wrap to 16 bits.
  EXPECT_EQ(decodeOk(byteCodeFile(40, 2, 8000, {0xBF, 0xC0, 63, 127, 63, 127})),
            (std::vector<int16_t>{32256, -32768, 6720, -7232, -18816, 18304}));
}

TEST(WadyByteCodes, DecodeBytesTurnsSilentButKeepsItsStates) {
  const uint8_t codes[] = {0x90, 5, 5};
  std::array<int16_t, 2> states{};
  int16_t out[3];
  // With the last argument true every output sample is 0, yet the state still follows the codes.
  // 0x90 sets it to (0x90 - 0x80) × 512 = 8192, and the two code-5 deltas add the remaining 20.
  decodeBytes(codes, out, 1, states, 1, 3, true);
  EXPECT_EQ(std::vector<int16_t>(out, out + 3), (std::vector<int16_t>{0, 0, 0}));
  EXPECT_EQ(states[0], 16 * 512 + 20);
}

TEST(WadyHeaderRule, ByteCodesOnlyWhenTheSizesAgree) {
  WadyHeader h;
  h.channels = 2;
  h.frames = 10;
  h.codeSize = 20;
  h.pcmSize = 40;
  // The sizes agree: 10 frames × 2 channels = 20 codes, and 40 is two bytes for each of them. A
  // pcmSize of 41 breaks that.
  EXPECT_TRUE(isByteCodeHeader(h));
  h.pcmSize = 41;
  EXPECT_FALSE(isByteCodeHeader(h));
  // A fresh header leaves codeSize and frames at 0, as the encoder test below expects of packed
  // files, so a pcmSize of 400 still reads as packed.
  h = WadyHeader{};
  h.channels = 1;
  h.pcmSize = 400;  // packed files carry 0 at offsets 12 and 16
  EXPECT_FALSE(isByteCodeHeader(h));
}

TEST(WadyMalformed, FilesThatAreRefused) {
  // One +12 code from 0 gives two samples and a PCM size of 4. The cases below patch that size at
  // offset 20 to 6, 2, 3 and -2 (0xFFFFFFFE), the channel count at offset 34 and the code count at
  // offset 52.
  const std::vector<uint8_t> good = packedMono(1, 0, {one(3)}, 2);
  auto with = [](std::vector<uint8_t> b, size_t at, std::vector<uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
    return b;
  };
  const std::vector<uint8_t> codes = byteCodeFile(1, 1, 8000, {1, 2, 3, 4});
  WadyFields stereo;
  stereo.formatChannels = 2;
  // Eight PCM bytes for two channels. The case built from it puts L = 0x40 = 64 ahead of only
  // three code bytes, so the right block would start far past the end.
  stereo.pcmSize = 8;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"bad magic", with(good, 0, {'W', 'A', 'V', 'E'})},
      {"three channels", with(good, 34, {3, 0})},
      {"no channels", with(good, 34, {0, 0})},
      {"PCM size larger than the codes give", with(good, 20, {6, 0, 0, 0})},
      {"PCM size smaller than the codes give", with(good, 20, {2, 0, 0, 0})},
      {"odd PCM size", with(good, 20, {3, 0, 0, 0})},
      {"negative PCM size", with(good, 20, {0xFE, 0xFF, 0xFF, 0xFF})},
      {"code count past the end", with(good, 52, {50, 0, 0, 0})},
      {"block cut short", std::vector<uint8_t>(good.begin(), good.begin() + 54)},
      {"run code cut in half", packedMono(1, 0, {0x00}, 4)},
      {"negative code count", with(good, 52, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"second block past the end", wadyBytes(stereo, {0x40, 0, 0, 0, 1, 2, 3})},
      {"byte codes past the end", std::vector<uint8_t>(codes.begin(), codes.end() - 1)},
  };
  for (const Case& c : cases) {
    DecodedSound sound;
    std::string error;
    EXPECT_FALSE(decodeWadyFile(c.bytes, sound, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // A byte-code file with three channels reads as byte codes and is refused.
  DecodedSound sound;
  std::string error;
  std::vector<uint8_t> three = byteCodeFile(1, 1, 8000, {1, 2, 3, 4, 5, 6});
  // Six codes, two frames and twelve PCM bytes agree for three channels. The header rule therefore
  // takes the file as byte codes, and the decoder must still refuse the channel count.
  three[6] = 3;
  three[12] = 6;
  three[16] = 2;
  three[20] = 12;
  EXPECT_FALSE(decodeWadyFile(three, sound, error));
}

// ---- The encoder -------------------------------------------------------------------------------

PcmSound testSound(int channels, int rate, size_t frames) {
  PcmSound pcm{channels, rate, {}};
  for (size_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) {
      const double t = double(f) / rate;
      // The first two thirds of the frames carry a 9000-peak sine (330 Hz on channel 0, 440 Hz on
      // channel 1) and the rest are silence. With one frame, 1 × 2 / 3 is 0, so that sound is
      // silent.
      const double v = f < frames * 2 / 3 ? 9000 * std::sin(2 * M_PI * (330 + 110 * c) * t) : 0;
      pcm.samples.push_back(int16_t(std::lround(v)));
    }
  return pcm;
}

int maxError(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  int worst = 0;
  // Compares only up to the shorter length; callers check the sizes first. The subtraction happens
  // in int, so 32767 against -32768 gives 65535 without overflow.
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

TEST(WadyEncoder, PackedAndByteCodeFilesDecodeCloseToTheirSource) {
  for (int channels : {1, 2}) {
    // The counts 250 and 301 lie on either side of the 300 codes where the packed reset begins.
    // One frame is the shortest input, since an empty sound is refused below.
    for (size_t frames : {size_t(1), size_t(250), size_t(301), size_t(9000)}) {
      const PcmSound pcm = testSound(channels, 22050, frames);
      std::vector<uint8_t> packed, codes;
      std::string error;
      ASSERT_TRUE(encodePackedWady(pcm, packed, error)) << error;
      ASSERT_TRUE(encodeByteCodeWady(pcm, 0, codes, error)) << error;
      WadyHeader h;
      ASSERT_TRUE(readWadyHeader(packed, h, error));
      EXPECT_EQ(h.codeSize, 0);
      EXPECT_EQ(h.frames, 0);
      EXPECT_FALSE(isByteCodeHeader(h));
      ASSERT_TRUE(readWadyHeader(codes, h, error));
      EXPECT_TRUE(isByteCodeHeader(h));
      const std::vector<int16_t> a = decodeOk(packed), b = decodeOk(codes);
      ASSERT_EQ(a.size(), pcm.samples.size()) << channels << " " << frames;
      ASSERT_EQ(b.size(), pcm.samples.size());
      EXPECT_LE(maxError(a, pcm.samples), 300) << channels << " " << frames;
      EXPECT_LE(maxError(b, pcm.samples), 300) << channels << " " << frames;
    }
  }
  // Silence packs into runs.
  PcmSound quiet{1, 22050, std::vector<int16_t>(22050, 0)};
  std::vector<uint8_t> packed;
  std::string error;
  ASSERT_TRUE(encodePackedWady(quiet, packed, error));
  // One byte for each of the 22050 samples would alone take 22050 bytes, so staying under 1000
  // needs run codes.
  EXPECT_LT(packed.size(), 1000u);
  EXPECT_EQ(decodeOk(packed), quiet.samples);
}

// Whether `code` is the first of the codes whose value lies nearest `want`; `valueOf` gives a
// code's value.
template <typename ValueOf>
bool firstOfTheNearest(int code, int codes, int want, ValueOf valueOf) {
  // Only a strictly nearer value replaces best, so on a tie the earliest code wins; code 0 is the
  // starting guess.
  int best = 0;
  for (int c = 1; c < codes; ++c)
    if (std::abs(valueOf(c) - want) < std::abs(valueOf(best) - want)) best = c;
  return code == best;
}

// Reduces v modulo 65536 into the int16_t range through unsigned, matching the decoders' wrap:
// 40000 becomes -25536.
int16_t wrap(int v) { return int16_t(uint16_t(unsigned(v))); }

// Every one-sample code either encoder writes is the first of the codes nearest its sample, on
// noise that crosses the 16-bit edges, where the steps wrap.
TEST(WadyEncoder, EachCodeIsTheFirstOfTheNearest) {
  const WadyTables& t = wadyTables();
  PcmSound pcm{1, 22050, {}};
  uint32_t seed = 12345;
  for (int i = 0; i < 300; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int16_t noise = int16_t(seed >> 16);
    // In every 50 samples, the first 10 sit within 1999 of +31500 or -31500, alternating sign from
    // one burst to the next. Sums beyond either 16-bit end wrap; the other 40 samples are raw
    // noise.
    pcm.samples.push_back(i % 50 < 10 ? int16_t(noise % 2000 + (i % 20 < 10 ? 31500 : -31500)) : noise);
  }
  std::vector<uint8_t> codes, packed;
  std::string error;
  ASSERT_TRUE(encodeByteCodeWady(pcm, 0, codes, error)) << error;
  WadyHeader h;
  ASSERT_TRUE(readWadyHeader(codes, h, error));
  int16_t state = 0;
  for (size_t f = 0; f < pcm.samples.size(); ++f) {
    const int code = codes[kWadyHeaderSize + f];
    auto valueOf = [&](int b) {
      // Codes from 128 set (b - 128) × 512. The rest add the header's scale times the table step
      // to the running state, and both results wrap to 16 bits.
      return b >= 128 ? wrap((b - 128) * 512) : wrap(state + h.scale * t.byteDelta[size_t(b)]);
    };
    ASSERT_TRUE(firstOfTheNearest(code, 256, pcm.samples[f], valueOf)) << f;
    // The state follows the decoded value, not the source sample, as the decoder's own state
    // would.
    state = valueOf(code);
  }

  // Packed, mono: 4 zero bytes, the code count and the first sample after the header, then
  // codes; fewer than 301 samples, so no reset to 0 falls among them.
  ASSERT_TRUE(encodePackedWady(pcm, packed, error)) << error;
  size_t at = kWadyHeaderSize + 10;
  int16_t cur = pcm.samples[0];
  size_t sample = 1, checked = 0;
  while (sample < pcm.samples.size()) {
    ASSERT_LT(at, packed.size());
    const uint8_t b = packed[at];
    if ((b & 1) == 0) {  // a run to a target
      ASSERT_LT(at + 1, packed.size());
      // Runs are not checked: the value jumps to the target, and the run length for the index
      // skips the samples the run covers.
      const uint16_t w = uint16_t(b | packed[at + 1] << 8);
      cur = int16_t(w & 0xFFF0);
      sample += size_t(t.runLength[(w >> 1) & 7]);
      at += 2;
      continue;
    }
    const int code = b >> 1;
    auto valueOf = [&](int c) {
      // Codes from 64 set (c - 64) × 1024; the rest add the packed table's step to cur.
      return c >= 64 ? wrap((c - 64) * 1024) : wrap(cur + t.packedDelta[size_t(c)]);
    };
    ASSERT_TRUE(firstOfTheNearest(code, 128, pcm.samples[sample], valueOf)) << sample;
    cur = valueOf(code);
    ++sample;
    ++at;
    ++checked;
  }
  // More than 200 of the 299 later samples must come from one-sample codes, so runs cannot pass
  // the test by covering the noise.
  EXPECT_GT(checked, 200u);
}

// What a packed file gives is encoded again exactly, runs and the reset before the last 300
// codes included, so that a sound taken out of a title and built again keeps every sample.
TEST(WadyEncoder, PackedSoundsOfPackedFilesComeBackExactly) {
  struct Case {
    int channels, frames;
  };
  for (const Case c : {Case{1, 120}, Case{2, 200}, Case{1, 301}, Case{1, 2000}, Case{2, 1500}}) {
    SCOPED_TRACE(std::to_string(c.channels) + " x " + std::to_string(c.frames));
    PcmSound source{c.channels, 22050, {}};
    for (int f = 0; f < c.frames; ++f)
      for (int ch = 0; ch < c.channels; ++ch)
        source.samples.push_back(int16_t(9000 * std::sin(f * 0.02 * (ch + 1)) + (f / 40 % 2) * 3000));
    std::vector<uint8_t> first, second;
    std::string error;
    DecodedSound decoded, again;
    ASSERT_TRUE(encodePackedWady(source, first, error) && decodePackedFile(first, decoded, error))
        << error;
    // The decoded samples, not the source, feed the second encoding, and its decode must match
    // them exactly.
    const PcmSound pcm{decoded.channels, decoded.framesPerSecond, decoded.samples};
    ASSERT_TRUE(encodePackedWady(pcm, second, error) && decodePackedFile(second, again, error))
        << error;
    EXPECT_TRUE(again.samples == decoded.samples);
  }
}

TEST(WadyEncoder, RefusesWhatCannotBeEncoded) {
  std::vector<uint8_t> out;
  std::string error;
  // The packed encoder refuses three channels and an empty sound. The byte-code encoder refuses a
  // second argument of 3 and a 48000 Hz stereo sound.
  EXPECT_FALSE(encodePackedWady(PcmSound{3, 22050, {1, 2, 3}}, out, error));
  EXPECT_FALSE(encodePackedWady(PcmSound{1, 22050, {}}, out, error));
  EXPECT_FALSE(encodeByteCodeWady(PcmSound{1, 22050, {1, 2, 3}}, 3, out, error));
  EXPECT_FALSE(encodeByteCodeWady(PcmSound{2, 48000, {1, 2}}, 0, out, error));
}

TEST(WavFile, RoundTripsAndRefusesOtherFormats) {
  const PcmSound pcm = testSound(2, 11025, 100);
  PcmSound back;
  std::string error;
  ASSERT_TRUE(parseWav(writeWav(pcm), back, error)) << error;
  EXPECT_EQ(back.samples, pcm.samples);
  EXPECT_EQ(back.channels, 2);
  EXPECT_EQ(back.framesPerSecond, 11025);
  std::vector<uint8_t> eightBit = writeWav(pcm);
  eightBit[34] = 8;
  EXPECT_FALSE(parseWav(eightBit, back, error));
  EXPECT_FALSE(parseWav(std::vector<uint8_t>(20, 0), back, error));
  // Found by fuzzing: a rate near the top of the field's range made writing overflow.
  const PcmSound fast = testSound(2, 2'000'000'000, 3);
  ASSERT_TRUE(parseWav(writeWav(fast), back, error)) << error;
  EXPECT_EQ(back.framesPerSecond, 2'000'000'000);
}

}  // namespace
}  // namespace corvid
