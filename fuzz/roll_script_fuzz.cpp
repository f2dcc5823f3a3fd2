// Fuzzes the staff-roll scripts: every line of the input (NUL-separated) goes through both
// readers and their argument readers, then the input is played as a text roll and as a picture
// roll onto real surfaces, with a clock that moves on when slept and a window that closes after
// a bounded number of message pumps (which ends every wait and fade).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gfx/glyph_renderer.h"
#include "gfx/picture_loader.h"
#include "screens/picture_roll.h"
#include "screens/roll_script.h"
#include "screens/text_roll.h"

namespace {

using namespace corvid;

constexpr int kPumpsPerRoll = 64;

// A small square for every character, at whatever size it is asked for.
class SquareRasteriser final : public GlyphRasteriser {
 public:
  bool setFace(const std::string&, bool) override { return true; }
  void setPointSize(int) override {}
  int ascent() const override { return 20; }
  bool rasterise(uint32_t, GlyphBitmap& out) override {
    out = GlyphBitmap{3, 3, 1, 18, {64, 40, 64, 40, 64, 40, 64, 40, 64}};
    return true;
  }
};

class Host final : public RollHost {
 public:
  ScriptImage image;
  uint32_t now = 0;
  int pumpsLeft = 0;
  uint32_t millis() override { return now; }
  void sleep(uint32_t ms) override { now += ms; }
  bool pumpMessages() override { return --pumpsLeft > 0; }
  const ScriptImage* loadRollScript(std::string_view) override { return &image; }
  void setStaffRollMode(bool) override {}
  void present(const Surface&) override {}
  void playMusic(int32_t) override {}
  void lockMenus(bool) override {}
};

struct Rig {
  Archives archives;  // none: every picture is missing
  PictureLoader pictures{archives};
  SquareRasteriser rasteriser;
  int32_t skipLevel = 0, colour = 0xFFFFFF, pitch = 24;
  GlyphRenderer glyphs{rasteriser, GlyphContext{skipLevel, colour, pitch}};
  Surface stage{kScreenWidth, kScreenHeight}, screen{kScreenWidth, kScreenHeight},
      display{kScreenWidth, kScreenHeight};
  Host host;
  RollContext context{host, pictures, glyphs, stage, screen, display};
  TextRoll textRoll{context};
  PictureRoll pictureRoll{context};
  Rig() { host.image.allocate(); }
};

void within(std::string_view part, std::string_view line) {
  if (part.empty()) return;
  if (part.data() < line.data() || part.data() + part.size() > line.data() + line.size())
    __builtin_trap();
}

void readLine(std::string_view line) {
  const RollLine roll = readRollLine(line);
  within(roll.argument, line);
  if (roll.id == RollCommand::Gra) within(readRollPicture(roll.argument).name, line);
  if (roll.id == RollCommand::Win) readRollNumbers<4>(roll.argument);
  if (roll.id == RollCommand::Center) readRollAlignment(roll.argument);
  const PictureRollLine picture = readPictureRollLine(line);
  within(picture.argument, line);
  if (picture.command == PictureRollCommand::Gra) within(readPictureRollPicture(picture.argument).name, line);
  if (picture.command == PictureRollCommand::Size) readRollNumbers<3>(picture.argument);
  if (picture.kind == PictureRollLineKind::Text) {
    const PlacedRollLine placed = placePictureRollLine(line, 400, 16);
    within(placed.text, line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (size_t start = 0; start < input.size();) {
    const size_t nul = input.find('\0', start);
    const size_t end = nul == std::string_view::npos ? input.size() : nul;
    readLine(input.substr(start, end - start));
    start = end + 1;
  }
  if (!rig.host.image.assign(std::span<const uint8_t>(data, size))) return 0;
  rig.host.pumpsLeft = kPumpsPerRoll;
  rig.textRoll.roll("ROLL");
  rig.host.pumpsLeft = kPumpsPerRoll;
  rig.pictureRoll.sroll("ROLL");
  return 0;
}
