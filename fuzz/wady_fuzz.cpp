// Fuzzes the WADY decoders: the input is decoded as a file of either variant, as a packed
// channel block on its own, and played through the stream player for a few seconds (wrapping
// at the loop start) when its rate is at most 4000 frames a second. A file that decodes must give exactly its header's PCM size. The
// encoders have a target of their own (wady_round_trip_fuzz.cpp).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sound/stream_player.h"
#include "sound/wady.h"

namespace {

void require(bool ok) {
  if (!ok) __builtin_trap();
}

void wholeFile(std::span<const uint8_t> bytes) {
  corvid::DecodedSound sound;
  std::string error;
  corvid::WadyHeader header;
  if (!corvid::decodeWadyFile(bytes, sound, error)) {
    require(!error.empty());
    return;
  }
  require(corvid::readWadyHeader(bytes, header, error));
  require(sound.samples.size() * 2 == size_t(header.pcmSize));
  require(sound.channels == 1 || sound.channels == 2);
}

void packedBlock(std::span<const uint8_t> bytes) {
  static std::vector<int16_t> out(4096 * 2);  // kept: clearing it took a fifth of the time
  std::string error;
  const int64_t n = corvid::decodePacked(bytes, out.data() + 1, 2, 4096, error);
  require(n <= 4096);
  require(n >= 0 || !error.empty());
}

void stream(std::span<const uint8_t> bytes) {
  corvid::StreamPlayer player;
  std::string error;
  if (!player.open(std::vector<uint8_t>(bytes.begin(), bytes.end()), corvid::StreamPlayer::Source::Music, error))
    return;
  // Each second decodes a second's frames: a low rate keeps every input fast, and an input
  // of a few kilobytes still reaches its end and wraps within the seconds played.
  if (player.framesPerSecond() > 4000) return;
  int32_t s57 = bytes.size() % 3 == 0 ? 1 : 0;
  for (int second = 0; second < 4; ++second) {
    const corvid::ClipPtr clip = player.nextSecond(s57);
    require(clip->samples.size() == size_t(player.framesPerSecond() * player.channels()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  wholeFile(bytes);
  packedBlock(bytes);
  stream(bytes);
  return 0;
}
