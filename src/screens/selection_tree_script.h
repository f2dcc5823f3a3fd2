#pragma once
// The "seltree" script: up to 12 selection trees, read once at start-up. Trees follow one
// another; a line "END" (any case) ends a tree and "ALLEND" ends the script. Each other line
// is an item: its leading spaces give its depth (at most 9 are taken), the text up to the first
// "," or ":" is its label, and the third field of the line split at commas only is its target
// (a script name, or script name ":" label; empty for none). The field between is not used.
//
// Also here: which lines make the two columns of a tree.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvid {

class ScriptImage;

inline constexpr int kSelectionTrees = 12;
inline constexpr int32_t kTreeLines = 500;     // item lines a tree holds; more are passed over
inline constexpr int32_t kTreeMaxDepth = 9;    // leading spaces counted
inline constexpr int32_t kTreeColumnItems = 5; // rows of a column

struct TreeLine {
  int32_t depth = 0;   // 0 .. 9
  std::string label;   // Shift_JIS, without the leading spaces counted as depth
  std::string target;  // Shift_JIS as written; empty: no target
};

using SelectionTreeLines = std::vector<TreeLine>;
using SelectionTrees = std::array<SelectionTreeLines, kSelectionTrees>;

// What reading found that the trees leave out, for the trace.
struct SelectionTreeProblems {
  bool linesPassedOver = false;  // a tree had more than 500 item lines
  bool treesPassedOver = false;  // the script went on after its 12th tree
};

// One item line (empty lines and "END" lines are not items).
TreeLine readTreeLine(std::string_view line);

// The trees of the script in `image` (read from its first line; empty and ";" lines skipped).
SelectionTrees readSelectionTrees(const ScriptImage& image, SelectionTreeProblems* problems = nullptr);

// The split of a target at its first ":" into script and label (empty when there is none).
struct TreeTarget {
  std::string_view script;
  std::string_view label;
};
TreeTarget splitTreeTarget(std::string_view target);

// Column 1: the depth-0 lines in order, at most 5 (line indices into the tree).
struct TreeColumn {
  std::array<int32_t, kTreeColumnItems> lines{};
  int32_t count = 0;
};
TreeColumn columnOne(const SelectionTreeLines& tree);
// Column 2 of the item at line `item`: the lines after it whose depth equals the depth of the
// line right after it, up to the first line of smaller depth; at most 5.
TreeColumn columnTwo(const SelectionTreeLines& tree, int32_t item);

}  // namespace corvid
