/*
 * Gives the FileSystem interface two backings: RealFileSystem puts each call through to POSIX or
 * the data/file_io helpers, and realFileSystem() hands out its single static instance.
 * MemoryFileSystem keeps file bytes in a map and folder names in a set, and folderOf decides which
 * folder a path belongs to. A write or link into it succeeds only when that folder is in the set
 * or the path lies at the top. The public writesFail and linksFail fields make calls fail on
 * purpose, and writes counts the writes that succeeded.
 */
#include "persist/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data/file_io.h"

namespace corvid {

namespace {

// ---- The real one -----------------------------------------------------------------------------

class RealFileSystem final : public FileSystem {
 public:
  PathKind kind(const std::string& path) const override {
    struct stat st;
    // lstat does not follow links, so a dangling link reports Other; only ENOENT or ENOTDIR mean
    // Missing, and any other error (such as EACCES) gives Other.
    if (::lstat(path.c_str(), &st) != 0)
      return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Other;
    return S_ISREG(st.st_mode) ? PathKind::File : PathKind::Other;
  }

  std::optional<uint64_t> fileSize(const std::string& path) const override {
    return corvid::fileSize(path);
  }

  std::optional<std::vector<uint8_t>> readFile(const std::string& path,
                                               std::string* error) const override {
    // errno is cleared first, so a read that fails without setting it reports EIO rather than an
    // older error.
    errno = 0;
    auto bytes = readWholeFile(path);
    if (!bytes && error) *error = std::strerror(errno ? errno : EIO);
    return bytes;
  }

  bool writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes,
                       std::string* error) override {
    return corvid::writeFileAtomic(path, bytes, error);
  }

  bool makeDirectories(const std::string& dir, std::string* error) override {
    return corvid::makeDirectories(dir, error);
  }

  LinkResult link(const std::string& from, const std::string& to) override {
    if (::link(from.c_str(), to.c_str()) == 0) return LinkResult::Linked;
    // EEXIST is kept apart from other failures so that a caller can tell a taken name from a
    // folder without links.
    return errno == EEXIST ? LinkResult::Exists : LinkResult::Failed;
  }

  bool removeFile(const std::string& path, std::string* error) override {
    // A file that is already gone counts as removed: the call promises only that nothing is left
    // at the path.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    if (error) *error = "cannot remove " + path + ": " + std::strerror(errno);
    return false;
  }
};

// ---- The memory one ---------------------------------------------------------------------------

// The folder a path lies in; empty for the top (no "/", or directly under "/").
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // For example "a/b/c" gives "a/b", while "/x" and "x" both give the empty top folder.
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

}  // namespace

FileSystem& realFileSystem() {
  static RealFileSystem real;
  return real;
}

PathKind MemoryFileSystem::kind(const std::string& path) const {
  if (files_.count(path)) return PathKind::File;
  return folders_.count(path) ? PathKind::Other : PathKind::Missing;
}

std::optional<uint64_t> MemoryFileSystem::fileSize(const std::string& path) const {
  auto it = files_.find(path);
  if (it == files_.end()) return std::nullopt;
  return it->second.size();
}

std::optional<std::vector<uint8_t>> MemoryFileSystem::readFile(const std::string& path,
                                                               std::string* error) const {
  auto it = files_.find(path);
  if (it != files_.end()) return it->second;
  if (error) *error = folders_.count(path) ? "Is a directory" : "No such file or directory";
  return std::nullopt;
}

bool MemoryFileSystem::writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes,
                                       std::string* error) {
  auto refuse = [&](const char* why) {
    if (error) *error = "cannot write " + path + ": " + why;
    return false;
  };
  // Checked before anything else, so a refused write never touches the old bytes.
  if (writesFail) return refuse("No space left on device");
  std::string folder = folderOf(path);
  if (!folder.empty() && !folders_.count(folder)) return refuse("No such file or directory");
  if (folders_.count(path)) return refuse("Is a directory");
  files_[path] = bytes;
  ++writes;
  return true;
}

bool MemoryFileSystem::makeDirectories(const std::string& dir, std::string* error) {
  if (dir.empty()) return true;
  // The search starts at index 1 so that a leading "/" makes no empty part: "/a/b" adds "/a" and
  // then "/a/b", and "a/b" adds "a" and then "a/b".
  for (size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
    std::string part = dir.substr(0, end);
    // A file that stands where a folder should be stops the loop, but the parents added before it
    // stay.
    if (files_.count(part)) {
      if (error) *error = "cannot create " + part + ": File exists";
      return false;
    }
    folders_.insert(part);
    if (end == std::string::npos) return true;
  }
}

LinkResult MemoryFileSystem::link(const std::string& from, const std::string& to) {
  // A taken name is reported before linksFail or a missing source is checked.
  if (kind(to) != PathKind::Missing) return LinkResult::Exists;
  auto it = files_.find(from);
  std::string folder = folderOf(to);
  if (linksFail || it == files_.end() || (!folder.empty() && !folders_.count(folder)))
    return LinkResult::Failed;
  // Files are replaced whole, never changed in place, so a copy behaves as a second name.
  files_[to] = it->second;
  return LinkResult::Linked;
}

bool MemoryFileSystem::removeFile(const std::string& path, std::string* error) {
  // Under writesFail, removing a file that does not exist still succeeds.
  if (writesFail && files_.count(path)) {
    if (error) *error = "cannot remove " + path + ": Read-only file system";
    return false;
  }
  files_.erase(path);
  return true;
}

void MemoryFileSystem::putFile(const std::string& path, std::vector<uint8_t> bytes) {
  makeDirectories(folderOf(path));
  files_[path] = std::move(bytes);
}

void MemoryFileSystem::putFolder(const std::string& path) { makeDirectories(path); }

void MemoryFileSystem::remove(const std::string& path) {
  // Only this exact entry is dropped, whether file or folder; paths below it stay.
  files_.erase(path);
  folders_.erase(path);
}

}  // namespace corvid
