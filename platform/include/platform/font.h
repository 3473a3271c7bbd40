// Fonts as the menu sees them: a shared handle to a TrueType face rendered
// once at a pixel size, ready to draw with SetFont (draw.h). What a font
// holds and how it is drawn are the platform's business.
#pragma once

#include <memory>
#include <string>

namespace platform {

struct FontData;

// A font is shared by reference counting and never changes once loaded: it
// lives while any handle to it does (the drawing state holds one while the
// font is set). None is a null pointer.
using Font = std::shared_ptr<const FontData>;

// Loads a TrueType file (a path from the current directory) at a size in
// pixels (the em height); if the face refuses the size it is lowered one
// pixel at a time. Printable ASCII, Latin-1, the common dashes and quotes
// and the euro sign are rendered at once; no other character will draw.
// None when the size is not above 0 or the file is missing, unreadable,
// over 64 MiB, not a font or without any of those characters.
Font LoadFont(const std::string& path, int pixelSize);

}  // namespace platform
