// Fuzzes the WADY encoders: the input is 16-bit PCM (the first byte picks one or two channels,
// the second the loop frame), encoded packed and with byte codes; each file must decode again
// to the same number of samples at the same rate and channel count, as the variant it is.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sound/wady.h"
#include "sound/wady_encoder.h"

namespace {

void require(bool ok) {
  if (!ok) __builtin_trap();
}

void decodesAsEncoded(const std::vector<uint8_t>& file, const corvid::PcmSound& pcm,
                      bool byteCodes) {
  corvid::DecodedSound sound;
  std::string error;
  require(corvid::decodeWadyFile(file, sound, error));
  require(sound.samples.size() == pcm.samples.size() && sound.channels == pcm.channels &&
          sound.framesPerSecond == pcm.framesPerSecond && sound.byteCodes == byteCodes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  // Up to 1023 frames: enough for the packed encoder's runs before its last 300 codes in
  // either channel count, while the encoders' searches keep each input fast.
  if (bytes.size() < 4 || bytes.size() > 2048) return 0;
  corvid::PcmSound pcm{1 + (bytes[0] & 1), 8000, {}};
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    pcm.samples.push_back(int16_t(bytes[i] | bytes[i + 1] << 8));
  pcm.samples.resize(pcm.samples.size() / size_t(pcm.channels) * size_t(pcm.channels));
  if (pcm.samples.empty()) return 0;
  const size_t frames = pcm.samples.size() / size_t(pcm.channels);
  std::vector<uint8_t> file;
  std::string error;
  require(corvid::encodePackedWady(pcm, file, error));
  decodesAsEncoded(file, pcm, false);
  require(corvid::encodeByteCodeWady(pcm, int32_t(bytes[1] % frames), file, error));
  decodesAsEncoded(file, pcm, true);
  return 0;
}
