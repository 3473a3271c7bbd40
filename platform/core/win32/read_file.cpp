// Whole files on Windows: opened from a UTF-8 path through the wide call, in
// binary mode (text mode would turn the bytes of a PNG into something else)
// and not inherited by a game started meanwhile; then the open file's own
// status decides, which leaves no gap between checking and reading.
#include "core/read_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/win32/wide_text.h"

namespace platform {
namespace {

// An open file, closed when it goes; never copied.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) _close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  int get() const { return fd_; }

 private:
  int fd_;
};

// _read takes at most an unsigned int's worth at once.
constexpr std::size_t kLargestRead = 1u << 30;

std::nullopt_t Fail(FileFault* fault, FileFault why) {
  if (fault) *fault = why;
  return std::nullopt;
}

// Windows refuses to open a folder as a file with "access denied": the
// path's attributes tell that apart from a file that may not be read.
FileFault WhyNotOpened(const std::wstring& path, int error) {
  if (error == ENOENT) return FileFault::kMissing;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FileFault::kMissing;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FileFault::kNotAFile : FileFault::kUnreadable;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, FileFault* fault) {
  if (fault) *fault = FileFault::kNone;
  const std::wstring wide = WideFromUtf8(path);
  const FileHandle file(_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
  if (file.get() < 0) return Fail(fault, WhyNotOpened(wide, errno));
  struct _stat64 info {};
  if (_fstat64(file.get(), &info) != 0) return Fail(fault, FileFault::kUnreadable);
  if ((info.st_mode & _S_IFMT) != _S_IFREG || info.st_size < 0)
    return Fail(fault, FileFault::kNotAFile);
  if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes)
    return Fail(fault, FileFault::kTooLarge);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const auto want = static_cast<unsigned>(std::min(bytes.size() - filled, kLargestRead));
    const int got = _read(file.get(), bytes.data() + filled, want);
    if (got < 0) return Fail(fault, FileFault::kUnreadable);
    if (got == 0) break;  // the file shrank while we read it: the caller judges what is left
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace platform
