// The scene: the list of drawing records that is the picture of the screen.
// Each frame's drawing is compared with it, and a frame that changes
// nothing is neither drawn nor presented. A changed frame reaches the
// renderer as the renderer can take it: one that keeps its pixels between
// presents (the software path's window surface) redraws only the pixels
// that differ, clipped, and presents only them; one that keeps nothing (a
// GPU's back buffer) is given the whole list and presents it all. Either
// way every frame looks, pixel for pixel, as if the whole list had been
// drawn over the last.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "backend/draw_target.h"
#include "core/frame_diff.h"

namespace platform {

class Scene final : public DrawTarget {
 public:
  // `inner` is not owned and must outlive this. Until the first frame is
  // passed on, the screen counts as unknown, so the first frame is drawn whole.
  Scene(DrawTarget& inner, int width, int height);

  void DrawPicture(const PictureData& picture, int frame, float x, float y,
                   const DrawState& state) override;
  void FillRect(float x, float y, float width, float height, const DrawState& state) override;
  void DrawText(const FontData& font, std::string_view utf8, float x, float y,
                const DrawState& state) override;
  // Compares, redraws what changed (or all) in the renderer and finishes
  // it; false when nothing changed.
  bool FinishDrawing() override;
  void Present() override;
  // Shows the screen's list again, as last presented, where the window may
  // not show it any more (uncovered, shown, moved): the renderer that keeps
  // its pixels shows them again, one that does not draws the list again.
  // Nothing while the renderer holds no presented frame (after
  // ForgetScreen, until the next present).
  void ShowAgain();

  // Every frame is then drawn whole and presented whole, as if nothing were
  // compared (the reference that tests compare the partial frames with).
  void SetFullRedraw(bool on) { fullRedraw_ = on; }
  // The screen no longer shows what was drawn (say, the window was
  // recreated): the next frame is drawn whole.
  void ForgetScreen() {
    screenKnown_ = false;
    presented_ = false;
  }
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
  bool Repeats(const Drawing& drawing);
  void Diverge();
  void StartFrame();
  void Record(const Drawing& drawing);
  bool CoversScreen(const DrawRecord& record) const;
  void Replay(std::span<const DrawRecord> records, const PixelRect& rect);
  void ReplayAll(std::span<const DrawRecord> records);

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
  bool presented_ = false;  // the renderer holds the screen's list, presented
};

}  // namespace platform
