// The OpenGL 3.3 core renderer: drawing operations become batches of
// textured quads in an offscreen framebuffer, which presenting shows in the
// window as one more quad.
#include "platform/sdl/renderer_gl.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/glx.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/quad.h"
#include "platform/backend/font_data.h"
#include "platform/backend/picture_data.h"
#include "platform/system.h"

namespace platform {

// A texture owned by a picture or a font. It outlives the renderer when the
// program exits, so it deletes itself only while the context that made it lives.
class GlTexture final : public GpuResource {
 public:
  explicit GlTexture(std::weak_ptr<int> context)
      : context_(std::move(context)), name_(GlTextureName::Create()) {}
  ~GlTexture() override {
    if (context_.expired()) name_.Abandon();
  }
  GLuint Id() const { return name_.Id(); }
  bool ContextGone() const { return context_.expired(); }
  // Every pixel has alpha 255.
  bool opaque = false;

 private:
  std::weak_ptr<int> context_;
  GlTextureName name_;
};

namespace {

// Any blend other than alpha blending draws solid.
constexpr int kBlendNone = 0;

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoord;
layout(location = 2) in vec4 colour;
uniform vec2 pixelToClip;
out vec2 uv;
out vec4 tint;
void main() {
  uv = texCoord;
  tint = colour;
  // Drawing-area row 0 goes to framebuffer row 0; the quad that shows it in the window
  // turns it the right way up.
  gl_Position = vec4(position * pixelToClip - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 uv;
in vec4 tint;
uniform sampler2D picture;
out vec4 fragColour;
void main() {
  fragColour = texture(picture, uv) * tint;
}
)";

// Big enough for a full menu screen in a handful of draws.
constexpr std::size_t kMaxBatchVertices = 6 * 2048;

// The picture's or font's texture when it belongs to a live context, else null.
GlTexture* LiveTexture(const std::unique_ptr<GpuResource>& gpu) {
  auto* texture = dynamic_cast<GlTexture*>(gpu.get());
  return texture && !texture->ContextGone() ? texture : nullptr;
}

// Blending an opaque picture drawn at full alpha gives exactly its own
// pixels, so it is drawn without blending; for the full-screen background
// that is a good part of what a frame costs the software renderer.
int BlendFor(const GlTexture& texture, const DrawState& state) {
  return texture.opaque && state.alpha == 255 ? kBlendNone : state.blend;
}

bool IsWhole(float value) { return value == std::floor(value); }

// Unscaled, unrotated and on whole pixels, every screen pixel's centre is a
// texel's centre, where bilinear sampling gives exactly the texel: the
// cheaper nearest sampling draws the same pixels.
bool LandsOnWholePixels(float x, float y, const DrawState& state) {
  return state.scaleX == 1 && state.scaleY == 1 && state.rotation == 0 &&
         IsWhole(x - state.handleX) && IsWhole(y - state.handleY);
}

void SetClampAndFilter(GLint filter) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

GlShader CompileShader(GLenum kind, const char* source) {
  GlShader shader(glCreateShader(kind));
  glShaderSource(shader.Id(), 1, &source, nullptr);
  glCompileShader(shader.Id());
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.Id(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader.Id(), sizeof log, nullptr, log);
    FailStartup(std::string("OpenGL shader does not compile: ") + log);
  }
  return shader;
}

}  // namespace

struct GlRenderer::SubBufferCopy {
  Display* display = nullptr;
  ::Window window = 0;
};

GlRenderer::GlRenderer(SDL_Window* window, int areaWidth, int areaHeight,
                       const FrameGeometry& frame)
    : window_(window), width_(areaWidth), height_(areaHeight), frame_(frame) {
  BuildProgram();
  BuildBuffers();
  BuildFramebuffer();
  BuildWhiteTexture();
  FindSubBufferCopy();
  vertices_.reserve(kMaxBatchVertices);
}

GlRenderer::~GlRenderer() = default;

// Only an X window drawn through GLX can copy part of its back buffer, and
// only where the display's GLX says so; anything else (EGL, Wayland, a driver
// without the extension) copies the whole frame and swaps.
void GlRenderer::FindSubBufferCopy() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
  if (!glXGetCurrentContext()) return;
  Display* display = info.info.x11.display;
  if (!epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer"))
    return;
  subBufferCopy_ = std::make_unique<SubBufferCopy>(SubBufferCopy{display, info.info.x11.window});
}

// The shaders go when this returns: the linked program keeps what it needs.
void GlRenderer::BuildProgram() {
  const GlShader vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
  const GlShader fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
  program_ = GlProgram::Create();
  const GLuint program = program_.Id();
  glAttachShader(program, vertex.Id());
  glAttachShader(program, fragment.Id());
  glLinkProgram(program);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    FailStartup(std::string("OpenGL shader does not link: ") + log);
  }
  // Uniforms belong to the program, so they are set once here.
  glUseProgram(program);
  // Set before each pass: drawing-area pixels into the frame, window pixels
  // into the window.
  pixelToClip_ = glGetUniformLocation(program, "pixelToClip");
  glUniform1i(glGetUniformLocation(program, "picture"), 0);
}

