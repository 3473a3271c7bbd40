// The scene: recording, comparing, and redrawing what changed or the whole list.
#include "core/scene.h"

#include <algorithm>
#include <utility>

#include "backend/font_data.h"
#include "core/picture_files.h"

namespace platform {
namespace {

// A screen drawn over and over without a frame that covers it all keeps
// every layer in its list; past this many records it counts as unknown.
constexpr std::size_t kMaxShownRecords = 8192;

}  // namespace

Scene::Scene(DrawTarget& inner, int width, int height)
    : inner_(&inner), width_(width), height_(height) {}

// A frame that repeats the screen's drawing, as nearly every frame of a menu
// left alone does, is only checked against it draw by draw: it is recorded
// (pictures and fonts shared, texts copied) only from its first draw that
// differs, with the repeated records before it taken from the screen's list.
bool Scene::Repeats(const Drawing& drawing) {
  if (diverged_) return false;
  if (matched_ < shown_.size() && SameDrawing(ViewOf(shown_[matched_]), drawing)) {
    ++matched_;
    return true;
  }
  Diverge();
  return false;
}

void Scene::Diverge() {
  frame_.assign(shown_.begin(), shown_.begin() + static_cast<std::ptrdiff_t>(matched_));
  diverged_ = true;
}

void Scene::StartFrame() {
  frame_.clear();
  matched_ = 0;
  diverged_ = false;
}

// Bounds are found only for a frame that differs (FinishDrawing): laying out
// every text of an unchanged frame again would be most of what it costs. A
// picture or font not held by a shared pointer cannot be kept; it is drawn
// now and the screen counts as unknown afterwards.
void Scene::Record(const Drawing& drawing) {
  std::shared_ptr<const PictureData> picture;
  std::shared_ptr<const FontData> font;
  if (drawing.picture) picture = drawing.picture->weak_from_this().lock();
  if (drawing.font) font = drawing.font->weak_from_this().lock();
  if ((drawing.picture && !picture) || (drawing.font && !font)) {
    DrawOn(*inner_, drawing);
    screenKnown_ = false;
    return;
  }
  frame_.push_back({drawing.kind, std::move(picture), drawing.pictureVersion, std::move(font),
                    std::string(drawing.text), drawing.x, drawing.y, drawing.width,
                    drawing.height, drawing.frame, drawing.state, PixelRect{}});
}

void Scene::DrawPicture(const PictureData& picture, int frame, float x, float y,
                        const DrawState& state) {
  const Drawing drawing{DrawRecord::Kind::kPicture, &picture, picture.version, nullptr, {}, x, y,
                        0, 0, frame, state};
  if (!Repeats(drawing)) Record(drawing);
}

void Scene::FillRect(float x, float y, float width, float height, const DrawState& state) {
  const Drawing drawing{DrawRecord::Kind::kRect, nullptr, 0, nullptr, {}, x, y, width, height,
                        0, state};
  if (!Repeats(drawing)) Record(drawing);
}

void Scene::DrawText(const FontData& font, std::string_view utf8, float x, float y,
                     const DrawState& state) {
  const Drawing drawing{DrawRecord::Kind::kText, nullptr, 0, &font, utf8, x, y, 0, 0, 0, state};
  if (!Repeats(drawing)) Record(drawing);
}

// A frame that starts by covering every pixel opaquely does not depend on
// what was on the screen; any other frame is drawn over it.
bool Scene::CoversScreen(const DrawRecord& record) const {
  const DrawState& state = record.state;
  if (state.alpha != 255 || state.scaleX != 1 || state.scaleY != 1) return false;
  if (record.kind == DrawRecord::Kind::kRect) return record.x <= 0 && record.y <= 0 &&
      record.x + record.width >= static_cast<float>(width_) &&
      record.y + record.height >= static_cast<float>(height_);
  if (record.kind != DrawRecord::Kind::kPicture || state.rotation != 0) return false;
  const PictureData& picture = *record.picture;
  const float left = record.x - state.handleX;
  const float top = record.y - state.handleY;
  return left == 0 && top == 0 && picture.image.width >= width_ &&
         picture.image.height >= height_ && IsOpaque(picture);
}

void Scene::Replay(std::span<const DrawRecord> records, const PixelRect& rect) {
  inner_->ClipTo(rect);
  for (const DrawRecord& record : records) {
    if (Intersects(record.bounds, rect)) DrawOn(*inner_, ViewOf(record));
  }
}

// Drawn whole over the screen, as a full redraw would.
void Scene::ReplayAll(std::span<const DrawRecord> records) {
  damage_.assign(1, PixelRect{0, 0, width_, height_});
  Replay(records, damage_.front());
}

bool Scene::FinishDrawing() {
  if (!fullRedraw_ && screenKnown_ && !diverged_ && matched_ == shown_.size()) {
    StartFrame();
    damage_.clear();
    pending_ = false;
    return false;
  }
  if (!diverged_) Diverge();
  for (DrawRecord& record : frame_) record.bounds = BoundsOf(record, width_, height_);
  const bool covers = !frame_.empty() && CoversScreen(frame_.front());
  const bool keeps = inner_->KeepsFrame();
  const bool whole = fullRedraw_ || !screenKnown_;
  if (whole) {
    ReplayAll(frame_);
    shown_ = std::move(frame_);
    screenKnown_ = covers && !fullRedraw_;
  } else if (covers) {
    damage_ = ChangedArea(shown_, frame_);
    if (keeps) {
      for (const PixelRect& rect : damage_) Replay(frame_, rect);
    }
    shown_ = std::move(frame_);
  } else {
    // Drawn over the screen: every record lands, and the screen's list grows.
    std::vector<PixelRect> rects;
    for (const DrawRecord& record : frame_) rects.push_back(record.bounds);
    damage_ = MergeRects(std::move(rects));
    if (keeps) {
      for (const PixelRect& rect : damage_) Replay(frame_, rect);
    }
    for (DrawRecord& record : frame_) shown_.push_back(std::move(record));
    if (shown_.size() > kMaxShownRecords) screenKnown_ = false;
  }
  // A renderer that keeps nothing gets the whole list of a changed frame.
  if (!whole && !keeps && !damage_.empty()) Replay(shown_, {0, 0, width_, height_});
  StartFrame();
  pending_ = !damage_.empty() || fullRedraw_;
  if (pending_) inner_->FinishDrawing();
  return pending_;
}

void Scene::Present() {
  if (!pending_) return;
  pending_ = false;
  presented_ = true;
  if (inner_->KeepsFrame() && !fullRedraw_) {
    inner_->PresentRects(damage_);
  } else {
    inner_->Present();
  }
}

void Scene::ShowAgain() {
  if (!presented_) return;
  if (!inner_->KeepsFrame()) {
    Replay(shown_, {0, 0, width_, height_});
    inner_->FinishDrawing();
  }
  inner_->Present();
}

}  // namespace platform
