#pragma once
// RIFF WAVE files of 16-bit PCM, for `cvdtool sound`, the title builder and the tests: read
// (mono or stereo; the first loop of a "smpl" chunk; other chunks skipped) and write.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sound/wady_encoder.h"

namespace corvid {

// The first loop of the standard sampler chunk ("smpl"), in frames; the end is the last frame
// played, as the chunk counts it. The title builder reads a loop as "a looping byte-code
// stream from startFrame", and `cvdtool unbuild` writes one for every byte-code sound.
struct WavLoop {
  bool present = false;
  int32_t startFrame = 0;
  int32_t endFrame = 0;
  bool operator==(const WavLoop&) const = default;
};

// False with `error` for anything but 16-bit PCM with one or two channels. `loop`, when
// given, receives the sampler chunk's first loop (absent when the file has none, or a chunk
// cut short).
bool parseWav(std::span<const uint8_t> bytes, PcmSound& out, std::string& error,
              WavLoop* loop = nullptr);
// With a present loop, a "smpl" chunk with that one forward loop follows the data.
std::vector<uint8_t> writeWav(const PcmSound& pcm, const WavLoop& loop = {});

}  // namespace corvid
