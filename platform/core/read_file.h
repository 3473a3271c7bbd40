// Reading a whole file into memory, the one way the picture and font loaders
// do it: a regular file under a size cap, opened close-on-exec and without
// blocking. What the bytes mean is the caller's business.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// No picture or font of ours comes near this; a larger file is not read at all.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{64} << 20;

// Why a file gave no bytes.
enum class FileFault { kNone, kMissing, kUnreadable, kNotAFile, kTooLarge };

// The whole of the file at `path`: empty bytes for an empty file; none when
// it is missing, unreadable, not a regular file (a directory, a FIFO, a
// device) or larger than kMaxFileBytes, with the reason in *fault when it is
// given. A file that shrinks while it is read gives what was there. Safe on
// any thread.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       FileFault* fault = nullptr);

// The fault in words that follow the path: "is missing", "cannot be read",
// "is not a file", "is too large: a file over 64 MiB"; empty for kNone.
inline std::string DescribeFileFault(FileFault fault) {
  switch (fault) {
    case FileFault::kNone: return {};
    case FileFault::kMissing: return "is missing";
    case FileFault::kUnreadable: return "cannot be read";
    case FileFault::kNotAFile: return "is not a file";
    case FileFault::kTooLarge: break;
  }
  return "is too large: a file over " + std::to_string(kMaxFileBytes >> 20) + " MiB";
}

}  // namespace platform
