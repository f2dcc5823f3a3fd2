// Animation clip entries on arbitrary bytes: the header and the five arrays as the player reads
// them, then what it does with them: every picture's data decoded (one decoder keeps its buffer
// from input to input, with the fuzz limit of 64 KiB of pixels) and drawn at its place on the
// half-size picture, which is doubled as animq does; a repeat entry's copies read one after the
// other from its own offset with the sizes of the key pictures before it; the sound's range.
// A clip the reader accepts must keep every range it hands out within the entry.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "data/jpeg_decoder.h"
#include "gfx/clip_doubling.h"
#include "gfx/clip_format.h"
#include "gfx/picture_draw.h"

namespace {

constexpr size_t kMaxEntries = 32;           // entries looked at per input
constexpr int64_t kMaxHalfPixels = 64 * 64;  // the half-size picture doubled per input

bool within(uint64_t offset, uint64_t size, uint64_t total) {
  return offset <= total && size <= total - offset;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvid;
  static JpegDecoder decoder(64 * 1024);
  const std::span<const uint8_t> clip(data, size);
  ClipHeader header;
  std::string error;
  if (!readClipHeader(clip, size, header, error)) return 0;
  if (clipArrayBytes(header) > size - kClipHeaderBytes) std::abort();
  if (header.soundSize != 0 && !within(uint64_t(header.soundOffset), uint64_t(header.soundSize), size))
    std::abort();
  std::vector<ClipEntry> entries;
  if (!readClipArrays(clip.subspan(kClipHeaderBytes), header, size, entries, error)) return 0;
  if (entries.size() != size_t(header.count)) std::abort();

  Surface picture, half, doubled;
  const bool halfSize = checkHalfSize(header, error) &&
                        int64_t(header.width) * header.height <= kMaxHalfPixels;
  if (halfSize) resizeSurface(half, header.width, header.height);
  for (size_t i = 0; i < entries.size() && i < kMaxEntries; ++i) {
    const ClipEntry& e = entries[i];
    if (!within(e.offset, e.size, size)) std::abort();
    if (e.kind == ClipEntryKind::Repeat) {
      // The look-back reads the key pictures' sizes from where the repeat's data starts.
      uint64_t at = e.offset;
      for (size_t c = i; c-- > 0 && i - c <= 4;) {
        if (entries[c].kind == ClipEntryKind::Partial) break;
        if (!within(at, entries[c].size, size)) break;
        decoder.decode(clip.subspan(at, entries[c].size), picture);
        at += entries[c].size;
      }
      continue;
    }
    if (!decoder.decode(clip.subspan(e.offset, e.size), picture)) continue;
    if (picture.pixels.size() != size_t(picture.width) * size_t(picture.height) * 3) std::abort();
    if (!halfSize) continue;
    copyRect(picture, 0, 0, picture.width, picture.height, half, e.x, e.y);
    doubleHalfPicture(half, doubled);
    if (doubled.width != 2 * header.width || doubled.height != 2 * header.height) std::abort();
  }
  return 0;
}
