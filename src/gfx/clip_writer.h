#pragma once
// Writes animation clip entries (the layout of clip_format.h), for the title builder, the
// tests and the fuzz seeds: the header, the five arrays, every picture's data in order, then
// the sound.

#include <cstdint>
#include <span>
#include <vector>

#include "gfx/clip_format.h"

namespace corvid {

struct ClipPicture {
  ClipEntryKind kind = ClipEntryKind::Key;
  int16_t x = 0, y = 0;
  std::vector<uint8_t> data;  // JPEG data; a repeat entry: copies of the key pictures before it
};

struct ClipLayout {
  int32_t period = 100;      // ms per picture
  int32_t width = 0;         // the half-size picture of animq
  int32_t height = 0;
};

std::vector<uint8_t> writeClip(const ClipLayout& layout, const std::vector<ClipPicture>& pictures,
                               std::span<const uint8_t> sound = {});

}  // namespace corvid
