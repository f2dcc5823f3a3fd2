#pragma once
// A byte stream on one archive entry that keeps its file open while a reader walks the entry
// by its own offsets (an animation clip reads its pictures one after the other for as long as
// it plays). Every read is checked against the entry's bounds, which were checked against the
// file when it was opened; a read that would leave the entry reads nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "data/archive.h"

namespace corvid {

class EntryStream {
 public:
  EntryStream() = default;
  ~EntryStream() { close(); }
  EntryStream(const EntryStream&) = delete;
  EntryStream& operator=(const EntryStream&) = delete;

  // Opens the archive file of `ref` at its entry. False with `error` (UTF-8, naming the file)
  // when the file cannot be opened or the entry does not lie within it.
  bool open(const EntryRef& ref, std::string& error);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  uint64_t size() const { return size_; }  // bytes of the entry

  // Moves to `offset` within the entry; false (and the position unchanged) past its end.
  bool seek(uint64_t offset);
  uint64_t position() const { return position_; }
  // Reads `count` bytes from the position into `out` (resized, its capacity reused) and moves
  // on; false, with nothing read and the position unchanged, when they leave the entry or the
  // file cannot be read.
  bool read(uint64_t count, std::vector<uint8_t>& out);

 private:
  int fd_ = -1;
  uint64_t start_ = 0;     // the entry's offset in its file
  uint64_t size_ = 0;
  uint64_t position_ = 0;  // within the entry
  bool negated_ = false;   // a data-archive entry: every byte stored negated
};

}  // namespace corvid
