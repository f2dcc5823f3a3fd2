#include "gfx/clip_player.h"

#include <algorithm>

#include "data/sjis.h"
#include "gfx/clip_doubling.h"
#include "gfx/picture_draw.h"
#include "script/expression.h"
#include "script/script_text.h"

namespace corvid {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

bool isSeparator(char c) { return c == ',' || c == ' '; }

// The text after the next "," or blank at or past `from`; empty when there is none.
std::string_view afterSeparator(std::string_view text, size_t from) {
  for (size_t i = from; i < text.size(); ++i)
    if (isSeparator(text[i])) return text.substr(i + 1);
  return {};
}

// The end of the number readArgumentNumber reads at the start of `text`.
size_t numberEnd(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return i;
}

}  // namespace

// ---- The arguments -------------------------------------------------------------------------

ClipArguments parseClipArguments(std::string_view text) {
  ClipArguments a;
  size_t nameEnd = 0;
  while (nameEnd < text.size() && !isSeparator(text[nameEnd])) ++nameEnd;
  a.name = text.substr(0, nameEnd);
  std::string_view rest = afterSeparator(text, nameEnd);
  a.x = readArgumentNumber(rest);
  rest = afterSeparator(rest, numberEnd(rest));
  a.y = readArgumentNumber(rest);
  a.skip = afterSeparator(rest, numberEnd(rest));
  // An expression may not start with a blank; "anim A,0,0, 1" means to skip.
  while (!a.skip.empty() && (a.skip[0] == ' ' || a.skip[0] == '\t')) a.skip.remove_prefix(1);
  return a;
}

int64_t halfSizeStartMs(int64_t i, int32_t period) {
  const int64_t q = period == 33 ? 33333 : period == 15 ? 66666 : int64_t(period) * 1000;
  return i * q / 1000;
}

// ---- The player ------------------------------------------------------------------------------

void ClipPlayer::play(std::string_view arguments, ClipForm form) {
  const ClipArguments a = parseClipArguments(arguments);
  const bool skippable = evaluate(a.skip, vars_, random_) != 0;
  x_ = a.x;
  y_ = a.y;
  if (!open(a.name, form)) return;
  host_.beginClip();
  if (header_.soundSize != 0) {
    streamedSound_ = header_.soundSize > kClipWholeSoundMax;
    std::vector<uint8_t> sound;
    if (stream_.seek(uint64_t(header_.soundOffset)) &&
        stream_.read(uint64_t(header_.soundSize), sound)) {
      host_.playClipSound(std::move(sound), streamedSound_);
      soundStarted_ = true;
    }
  }
  if (form_ == ClipForm::HalfSize) {
    resizeSurface(half_, header_.width, header_.height);
    std::fill(half_.pixels.begin(), half_.pixels.end(), uint8_t(0));
    screen_.fill(kWhite);
  }
  run(skippable);
}

// Finds the clip, reads and checks its header and arrays. Nothing has changed when it fails.
bool ClipPlayer::open(std::string_view name, ClipForm form) {
  const std::optional<EntryRef> ref = archives_.findClip(name);
  if (!ref) return false;
  name_ = sjisToUtf8(name);
  form_ = form;
  soundStarted_ = false;
  reportedBadPicture_ = false;
  picturesDrawn_ = 0;
  std::string error;
  const bool ok = stream_.open(*ref, error) && stream_.read(kClipHeaderBytes, bytes_) &&
                  readClipHeader(bytes_, stream_.size(), header_, error) &&
                  stream_.read(clipArrayBytes(header_), bytes_) &&
                  readClipArrays(bytes_, header_, stream_.size(), entries_, error) &&
                  (form != ClipForm::HalfSize || checkHalfSize(header_, error));
  if (ok) return true;
  if (error.empty()) error = "the entry is shorter than a clip header";
  host_.clipProblem("clip " + name_ + ": " + error + "; not played");
  stream_.close();
  return false;
}

int64_t ClipPlayer::startMs(int64_t i) const {
  return form_ == ClipForm::HalfSize ? halfSizeStartMs(i, header_.period) : i * header_.period;
}

