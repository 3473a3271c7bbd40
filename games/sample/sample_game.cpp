// The stand-in for every game until its publisher ships the real one: a
// window of the game's own size that names the game and waits for Esc or the
// close button. It runs with its game folder as the current directory, so its
// help page is "about.html" and the menu's font is two folders up.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "about_page.h"
#include "core/text_layout.h"

namespace {

constexpr const char* kMenuFont = "../../menu/trebucbd.ttf";
constexpr const char* kHint = "Press Esc to quit";
constexpr int kTitleSize = 32;
constexpr int kHintSize = 18;

struct Colour {
  std::uint8_t r, g, b;
};
constexpr Colour kBackground{16, 64, 16};
constexpr Colour kFrame{32, 96, 32};
constexpr Colour kTitleColour{255, 255, 255};
constexpr Colour kHintColour{200, 220, 200};
constexpr int kFrameWidth = 8;

// A font of the menu's face when it can be found, else the built-in one
// drawn at a whole-number scale that brings it near the wanted size.
struct TextStyle {
  platform::Font font;
  int scale = 1;
};

TextStyle LoadStyle(int pixelSize) {
  if (platform::Font font = platform::LoadFont(kMenuFont, pixelSize)) return {font, 1};
  const platform::Font& fallback = platform::FallbackFont();
  return {fallback, std::max(1, pixelSize / fallback->lineHeight)};
}

// 32-bit XRGB pixels we draw into before they are copied to the window.
class Canvas {
 public:
  Canvas(int width, int height)
      : width_(width), height_(height), pixels_(std::size_t(width) * height) {}

  void Fill(int x, int y, int w, int h, Colour colour) {
    for (int row = std::max(0, y); row < std::min(height_, y + h); ++row) {
      for (int col = std::max(0, x); col < std::min(width_, x + w); ++col) {
        pixels_[std::size_t(row) * width_ + col] = Pack(colour);
      }
    }
  }

  // Blends coverage (0..255) of the colour over what is there.
  void Blend(int x, int y, std::uint8_t coverage, Colour colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage == 0) return;
    std::uint32_t& pixel = pixels_[std::size_t(y) * width_ + x];
    const auto mix = [coverage](int under, int over) {
      return static_cast<std::uint8_t>((under * (255 - coverage) + over * coverage + 127) / 255);
    };
    pixel = Pack({mix((pixel >> 16) & 0xFF, colour.r), mix((pixel >> 8) & 0xFF, colour.g),
                  mix(pixel & 0xFF, colour.b)});
  }

  // Text centred on (centreX, centreY).
  void Text(const TextStyle& style, const std::string& text, int centreX, int centreY,
            Colour colour) {
    const platform::FontData& font = *style.font;
    const int s = style.scale;
    const int left = centreX - platform::MeasureText(font, text) * s / 2;
    const int top = centreY - font.lineHeight * s / 2;
    platform::LayOutText(font, text, [&](const platform::Glyph& glyph, int gx, int gy) {
      for (int row = 0; row < glyph.height * s; ++row) {
        for (int col = 0; col < glyph.width * s; ++col) {
          const std::size_t at = std::size_t(glyph.atlasY + row / s) * font.atlasWidth +
                                 glyph.atlasX + col / s;
          Blend(left + gx * s + col, top + gy * s + row, font.atlas[at], colour);
        }
      }
    });
  }

  void CopyTo(SDL_Window* window) const {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(pixels_.data()), width_, height_, 32,
        width_ * int(sizeof(std::uint32_t)), SDL_PIXELFORMAT_XRGB8888);
    if (!target || !source) {
      SDL_FreeSurface(source);
      return;
    }
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window);
  }

 private:
  static std::uint32_t Pack(Colour c) {
    return 0xFF000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
  }

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

Canvas PaintScreen(const AboutPage& page) {
  Canvas canvas(page.width, page.height);
  canvas.Fill(0, 0, page.width, page.height, kFrame);
  canvas.Fill(kFrameWidth, kFrameWidth, page.width - 2 * kFrameWidth,
              page.height - 2 * kFrameWidth, kBackground);
  canvas.Text(LoadStyle(kTitleSize), page.title, page.width / 2, page.height * 9 / 20,
              kTitleColour);
  canvas.Text(LoadStyle(kHintSize), kHint, page.width / 2, page.height * 11 / 20, kHintColour);
  return canvas;
}

// "viking.exe" for "./viking.exe": what the game is called when its help
// page does not say.
std::string ProgramName(const char* argv0) {
  std::string name = argv0 ? argv0 : "";
  if (const auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
  return name.empty() ? "Sample game" : name;
}

bool ShouldQuit(const SDL_Event& event) {
  return event.type == SDL_QUIT ||
         (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
}

bool NeedsRepaint(const SDL_Event& event) {
  return event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                           event.window.event == SDL_WINDOWEVENT_SHOWN);
}

}  // namespace

int main(int argc, char** argv) {
  const AboutPage page = ReadAboutPage("about.html", ProgramName(argc > 0 ? argv[0] : nullptr));

  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sample game: no video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow(page.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       page.width, page.height, SDL_WINDOW_SHOWN);
  if (!window) {
    std::fprintf(stderr, "sample game: no window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }

  const Canvas canvas = PaintScreen(page);
  canvas.CopyTo(window);
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (ShouldQuit(event)) break;
    if (NeedsRepaint(event)) canvas.CopyTo(window);
  }

  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
