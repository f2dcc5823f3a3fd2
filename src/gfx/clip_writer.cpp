/*
 * Builds one clip entry. A first pass sets where each picture's data will start: past the header
 * and the five arrays, one picture after another. That lets the header and the offset array be
 * written before the data itself.
 */
#include "gfx/clip_writer.h"

#include "data/byte_writer.h"

namespace corvid {

std::vector<uint8_t> writeClip(const ClipLayout& layout, const std::vector<ClipPicture>& pictures,
                               std::span<const uint8_t> sound) {
  const uint64_t n = pictures.size();
  // With two pictures of 100 and 50 bytes, the data starts at 24 + 14 * 2 = 52, so the offsets are
  // 52 and 152 and the sound starts at 202.
  uint64_t offset = kClipHeaderBytes + kClipEntryBytes * n;
  std::vector<uint32_t> offsets;
  for (const ClipPicture& p : pictures) {
    offsets.push_back(uint32_t(offset));
    offset += p.data.size();
  }
  ByteWriter w;
  w.i32(int32_t(n));
  w.i32(layout.period);
  w.i32(layout.width);
  w.i32(layout.height);
  w.i32(int32_t(sound.size()));
  w.i32(sound.empty() ? 0 : int32_t(offset));
  for (const ClipPicture& p : pictures) w.i16(int16_t(p.kind));
  for (const ClipPicture& p : pictures) w.i16(p.x);
  for (const ClipPicture& p : pictures) w.i16(p.y);
  for (uint32_t o : offsets) w.u32(o);
  for (const ClipPicture& p : pictures) w.u32(uint32_t(p.data.size()));
  for (const ClipPicture& p : pictures) w.bytes(p.data);
  w.bytes(sound);
  return w.take();
}

}  // namespace corvid
