// The least an SDL2 + OpenGL 3.3 program does to show the menu's background,
// kept as the yardstick for the menu's start-up, idle CPU and memory. It
// opens the menu's window with the menu's context, decodes the background
// with libpng, draws it as one textured quad and presents it once; then it
// runs the menu's 60 Hz pacing, processing events and sleeping, and never
// draws or presents again. With --present-every-pass it is instead the least
// a GL program does to show a new frame every pass: clear, the pointer pixel
// as one quad (a scissored clear), present; the yardstick for the menu with
// a moving pointer (from the pointer's first move on). There, POCKET_FRAME_TRACE names a file that receives each
// present's CLOCK_MONOTONIC time in nanoseconds, one a line, as the traced
// menu writes it. Usage: bench-reference <splash1.png> [--present-every-pass]
#include <SDL.h>
#include "bench/gl_functions.h"
#include <png.h>

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rules/pacing.h"

namespace {

GlFunctions gl;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

RgbImage DecodePng(const char* path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return {};
  image.format = PNG_FORMAT_RGB;
  RgbImage decoded;
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr)) return {};
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  return decoded;
}

// The menu's window: the same hint, context attributes, flags and swap
// interval as the program's own.
SDL_Window* OpenWindow() {
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return nullptr;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_Window* window =
      SDL_CreateWindow("Festival of Pocket Pastimes!", SDL_WINDOWPOS_CENTERED,
                       SDL_WINDOWPOS_CENTERED, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!window || !SDL_GL_CreateContext(window) || !gl.Load()) return nullptr;
  SDL_GL_SetSwapInterval(0);
  return window;
}

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = gl.CreateShader(kind);
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  return shader;
}

// A strip of two triangles over the whole window; the picture's first row
// goes to the top.
void DrawFullWindowQuad(const RgbImage& picture) {
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, Compile(GL_VERTEX_SHADER, R"(#version 330 core
layout(location = 0) in vec2 position;
out vec2 uv;
void main() {
  uv = vec2(position.x + 1.0, 1.0 - position.y) * 0.5;
  gl_Position = vec4(position, 0.0, 1.0);
})"));
  gl.AttachShader(program, Compile(GL_FRAGMENT_SHADER, R"(#version 330 core
in vec2 uv;
uniform sampler2D picture;
out vec4 colour;
void main() { colour = texture(picture, uv); })"));
  gl.LinkProgram(program);
  gl.UseProgram(program);

  GLuint texture = 0;
  gl.GenTextures(1, &texture);
  gl.BindTexture(GL_TEXTURE_2D, texture);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, picture.width, picture.height, 0, GL_RGB,
               GL_UNSIGNED_BYTE, picture.rgb.data());
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  GLuint vertexArray = 0;
  GLuint buffer = 0;
  gl.GenVertexArrays(1, &vertexArray);
  gl.BindVertexArray(vertexArray);
  gl.GenBuffers(1, &buffer);
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
  gl.BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl.Viewport(0, 0, kWidth, kHeight);
  gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// The menu's idle loop with nothing to draw: events, the 1 ms sleep, pacing.
void IdleUntilQuit(platform::FramePacer& pacer) {
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) return;
    }
    SDL_Delay(1);
    const std::uint32_t wait = pacer.WaitForNextFrame(SDL_GetTicks64());
    if (wait > 0) SDL_Delay(wait);
  }
}

void NotePresent(std::FILE* trace) {
  if (!trace) return;
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(trace, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

// Every pass a new frame: cleared, the pointer pixel in the menu's colour,
// presented after the same pacing as the menu's.
void PresentUntilQuit(SDL_Window* window, platform::FramePacer& pacer) {
  std::FILE* trace = nullptr;
  if (const char* path = std::getenv("POCKET_FRAME_TRACE")) trace = std::fopen(path, "ae");
  int pointerX = 0;
  int pointerY = 0;
  // Until the pointer first moves the splash stays, so the bench sees the
  // first frame as it does the idle reference's.
  bool moved = false;
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        if (trace) std::fclose(trace);
        return;
      }
      if (event.type == SDL_MOUSEMOTION) {
        pointerX = event.motion.x;
        pointerY = event.motion.y;
        moved = true;
      }
    }
    SDL_Delay(1);
    if (!moved) {
      const std::uint32_t wait = pacer.WaitForNextFrame(SDL_GetTicks64());
      if (wait > 0) SDL_Delay(wait);
      continue;
    }
    gl.Disable(GL_SCISSOR_TEST);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(pointerX, kHeight - 1 - pointerY, 1, 1);
    gl.ClearColor(0, 0, 0.6f, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.Finish();
    const std::uint32_t wait = pacer.WaitForNextFrame(SDL_GetTicks64());
    if (wait > 0) SDL_Delay(wait);
    NotePresent(trace);
    SDL_GL_SwapWindow(window);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool presentEveryPass = argc == 3 && std::strcmp(argv[2], "--present-every-pass") == 0;
  if (argc != 2 && !presentEveryPass) {
    std::fprintf(stderr, "usage: %s <splash1.png> [--present-every-pass]\n", argv[0]);
    return 2;
  }
  SDL_Window* window = OpenWindow();
  if (!window) {
    std::fprintf(stderr, "bench-reference: no window: %s\n", SDL_GetError());
    return 1;
  }
  platform::FramePacer pacer(SDL_GetTicks64());
  const RgbImage splash = DecodePng(argv[1]);
  if (splash.rgb.empty()) {
    std::fprintf(stderr, "bench-reference: cannot decode %s\n", argv[1]);
    return 1;
  }
  DrawFullWindowQuad(splash);
  SDL_GL_SwapWindow(window);
  if (presentEveryPass) {
    PresentUntilQuit(window, pacer);
  } else {
    IdleUntilQuit(pacer);
  }
  SDL_Quit();
  return 0;
}
