// The gallery viewer's "view" script on arbitrary bytes: the CG and scene lists of start-up,
// and every page the script labels opened with some CG and E flags set. Every entry state is
// one of the four, no page counts more seen pictures than it has, and a page that opens has
// ":VIEW_0" before it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "screens/view_script.h"

namespace {

using namespace corvid;

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScriptImage view = [] {
    ScriptImage image;
    image.allocate();
    return image;
  }();
  if (!view.assign(std::span<const uint8_t>(data, size))) return 0;
  const CgList cg = buildCgList(view);
  require(cg.base == int32_t(cg.names.size()));
  buildSceneList(view);
  VariableSpaces vars;
  for (int i = 0; i < 4000; i += 3) vars.galleryBits.set(i);
  for (int i = 0; i < 1024; i += 2) vars.E.set(i);
  int pages = 0;
  for (int32_t pos = 0; pos < view.size() && pages < 8;) {
    const std::string_view line = readAuxLine(view, pos);
    if (line.size() < 2 || line[0] != ':') continue;
    ++pages;
    GalleryPage page;
    if (!readGalleryPage(view, line.substr(1), page, vars, cg)) continue;
    require(viewPageExists(view, line.substr(1)));
    require(page.setCount >= 0 && page.setCount <= GalleryPage::kSets);
    require(page.pictureSeen >= 0 && page.pictureSeen <= page.pictureTotal);
    for (const auto& set : page.entryState)
      for (uint8_t s : set) require(s <= 3);
  }
  return 0;
}
