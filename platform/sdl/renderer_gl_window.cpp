// The renderer's side toward the window: the kept frame painted into the
// window's back buffer for the presenter, on each present and whenever the
// window needs it again. Drawing into the frame is renderer_gl.cpp's.
#include "platform/sdl/renderer_gl.h"

#include <cstdio>
#include <vector>

#include "platform/sdl/test_switches.h"

namespace platform {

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
// and each rectangle's clip in the window is turned over with it. Around a
// frame smaller than the window (fullscreen), the bars are cleared black
// whenever the whole window is painted.
void GlRenderer::ShowInWindow(std::span<const PixelRect> rects) {
  const std::vector<PixelRect> shown = WindowRectsOf(rects);
  presenter_->Show(*this, {shown, frame_.windowWidth, frame_.windowHeight, windowResized_});
  windowResized_ = false;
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

// After the window's size changed the window is cleared even where the
// frame covers it: Mesa's software GLX was seen to give the back buffer its
// new size at a clear only, so a frame that fills the window (fullscreen on a
// screen of the drawing area's own shape) was drawn into the old size and
// shown cut and shifted, and stayed so, the partial copies never swapping.
void GlRenderer::PaintWhole() {
  PrepareWindowPass();
  if (!frame_.FillsWindow() || windowResized_) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

void GlRenderer::PaintParts(std::span<const PixelRect> rects) {
  PrepareWindowPass();
  glEnable(GL_SCISSOR_TEST);
  for (const PixelRect& rect : rects) {
    glScissor(rect.x0, frame_.windowHeight - rect.y1, rect.x1 - rect.x0, rect.y1 - rect.y0);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }
  glDisable(GL_SCISSOR_TEST);
}

static void ReportGlErrors() {
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    std::fprintf(stderr, "pocket-pastimes: OpenGL error 0x%04X\n", error);
  }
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
  // Nothing batched can name a texture now.
  textures_.SweepOrphans();
  if (Switches().reportGlErrors) ReportGlErrors();
}

void GlRenderer::ShowAgain() {
  const PixelRect whole{0, 0, width_, height_};
  if (!drawnSincePresent_) ShowInWindow({&whole, 1});
}

}  // namespace platform