// Each entry is drawn, then the window's messages are processed and the player sleeps to the
// start of the next entry; when it is already later than one period, the entries whose time
// has passed are dropped. Messages that came while it slept are processed before the next
// entry, so that a click stops the clip after the picture it was made on.
void ClipPlayer::run(bool skippable) {
  const int64_t p = header_.period, n = header_.count;
  const uint32_t start = host_.millis();
  int64_t i = 0, dropped = 0;
  while (i < n) {
    drawEntry(size_t(i), dropped);
    if (!host_.pumpMessages()) break;  // the window has closed
    const int64_t late = int64_t(uint32_t(host_.millis() - start)) - startMs(i);
    if (late > p) {
      dropped = late / p;
      host_.sleep(uint32_t(p - late % p));
      i += dropped + 1;
    } else {
      if (late != p) host_.sleep(uint32_t(p - late));
      ++i;
      dropped = 0;
    }
    if (!host_.pumpMessages()) break;
    if (host_.effectRequest() != 0 && skippable) {
      vars_.S[36] = 1;
      break;
    }
  }
  finish();
}

void ClipPlayer::drawEntry(size_t i, int64_t dropped) {
  const ClipEntry& e = entries_[i];
  switch (e.kind) {
    case ClipEntryKind::Key:
      if (decode(e.offset, e.size, false)) drawPicture(0, 0);
      break;
    case ClipEntryKind::Partial:
      if (dropped == 0 && decode(e.offset, e.size, false)) drawPicture(e.x, e.y);
      break;
    case ClipEntryKind::Repeat:
      if (dropped > 0) redrawDropped(i, dropped);
      break;
  }
}

// The repeat entry's data holds copies of the key pictures before it, one after the other from
// the nearest back: the look-back reads each key picture it meets from where the stream
// stands, and ends at a partial picture, at the first entry, or where the data runs out.
void ClipPlayer::redrawDropped(size_t i, int64_t dropped) {
  if (!stream_.seek(entries_[i].offset)) return;
  for (int64_t c = int64_t(i) - 1; c >= 0 && c >= int64_t(i) - dropped; --c) {
    const ClipEntry& e = entries_[size_t(c)];
    if (e.kind == ClipEntryKind::Partial) return;
    if (e.kind != ClipEntryKind::Key) continue;
    if (!decode(0, e.size, true)) return;
    drawPicture(0, 0);
  }
}

// Reads `size` bytes at `offset` of the entry (or from where the stream stands) into the
// memory stream and decodes them into picture_. A picture that cannot be read or decoded is
// left out; the first of a clip is reported.
bool ClipPlayer::decode(uint64_t offset, uint32_t size, bool fromHere) {
  std::string error;
  if ((!fromHere && !stream_.seek(offset)) || !stream_.read(size, bytes_))
    error = "its data lies outside the clip";
  else if (decoder_.decodeInPlace(bytes_, &error))
    return true;
  if (!reportedBadPicture_) host_.clipProblem("clip " + name_ + ": a picture is left out: " + error);
  reportedBadPicture_ = true;
  return false;
}

// The decoded picture at (x, y) from the clip position: anim draws it on the display (and, for
// the last picture, on the screen surface); animq draws it on the half picture and shows that
// doubled at the clip position.
void ClipPlayer::drawPicture(int x, int y, bool onScreenToo) {
  ++picturesDrawn_;
  const Surface& picture = decoder_.picture();
  if (form_ == ClipForm::HalfSize) {
    copyRect(picture, 0, 0, picture.width, picture.height, half_, x, y);
    const int w = 2 * half_.width, h = 2 * half_.height;
    // Doubled straight onto the display when it lies there whole, else clipped from a copy.
    if (x_ >= 0 && y_ >= 0 && int64_t(x_) + w <= display_.width && int64_t(y_) + h <= display_.height) {
      doubleHalfPictureAt(half_, display_, x_, y_);
    } else {
      doubleHalfPicture(half_, doubled_);
      copyRect(doubled_, 0, 0, w, h, display_, x_, y_);
    }
    host_.presentRect(display_, x_, y_, w, h);
    return;
  }
  const int px = x_ + x, py = y_ + y;
  copyRect(picture, 0, 0, picture.width, picture.height, display_, px, py);
  if (onScreenToo) copyRect(picture, 0, 0, picture.width, picture.height, screen_, px, py);
  host_.presentRect(display_, px, py, picture.width, picture.height);
}

// The last entry stays: anim draws it on the screen surface and the display; animq leaves the
// display as it is (the screen surface stays white).
void ClipPlayer::finish() {
  const ClipEntry& last = entries_.back();
  if (form_ == ClipForm::Full && decode(last.offset, last.size, false)) drawPicture(0, 0, true);
  if (soundStarted_) host_.stopClipSound(streamedSound_);
  host_.endClip();
  stream_.close();
}

}  // namespace corvid
