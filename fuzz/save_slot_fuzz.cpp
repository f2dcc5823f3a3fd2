// The save slot reader on arbitrary bytes: a file of another size is refused; a file of the
// slot's size is read, and what is read writes back to a file that reads back the same (every
// text field ends within its field, nothing runs into the next block). The save/load list's
// summary of the header and the comment writer run on it too.
//
// Input: a mode byte, then the body. Mode bit 0 set: the file is a zero slot of the right size
// with the body's (offset low, middle, high, value) quadruples poked in, so that short inputs
// reach every field; clear: the body is the file as it is.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "persist/save_slot.h"

namespace {

using namespace corvid;

void require(bool ok) {
  if (!ok) std::abort();
}

std::vector<uint8_t> fileFrom(uint8_t mode, const uint8_t* body, size_t size) {
  if (!(mode & 1)) return std::vector<uint8_t>(body, body + size);
  std::vector<uint8_t> file(slot_layout::kSlotBytes, 0);
  for (size_t i = 0; i + 3 < size; i += 4) {
    const size_t at = (body[i] | size_t(body[i + 1]) << 8 | size_t(body[i + 2]) << 16) % file.size();
    file[at] = body[i + 3];
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<uint8_t> file = fileFrom(data[0], data + 1, size - 1);
  std::unique_ptr<SaveSlot> slot = readSaveSlot(file);
  require((slot != nullptr) == (file.size() == slot_layout::kSlotBytes));
  const SlotSummary summary = summariseSlotHeader(std::span(file).first(std::min<size_t>(file.size(), 128)));
  require(summary.date.size() <= 19 && summary.detail.size() <= 75 && summary.comment.size() <= 32);
  if (!slot) return 0;
  require(slotTitle(slot->header).size() <= kSlotTitleBytes);
  const std::vector<uint8_t> written = writeSaveSlot(*slot);
  require(written.size() == slot_layout::kSlotBytes);
  std::unique_ptr<SaveSlot> again = readSaveSlot(written);
  require(again && writeSaveSlot(*again) == written);
  // Within their fields: the fields' last bytes are NULs.
  require(written[slot_layout::kNames + 29] == 0 && written[slot_layout::kStrings + 63] == 0);
  putSlotComment(file, std::string(reinterpret_cast<const char*>(data + 1), std::min<size_t>(size - 1, 40)));
  require(file[slot_layout::kCommentAt + slot_layout::kCommentBytes - 1] == 0 ||
          file[slot_layout::kCommentAt + kSlotCommentBytes] == 0);
  return 0;
}
