// The worker behind the picture and font prefetches: what a throw there
// leaves behind. Its loads are tested with pictures and fonts.
#include "prefetch_wait.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace platform {
namespace {

std::optional<int> SquareOfPositive(const int& key) {
  if (key < 0) throw std::invalid_argument("negative key");
  return key * key;
}

// A throw would end the program on the worker; instead the key gets no
// result, so its load does the work on its own thread, and the worker
// carries on with the rest.
TEST(Prefetcher, AThrowOnTheWorkerLeavesThatKeyWithoutAResult) {
  Prefetcher<int, std::optional<int>> prefetch(SquareOfPositive);
  const int keys[] = {2, -1, 3};
  prefetch.Queue(keys);
  PrefetcherProbe::WaitUntilIdle(prefetch);
  EXPECT_EQ(prefetch.Take(-1), std::nullopt);
  EXPECT_EQ(prefetch.Take(2), 4);
  EXPECT_EQ(prefetch.Take(3), 9);
  EXPECT_EQ(prefetch.Take(3), std::nullopt) << "results are taken once";
  const int more[] = {5};
  prefetch.Queue(more);
  PrefetcherProbe::WaitUntilIdle(prefetch);
  EXPECT_EQ(prefetch.Take(5), 25);
}

}  // namespace
}  // namespace platform
