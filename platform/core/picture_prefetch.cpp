// Decoding pictures ahead of their loading, on one worker thread, keyed by
// the file's path. Only ReadPngFile runs on the worker; masking, handles and
// everything else a load does stay with LoadPicture on the caller's thread.
#include "platform/backend/picture_prefetch.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

namespace platform {
namespace {

enum class Stage { kQueued, kDecoding, kDone };

struct Prefetch {
  Stage stage = Stage::kQueued;
  std::optional<Image> image;  // once done: the pixels, or none when decoding failed
};

// The worker is declared last so that, when the program ends, it is stopped
// and joined before the entries it writes to are destroyed.
struct PrefetchState {
  std::mutex mutex;
  std::condition_variable changed;  // a decode finished, or the worker left
  std::unordered_map<std::string, Prefetch> entries;
  std::deque<std::string> queue;  // paths in the order asked; stale ones are skipped
  bool working = false;           // the worker is in its loop
  std::jthread worker;
};

PrefetchState prefetch;

// The next path still waiting, marked as being decoded. Called locked.
std::optional<std::string> StartNextQueued() {
  while (!prefetch.queue.empty()) {
    std::string path = std::move(prefetch.queue.front());
    prefetch.queue.pop_front();
    const auto found = prefetch.entries.find(path);
    if (found == prefetch.entries.end() || found->second.stage != Stage::kQueued) continue;
    found->second.stage = Stage::kDecoding;
    return path;
  }
  return std::nullopt;
}

// Entries being decoded are never erased (a taker waits for them), so the
// path's entry is still there when its pixels arrive.
void DecodeQueued(std::stop_token stop) {
  std::unique_lock lock(prefetch.mutex);
  while (!stop.stop_requested()) {
    const std::optional<std::string> path = StartNextQueued();
    if (!path) break;
    lock.unlock();
    std::optional<Image> image = ReadPngFile(*path);
    lock.lock();
    Prefetch& entry = prefetch.entries.at(*path);
    entry.image = std::move(image);
    entry.stage = Stage::kDone;
    prefetch.changed.notify_all();
  }
  prefetch.working = false;
  prefetch.changed.notify_all();
}

// Called locked. A worker that has left its loop touches nothing shared any
// more, so joining it under the lock cannot deadlock.
void StartWorker() {
  if (prefetch.worker.joinable()) prefetch.worker.join();
  try {
    prefetch.worker = std::jthread(DecodeQueued);
    prefetch.working = true;
  } catch (const std::system_error&) {
    // No thread to be had: the entries stay queued and each load decodes its own.
  }
}

}  // namespace

void PrefetchPictures(std::span<const std::string> paths) {
  const std::lock_guard lock(prefetch.mutex);
  for (const std::string& path : paths) {
    if (prefetch.entries.try_emplace(path).second) prefetch.queue.push_back(path);
  }
  if (!prefetch.working && !prefetch.queue.empty()) StartWorker();
}

std::optional<Image> TakePrefetchedPicture(const std::string& path) {
  std::unique_lock lock(prefetch.mutex);
  for (;;) {
    const auto found = prefetch.entries.find(path);
    if (found == prefetch.entries.end()) return std::nullopt;
    if (found->second.stage != Stage::kDecoding) {
      // Not started yet: decoding it here is quicker than waiting in line.
      std::optional<Image> image;
      if (found->second.image) image.emplace(std::move(*found->second.image));
      prefetch.entries.erase(found);
      return image;
    }
    prefetch.changed.wait(lock);
  }
}

void WaitForPrefetches() {
  std::unique_lock lock(prefetch.mutex);
  prefetch.changed.wait(lock, [] { return !prefetch.working; });
}

}  // namespace platform
