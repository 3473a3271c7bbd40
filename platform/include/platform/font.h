// Fonts as the menu sees them: a shared handle to a TrueType face rendered
// once at a pixel size, ready to draw with SetFont (draw.h). What a font
// holds and how it is drawn are the platform's business.
#pragma once

#include <memory>
#include <string>

namespace platform {

struct FontData;

// A font is shared by reference counting and never changes once loaded;
// none is a null pointer.
using Font = std::shared_ptr<const FontData>;

// Loads a TrueType file at a size in pixels (the em height); if the face
// refuses the size it is lowered one pixel at a time. None when the file is
// missing, unreadable or not a font.
Font LoadFont(const std::string& path, int pixelSize);

}  // namespace platform
