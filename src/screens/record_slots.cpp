/*
 * Edits a record slot's playlist within its first 25 entries, where 0 ends the list: each edit
 * compacts or shifts entries so the nonzero scenes stay contiguous and in order, and entries past
 * the 25th are never touched. It also builds default slot names and cuts names to the naming
 * dialog's byte limit.
 */
#include "screens/record_slots.h"

#include <algorithm>

#include "data/sjis.h"

namespace corvid {

int slotLength(const RecordSlot& slot) {
  int n = 0;
  while (n < kPlaylistRows && slot.scenes[size_t(n)] != 0) ++n;
  return n;
}

void compactSlot(RecordSlot& slot) {
  int to = 0;
  for (int from = 0; from < kPlaylistRows; ++from)
    if (slot.scenes[size_t(from)] != 0) slot.scenes[size_t(to++)] = slot.scenes[size_t(from)];
  for (; to < kPlaylistRows; ++to) slot.scenes[size_t(to)] = 0;
}

void insertIntoSlot(RecordSlot& slot, int row, int32_t scene) {
  // Compacting first makes slotLength the true count, so a row past the end lands right after the
  // last entry rather than after a gap.
  compactSlot(slot);
  const int at = std::clamp(row, 0, slotLength(slot));
  // Reached only when the list is full and row is 25 or more; a full list with a smaller row drops
  // its 25th entry in the shift below.
  if (at >= kPlaylistRows) return;
  for (int i = kPlaylistRows - 1; i > at; --i) slot.scenes[size_t(i)] = slot.scenes[size_t(i - 1)];
  slot.scenes[size_t(at)] = scene;
}

void moveInSlot(RecordSlot& slot, int from, int row) {
  const int n = slotLength(slot);
  if (from < 0 || from >= n) return;
  const int to = std::clamp(row, 0, n - 1);
  const auto first = slot.scenes.begin();
  // Example: from 1 to 3 rotates rows 1 to 3 left, so B,C,D becomes C,D,B; from 3 to 1 rotates
  // right and D lands at row 1.
  if (from < to) std::rotate(first + from, first + from + 1, first + to + 1);
  else std::rotate(first + to, first + from, first + from + 1);
}

void removeFromSlot(RecordSlot& slot, int row) {
  if (row < 0 || row >= kPlaylistRows) return;
  slot.scenes[size_t(row)] = 0;
  compactSlot(slot);
}

std::string defaultSlotName(int slot) { return "Record Slot " + std::to_string(slot + 1); }

std::string cutSlotName(std::string_view sjis) {
  return std::string(sjis.substr(0, sjisCutLength(sjis, kSlotNameCut)));
}

}  // namespace corvid
