// Work done ahead of its loading, on one worker thread, keyed by what a load
// will ask for (a picture's path, a font's path and size). The worker only
// computes results; a load takes its key's result once, waiting while it is
// being computed, and does the work itself when there is none to take. A
// default-made Result is none (an empty optional, a null pointer).
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

template <typename Key, typename Result>
class Prefetcher {
 public:
  using Work = Result (*)(const Key&);

  explicit Prefetcher(Work work) : work_(work) {}
  Prefetcher(const Prefetcher&) = delete;
  Prefetcher& operator=(const Prefetcher&) = delete;

  // Queues the keys not queued yet, in order, and starts the worker if it is
  // idle. Without a thread to be had the keys stay queued and every load
  // does its own work.
  void Queue(std::span<const Key> keys) {
    const std::lock_guard lock(mutex_);
    for (const Key& key : keys) {
      if (entries_.try_emplace(key).second) queue_.push_back(key);
    }
    if (!working_ && !queue_.empty()) StartWorker();
  }

  // The key's result, taken once: waits while the worker computes it. None
  // when the key was not queued, the worker has not started on it (the key is
  // then dropped: doing the work at once beats waiting in line) or the work
  // threw on the worker.
  Result Take(const Key& key) {
    std::unique_lock lock(mutex_);
    for (;;) {
      const auto found = entries_.find(key);
      if (found == entries_.end()) return Result();
      if (found->second.stage != Stage::kWorking) {
        return std::move(entries_.extract(found).mapped().result);
      }
      changed_.wait(lock);
    }
  }

 private:
  // Tests wait for the worker to go idle (tests/unit/prefetch_wait.h); the
  // program never needs to.
  friend struct PrefetcherProbe;

  enum class Stage { kQueued, kWorking, kDone };
  struct Entry {
    Stage stage = Stage::kQueued;
    Result result;  // once done: none when the work threw
  };

  // The next key still waiting, marked as being worked on. Called locked.
  std::optional<Key> StartNextQueued() {
    while (!queue_.empty()) {
      Key key = std::move(queue_.front());
      queue_.pop_front();
      const auto found = entries_.find(key);
      if (found == entries_.end() || found->second.stage != Stage::kQueued) continue;
      found->second.stage = Stage::kWorking;
      return key;
    }
    return std::nullopt;
  }

  // A throw is kept from the worker (it would end the program there): the
  // load that finds no result does the work again and meets the failure on
  // its own thread, as it would have without the prefetch.
  Result DoWork(const Key& key) {
    try {
      return work_(key);
    } catch (...) {
      return Result();
    }
  }

  // Entries being worked on are never erased (a taker waits for them), so
  // the key's entry is still there when its result arrives.
  void Run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
      const std::optional<Key> key = StartNextQueued();
      if (!key) break;
      lock.unlock();
      Result result = DoWork(*key);
      lock.lock();
      Entry& entry = entries_.at(*key);
      entry.result = std::move(result);
      entry.stage = Stage::kDone;
      changed_.notify_all();
    }
    working_ = false;
    changed_.notify_all();
  }

  // Called locked. A worker that has left its loop touches nothing shared any
  // more, so joining it under the lock cannot deadlock.
  void StartWorker() {
    if (worker_.joinable()) worker_.join();
    try {
      worker_ = std::jthread([this](std::stop_token stop) { Run(std::move(stop)); });
      working_ = true;
    } catch (const std::system_error&) {
      // No thread to be had: the entries stay queued and each load works alone.
    }
  }

  Work work_;
  std::mutex mutex_;
  std::condition_variable changed_;  // a result arrived, or the worker left
  std::map<Key, Entry> entries_;
  std::deque<Key> queue_;  // keys in the order asked; stale ones are skipped
  bool working_ = false;   // the worker is in its loop
  // Declared last so that, when the prefetcher goes, the worker is stopped
  // and joined before the entries it writes to are destroyed.
  std::jthread worker_;
};

}  // namespace platform
