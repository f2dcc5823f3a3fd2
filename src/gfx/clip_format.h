#pragma once
// Animation clips: a header, five arrays of one value per picture entry, then the entries' JPEG
// data and an optional embedded sound, all inside one entry of "qd_anim.cvd" or "qd_anim2.cvd".
//
// Layout (little-endian; offsets from the entry's first byte; N picture entries):
//   0 int32 N · 4 int32 P, ms per picture · 8 int32 W · 12 int32 H (the half-size picture of
//   animq) · 16 int32 sound size (0: none) · 20 int32 sound offset
//   24 int16[N] kind · 24+2N int16[N] x · 24+4N int16[N] y · 24+6N int32[N] data offset ·
//   24+10N int32[N] data size
//
// Every value is checked against the entry's size before anything is played: a clip whose
// arrays, pictures or sound lie outside its entry, with no pictures, a period below 1 ms or an
// entry kind that is none of the three is refused whole, with a text saying why.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace corvid {

inline constexpr uint64_t kClipHeaderBytes = 24;
inline constexpr uint64_t kClipEntryBytes = 14;  // 2 + 2 + 2 + 4 + 4 bytes of the arrays
// Sounds up to this size are decoded whole into slot 5; larger ones are streamed in slot 3.
inline constexpr int32_t kClipWholeSoundMax = 3'999'999;
// animq doubles a picture of W x H; below 2 the doubling has no pixel to average with, and a
// doubled picture wider or taller than 4096 pixels is no clip for an 800x600 display.
inline constexpr int32_t kHalfSizeMin = 2;
inline constexpr int32_t kHalfSizeMax = 2048;

enum class ClipEntryKind : int16_t {
  Key = 0,      // a whole picture at the clip position
  Partial = 1,  // a smaller picture over the previous one at the clip position + (x, y)
  Repeat = 2,   // nothing in normal playback; after a drop, the key pictures that were dropped
};

struct ClipEntry {
  ClipEntryKind kind = ClipEntryKind::Key;
  int16_t x = 0, y = 0;  // partial pictures: relative to the clip position
  uint32_t offset = 0;   // of the JPEG data, from the entry's first byte
  uint32_t size = 0;     // bytes
  bool operator==(const ClipEntry&) const = default;
};

struct ClipHeader {
  int32_t count = 0;        // N, picture entries
  int32_t period = 0;       // P, ms per picture
  int32_t width = 0;        // W and H: the half-size picture of animq
  int32_t height = 0;
  int32_t soundSize = 0;    // bytes; 0: no sound
  int32_t soundOffset = 0;  // from the entry's first byte
  bool operator==(const ClipHeader&) const = default;
};

// The header from the first kClipHeaderBytes of an entry of `entrySize` bytes, checked: at
// least one picture, the arrays within the entry, a period of at least 1 ms, the sound (when
// there is one) within the entry. False with `error` otherwise.
bool readClipHeader(std::span<const uint8_t> bytes, uint64_t entrySize, ClipHeader& out,
                    std::string& error);

// Bytes of the five arrays that follow the header.
inline uint64_t clipArrayBytes(const ClipHeader& h) { return kClipEntryBytes * uint64_t(h.count); }

// The five arrays (clipArrayBytes of them, as they follow the header), checked: every kind one
// of the three, every picture's data within the entry. False with `error` otherwise.
bool readClipArrays(std::span<const uint8_t> bytes, const ClipHeader& header, uint64_t entrySize,
                    std::vector<ClipEntry>& out, std::string& error);

// animq's half-size picture: W and H from kHalfSizeMin to kHalfSizeMax. False with `error`.
bool checkHalfSize(const ClipHeader& header, std::string& error);

}  // namespace corvid
