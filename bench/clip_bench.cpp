// Clip playback: the time of one 800x600 key entry and one 200x150 partial entry as the clip
// player draws them (read from the open archive entry, decoded, drawn on the display), and of
// one animq frame (a 400x300 half picture doubled and drawn on the display), against
// libjpeg-turbo's own decode of the same JPEG into a buffer and memcpy of an 800x600 frame.
// Clip benchmarks report the time per entry ("per_entry").

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <jpeglib.h>

#include "data/archive.h"
#include "data/archive_writer.h"
#include "gfx/clip_doubling.h"
#include "gfx/clip_player.h"
#include "gfx/clip_writer.h"
#include "gfx/picture_draw.h"
#include "sample_pictures.h"

namespace corvid::bench {
namespace {

constexpr int kEntries = 16;  // a clip played per iteration: these, then the last one again

std::vector<uint8_t> jpegOf(const Surface& s, int quality) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = JDIMENSION(s.width);
  c.image_height = JDIMENSION(s.height);
  c.input_components = 3;
  c.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(s.row(int(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return out;
}

Surface crop(const Surface& s, int w, int h) {
  Surface out(w, h);
  copyRect(s, 0, 0, w, h, out, 0, 0);
  return out;
}

const std::vector<uint8_t>& keyJpeg() {
  static const std::vector<uint8_t> j = jpegOf(photoLikeBackground(), 85);
  return j;
}
const std::vector<uint8_t>& partialJpeg() {
  static const std::vector<uint8_t> j = jpegOf(crop(photoLikeBackground(), 200, 150), 85);
  return j;
}

// libjpeg-turbo alone: the JPEG decoded into a BGR buffer, no copy after it.
void bareDecode(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& out) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&d);
  out.resize(size_t(d.output_width) * d.output_height * 3);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = out.data() + size_t(d.output_scanline) * d.output_width * 3;
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
}

void BM_BareJpegDecode(benchmark::State& state) {
  const std::vector<uint8_t>& jpeg = state.range(0) == 0 ? keyJpeg() : partialJpeg();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    bareDecode(jpeg, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(state.range(0) == 0 ? "800x600 key" : "200x150 partial");
}
BENCHMARK(BM_BareJpegDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A clock that never moves, so that no entry is ever late or dropped.
struct StillHost final : ClipHost {
  uint32_t millis() override { return 0; }
  void sleep(uint32_t) override {}
  bool pumpMessages() override { return true; }
  void presentRect(const Surface&, int, int, int, int) override {}
  void beginClip() override {}
  void endClip() override {}
  int32_t effectRequest() const override { return 0; }
  void playClipSound(std::vector<uint8_t>, bool) override {}
  void stopClipSound(bool) override {}
  void clipProblem(const std::string&) override {}
};

struct ClipRig {
  std::string dir;
  Archives archives;
  Surface screen{800, 600}, display{800, 600};
  VariableSpaces vars;
  RandomGenerator random;
  StillHost host;
  ClipPlayer player{screen, display, vars, random, archives, host};

  explicit ClipRig(const std::vector<ClipPicture>& pictures, ClipLayout layout) {
    char pattern[] = "/tmp/corvid-clip-bench-XXXXXX";
    dir = ::mkdtemp(pattern) ? pattern : "/tmp";
    std::string error;
    writeArchiveFile(dir + "/qd_anim.cvd", ArchiveLayout::Media, {{"CLIP", writeClip(layout, pictures)}}, error);
    archives.openMediaArchives(dir, {}, "NULL", false);
  }
  ~ClipRig() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_ClipEntry(benchmark::State& state) {
  const bool key = state.range(0) == 0;
  const std::vector<ClipPicture> pictures(
      kEntries, ClipPicture{key ? ClipEntryKind::Key : ClipEntryKind::Partial, 300, 200,
                            key ? keyJpeg() : partialJpeg()});
  ClipRig rig(pictures, {1, 0, 0});
  for (auto _ : state) {
    rig.player.play("CLIP,0,0,0", ClipForm::Full);
    benchmark::DoNotOptimize(rig.display.pixels.data());
  }
  if (rig.player.picturesDrawn() != kEntries + 1) state.SkipWithError("not every entry was drawn");
  state.counters["per_entry"] = benchmark::Counter(kEntries + 1, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
  state.SetLabel(key ? "800x600 key" : "200x150 partial");
}
BENCHMARK(BM_ClipEntry)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HalfSizeFrame(benchmark::State& state) {
  Surface half = crop(photoLikeBackground(), 400, 300), display(800, 600);
  for (auto _ : state) {
    doubleHalfPictureAt(half, display, 0, 0);
    benchmark::DoNotOptimize(display.pixels.data());
  }
  state.SetLabel("400x300 doubled onto an 800x600 display");
}
BENCHMARK(BM_HalfSizeFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameMemcpy(benchmark::State& state) {
  Surface from = photoLikeBackground(), to(800, 600);
  for (auto _ : state) {
    std::memcpy(to.pixels.data(), from.pixels.data(), from.pixels.size());
    benchmark::DoNotOptimize(to.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel("800x600x3 bytes");
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvid::bench
