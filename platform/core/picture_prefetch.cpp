// Decoding pictures ahead of their loading, on one worker thread, keyed by
// the file's path. Only ReadPngFile runs on the worker; masking, handles and
// everything else a load does stay with LoadPicture on the caller's thread.
#include "platform/backend/picture_prefetch.h"

#include "platform/backend/prefetcher.h"

namespace platform {
namespace {

// Destroyed when the program ends: the worker is stopped and joined then.
Prefetcher<std::string, std::optional<Image>> prefetch(ReadPngFile);

}  // namespace

void PrefetchPictures(std::span<const std::string> paths) { prefetch.Queue(paths); }

std::optional<Image> TakePrefetchedPicture(const std::string& path) {
  return prefetch.Take(path);
}

void WaitForPrefetches() { prefetch.WaitUntilIdle(); }

}  // namespace platform