void GlRenderer::BuildBuffers() {
  vertexArray_ = GlVertexArray::Create();
  vertexBuffer_ = GlBuffer::Create();
  glBindVertexArray(vertexArray_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.Id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, red)));
}

void GlRenderer::BuildFramebuffer() {
  frameTexture_ = GlTextureName::Create();
  framebuffer_ = GlFramebuffer::Create();
  SizeFrameTexture();
}

// The frame texture at the frame's size, cleared to opaque black.
void GlRenderer::SizeFrameTexture() {
  glBindTexture(GL_TEXTURE_2D, frameTexture_.Id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frame_.width, frame_.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  SetClampAndFilter(GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTexture_.Id(),
                         0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    FailStartup("OpenGL offscreen framebuffer is not complete");
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::SetFrame(const FrameGeometry& frame) {
  if (frame == frame_) return;
  Flush();
  const bool resized = frame.width != frame_.width || frame.height != frame_.height;
  if (frame.windowWidth != frame_.windowWidth || frame.windowHeight != frame_.windowHeight)
    windowResized_ = true;
  frame_ = frame;
  if (!resized) return;
  SizeFrameTexture();
  // Until a new frame is drawn into it, the texture holds nothing to show again.
  drawnSincePresent_ = true;
}

void GlRenderer::BuildWhiteTexture() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  whiteTexture_ = GlTextureName::Create();
  glBindTexture(GL_TEXTURE_2D, whiteTexture_.Id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  SetClampAndFilter(GL_NEAREST);
}

GlTexture& GlRenderer::PictureTexture(const PictureData& picture) {
  GlTexture* texture = LiveTexture(picture.gpu);
  if (texture && picture.gpuVersion == picture.version) return *texture;
  // Quads already batched with the old pixels must be drawn before they change.
  Flush();
  if (!texture) {
    picture.gpu = std::make_unique<GlTexture>(contextAlive_);
    texture = static_cast<GlTexture*>(picture.gpu.get());
  }
  const Image& image = picture.image;
  glBindTexture(GL_TEXTURE_2D, texture->Id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image.rgba.data());
  SetClampAndFilter(GL_NEAREST);
  texture->opaque = AllOpaque(image);
  picture.gpuVersion = picture.version;
  return *texture;
}

GLuint GlRenderer::FontTexture(const FontData& font) {
  if (GlTexture* texture = LiveTexture(font.gpu)) return texture->Id();
  font.gpu = std::make_unique<GlTexture>(contextAlive_);
  GLuint id = static_cast<GlTexture*>(font.gpu.get())->Id();
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth, font.atlasHeight, 0, GL_RED,
               GL_UNSIGNED_BYTE, font.atlas.data());
  // Coverage becomes alpha of a white glyph, so the colour multiply tints it.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  SetClampAndFilter(GL_NEAREST);
  return id;
}

void GlRenderer::UseBatch(const Batch& batch) {
  if (batch.texture == batch_.texture && batch.filter == batch_.filter &&
      batch.blend == batch_.blend)
    return;
  Flush();
  batch_ = batch;
}

void GlRenderer::AddQuad(const float* xs, const float* ys, float u0, float v0, float u1,
                         float v1, const DrawState& state) {
  if (vertices_.size() + 6 > kMaxBatchVertices) Flush();
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  auto corner = [&](int i) {
    return Vertex{xs[i], ys[i], us[i], vs[i], state.red, state.green, state.blue, state.alpha};
  };
  for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corner(i));
  drawnSincePresent_ = true;
}

void GlRenderer::DrawPicture(const PictureData& picture, int /*frame: pictures hold one*/,
                             float x, float y, const DrawState& state) {
  const Image& image = picture.image;
  if (image.width <= 0 || image.height <= 0) return;
  // Above 1x the picture covers the same drawing-area pixels from its twin
  // of twice the size, or from itself sampled bilinearly.
  const PictureData* source = &picture;
  GLint filter = GL_LINEAR;
  if (Scaled()) {
    if (const PictureData* sharp = SharpPicture(picture)) source = sharp;
  } else if (!(picture.flags & kFiltered) || LandsOnWholePixels(x, y, state)) {
    filter = GL_NEAREST;
  }
  const GlTexture& texture = PictureTexture(*source);
  UseBatch({texture.Id(), filter, BlendFor(texture, state)});
  const Quad quad = PlaceBox(static_cast<float>(image.width), static_cast<float>(image.height),
                             state.handleX, state.handleY, x, y, state.scaleX, state.scaleY,
                             state.rotation);
  AddQuad(quad.x, quad.y, 0, 0, 1, 1, state);
}

void GlRenderer::FillRect(float x, float y, float width, float height, const DrawState& state) {
  UseBatch({whiteTexture_.Id(), GL_NEAREST, state.blend});
  const Quad quad = PlaceBox(width, height, 0, 0, x, y, state.scaleX, state.scaleY, 0);
  AddQuad(quad.x, quad.y, 0, 0, 1, 1, state);
}

void GlRenderer::DrawText(const FontData& font, std::string_view utf8, float x, float y,
                          const DrawState& state) {
  if (font.atlasWidth <= 0 || font.atlasHeight <= 0) return;
  // Above 1x the face is rendered again at the scaled size; the built-in
  // font has no face and is drawn scaled.
  if (Scaled()) {
    const int size = static_cast<int>(std::lround(static_cast<float>(font.pixelSize) * Scale()));
    const FontData* scaled = ScaledFont(font, size);
    if (scaled && scaled->atlasWidth > 0 && scaled->atlasHeight > 0) {
      DrawScaledText(font, *scaled, utf8, x, y, state);
      return;
    }
  }
  UseBatch({FontTexture(font), GL_NEAREST, state.blend});
  const float toU = 1.0f / font.atlasWidth;
  const float toV = 1.0f / font.atlasHeight;
  LayOutText(font, utf8, [&](const Glyph& glyph, int left, int top) {
    if (glyph.width <= 0 || glyph.height <= 0) return;
    // A negative handle puts the glyph's offset in the line box, so the
    // scale acts about the line box's corner (x, y).
    const Quad quad = PlaceBox(static_cast<float>(glyph.width), static_cast<float>(glyph.height),
                               static_cast<float>(-left), static_cast<float>(-top), x, y,
                               state.scaleX, state.scaleY, 0);
    AddQuad(quad.x, quad.y, glyph.atlasX * toU, glyph.atlasY * toV,
            (glyph.atlasX + glyph.width) * toU, (glyph.atlasY + glyph.height) * toV, state);
  });
}

// Laid out with the 1x font's metrics, so every text starts and ends where
// it does at 1x: each glyph of the scaled face hangs from the 1x pen
// position and baseline times the scale, rounded to whole frame pixels.
void GlRenderer::DrawScaledText(const FontData& font, const FontData& scaled,
                                std::string_view utf8, float x, float y,
                                const DrawState& state) {
  UseBatch({FontTexture(scaled), GL_NEAREST, state.blend});
  const float scale = Scale();
  const float toU = 1.0f / scaled.atlasWidth;
  const float toV = 1.0f / scaled.atlasHeight;
  const float baseline = std::round((y + static_cast<float>(font.ascender)) * scale);
  LayOutText(font, utf8, [&](const Glyph& glyph, int left, int /*top*/) {
    const Glyph* big = FindGlyph(scaled, glyph.code);
    if (!big || big->width <= 0 || big->height <= 0) return;
    const float pen = static_cast<float>(left - glyph.left);
    const float pixelLeft = std::round((x + pen) * scale) + static_cast<float>(big->left);
    const float pixelTop = baseline - static_cast<float>(scaled.ascender - big->top);
    // The glyph's offset from the line box's corner, in drawing-area pixels.
    const float offsetX = pixelLeft / scale - x;
    const float offsetY = pixelTop / scale - y;
    const Quad quad = PlaceBox(static_cast<float>(big->width) / scale,
                               static_cast<float>(big->height) / scale, -offsetX, -offsetY, x,
                               y, state.scaleX, state.scaleY, 0);
    AddQuad(quad.x, quad.y, big->atlasX * toU, big->atlasY * toV,
            (big->atlasX + big->width) * toU, (big->atlasY + big->height) * toV, state);
  });
}

void GlRenderer::Flush() {
  if (vertices_.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
  glViewport(0, 0, frame_.width, frame_.height);
  // The target holds the drawing area's row 0 in its row 0, so the clip
  // needs no turning over; it covers every frame pixel the area's pixels touch.
  if (clip_) {
    const PixelRect pixels = FramePixelsOf(*clip_, frame_, width_, height_);
    glEnable(GL_SCISSOR_TEST);
    glScissor(pixels.x0, pixels.y0, pixels.x1 - pixels.x0, pixels.y1 - pixels.y0);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Blend 3 mixes by the source alpha; the program uses no other mode, and
  // any other value draws solid.
  if (batch_.blend == kBlendAlpha) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  glUseProgram(program_.Id());
  glUniform2f(pixelToClip_, 2.0f / static_cast<float>(width_), 2.0f / static_cast<float>(height_));
  glBindVertexArray(vertexArray_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.Id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, batch_.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, batch_.filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, batch_.filter);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  vertices_.clear();
}

// The rectangles of the window to show, top row first: a present of the
// whole drawing area shows the whole window, bars and all; a part shows the
// frame pixels its drawing-area pixels touch, at the frame's place.
std::vector<PixelRect> GlRenderer::WindowRectsOf(std::span<const PixelRect> rects) const {
  const PixelRect area{0, 0, width_, height_};
  if (rects.size() == 1 && rects.front() == area)
    return {PixelRect{0, 0, frame_.windowWidth, frame_.windowHeight}};
  std::vector<PixelRect> shown;
  shown.reserve(rects.size());
  for (const PixelRect& rect : rects) {
    const PixelRect pixels = FramePixelsOf(rect, frame_, width_, height_);
    shown.push_back({frame_.x + pixels.x0, frame_.y + pixels.y0, frame_.x + pixels.x1,
                     frame_.y + pixels.y1});
  }
  return shown;
}

// The kept frame reaches the window as one textured quad drawn with the
// program that draws everything else: the software renderer then has no
// separate blit path to prepare on the first present. The drawing target
// holds the drawing area's top row in its row 0, so the quad turns it over,
// and each rectangle's clip in the window is turned over with it. With the
// partial copy only the rectangles are drawn and shown, and the back buffer,
// never swapped, keeps the rest. Around a frame smaller than the window
// (fullscreen), the bars are cleared black whenever the whole window is shown.
void GlRenderer::ShowInWindow(std::span<const PixelRect> rects) {
  PrepareWindowPass();
  if (!subBufferCopy_) {
    DrawWholeWindow();
    SDL_GL_SwapWindow(window_);
    return;
  }
  std::vector<PixelRect> shown = WindowRectsOf(rects);
  if (windowResized_) {
    // The driver learns of a new window size at a swap only, and a partial
    // copy beyond the size it knows is refused: the whole window is shown
    // by swapping, twice, the second time at the size the driver now knows.
    windowResized_ = false;
    for (int swap = 0; swap < 2; ++swap) {
      PrepareWindowPass();
      DrawWholeWindow();
      SDL_GL_SwapWindow(window_);
    }
    return;
  }
  if (shown.size() == 1 &&
      shown.front() == PixelRect{0, 0, frame_.windowWidth, frame_.windowHeight}) {
    DrawWholeWindow();
  } else {
    glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& rect : shown) {
      glScissor(rect.x0, frame_.windowHeight - rect.y1, rect.x1 - rect.x0, rect.y1 - rect.y0);
      glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glDisable(GL_SCISSOR_TEST);
  }
  for (const PixelRect& rect : shown) {
    glXCopySubBufferMESA(subBufferCopy_->display, subBufferCopy_->window, rect.x0,
                         frame_.windowHeight - rect.y1, rect.x1 - rect.x0, rect.y1 - rect.y0);
  }
}

// The window as the target of one textured quad that holds the frame at its
// place (window rows counted from the bottom, as OpenGL does).
void GlRenderer::PrepareWindowPass() {
  const float x0 = static_cast<float>(frame_.x);
  const float x1 = static_cast<float>(frame_.x + frame_.width);
  const float bottom = static_cast<float>(frame_.windowHeight - frame_.y - frame_.height);
  const float top = static_cast<float>(frame_.windowHeight - frame_.y);
  const Vertex corners[4] = {{x0, bottom, 0, 1, 255, 255, 255, 255},
                             {x1, bottom, 1, 1, 255, 255, 255, 255},
                             {x1, top, 1, 0, 255, 255, 255, 255},
                             {x0, top, 0, 0, 255, 255, 255, 255}};
  Vertex quad[6];
  int at = 0;
  for (int i : {0, 1, 2, 0, 2, 3}) quad[at++] = corners[i];
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, frame_.windowWidth, frame_.windowHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(program_.Id());
  glUniform2f(pixelToClip_, 2.0f / static_cast<float>(frame_.windowWidth),
              2.0f / static_cast<float>(frame_.windowHeight));
  glBindVertexArray(vertexArray_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.Id());
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, frameTexture_.Id());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// The frame and, around a frame smaller than the window, black bars.
void GlRenderer::DrawWholeWindow() {
  if (!frame_.FillsWindow()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

// With POCKET_GL_CHECK=1 (long runs, bug hunts) every OpenGL error is
// written to standard error once per presented frame. Reading errors back
// waits for the driver, so it is off otherwise.
static bool GlCheckRequested() {
  static const bool requested = [] {
    const char* value = std::getenv("POCKET_GL_CHECK");
    return value && std::string_view(value) == "1";
  }();
  return requested;
}

static void ReportGlErrors() {
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    std::fprintf(stderr, "pocket-pastimes: OpenGL error 0x%04X\n", error);
  }
}

void GlRenderer::ClipTo(const PixelRect& rect) {
  Flush();
  clip_ = rect;
}

// The software renderer does its work when asked to finish: doing it here,
// before the wait for the frame's deadline, leaves only the copy to the
// window for the deadline.
bool GlRenderer::FinishDrawing() {
  Flush();
  glFinish();
  return true;
}

void GlRenderer::Present() {
  const PixelRect whole{0, 0, width_, height_};
  PresentRects({&whole, 1});
}

void GlRenderer::PresentRects(std::span<const PixelRect> rects) {
  Flush();
  clip_.reset();
  ShowInWindow(rects);
  drawnSincePresent_ = false;
  hasPresented_ = true;
  if (GlCheckRequested()) ReportGlErrors();
}

void GlRenderer::ShowAgain() {
  const PixelRect whole{0, 0, width_, height_};
  if (!drawnSincePresent_) ShowInWindow({&whole, 1});
}

}  // namespace platform
