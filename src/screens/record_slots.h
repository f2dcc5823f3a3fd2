#pragma once
// The recollection screen's edits of a record slot (a playlist): the screen uses the first 25
// of its 50 scene numbers, kept without gaps (0 ends the list).

#include <cstdint>
#include <string>
#include <string_view>

#include "persist/global_data.h"

namespace corvid {

inline constexpr int kPlaylistRows = 25;
inline constexpr size_t kSlotNameCut = 24;  // bytes the naming dialog keeps

// Entries before the first 0 among the first 25.
int slotLength(const RecordSlot& slot);
// The first 25 entries without gaps, in order.
void compactSlot(RecordSlot& slot);
// `scene` at `row`, later entries one down (the 25th falls off); after the last entry when
// `row` lies beyond it.
void insertIntoSlot(RecordSlot& slot, int row, int32_t scene);
// The entry at `from` moved to `row` (the last entry when `row` lies beyond it).
void moveInSlot(RecordSlot& slot, int from, int row);
void removeFromSlot(RecordSlot& slot, int row);

// "Record Slot %d" with the slot's number 1 to 10.
std::string defaultSlotName(int slot);
// The first 24 bytes of a name, never ending in the first byte of a double-byte character
// (a lone lead byte before the NUL would make text walkers read past the name).
std::string cutSlotName(std::string_view sjis);

}  // namespace corvid
