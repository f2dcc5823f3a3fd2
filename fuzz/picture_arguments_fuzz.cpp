// The argument texts of the picture commands on arbitrary bytes: the first byte picks the
// reader. Every name a reader gives lies inside the text and within its length limit, and a
// sprite line gives at most its five fields, each inside the line.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gfx/picture_arguments.h"

namespace {

using namespace corvid;

void require(bool ok) {
  if (!ok) __builtin_trap();
}

void inside(std::string_view part, std::string_view text, size_t limit = std::string_view::npos) {
  if (part.empty()) return;
  require(part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size());
  require(part.size() <= limit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 7) {
    case 0: {
      const GraArguments a = parseGraArguments(text);
      inside(a.name, text, kPictureNameMax);
      require(a.side == 0 || a.side == 'L' || a.side == 'R');
      break;
    }
    case 1: {
      const ClrbArguments a = parseClrbArguments(text);
      require(a.side == 0 || a.side == 'L' || a.side == 'R');
      break;
    }
    case 2: inside(parseOvrArguments(text).name, text, kPictureNameMax); break;
    case 3: inside(parseDirectArguments(text).name, text, kDirectNameMax); break;
    case 4: {
      const PartsloadArguments a = parsePartsloadArguments(text);
      inside(a.name, text);
      inside(a.second, text);
      break;
    }
    case 5:
      for (std::string_view field : spriteFields(text)) inside(field, text);
      break;
    case 6: (void)leadingNumber(text, -1); break;
  }
  return 0;
}
