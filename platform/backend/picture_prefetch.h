// The other end of PrefetchPictures (picture.h): LoadPicture takes what the
// worker thread decoded. Only decoding runs on the worker; the pixels reach
// OpenGL later, on the main thread, when the picture is first drawn.
#pragma once

#include <optional>
#include <string>

#include "platform/backend/picture_data.h"

namespace platform {

// The decoded pixels of a prefetched path, taken once: waits while the
// worker decodes it. Empty when the path was not prefetched, the worker has
// not started on it (the prefetch is then dropped) or its decoding failed;
// the caller then decodes the file itself.
std::optional<Image> TakePrefetchedPicture(const std::string& path);

// Blocks until the worker has finished every prefetch queued so far (tests
// use it to know that a load takes the worker's pixels).
void WaitForPrefetches();

}  // namespace platform
