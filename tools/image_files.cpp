// PNG through libpng's simplified reader, PPM by hand, BMP through the engine's bitmap codec.

#include "image_files.h"

#include <png.h>

#include <cctype>
#include <cstring>

#include "data/bmp_file.h"
#include "data/byte_reader.h"
#include "data/file_io.h"
#include "data/picture_codec.h"
#include "platform/headless/png_writer.h"

namespace corvid::tool {

namespace {

// Takes the text after the last '.', lower-cased, or "" when there is no dot or the last dot lies
// before the last '/'. So "dir.d/file" has no extension and "x.PNG" gives "png". A name ending in
// "." also gives "".
std::string lowerExtension(const std::string& path) {
  const size_t dot = path.rfind('.'), slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// Both sides must be 1..65535, and the three-byte BGR buffer must fit kMaxPictureBytes. The
// product is taken in 64 bits, so even 65535x65535x3 cannot overflow before the comparison; a
// 640x480 picture needs 921600 bytes.
bool pictureSizeOk(uint64_t w, uint64_t h) {
  return w > 0 && h > 0 && w <= 65535 && h <= 65535 && w * h * 3 <= kMaxPictureBytes;
}

// The header of a PPM: whitespace-separated numbers with "#" comments between them.
class PpmHeader {
 public:
  explicit PpmHeader(std::span<const uint8_t> b) : b_(b) {}
  // Skips blanks and comments, then reads one decimal number. It fails when no digit is there, or
  // as soon as the value passes 1000000, which keeps the running value from overflowing and
  // rejects absurd sizes early.
  bool number(uint64_t& out) {
    skipBlanks();
    if (pos_ >= b_.size() || !std::isdigit(b_[pos_])) return false;
    out = 0;
    while (pos_ < b_.size() && std::isdigit(b_[pos_])) {
      out = out * 10 + uint64_t(b_[pos_++] - '0');
      if (out > 1000000) return false;
    }
    return true;
  }
  // Exactly one whitespace byte ends the header.
  bool endOfHeader() {
    // Only one byte is consumed because the pixel data follows at once, and its first byte may
    // itself look like whitespace.
    if (pos_ >= b_.size() || !std::isspace(b_[pos_])) return false;
    ++pos_;
    return true;
  }
  size_t pos() const { return pos_; }

 private:
  void skipBlanks() {
    while (pos_ < b_.size()) {
      // A '#' comment runs up to the newline, which the next pass then skips as whitespace.
      if (b_[pos_] == '#') {
        while (pos_ < b_.size() && b_[pos_] != '\n') ++pos_;
      } else if (std::isspace(b_[pos_])) {
        ++pos_;
      } else {
        return;
      }
    }
  }
  std::span<const uint8_t> b_;
  // Starts past the two magic bytes because decodePpm checks "P6" before it builds this reader.
  size_t pos_ = 2;  // after "P6"
};

}  // namespace

// Only the lower-cased extension decides; the file's contents are not looked at.
ImageFormat imageFormatOf(const std::string& path) {
  const std::string ext = lowerExtension(path);
  if (ext == "png") return ImageFormat::Png;
  if (ext == "ppm") return ImageFormat::Ppm;
  if (ext == "bmp") return ImageFormat::Bmp;
  return ImageFormat::Unknown;
}

namespace {

// Reads the PNG into 8-bit pixels of `format` (BGR or BGRA), `channels` bytes a pixel.
bool readPngPixels(std::span<const uint8_t> bytes, png_uint_32 format, std::vector<uint8_t>& out,
                   int& width, int& height, bool& hasAlpha, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = std::string("not a readable PNG: ") + image.message;
    return false;
  }
  if (!pictureSizeOk(image.width, image.height)) {
    png_image_free(&image);
    error = "the PNG's size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
            " is not a picture size";
    return false;
  }
  // Read before the format is replaced below, while it still describes the file: the flag is set
  // for an alpha channel or a transparent colour.
  hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = format;
  width = int(image.width);
  height = int(image.height);
  // PNG_IMAGE_SIZE uses the format just set, so the buffer fits the requested three or four bytes
  // a pixel, with rows packed back to back.
  out.assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 asks libpng for packed rows, matching the buffer sized above.
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
    error = std::string("the PNG is damaged: ") + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace

bool decodePng(std::span<const uint8_t> bytes, Surface& out, std::string& error) {
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  bool hasAlpha = false;
  if (!readPngPixels(bytes, PNG_FORMAT_BGR, pixels, width, height, hasAlpha, error)) return false;
  Surface picture(width, height);
  picture.pixels = std::move(pixels);
  out = std::move(picture);
  return true;
}

bool decodePngWithAlpha(std::span<const uint8_t> bytes, Surface& colour, Surface& mask,
                        std::string& error) {
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  bool hasAlpha = false;
  if (!readPngPixels(bytes, PNG_FORMAT_BGRA, pixels, width, height, hasAlpha, error)) return false;
  Surface picture(width, height), alpha;
  if (hasAlpha) alpha = Surface(width, height);
  // Each BGRA pixel splits into a BGR colour and, when the PNG has alpha, a grey mask pixel whose
  // three bytes all hold the alpha. Without alpha the mask stays a default Surface.
  for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
    std::memcpy(&picture.pixels[i * 3], &pixels[i * 4], 3);
    if (hasAlpha) std::memset(&alpha.pixels[i * 3], pixels[i * 4 + 3], 3);
  }
  colour = std::move(picture);
  mask = std::move(alpha);
  return true;
}

bool writePngWithAlpha(const std::string& path, const Surface& colour, const Surface& mask,
                       std::string& error) {
  // A picture without pixels, or a mask of another size, is refused before any conversion.
  if (colour.empty() || mask.width != colour.width || mask.height != colour.height) {
    error = path + ": the picture and its mask differ in size";
    return false;
  }
  // Builds four bytes a pixel from the colour's three plus the mask's first (blue) byte; the pixel
  // count comes from the colour's buffer.
  std::vector<uint8_t> bgra(colour.pixels.size() / 3 * 4);
  for (size_t i = 0, n = bgra.size() / 4; i < n; ++i) {
    std::memcpy(&bgra[i * 4], &colour.pixels[i * 3], 3);
    bgra[i * 4 + 3] = mask.pixels[i * 3];
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(colour.width);
  image.height = png_uint_32(colour.height);
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // The first call passes no buffer and only reports the encoded size. The second call writes into
  // a buffer of that size and leaves in `size` the bytes actually written, hence the resize after
  // it.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, bgra.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    return false;
  }
  std::vector<uint8_t> file(size);
  if (!png_image_write_to_memory(&image, file.data(), &size, 0, bgra.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    return false;
  }
  file.resize(size);
  // writeFileAtomic's own error is given the path prefix only when it fails.
  if (writeFileAtomic(path, file, &error)) return true;
  error = path + ": " + error;
  return false;
}

bool decodePpm(std::span<const uint8_t> bytes, Surface& out, std::string& error) {
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') {
    error = "not a binary PPM (no \"P6\")";
    return false;
  }
  PpmHeader header(bytes);
  uint64_t w = 0, h = 0, maxValue = 0;
  if (!header.number(w) || !header.number(h) || !header.number(maxValue) || !header.endOfHeader()) {
    error = "the PPM's header is damaged";
    return false;
  }
  // A zero maximum is refused as well as an oversized one, since the scaling below divides by it.
  if (!pictureSizeOk(w, h) || maxValue == 0 || maxValue > 65535) {
    error = "the PPM's size " + std::to_string(w) + "x" + std::to_string(h) + " or maximum " +
            std::to_string(maxValue) + " is not usable";
    return false;
  }
  ByteReader r(bytes);
  r.seek(header.pos());
  Surface picture(static_cast<int>(w), static_cast<int>(h));
  // Above 255 each sample is two bytes, high byte first, as the shifted read assembles it.
  const bool wide = maxValue > 255;
  for (size_t i = 0; i < picture.pixels.size(); i += 3) {
    for (int c = 2; c >= 0; --c) {  // RGB in the file, BGR in the surface
      uint32_t v = wide ? uint32_t(r.u8()) << 8 | r.u8() : r.u8();
      if (v > maxValue) v = uint32_t(maxValue);
      // Scales to 0..255 with rounding: with maxValue 1023, a sample of 512 gives
      // (512*255+511)/1023 = 128. Samples above the maximum were clamped first, so the result
      // always fits a byte.
      picture.pixels[i + size_t(c)] = uint8_t((v * 255 + maxValue / 2) / maxValue);
    }
  }
  // The reader's state is checked once, after every read, so a short file is reported only after
  // the whole loop has run.
  if (!r.ok()) {
    error = "the PPM's pixels are cut short";
    return false;
  }
  out = std::move(picture);
  return true;
}

std::vector<uint8_t> encodePpm(const Surface& picture) {
  // Always written with maximum 255, so decodePpm reads the bytes back unchanged.
  const std::string header =
      "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
  std::vector<uint8_t> out(header.begin(), header.end());
  out.reserve(out.size() + picture.pixels.size());
  // Swaps each BGR pixel to RGB; the i + 2 bound leaves out trailing bytes that fall short of a
  // whole pixel.
  for (size_t i = 0; i + 2 < picture.pixels.size(); i += 3) {
    out.push_back(picture.pixels[i + 2]);
    out.push_back(picture.pixels[i + 1]);
    out.push_back(picture.pixels[i]);
  }
  return out;
}

bool readImageFile(const std::string& path, Surface& out, std::string& error) {
  // The extension is checked before the file is read, so an unsupported name fails without
  // touching the disk.
  const ImageFormat format = imageFormatOf(path);
  if (format == ImageFormat::Unknown) {
    error = path + ": not a .png, .ppm or .bmp file";
    return false;
  }
  const auto bytes = readWholeFile(path);
  if (!bytes) {
    error = path + ": cannot be read";
    return false;
  }
  // The decoders report into `why`, so the path is put in front only once, here.
  std::string why;
  const bool ok = format == ImageFormat::Png   ? decodePng(*bytes, out, why)
                  : format == ImageFormat::Ppm ? decodePpm(*bytes, out, why)
                                               : decodeBmp(*bytes, out, &why);
  if (!ok) error = path + ": " + why;
  return ok;
}

bool writeImageFile(const std::string& path, const Surface& picture, std::string& error) {
  // The PNG case returns writePng's result and error as they are; the other cases break out so
  // that the path is put before the error.
  switch (imageFormatOf(path)) {
    case ImageFormat::Png: return writePng(path, picture, &error);
    case ImageFormat::Ppm:
      if (writeFileAtomic(path, encodePpm(picture), &error)) return true;
      break;
    case ImageFormat::Bmp:
      if (writeFileAtomic(path, encodeBmp(picture), &error)) return true;
      break;
    case ImageFormat::Unknown: error = "not a .png, .ppm or .bmp file"; break;
  }
  error = path + ": " + error;
  return false;
}

}  // namespace corvid::tool
