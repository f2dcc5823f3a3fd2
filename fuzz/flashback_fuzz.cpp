// The recollection list ("sys_flashbak") on arbitrary bytes, and the flag rule for every
// scene script it names: at most 8 groups of at most 8 sub-pages, the two lists of one length
// beginning with a label, and loading never sets a flag outside the list.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "screens/flashback_list.h"

namespace {

using namespace corvid;

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScriptImage image = [] {
    ScriptImage i;
    i.allocate();
    return i;
  }();
  if (!image.assign(std::span<const uint8_t>(data, size))) return 0;
  const FlashbackList list = readFlashbackList(image);
  require(list.tabCount >= 0 && list.tabCount <= FlashbackList::kMaxGroups);
  for (const auto& group : list.groups) require(group.size() <= size_t(FlashbackList::kMaxSubPages));
  require(list.shown.size() == list.scripts.size());
  require(list.shown.empty() || list.isLabel(0));
  FlagSpace<2000> flags;
  for (size_t i = 0; i < list.scripts.size() && i < 64; ++i)
    if (list.isScene(i)) list.markLoaded(list.scripts[i], flags);
  for (int i = int(list.shown.size()); i < 2000; ++i) require(!flags.get(i));
  return 0;
}
