/*
 * Opens an entry's archive file once, checks the entry lies within it, then serves reads with
 * pread at the entry's start plus the position, un-negating data-archive bytes. open must succeed
 * before seek or read do anything; close resets the state, and open calls it first.
 */
#include "data/entry_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <span>

namespace corvid {

bool EntryStream::open(const EntryRef& ref, std::string& error) {
  // Closing first keeps a reopened stream from leaking the previous descriptor.
  close();
  const Archive& archive = *ref.archive;
  const ArchiveEntry& e = ref.entry();
  const std::string label = archive.path + ": entry " + std::to_string(ref.index);
  if (e.offset < 0 || e.size < 0) {
    error = label + " has a negative offset or size";
    return false;
  }
  const int fd = ::open(archive.path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    error = archive.path + ": cannot be opened";
    return false;
  }
  // Summing in 64 bits avoids int32 overflow; offset 100 and size 50 in a 120-byte file give 150 >
  // 120, refused.
  if (uint64_t(e.offset) + uint64_t(e.size) > uint64_t(st.st_size)) {
    ::close(fd);
    error = label + " runs past the end of the file";
    return false;
  }
  fd_ = fd;
  start_ = uint64_t(e.offset);
  size_ = uint64_t(e.size);
  position_ = 0;
  negated_ = archive.layout == ArchiveLayout::Data;
  return true;
}

void EntryStream::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = position_ = 0;
}

bool EntryStream::seek(uint64_t offset) {
  if (fd_ < 0 || offset > size_) return false;
  position_ = offset;
  return true;
}

bool EntryStream::read(uint64_t count, std::vector<uint8_t>& out) {
  // seek and read keep position_ at most size_, so this subtraction cannot wrap.
  if (fd_ < 0 || count > size_ - position_) return false;
  out.resize(count);
  uint64_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd_, out.data() + done, count - done, off_t(start_ + position_ + done));
    // An interrupted pread is retried; zero bytes, such as from a file shortened since opening,
    // fail the read.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += uint64_t(n);
  }
  if (negated_) negateArchiveBytes(std::span<uint8_t>(out));
  position_ += count;
  return true;
}

}  // namespace corvid
