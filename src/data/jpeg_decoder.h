#pragma once
// JPEG pictures (the JPEG picture archive and the frames of animation clips), decoded through
// libjpeg into 24-bit BGR surfaces.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/picture_codec.h"
#include "gfx/surface.h"

namespace corvid {

// True when the bytes start like a JPEG file (the SOI marker and the next marker's 0xFF).
bool looksLikeJpeg(std::span<const uint8_t> bytes);

// Decodes JPEG images, keeping its pixel buffer from one picture to the next.
class JpegDecoder {
 public:
  // Pictures of more than `maxPictureBytes` of pixels are refused: a few bytes of header can
  // claim a picture of any size, which then takes its full time to decode.
  explicit JpegDecoder(size_t maxPictureBytes = kMaxPictureBytes)
      : maxPictureBytes_(maxPictureBytes) {}

  // Decodes `bytes` into `out`, which takes the image's width and height. Grey images come out
  // as grey BGR. A JPEG the decoder rejects (damaged, unsupported colour space, absurdly large,
  // too many scans) is refused with `error` saying why, and `out` is left as it was. A stream
  // that merely ends early is decoded as far as it goes, as libjpeg does.
  bool decode(std::span<const uint8_t> bytes, Surface& out, std::string* error = nullptr);

  // The same into the decoder's own picture, which the caller reads through picture() until
  // the next decode (a frame drawn at once, without a copy). A refused JPEG leaves it empty.
  bool decodeInPlace(std::span<const uint8_t> bytes, std::string* error = nullptr);
  const Surface& picture() const { return picture_; }

 private:
  size_t maxPictureBytes_;
  Surface picture_;
};

// One picture with a decoder of its own.
bool decodeJpeg(std::span<const uint8_t> bytes, Surface& out, std::string* error = nullptr);

}  // namespace corvid
