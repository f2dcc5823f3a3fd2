#include "sound/wav_file.h"

#include <climits>
#include <cstring>

#include "data/byte_reader.h"
#include "data/byte_writer.h"

namespace corvid {

namespace {

bool tagIs(const char* tag, const char* want) { return std::memcmp(tag, want, 4) == 0; }

// The sampler chunk: nine 32-bit fields, the eighth being the number of loops, then
// 24-byte loop records of cue id, type, start, end, fraction and play count.
WavLoop parseSamplerChunk(std::span<const uint8_t> body) {
  ByteReader r(body);
  r.skip(28);
  const uint32_t loops = r.u32();
  r.skip(4 + 8);  // sampler data; the first loop's cue id and type
  const uint32_t start = r.u32(), end = r.u32();
  if (!r.ok() || loops == 0 || start > INT32_MAX || end > INT32_MAX) return {};
  return WavLoop{true, int32_t(start), int32_t(end)};
}

void writeSamplerChunk(ByteWriter& w, const PcmSound& pcm, const WavLoop& loop) {
  w.bytes("smpl", 4);
  w.u32(36 + 24);
  w.u32(0);  // manufacturer
  w.u32(0);  // product
  w.u32(pcm.framesPerSecond > 0 ? uint32_t(1000000000u / uint32_t(pcm.framesPerSecond)) : 0);
  w.u32(60);  // the unity note: middle C
  w.u32(0);   // pitch fraction
  w.u32(0);   // SMPTE format
  w.u32(0);   // SMPTE offset
  w.u32(1);   // one loop
  w.u32(0);   // no sampler data
  w.u32(0);   // cue point id
  w.u32(0);   // a forward loop
  w.u32(uint32_t(loop.startFrame));
  w.u32(uint32_t(loop.endFrame));
  w.u32(0);  // fraction
  w.u32(0);  // played for ever
}

}  // namespace

bool parseWav(std::span<const uint8_t> bytes, PcmSound& out, std::string& error, WavLoop* loop) {
  ByteReader r(bytes);
  char riff[4] = {}, wave[4] = {};
  r.bytes(riff, 4);
  r.u32();
  r.bytes(wave, 4);
  if (!r.ok() || !tagIs(riff, "RIFF") || !tagIs(wave, "WAVE")) {
    error = "not a RIFF WAVE file";
    return false;
  }
  bool haveFormat = false;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::span<const uint8_t> data;
  bool haveData = false;
  WavLoop found;
  while (r.remaining() >= 8) {
    char tag[4];
    r.bytes(tag, 4);
    const uint32_t size = r.u32();
    if (!r.ok() || size > r.remaining()) break;
    std::span<const uint8_t> body = r.take(size);
    if (size & 1) r.skip(std::min<size_t>(1, r.remaining()));
    if (tagIs(tag, "fmt ")) {
      ByteReader f(body);
      format = f.u16();
      channels = f.u16();
      rate = f.u32();
      f.u32();
      f.u16();
      bits = f.u16();
      haveFormat = f.ok();
    } else if (tagIs(tag, "data") && !haveData) {
      data = body;
      haveData = true;
    } else if (tagIs(tag, "smpl") && !found.present) {
      found = parseSamplerChunk(body);
    }
  }
  if (!haveFormat || !haveData) {
    error = "a WAV file without its format or data chunk";
    return false;
  }
  if (format != 1 || bits != 16 || (channels != 1 && channels != 2) || rate == 0) {
    error = "only 16-bit PCM WAV files with one or two channels can be read";
    return false;
  }
  out.channels = channels;
  out.framesPerSecond = int(rate);
  const size_t frames = data.size() / (2u * channels);
  out.samples.resize(frames * channels);
  for (size_t i = 0; i < out.samples.size(); ++i)
    out.samples[i] = int16_t(data[2 * i] | data[2 * i + 1] << 8);
  if (loop) *loop = found;
  return true;
}

std::vector<uint8_t> writeWav(const PcmSound& pcm, const WavLoop& loop) {
  const uint32_t dataBytes = uint32_t(pcm.samples.size() * 2);
  const uint32_t samplerBytes = loop.present ? 8 + 36 + 24 : 0;
  ByteWriter w;
  w.bytes("RIFF", 4);
  w.u32(36 + dataBytes + samplerBytes);
  w.bytes("WAVEfmt ", 8);
  w.u32(16);
  w.u16(1);
  w.u16(uint16_t(pcm.channels));
  w.u32(uint32_t(pcm.framesPerSecond));
  w.u32(uint32_t(pcm.framesPerSecond) * uint32_t(pcm.channels) * 2);  // any rate a file holds
  w.u16(uint16_t(pcm.channels * 2));
  w.u16(16);
  w.bytes("data", 4);
  w.u32(dataBytes);
  for (int16_t s : pcm.samples) w.i16(s);
  if (loop.present) writeSamplerChunk(w, pcm, loop);  // a data chunk's size is even
  return w.take();
}

}  // namespace corvid
