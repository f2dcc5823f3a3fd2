#pragma once
// The recollection list ("sys_flashbak"): the tabs (groups) with the labels of their
// sub-pages, and the scene list: every line from the first label on, labels (":" ...) and
// headers ("*" ...) as they stand, scenes as a shown name and a script name. A scene's number
// is its position; position 0 always holds a label, so 0 means no scene.
//
// The recollection flags (one per position) mark the scenes the player has reached: loading a
// scene's script sets its flag and that of the nearest header above it with text after "*".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_image.h"
#include "script/variables.h"

namespace corvid {

inline constexpr const char* kFlashbackScript = "sys_flashbak";

struct FlashbackList {
  static constexpr int kMaxGroups = 8;
  static constexpr int kMaxSubPages = 8;

  int tabCount = 0;
  std::array<std::vector<std::string>, kMaxGroups> groups;  // ":" + each sub-page's label
  std::vector<std::string> shown;    // the line (labels, headers) or the scene's shown name
  std::vector<std::string> scripts;  // the scene's script name (upper case); empty otherwise

  bool isScene(size_t i) const { return i < scripts.size() && !scripts[i].empty(); }
  bool isLabel(size_t i) const { return i < shown.size() && !isScene(i) && !shown[i].empty() && shown[i][0] == ':'; }
  bool isHeader(size_t i) const { return i < shown.size() && !isScene(i) && !shown[i].empty() && shown[i][0] == '*'; }
  // The position of the label line (":" + name as stored); -1 when absent.
  int32_t labelPosition(std::string_view label) const;
  // The flag rule for a script loaded under `upperName`.
  void markLoaded(std::string_view upperName, FlagSpace<2000>& flags) const;
};

// Reads the list from the image holding "sys_flashbak" (empty when it holds nothing).
FlashbackList readFlashbackList(const ScriptImage& image);

}  // namespace corvid
