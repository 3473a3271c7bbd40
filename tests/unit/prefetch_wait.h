// Waiting for the prefetch workers, which only a test needs: to know that a
// load takes what the worker made rather than doing the work itself. The
// program only ever takes a result or does without.
#pragma once

#include <mutex>

#include "core/prefetches.h"

namespace platform {

struct PrefetcherProbe {
  // Blocks until the worker has finished every key queued so far.
  template <typename Key, typename Result>
  static void WaitUntilIdle(Prefetcher<Key, Result>& prefetch) {
    std::unique_lock lock(prefetch.mutex_);
    prefetch.changed_.wait(lock, [&prefetch] { return !prefetch.working_; });
  }
};

// Every picture PrefetchPictures queued so far is decoded, every font
// PrefetchFonts queued rendered.
inline void WaitForPrefetches() { PrefetcherProbe::WaitUntilIdle(PicturePrefetch()); }
inline void WaitForFontPrefetches() { PrefetcherProbe::WaitUntilIdle(FontPrefetch()); }

}  // namespace platform
