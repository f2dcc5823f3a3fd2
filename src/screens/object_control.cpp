#include "screens/object_control.h"

#include <vector>

#include "gfx/blend.h"
#include "gfx/picture_draw.h"
#include "script/expression.h"

namespace corvid {

namespace {

enum class Sub { Load, Del, Set, Era, BMake, BEnd, BReset, BSet, BShow, Fix };

struct SubCommand {
  std::string_view word;
  Sub sub;
};

// In the order they are matched.
constexpr SubCommand kSubCommands[] = {
    {"load ", Sub::Load},     {"del ", Sub::Del},     {"set ", Sub::Set},
    {"era ", Sub::Era},       {"b_make", Sub::BMake}, {"b_end", Sub::BEnd},
    {"b_reset", Sub::BReset}, {"b_set ", Sub::BSet},  {"b_show", Sub::BShow},
    {"fix", Sub::Fix},
};

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool startsWithNoCase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (lowerAscii(text[i]) != word[i]) return false;
  return true;
}

bool isSeparator(char c) { return c == ',' || c == ' '; }

// The arguments: the runs of bytes between "," and blanks.
std::vector<std::string_view> fields(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isSeparator(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !isSeparator(text[i])) ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

}  // namespace

bool ObjectControl::command(std::string_view text) {
  const SubCommand* found = nullptr;
  for (const SubCommand& s : kSubCommands)
    if (startsWithNoCase(text, s.word)) {
      found = &s;
      break;
    }
  if (!found) return false;
  const std::string_view rest = text.substr(found->word.size());
  const std::vector<std::string_view> args = fields(rest);
  auto number = [&](size_t i) { return i < args.size() ? evaluate(args[i], vars_, random_) : 0; };

  switch (found->sub) {
    case Sub::BMake: makeBuffer(rest); return true;
    case Sub::BEnd:
      if (!bufferMode_) return true;
      copyFrame(buffer_, screen_);
      buffer_ = Surface();
      bufferMode_ = false;
      return true;
    case Sub::BReset:
      if (!bufferMode_) return true;
      pacer_.pacerStart();
      copyFrame(screen_, buffer_);
      return true;
    case Sub::BShow:
      if (!bufferMode_) return true;
      show(buffer_, 0, 0, buffer_.width, buffer_.height);
      return true;
    default: break;
  }

  const int32_t n = number(0);
  if (n < 0 || n >= kObjectSlots) return false;
  if (!slots_[size_t(n)].exists && found->sub != Sub::Load) return true;
  const int32_t x = number(1), y = number(2);
  switch (found->sub) {
    case Sub::Load: load(n, args.size() > 1 ? args[1] : std::string_view()); return true;
    case Sub::Del: slots_[size_t(n)] = Slot(); return true;
    case Sub::BSet:
      if (bufferMode_) place(n, x, y, Place::Buffer);
      return true;
    default: break;
  }
  // "set ", "era " and "fix" take WAIT ms from their start.
  pacer_.pacerStart();
  if (found->sub == Sub::Era) erase(n, x, y);
  else place(n, x, y, found->sub == Sub::Fix ? Place::DisplayAndScreen : Place::Display);
  const int32_t wait = number(3);
  if (args.size() > 3 && wait > 0) pacer_.pacerWait(wait);
  return true;
}

void ObjectControl::load(int n, std::string_view name) {
  Slot& slot = slots_[size_t(n)];
  slot.exists = true;
  pictures_.loadPicture(name, slot.picture);
  resizeSurface(slot.under, slot.picture.width, slot.picture.height / 2);
}

// The area at (x, y) of the screen surface or the buffer goes into `under`, the object is
// composed over it, and `under` is drawn back where it came from or shown.
void ObjectControl::place(int n, int x, int y, Place where) {
  Slot& slot = slots_[size_t(n)];
  const Surface& from = where == Place::Buffer ? buffer_ : screen_;
  const int w = slot.under.width, h = slot.under.height;
  copyRect(from, x, y, w, h, slot.under, 0, 0);
  compose(slot);
  if (where == Place::Buffer) {
    copyRect(slot.under, 0, 0, w, h, buffer_, x, y);
    return;
  }
  show(slot.under, x, y, w, h);
  if (where == Place::DisplayAndScreen) copyRect(slot.under, 0, 0, w, h, screen_, x, y);
}

// The object's area of the screen surface shown again: an object placed there with "set "
// disappears.
void ObjectControl::erase(int n, int x, int y) {
  Slot& slot = slots_[size_t(n)];
  const int w = slot.under.width, h = slot.under.height;
  copyRect(screen_, x, y, w, h, slot.under, 0, 0);
  show(slot.under, x, y, w, h);
}

void ObjectControl::compose(Slot& slot) {
  const int h = slot.under.height, groups = slot.under.width * 3 / 8;
  for (int r = 0; r < h; ++r)
    maskRow(slot.under.row(r), slot.picture.row(r), groups, slot.picture.row(r + h),
            slot.under.row(r));
}

void ObjectControl::show(const Surface& from, int x, int y, int w, int h) {
  copyRect(from, 0, 0, w, h, display_, x, y);
  host_.presentRect(display_, x, y, w, h);
}

// "b_make" [NAME]: NAME, after a "," or blank, is loaded into the screen surface, which keeps
// its size (a picture of another size covers its top left corner; the rest is black).
void ObjectControl::makeBuffer(std::string_view rest) {
  if (bufferMode_) return;
  if (!rest.empty() && isSeparator(rest[0])) {
    const std::vector<std::string_view> args = fields(rest);
    if (!args.empty() && pictures_.loadPicture(args[0], loaded_).ok()) copyFrame(loaded_, screen_);
  }
  buffer_ = Surface(kScreenWidth, kScreenHeight);
  bufferMode_ = true;
  pacer_.pacerStart();
}

}  // namespace corvid
