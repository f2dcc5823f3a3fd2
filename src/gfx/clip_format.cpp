/*
 * Checks a clip entry's bytes before they are used. readClipHeader reads six 32-bit fields and
 * rejects a clip with no pictures, arrays too large for the entry, a period below 1, or sound
 * outside the entry. readClipArrays then reads five parallel arrays of per-picture data and checks
 * each picture's span. checkHalfSize bounds the picture's sides. Each returns false with a message
 * in error; a failing header leaves out untouched, while a failing array read may leave out partly
 * filled.
 */
#include "gfx/clip_format.h"

#include "data/byte_reader.h"

namespace corvid {

namespace {

bool fail(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}

bool withinEntry(int64_t offset, int64_t size, uint64_t entrySize) {
  // Comparing the size against what remains after the offset avoids overflow: offset 90 with size
  // 20 in a 100-byte entry fails, since 20 > 10.
  return offset >= 0 && size >= 0 && uint64_t(offset) <= entrySize &&
         uint64_t(size) <= entrySize - uint64_t(offset);
}

}  // namespace

bool readClipHeader(std::span<const uint8_t> bytes, uint64_t entrySize, ClipHeader& out,
                    std::string& error) {
  // Both the declared entry and the bytes given must hold a whole header.
  if (entrySize < kClipHeaderBytes || bytes.size() < kClipHeaderBytes)
    return fail(error, "the entry is shorter than a clip header");
  ByteReader r(bytes);
  ClipHeader h;
  h.count = r.i32();
  h.period = r.i32();
  h.width = r.i32();
  h.height = r.i32();
  h.soundSize = r.i32();
  h.soundOffset = r.i32();
  if (h.count < 1) return fail(error, "the clip has no pictures");
  // The count is known to be at least 1 here, and its arrays must fit after the header.
  if (clipArrayBytes(h) > entrySize - kClipHeaderBytes)
    return fail(error, "its " + std::to_string(h.count) + " entries do not fit in its " +
                           std::to_string(entrySize) + " bytes");
  if (h.period < 1) return fail(error, "its period of " + std::to_string(h.period) + " ms is below 1");
  // A sound size of 0 means no sound, and its offset is not checked.
  if (h.soundSize != 0 && !withinEntry(h.soundOffset, h.soundSize, entrySize))
    return fail(error, "its sound (offset " + std::to_string(h.soundOffset) + ", " +
                           std::to_string(h.soundSize) + " bytes) lies outside the entry");
  out = h;
  return true;
}

bool readClipArrays(std::span<const uint8_t> bytes, const ClipHeader& header, uint64_t entrySize,
                    std::vector<ClipEntry>& out, std::string& error) {
  const size_t n = size_t(header.count);
  if (bytes.size() < clipArrayBytes(header)) return fail(error, "the clip's arrays are cut short");
  // The arrays follow one another: kinds, x and y take 2 bytes per entry, offsets and sizes 4.
  // With n = 3, the offsets run from byte 18 to 30.
  ByteReader kinds(bytes.subspan(0, 2 * n)), xs(bytes.subspan(2 * n, 2 * n)),
      ys(bytes.subspan(4 * n, 2 * n)), offsets(bytes.subspan(6 * n, 4 * n)),
      sizes(bytes.subspan(10 * n, 4 * n));
  out.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const int16_t kind = kinds.i16();
    const int32_t offset = offsets.i32(), size = sizes.i32();
    if (kind < 0 || kind > 2)
      return fail(error, "entry " + std::to_string(i) + " has the kind " + std::to_string(kind) +
                             ", none of key, partial and repeat");
    // A negative offset or size fails here, before either is cast to unsigned.
    if (!withinEntry(offset, size, entrySize))
      return fail(error, "the picture of entry " + std::to_string(i) + " (offset " +
                             std::to_string(offset) + ", " + std::to_string(size) +
                             " bytes) lies outside the entry");
    out[i] = ClipEntry{ClipEntryKind(kind), xs.i16(), ys.i16(), uint32_t(offset), uint32_t(size)};
  }
  return true;
}

bool checkHalfSize(const ClipHeader& h, std::string& error) {
  auto usable = [](int32_t v) { return v >= kHalfSizeMin && v <= kHalfSizeMax; };
  // Both sides must lie within the range; otherwise the message gives the size found.
  if (usable(h.width) && usable(h.height)) return true;
  return fail(error, "its half-size picture of " + std::to_string(h.width) + "x" +
                         std::to_string(h.height) + " is outside " + std::to_string(kHalfSizeMin) +
                         " to " + std::to_string(kHalfSizeMax) + " pixels a side");
}

}  // namespace corvid
