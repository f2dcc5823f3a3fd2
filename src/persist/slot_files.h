#pragma once
// SlotFiles: the save folder "save" under the data folder and its slot files "saveNN.dat"
// (01 .. 99). Every write replaces a file whole and atomically (temporary file, flush, rename),
// so a failed or killed save leaves the old slot as it was; reads take the whole file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persist/file_system.h"
#include "persist/save_slot.h"

namespace corvid {

inline constexpr int kFirstSlot = 1;
inline constexpr int kQuickSaveSlot = 99;
inline constexpr int kLastSaveDialogSlot = 98;  // the save list stops before the quick slot

class SlotFiles {
 public:
  explicit SlotFiles(std::string dataDir, FileSystem& files = realFileSystem())
      : dataDir_(std::move(dataDir)), files_(files) {}

  std::string folder() const { return dataDir_ + "/save"; }
  // ".../save/save07.dat"
  std::string path(int slot) const;
  bool exists(int slot) const;

  // The folder made when missing, then the file replaced whole. False with `error` (naming the
  // file) when either fails; the old file is then untouched.
  bool write(int slot, const std::vector<uint8_t>& bytes, std::string* error);
  // The whole file; nothing with `error` when it is missing or cannot be read.
  std::optional<std::vector<uint8_t>> read(int slot, std::string* error) const;
  // The comment put into an existing slot of the right size (the file replaced whole). False
  // with `error` when there is no such slot or it cannot be written.
  bool writeComment(int slot, std::string_view comment, std::string* error);
  bool remove(int slot, std::string* error);

  // What the save/load list shows of a slot; nothing when it has no file. A file too short for
  // a header shows what it has.
  std::optional<SlotSummary> summary(int slot) const;

 private:
  std::string dataDir_;
  FileSystem& files_;
};

}  // namespace corvid
