#include "screens/picture_roll.h"

#include <algorithm>

#include "gfx/blend.h"
#include "gfx/picture_draw.h"
#include "script/script_text.h"

namespace corvid {

namespace {

constexpr int32_t kFullBrightness = 255;
constexpr int kLastLevel = 255;  // a fade ends when its level passes this

bool isBlack(std::string_view name) { return namesEqualNoCase(name, "S000"); }

}  // namespace

void PictureRoll::sroll(std::string_view name) {
  const ScriptImage* script = c_.host.loadRollScript(name);
  if (!script) return;
  start();
  for (int32_t at = 0; at < script->size() && !stopped();) {
    const PictureRollLine line = readPictureRollLine(readAuxLine(*script, at));
    switch (line.kind) {
      case PictureRollLineKind::Text: block_.emplace_back(line.argument); break;
      case PictureRollLineKind::Empty: block_.emplace_back(); break;
      case PictureRollLineKind::Clear: block_.clear(); break;
      case PictureRollLineKind::Ignored: break;
      case PictureRollLineKind::Command:
        if (!carryOut(line)) at = script->size();
        break;
    }
  }
  finish();
}

void PictureRoll::start() {
  running_ = true;
  c_.host.lockMenus(true);
  savedFace_.clear();
  for (Surface& s : surfaces_) s = Surface(kScreenWidth, kScreenHeight);  // black
  picture_ = Surface(kScreenWidth, kScreenHeight);
  front_ = 0;
  rollStart_ = fadeStart_ = c_.host.millis();
  fadeSpeed_ = 0;
  skip_ = false;
  waited_ = 0;
  block_.clear();
  pacer_.pacerStart();
  c_.host.setStaffRollMode(true);
  areaX_ = 200, areaY_ = 100, areaWidth_ = 400, areaHeight_ = 200;
  glyphSize_ = 20, pitch_ = 16, linePitch_ = 40;
}

// The screen surface keeps the last blended picture. A fade still under way stops with the
// roll: its surfaces go.
void PictureRoll::finish() {
  c_.host.setStaffRollMode(false);
  fadeSpeed_ = 0;
  c_.host.lockMenus(false);
  if (!savedFace_.empty()) c_.glyphs.setFont(savedFace_, c_.glyphs.points(), c_.glyphs.bold());
  for (Surface& s : surfaces_) s = Surface();
  picture_ = loaded_ = Surface();
  block_ = {};
  running_ = false;
}

bool PictureRoll::carryOut(const PictureRollLine& line) {
  const std::string_view a = line.argument;
  switch (line.command) {
    case PictureRollCommand::Gra: picture(a); break;
    case PictureRollCommand::Wait: waitUntil(waited_ += readArgumentNumber(a)); break;
    case PictureRollCommand::Moj: text(a); break;
    case PictureRollCommand::Font: {
      const int32_t n = readArgumentNumber(a);
      if (n != 1 && n != 2) break;
      if (savedFace_.empty()) savedFace_ = c_.glyphs.face();
      c_.glyphs.setFont(kFontFaces[n - 1], c_.glyphs.points(), c_.glyphs.bold());
      break;
    }
    case PictureRollCommand::Dark: brightness_ = std::clamp(readArgumentNumber(a), 0, kFullBrightness); break;
    case PictureRollCommand::Size: {
      const auto v = readRollNumbers<3>(a);
      glyphSize_ = v[0], pitch_ = v[1], linePitch_ = v[2];
      break;
    }
    case PictureRollCommand::Win: {
      const auto v = readRollNumbers<4>(a);
      areaX_ = v[0], areaY_ = v[1], areaWidth_ = v[2], areaHeight_ = v[3];
      break;
    }
    case PictureRollCommand::End: return false;
    case PictureRollCommand::Unknown: break;
  }
  return true;
}

// @GRA name[,speed]: the picture (shown at the roll's brightness) goes onto the other surface,
// which becomes the front; with a speed the roll waits for the fade toward it.
void PictureRoll::picture(std::string_view argument) {
  const PictureRollPicture p = readPictureRollPicture(argument);
  fadeSpeed_ = 1;
  front_ = other();
  if (isBlack(p.name)) {
    picture_.fill(0);
  } else if (c_.pictures.loadPicture(p.name, loaded_).ok()) {
    copyFrame(loaded_, picture_);
    if (brightness_ < kFullBrightness) darkenSurface(picture_, picture_, brightness_);
  }
  copyFrame(picture_, surfaces_[size_t(front_)]);
  if (p.speedGiven) fadeSpeed_ = p.speed;
  startFadeOrShow();
  while (fadeSpeed_ != 0 && !stopped()) pacer_.sleepAndPump(kFadeSleepMs);
}

// @MOJ [speed]: the text block drawn over the last picture onto the other surface, which
// becomes the front; the roll does not wait for the fade.
void PictureRoll::text(std::string_view argument) {
  fadeSpeed_ = argument.empty() ? 1 : readArgumentNumber(argument);
  front_ = other();
  Surface& onto = surfaces_[size_t(front_)];
  copyFrame(picture_, onto);
  c_.glyphs.selectTextColour(0);
  drawBlock(onto);
  block_.clear();
  startFadeOrShow();
}

// A fade of a positive speed starts now; otherwise the front surface is shown at once.
void PictureRoll::startFadeOrShow() {
  if (fadeSpeed_ > 0) {
    fadeStart_ = c_.host.millis();
    return;
  }
  fadeSpeed_ = 0;
  copyFrame(surfaces_[size_t(front_)], c_.screen);
  copyFrame(c_.screen, c_.display);
  c_.host.present(c_.display);
}

// Until the roll's start + units x 100 ms, or a click.
void PictureRoll::waitUntil(int64_t units) {
  const int64_t target = units * kWaitUnitMs;
  while (!stopped()) {
    const int64_t left = target - int64_t(uint32_t(c_.host.millis() - rollStart_));
    if (left <= 0) return;
    pacer_.sleepAndPump(uint32_t(std::min<int64_t>(left, kWaitSleepMs)));
  }
}

// Each non-empty line at its row; "<" aligns it left, ">" right, anything else centres it.
// A byte of 0x80 or above starts a two-byte character.
void PictureRoll::drawBlock(Surface& onto) {
  if (glyphSize_ <= 0) return;
  for (size_t row = 0; row < block_.size(); ++row) {
    if (block_[row].empty()) continue;
    const PlacedRollLine line = placePictureRollLine(block_[row], areaWidth_, pitch_);
    const int64_t y = int64_t(areaY_) + int64_t(row) * linePitch_;
    if (y < -kLargeCellRows || y >= kScreenHeight) continue;
    for (size_t i = 0; i < line.text.size(); ++i) {
      const int64_t x = int64_t(areaX_) + int64_t(i + 1) * pitch_ + line.offset;
      char bytes[2] = {line.text[i], 0};
      if (static_cast<unsigned char>(bytes[0]) >= 0x80 && i + 1 < line.text.size()) bytes[1] = line.text[++i];
      if (x < -kLargeCellWidth || x >= kScreenWidth) continue;
      c_.glyphs.rasteriseLargeGlyph(bytes, glyphSize_);
      c_.glyphs.drawLargeGlyph(onto, int(x), int(y));
    }
  }
}

void PictureRoll::fadeTick() {
  if (ticking_ || fadeSpeed_ == 0) return;
  ticking_ = true;
  int64_t level = int64_t(uint32_t(c_.host.millis() - fadeStart_)) / fadeSpeed_;
  if (level > kLastLevel) {
    level = kLastLevel;
    fadeSpeed_ = 0;
  }
  // Toward the front surface: surface 1 weighs the level when it is the front, 255 - level
  // when surface 0 is.
  const int w = front_ == 1 ? int(level) : kLastLevel - int(level);
  blendSurfaces(surfaces_[1], surfaces_[0], w, c_.screen);
  copyFrame(c_.screen, c_.display);
  c_.host.present(c_.display);
  ticking_ = false;
}

}  // namespace corvid
