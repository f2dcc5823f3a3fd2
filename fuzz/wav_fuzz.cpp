// WAV files, as `cvdtool sound encode` reads them, on arbitrary bytes: a file that is read holds
// one or two channels of whole frames, and written again it reads back the same.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "sound/wav_file.h"

namespace {

void require(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvid::PcmSound pcm;
  std::string error;
  if (!corvid::parseWav(std::span<const uint8_t>(data, size), pcm, error)) {
    require(!error.empty());
    return 0;
  }
  require(pcm.channels == 1 || pcm.channels == 2);
  require(pcm.samples.size() % size_t(pcm.channels) == 0);
  corvid::PcmSound again;
  require(corvid::parseWav(corvid::writeWav(pcm), again, error));
  require(again.channels == pcm.channels && again.framesPerSecond == pcm.framesPerSecond &&
          again.samples == pcm.samples);
  return 0;
}
