/*
 * Keeps the backlog as one flat byte array of fixed-size slots. appendCharacter and appendText
 * write at the write length, never past the current slot's text bytes. closeLine ends the line and
 * moves to the next slot, or, at the last slot, shifts every slot down by one. Readers take each
 * slot up to its NUL. Saving keeps the first 200 slots; a load calls readSavedSlots and then
 * restoreCounters, which brings the counters back into range.
 */
#include "script/message_log.h"

#include <algorithm>
#include <cstring>

#include "data/byte_reader.h"
#include "data/byte_writer.h"
#include "data/sjis.h"
#include "script/variables.h"

namespace corvid {

void MessageLog::clear() {
  bytes_.fill('\0');
  slotIndex_ = 0;
  writeLength_ = 0;
}

void MessageLog::appendCharacter(const char* bytes, int width) {
  // slotEnd is the first byte the slot's text may not use. For slot 2 it is 2*70+69 = 209, so text
  // fills bytes 140..208 and byte 209 stays for the NUL.
  const int32_t slotEnd = slotIndex_ * kSlotBytes + kTextBytes;
  if (width < 1 || writeLength_ + width > slotEnd) return;
  std::memcpy(bytes_.data() + writeLength_, bytes, size_t(width));
  writeLength_ += width;
}

void MessageLog::appendText(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    // A Shift_JIS lead byte takes the next byte along; a lead byte that ends the text is written
    // alone with width 1.
    const int width =
        isSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    appendCharacter(text.data() + i, width);
    i += size_t(width);
  }
}

void MessageLog::closeLine() {
  bytes_[size_t(writeLength_)] = '\0';
  if (slotIndex_ < kLastSlot) {
    ++slotIndex_;
  } else {
    // With the index already at 200, slots 1..200 move onto 0..199. The index stays 200, and slot
    // 200 is written again from its start.
    std::memmove(bytes_.data(), bytes_.data() + kSlotBytes, size_t(kLastSlot) * kSlotBytes);
  }
  writeLength_ = slotIndex_ * kSlotBytes;
  bytes_[size_t(writeLength_)] = '\0';
}

std::string_view MessageLog::slot(int32_t i) const {
  if (i < 0 || i >= kSlots) return {};
  const char* start = bytes_.data() + size_t(i) * kSlotBytes;
  return {start, strnlen(start, size_t(kSlotBytes))};
}

std::string_view MessageLog::currentLine() const {
  const size_t start = size_t(slotIndex_) * kSlotBytes;
  return {bytes_.data() + start, size_t(writeLength_) - start};
}

std::vector<std::string> MessageLog::finishedLines() const {
  std::vector<std::string> lines;
  lines.reserve(size_t(slotIndex_));
  for (int32_t i = 0; i < slotIndex_; ++i) lines.emplace_back(slot(i));
  return lines;
}

void MessageLog::writeSavedSlots(ByteWriter& out) const { out.bytes(bytes_.data(), kSavedBytes); }

bool MessageLog::readSavedSlots(ByteReader& in) {
  if (!in.ok() || in.remaining() < kSavedBytes) return false;
  in.bytes(bytes_.data(), kSavedBytes);
  // Slot 200 is not saved, so it is emptied here; text it held before the load cannot come back.
  std::fill(bytes_.begin() + kSavedBytes, bytes_.end(), '\0');
  return true;
}

void MessageLog::restoreCounters(int32_t slotIndex, int32_t writeLength) {
  slotIndex_ = std::clamp(slotIndex, 0, kLastSlot);
  const int32_t start = slotIndex_ * kSlotBytes;
  const int32_t end = slotIndex_ == kLastSlot ? start : start + kTextBytes;
  writeLength_ = std::clamp(writeLength, start, end);
  for (int32_t i = 0; i < kSlots; ++i) bytes_[size_t(i * kSlotBytes + kTextBytes)] = '\0';
  bytes_[size_t(writeLength_)] = '\0';
}

void closeLogLine(MessageLog& log, VariableSpaces& vars) {
  log.closeLine();
  vars.S[38] = 0;
}

}  // namespace corvid
