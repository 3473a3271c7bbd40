// The layer between drawing and the renderer that passes on only what
// changed: it records each frame's drawing, compares it with the drawing on
// the screen, and redraws in the renderer only the pixels that differ,
// clipped, then presents only them. A frame that changes nothing is neither
// drawn nor presented. Every frame it passes on looks, pixel for pixel, as
// if the whole frame had been drawn over the last.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "backend/draw_target.h"
#include "core/frame_diff.h"

namespace platform {

class DamageTarget final : public DrawTarget {
 public:
  // `inner` is not owned and must outlive this. Until the first frame is
  // passed on, the screen counts as unknown, so the first frame is drawn whole.
  DamageTarget(DrawTarget& inner, int width, int height);

  void DrawPicture(const PictureData& picture, int frame, float x, float y,
                   const DrawState& state) override;
  void FillRect(float x, float y, float width, float height, const DrawState& state) override;
  void DrawText(const FontData& font, std::string_view utf8, float x, float y,
                const DrawState& state) override;
  // Compares, redraws what changed in the renderer and finishes it; false
  // when nothing changed.
  bool FinishDrawing() override;
  void Present() override;

  // Every frame is then drawn whole and presented whole, as if nothing were
  // compared (the reference that tests compare the partial frames with).
  void SetFullRedraw(bool on) { fullRedraw_ = on; }
  // The screen no longer shows what was drawn (say, the window was
  // recreated): the next frame is drawn whole.
  void ForgetScreen();
  // Passes on to another renderer from now on (the one before could no
  // longer draw); it shows nothing yet, so the next frame is drawn whole.
  // Not owned; it must outlive this.
  void SetInner(DrawTarget& inner) {
    inner_ = &inner;
    ForgetScreen();
  }

  // What the last frame redrew, for tests and tools.
  std::span<const PixelRect> LastDamage() const { return damage_; }

 private:
  template <typename Matches>
  bool Repeats(Matches matches);
  void Diverge();
  void StartFrame();
  void Record(DrawRecord record);
  bool CoversScreen(const DrawRecord& record);
  void Replay(const PixelRect& rect);
  void ReplayAll();

  DrawTarget* inner_;
  int width_;
  int height_;
  bool fullRedraw_ = false;
  bool screenKnown_ = false;
  std::vector<DrawRecord> shown_;  // the drawing the screen shows
  std::vector<DrawRecord> frame_;  // this frame's drawing so far, once it differs
  // While this frame repeats the screen's drawing, how many of its records it
  // has repeated; from its first different draw on, it is recorded in frame_.
  std::size_t matched_ = 0;
  bool diverged_ = false;
  std::vector<PixelRect> damage_;
  bool pending_ = false;  // a finished frame waits to be presented
  // The last picture found opaque or not, so the background is scanned once.
  const PictureData* opaqueChecked_ = nullptr;
  std::uint64_t opaqueVersion_ = 0;
  bool opaque_ = false;
};

}  // namespace platform
