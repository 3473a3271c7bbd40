// The test's handle on the picture prefetch (PrefetchPictures, picture.h):
// LoadPicture takes what the worker thread decoded, or decodes the file
// itself when the worker has nothing for it. Nothing here loads a picture.
#pragma once

namespace platform {

// Blocks until the worker has decoded every picture queued so far (tests
// use it to know that a load takes the worker's pixels).
void WaitForPrefetches();

}  // namespace platform
