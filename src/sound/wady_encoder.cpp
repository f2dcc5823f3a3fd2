#include "sound/wady_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "data/byte_writer.h"
#include "data/untraced.h"
#include "sound/wady.h"

namespace corvid {

namespace {

constexpr int kRunTolerance = 48;        // largest error a run may leave on any sample
constexpr size_t kTailCodes = 300;       // the last codes, after the decoder's reset to 0

int16_t wrap16(int32_t v) { return int16_t(uint16_t(uint32_t(v))); }

WadyHeader baseHeader(const PcmSound& pcm) {
  WadyHeader h;
  h.channels = uint16_t(pcm.channels);
  h.framesPerSecond = pcm.framesPerSecond;
  h.format.channels = uint16_t(pcm.channels);
  h.format.framesPerSecond = uint32_t(pcm.framesPerSecond);
  h.format.blockAlign = uint16_t(2 * pcm.channels);
  h.format.bytesPerSecond = uint32_t(pcm.framesPerSecond) * h.format.blockAlign;
  return h;
}

bool checkPcm(const PcmSound& pcm, std::string& error) {
  if (pcm.channels != 1 && pcm.channels != 2) {
    error = "only mono and stereo sounds can be encoded";
    return false;
  }
  if (pcm.framesPerSecond <= 0) {
    error = "the sound has no sample rate";
    return false;
  }
  if (pcm.samples.empty()) {
    error = "the sound holds no samples";
    return false;
  }
  return true;
}

// ---- Packed ------------------------------------------------------------------------------------

// The one-byte code whose decoded value lies closest to `want`, and that value.
CORVID_UNTRACED uint8_t bestOneByteCode(int16_t cur, int want, int16_t& value) {
  const WadyTables& t = wadyTables();
  int bestErr = INT32_MAX;
  uint8_t best = 1;
  for (int c = 0; c < 128; ++c) {
    const int16_t v = c >= 64 ? wrap16((c - 64) * 1024) : wrap16(cur + t.packedDelta[size_t(c)]);
    const int err = std::abs(v - want);
    if (err < bestErr) {
      bestErr = err;
      best = uint8_t(c << 1 | 1);
      value = v;
    }
  }
  return best;
}

// Whether the run of `n` samples from `cur` to `target` lies within the tolerance of s[0..n).
CORVID_UNTRACED bool runFits(const int16_t* s, size_t stride, int16_t cur, int16_t target, int n) {
  const float step = float(target - cur) / float(n);
  float x = cur;
  for (int k = 0; k < n; ++k) {
    x += step;
    if (std::abs(int(int16_t(x)) - s[size_t(k) * stride]) > kRunTolerance) return false;
  }
  return true;
}

int16_t runTarget(int sample) { return int16_t(std::clamp(sample + 8, -32768, 32767) & ~0xF); }

// One channel's block: 4 zero bytes, the code count, the first sample, the codes. Codes
// before the last 300 may be runs; the last 300 give one sample each, so that the decoder's
// reset to 0 before code count - 300 falls on the first of them.
std::vector<uint8_t> packChannel(const int16_t* s, size_t stride, size_t n) {
  const WadyTables& t = wadyTables();
  std::vector<uint8_t> codes;
  size_t count = 0;
  int16_t cur = s[0];
  const size_t rest = n - 1;
  const size_t head = rest >= kTailCodes ? rest - kTailCodes : rest;
  size_t i = 1;
  while (i <= head) {
    int chosen = -1;
    for (int r = 0; r < 8; ++r) {
      const int len = t.runLength[size_t(r)];
      if (i + size_t(len) - 1 > head) break;
      const int16_t target = runTarget(s[(i + size_t(len) - 1) * stride]);
      if (!runFits(s + i * stride, stride, cur, target, len)) break;
      chosen = r;
    }
    if (chosen >= 0) {
      const int len = t.runLength[size_t(chosen)];
      const int16_t target = runTarget(s[(i + size_t(len) - 1) * stride]);
      const uint16_t w = uint16_t(uint16_t(target) & 0xFFF0) | uint16_t(chosen << 1);
      codes.push_back(uint8_t(w));
      codes.push_back(uint8_t(w >> 8));
      cur = target;
      i += size_t(len);
    } else {
      codes.push_back(bestOneByteCode(cur, s[i * stride], cur));
      ++i;
    }
    ++count;
  }
  if (rest >= kTailCodes) cur = 0;
  for (; i <= rest; ++i, ++count) codes.push_back(bestOneByteCode(cur, s[i * stride], cur));
  ByteWriter w;
  w.u32(0);
  w.i32(int32_t(count));
  w.i16(s[0]);
  w.bytes(codes);
  return w.take();
}

// ---- Packed, exactly -------------------------------------------------------------------------

// The one-byte code that gives exactly `want` from `cur` (the first such code), or -1.
int exactOneByteCode(int16_t cur, int16_t want) {
  const WadyTables& t = wadyTables();
  for (int c = 0; c < 128; ++c) {
    const int16_t v = c >= 64 ? wrap16((c - 64) * 1024) : wrap16(cur + t.packedDelta[size_t(c)]);
    if (v == want) return c;
  }
  return -1;
}

// Whether a run from `cur` to `target` gives exactly s[0..n), in the decoder's arithmetic.
CORVID_UNTRACED bool runExact(const int16_t* s, size_t stride, int16_t cur, int16_t target, int n) {
  const float step = float(target - cur) / float(n);
  float x = cur;
  for (int k = 0; k < n; ++k) {
    x += step;
    if (int16_t(x) != s[size_t(k) * stride]) return false;
  }
  return true;
}

// The codes that give samples s[1..end) exactly from s[0], appended to `codes` (their number
// added to `count`); false when none do. The walk goes over the positions with every decoder
// value reachable there (a run leaves its target, which its last sample need not equal), and
// keeps the first way found to each value.
bool exactHead(const int16_t* s, size_t stride, size_t end, std::vector<uint8_t>& codes,
               size_t& count) {
  const WadyTables& t = wadyTables();
  struct Way {
    size_t from = 0;        // the position the code started at
    int16_t fromValue = 0;  // the decoder's value there
    uint16_t code = 0;      // a one-byte code, or a run's two bytes
    bool run = false;
  };
  std::vector<std::map<int16_t, Way>> reach(end + 1);
  reach[1].emplace(s[0], Way{});
  for (size_t p = 1; p < end; ++p) {
    for (const auto& [cur, way] : reach[p]) {
      const int c = exactOneByteCode(cur, s[p * stride]);
      if (c >= 0) reach[p + 1].emplace(s[p * stride], Way{p, cur, uint16_t(c << 1 | 1), false});
      for (int r = 0; r < 8; ++r) {
        const size_t len = size_t(t.runLength[size_t(r)]);
        if (p + len > end) break;
        const int last = s[(p + len - 1) * stride] & ~0xF;
        for (int target = last - 16; target <= last + 16; target += 16) {
          if (target < -32768 || target > 32767 ||
              !runExact(s + p * stride, stride, cur, int16_t(target), int(len)))
            continue;
          reach[p + len].emplace(int16_t(target),
                                 Way{p, cur, uint16_t(uint16_t(target) | uint16_t(r << 1)), true});
        }
      }
    }
  }
  if (end > 1 && reach[end].empty()) return false;
  std::vector<Way> ways;
  int16_t value = end > 1 ? reach[end].begin()->first : s[0];
  for (size_t p = end; p > 1;) {
    const Way& way = reach[p].at(value);
    ways.push_back(way);
    value = way.fromValue;
    p = way.from;
  }
  for (auto it = ways.rbegin(); it != ways.rend(); ++it) {
    codes.push_back(uint8_t(it->code));
    if (it->run) codes.push_back(uint8_t(it->code >> 8));
    ++count;
  }
  return true;
}

// A channel block whose codes give the samples exactly, in the layout packChannel writes: from
// 301 samples on, the last 300 are one-byte codes after the decoder's reset to 0.
bool packChannelExact(const int16_t* s, size_t stride, size_t n, std::vector<uint8_t>& block) {
  std::vector<uint8_t> codes;
  size_t count = 0;
  const size_t rest = n - 1;
  const size_t headEnd = rest >= kTailCodes ? n - kTailCodes : n;
  if (!exactHead(s, stride, headEnd, codes, count)) return false;
  int16_t cur = 0;
  for (size_t i = headEnd; i < n; ++i, ++count) {
    const int c = exactOneByteCode(cur, s[i * stride]);
    if (c < 0) return false;
    codes.push_back(uint8_t(c << 1 | 1));
    cur = s[i * stride];
  }
  ByteWriter w;
  w.u32(0);
  w.i32(int32_t(count));
  w.i16(s[0]);
  w.bytes(codes);
  block = w.take();
  return true;
}

// ---- Byte codes --------------------------------------------------------------------------------

CORVID_UNTRACED uint8_t bestByteCode(int16_t state, int want, int scale, int16_t& value) {
  const std::array<int16_t, 128>& delta = wadyTables().byteDelta;
  int bestErr = INT32_MAX;
  uint8_t best = 64;
  for (int b = 0; b < 256; ++b) {
    const int16_t v = b >= 128 ? wrap16((b - 128) * 512) : wrap16(state + scale * delta[size_t(b)]);
    const int err = std::abs(v - want);
    if (err < bestErr) {
      bestErr = err;
      best = uint8_t(b);
      value = v;
    }
  }
  return best;
}

// The smallest scale whose largest delta (1000 x scale) follows the steepest step of the sound.
int chooseScale(const PcmSound& pcm) {
  int steepest = 0;
  const size_t c = size_t(pcm.channels);
  for (size_t i = c; i < pcm.samples.size(); ++i)
    steepest = std::max(steepest, std::abs(pcm.samples[i] - pcm.samples[i - c]));
  return std::clamp((steepest + 999) / 1000, 1, 255);
}

}  // namespace

bool encodePackedWady(const PcmSound& pcm, std::vector<uint8_t>& out, std::string& error) {
  if (!checkPcm(pcm, error)) return false;
  const size_t frames = pcm.samples.size() / size_t(pcm.channels);
  WadyHeader h = baseHeader(pcm);
  h.pcmSize = int32_t(frames * size_t(pcm.channels) * 2);
  std::vector<std::vector<uint8_t>> blocks(size_t(pcm.channels));
  bool exact = true;
  for (size_t c = 0; c < blocks.size() && exact; ++c)
    exact = packChannelExact(pcm.samples.data() + c, size_t(pcm.channels), frames, blocks[c]);
  for (size_t c = 0; c < blocks.size() && !exact; ++c)
    blocks[c] = packChannel(pcm.samples.data() + c, size_t(pcm.channels), frames);
  ByteWriter w;
  w.bytes(writeWadyHeader(h));
  // The second block starts at 56 + L, right after the first one (which starts at 52).
  if (pcm.channels == 2) w.i32(int32_t(blocks[0].size()) - 4);
  for (const std::vector<uint8_t>& block : blocks) w.bytes(block);
  out = w.take();
  return true;
}

bool encodeByteCodeWady(const PcmSound& pcm, int32_t loopFrame, std::vector<uint8_t>& out,
                        std::string& error) {
  if (!checkPcm(pcm, error)) return false;
  const size_t channels = size_t(pcm.channels);
  const size_t frames = pcm.samples.size() / channels;
  if (loopFrame < 0 || size_t(loopFrame) >= frames) {
    error = "the loop start lies outside the sound's " + std::to_string(frames) + " frames";
    return false;
  }
  if (int64_t(pcm.framesPerSecond) * pcm.channels > 88200) {
    error = "the stream player takes at most 88200 samples per second over all channels";
    return false;
  }
  WadyHeader h = baseHeader(pcm);
  h.scale = uint8_t(chooseScale(pcm));
  h.codeSize = int32_t(frames * channels);
  h.frames = int32_t(frames);
  h.pcmSize = 2 * h.codeSize;
  h.loopStart = int32_t(size_t(loopFrame) * channels);
  std::vector<uint8_t> codes(frames * channels);
  std::array<int16_t, 2> states{};
  for (size_t f = 0; f < frames; ++f) {
    if (f == size_t(loopFrame)) h.loopStates = states;
    for (size_t ch = 0; ch < channels; ++ch) {
      int16_t& state = states[ch];
      codes[f * channels + ch] = bestByteCode(state, pcm.samples[f * channels + ch], h.scale, state);
    }
  }
  ByteWriter w;
  w.bytes(writeWadyHeader(h));
  w.bytes(codes);
  out = w.take();
  return true;
}

}  // namespace corvid
