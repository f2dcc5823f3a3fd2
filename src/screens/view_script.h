#pragma once
// The "view" script: the pages of the gallery viewer. Reading a page fills the `GalleryPage`
// (its keys, its set blocks, and each entry's state from the CG and E flags); at start-up the
// page "VIEW_1" gives the CG list (every gallery picture's CG flag number) and "VIEW_2" the
// scene list (the E flag of every replayable script).
//
// The script: the label ":VIEW_0" first (its block may hold M keys, for every page), then each
// page as a label line, its page block and SET set blocks (one per set).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screens/gallery_page.h"
#include "script/script_image.h"
#include "script/variables.h"

namespace corvid {

inline constexpr const char* kViewScript = "view";

struct CgList {
  std::vector<std::string> names;  // upper case, in file order
  int32_t base = 0;                // the CG counter's start on page "2_VIEW_1"
  // The CG flag of a picture (upper case): its first position; -1 when not listed.
  int32_t flagOf(std::string_view upperName) const;
};

struct SceneList {
  std::vector<std::pair<std::string, int32_t>> entries;  // script name (upper case), E flag
  // The E flag of a script (any case), first match; -1 when not listed.
  int32_t flagOf(std::string_view name) const;
};

// From the page's header block only SET, then its set blocks.
CgList buildCgList(const ScriptImage& view, std::string_view page = "VIEW_1");
SceneList buildSceneList(const ScriptImage& view, std::string_view page = "VIEW_2");

// Whether the script holds ":VIEW_0" and, after it, the page.
bool viewPageExists(const ScriptImage& view, std::string_view name);

// Opens page `name` into `page` (steps of opening a page up to the entry states): the
// ":VIEW_0" block's M keys, the page block, the set blocks. The CG flags of pages without a
// second plate are set for every picture of an entry one of whose pictures was seen. False
// (and `page` partly reset, as opening begins) when ":VIEW_0" or the page is missing.
bool readGalleryPage(const ScriptImage& view, std::string_view name, GalleryPage& page,
                     VariableSpaces& vars, const CgList& cg);

// The picture fields of a TYPE 0 entry value: the non-empty ones, at most 50.
std::vector<std::string_view> entryPictures(std::string_view value);

}  // namespace corvid
