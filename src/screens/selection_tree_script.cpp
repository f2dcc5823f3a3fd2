/*
 * Turns the "seltree" script into up to 12 lists of TreeLine, each item line parsed by
 * readTreeLine through field. columnOne and columnTwo return indices into one tree's lines for the
 * menu's columns, and splitTreeTarget divides a target into script and label.
 */
#include "screens/selection_tree_script.h"

#include "script/script_image.h"
#include "script/script_text.h"

namespace corvid {

namespace {

// Field `index` of `line` split at any of `separators`; empty past the last separator.
std::string_view field(std::string_view line, size_t index, std::string_view separators) {
  // "Go,x,s1:lab" split at "," gives "s1:lab" at index 2; split at ",:" it gives "Go" at index 0;
  // "a,b" gives "" at index 2.
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    const size_t at = line.find_first_of(separators, start);
    if (at == std::string_view::npos) return {};
    start = at + 1;
  }
  const size_t end = line.find_first_of(separators, start);
  return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace

// The separators are single-byte, and no second byte of a Shift_JIS character is "," or ":",
// so the bytes can be searched as they are.
TreeLine readTreeLine(std::string_view line) {
  TreeLine item;
  // A tenth leading space is not counted and stays in the label: "  Save,,s" gives depth 2, label
  // "Save" and target "s".
  while (item.depth < kTreeMaxDepth && size_t(item.depth) < line.size() &&
         line[size_t(item.depth)] == ' ')
    ++item.depth;
  const std::string_view text = line.substr(size_t(item.depth));
  item.label = field(text, 0, ",:");
  item.target = field(text, 2, ",");
  return item;
}

SelectionTrees readSelectionTrees(const ScriptImage& image, SelectionTreeProblems* problems) {
  SelectionTrees trees;
  SelectionTreeProblems found;
  size_t tree = 0;
  // pos is only moved by readAuxLine.
  for (int32_t pos = 0; pos < image.size();) {
    const std::string_view line = readAuxLine(image, pos);
    if (line.empty() || line[0] == ';') continue;
    if (namesEqualNoCase(line, "ALLEND")) break;
    if (namesEqualNoCase(line, "END")) {
      // The END of the 12th tree stops reading, and treesPassedOver is set only when text follows
      // it.
      if (++tree == trees.size()) {
        found.treesPassedOver = pos < image.size();
        break;
      }
      continue;
    }
    // Lines past 500 are dropped, but reading goes on to the tree's END.
    if (int32_t(trees[tree].size()) >= kTreeLines) {
      found.linesPassedOver = true;
      continue;
    }
    trees[tree].push_back(readTreeLine(line));
  }
  if (problems) *problems = found;
  return trees;
}

TreeTarget splitTreeTarget(std::string_view target) {
  const size_t colon = target.find(':');
  if (colon == std::string_view::npos) return {target, {}};
  return {target.substr(0, colon), target.substr(colon + 1)};
}

TreeColumn columnOne(const SelectionTreeLines& tree) {
  TreeColumn column;
  for (size_t i = 0; i < tree.size() && column.count < kTreeColumnItems; ++i)
    if (tree[i].depth == 0) column.lines[size_t(column.count++)] = int32_t(i);
  return column;
}

TreeColumn columnTwo(const SelectionTreeLines& tree, int32_t item) {
  TreeColumn column;
  const size_t first = size_t(item) + 1;
  if (item < 0 || first >= tree.size()) return column;
  const int32_t depth = tree[first].depth;
  for (size_t i = first; i < tree.size() && column.count < kTreeColumnItems; ++i) {
    if (tree[i].depth < depth) break;
    if (tree[i].depth == depth) column.lines[size_t(column.count++)] = int32_t(i);
  }
  return column;
}

}  // namespace corvid
