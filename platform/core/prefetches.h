// The two workers behind PrefetchPictures (picture.h) and PrefetchFonts
// (font.h): LoadPicture and LoadFont take what they made, or do the work
// themselves when they have nothing for it. Nothing here loads anything.
#pragma once

#include <optional>
#include <string>

#include "backend/font_data.h"
#include "backend/picture_data.h"
#include "core/prefetcher.h"
#include "platform/font.h"

namespace platform {

// Decoded pixels by path, and rendered fonts by path and size.
using PicturePrefetcher = Prefetcher<std::string, std::optional<Image>>;
using FontPrefetcher = Prefetcher<FontRequest, Font>;

// Made before main and destroyed when the program ends, their workers
// stopped and joined then.
PicturePrefetcher& PicturePrefetch();
FontPrefetcher& FontPrefetch();

}  // namespace platform
