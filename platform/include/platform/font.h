// Fonts as the menu sees them: a shared handle to a TrueType face rendered
// once at a pixel size, ready to draw with SetFont (draw.h). What a font
// holds and how it is drawn are the platform's business.
#pragma once

#include <compare>
#include <memory>
#include <span>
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
// over 64 MiB, not a font or without any of those characters; and when it
// is damaged so that it would lose the menu's text: every glyph is empty (a
// TrueType file cut short), or it has a character of the built-in font but
// cannot draw it.
Font LoadFont(const std::string& path, int pixelSize);
// The same; when it gives none, *why says why in words that follow the
// path: "is missing", "cannot be read", "is not a file", "is not a font",
// "is truncated", "is damaged: every glyph is empty", ...
// Empty when the font loaded.
Font LoadFont(const std::string& path, int pixelSize, std::string* why);

// A font a later LoadFont will ask for: the same path and size.
struct FontRequest {
  std::string path;
  int pixelSize = 0;
  auto operator<=>(const FontRequest&) const = default;
};

// Starts rendering these fonts, in order, on a worker thread, so that the
// work overlaps what needs nothing from them (opening the window). A later
// LoadFont of the same path and size takes the rendered font, waiting while
// it is still being rendered, and renders it itself when the worker has not
// reached it or got no font: a load gives and fails exactly as without the
// prefetch. Fonts prefetched and never loaded are freed when the program ends.
void PrefetchFonts(std::span<const FontRequest> fonts);

}  // namespace platform
