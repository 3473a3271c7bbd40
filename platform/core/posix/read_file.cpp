// Whole files through POSIX calls: open with close-on-exec, so the descriptor
// never reaches a game started meanwhile, and non-blocking, so a FIFO cannot
// hang the open (reads of a regular file ignore the flag); then fstat on the
// open file decides, which leaves no gap between checking and reading.
#include "core/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {
namespace {

// An open file, closed when it goes; moved, never copied (a copy would
// close the descriptor twice).
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }

 private:
  int fd_;
};

std::nullopt_t Fail(FileFault* fault, FileFault why) {
  if (fault) *fault = why;
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, FileFault* fault) {
  if (fault) *fault = FileFault::kNone;
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0)
    return Fail(fault, errno == ENOENT || errno == ENOTDIR ? FileFault::kMissing
                                                           : FileFault::kUnreadable);
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return Fail(fault, FileFault::kUnreadable);
  if (!S_ISREG(info.st_mode) || info.st_size < 0) return Fail(fault, FileFault::kNotAFile);
  if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes)
    return Fail(fault, FileFault::kTooLarge);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Fail(fault, FileFault::kUnreadable);
    if (got == 0) break;  // the file shrank while we read it: the caller judges what is left
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace platform
