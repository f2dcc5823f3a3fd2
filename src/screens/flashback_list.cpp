/*
 * Builds the recollection list from the lines of "sys_flashbak". Before the first label other than
 * ":SETTING", each line is read as a tab group. From that label on, each line is appended at the
 * next position, up to and including ":END". The lookups and the flag rule then work on those
 * positions.
 */
#include "screens/flashback_list.h"

#include "screens/definition_lines.h"

#include <algorithm>

namespace corvid {

namespace {

// A setting line: its comma-separated parts are the group's sub-page labels.
void readGroup(std::string_view line, FlashbackList& list) {
  // Groups past the eighth are dropped; tabCount never passes kMaxGroups.
  if (list.tabCount >= FlashbackList::kMaxGroups) return;
  std::vector<std::string>& group = list.groups[size_t(list.tabCount++)];
  group.clear();
  size_t start = 0;
  // `start <= size` keeps a trailing empty part: "A,B," gives ":A", ":B", ":". At most eight
  // labels are kept.
  while (start <= line.size() && group.size() < size_t(FlashbackList::kMaxSubPages)) {
    const size_t comma = std::min(line.find(',', start), line.size());
    group.push_back(":" + std::string(line.substr(start, comma - start)));
    start = comma + 1;
  }
}

void appendLine(std::string_view line, FlashbackList& list) {
  // The caller skips empty lines, so line[0] exists.
  if (line[0] == ':' || line[0] == '*') {
    list.shown.emplace_back(line);
    list.scripts.emplace_back();
    return;
  }
  const std::vector<std::string_view> f = textFields(line);
  // "NAME,SCRIPT" gives shown "NAME" and script "SCRIPT"; a line with no comma gets an empty
  // script and so counts as no scene.
  list.shown.emplace_back(fieldAt(f, 0));
  list.scripts.emplace_back(fieldAt(f, 1));
}

}  // namespace

FlashbackList readFlashbackList(const ScriptImage& image) {
  FlashbackList list;
  DefinitionLines lines(image);
  std::string line;
  bool setting = true;
  while (lines.next(line)) {
    if (line.empty()) continue;
    if (setting) {
      // ":SETTING" starts the groups over, so a second setting block replaces the first.
      if (line == ":SETTING") {
        list.tabCount = 0;
        continue;
      }
      if (line[0] != ':') {
        readGroup(line, list);
        continue;
      }
      setting = false;
    }
    appendLine(line, list);
    // ":END" is appended before the loop stops, so it takes a position of its own.
    if (line == ":END") break;
  }
  return list;
}

int32_t FlashbackList::labelPosition(std::string_view label) const {
  for (size_t i = 0; i < shown.size(); ++i)
    if (isLabel(i) && shown[i] == label) return int32_t(i);
  return -1;
}

void FlashbackList::markLoaded(std::string_view upperName, FlagSpace<2000>& flags) const {
  // Starts at 1 because position 0 holds a label. Each position with a matching script gets its
  // flag.
  for (size_t i = 1; i < scripts.size(); ++i) {
    if (scripts[i] != upperName) continue;
    flags.set(int(i));
    // Walks upward from i - 1 to 1 and flags only the first header with text after "*". A bare "*"
    // is passed over and the search goes on.
    for (size_t h = i; h-- > 1;) {
      if (!isHeader(h) || shown[h].size() <= 1) continue;
      flags.set(int(h));
      break;
    }
  }
}

}  // namespace corvid
