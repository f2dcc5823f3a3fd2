/*
 * Maps slot numbers to files in the save folder and passes reads, atomic writes and removal to the
 * FileSystem it holds, putting the file's path in most error texts. writeComment reads a slot,
 * checks its size, changes its comment and writes it back whole.
 */
#include "persist/slot_files.h"

#include <cstdio>

namespace corvid {

std::string SlotFiles::path(int slot) const {
  char name[32];
  // "%02d" pads to two digits: slot 7 gives "/save07.dat".
  std::snprintf(name, sizeof name, "/save%02d.dat", slot);
  return folder() + name;
}

bool SlotFiles::exists(int slot) const { return files_.kind(path(slot)) == PathKind::File; }

bool SlotFiles::write(int slot, const std::vector<uint8_t>& bytes, std::string* error) {
  std::string why;
  // The file is written only once the folder exists.
  if (!files_.makeDirectories(folder(), &why) || !files_.writeFileAtomic(path(slot), bytes, &why)) {
    if (error) *error = path(slot) + ": not saved: " + why;
    return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> SlotFiles::read(int slot, std::string* error) const {
  std::string why;
  auto bytes = files_.readFile(path(slot), &why);
  if (!bytes && error) *error = path(slot) + ": " + why;
  return bytes;
}

bool SlotFiles::writeComment(int slot, std::string_view comment, std::string* error) {
  auto bytes = read(slot, error);
  if (!bytes) return false;
  // A file of any other size is left unchanged.
  if (bytes->size() != slot_layout::kSlotBytes) {
    if (error) *error = path(slot) + ": no comment written: the file is no save slot";
    return false;
  }
  putSlotComment(*bytes, comment);
  return write(slot, *bytes, error);
}

bool SlotFiles::remove(int slot, std::string* error) {
  std::string why;
  if (files_.removeFile(path(slot), &why)) return true;
  if (error) *error = why;
  return false;
}

std::optional<SlotSummary> SlotFiles::summary(int slot) const {
  if (!exists(slot)) return std::nullopt;
  auto bytes = files_.readFile(path(slot));
  // A file that exists but cannot be read gives an empty summary, not nothing, so the slot still
  // shows as taken.
  if (!bytes) return SlotSummary{};
  return summariseSlotHeader(*bytes);
}

}  // namespace corvid
