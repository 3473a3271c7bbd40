// Passing on only what changed: recording, comparing and redrawing by rectangle.
#include "core/damage_target.h"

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

DamageTarget::DamageTarget(DrawTarget& inner, int width, int height)
    : inner_(&inner), width_(width), height_(height) {}

// A frame that repeats the screen's drawing, as nearly every frame of a menu
// left alone does, is only checked against it draw by draw: it is recorded
// (pictures and fonts shared, texts copied) only from its first draw that
// differs, with the repeated records before it taken from the screen's list.
template <typename Matches>
bool DamageTarget::Repeats(Matches matches) {
  if (diverged_) return false;
  if (matched_ < shown_.size() && matches(shown_[matched_])) {
    ++matched_;
    return true;
  }
  Diverge();
  return false;
}

void DamageTarget::Diverge() {
  frame_.assign(shown_.begin(), shown_.begin() + static_cast<std::ptrdiff_t>(matched_));
  diverged_ = true;
}

void DamageTarget::StartFrame() {
  frame_.clear();
  matched_ = 0;
  diverged_ = false;
}

// Bounds are found only for a frame that differs (FinishDrawing): laying out
// every text of an unchanged frame again would be most of what it costs.
void DamageTarget::Record(DrawRecord record) { frame_.push_back(std::move(record)); }

void DamageTarget::DrawPicture(const PictureData& picture, int frame, float x, float y,
                               const DrawState& state) {
  if (Repeats([&](const DrawRecord& shown) {
        return shown.kind == DrawRecord::Kind::kPicture && shown.picture.get() == &picture &&
               shown.pictureVersion == picture.version && shown.frame == frame &&
               shown.x == x && shown.y == y && SameState(shown.state, state);
      }))
    return;
  DrawRecord record;
  record.kind = DrawRecord::Kind::kPicture;
  record.picture = picture.weak_from_this().lock();
  // A picture not held by a shared pointer cannot be kept; it is drawn now
  // and the screen counts as unknown afterwards.
  if (!record.picture) {
    inner_->DrawPicture(picture, frame, x, y, state);
    screenKnown_ = false;
    return;
  }
  record.pictureVersion = picture.version;
  record.frame = frame;
  record.x = x;
  record.y = y;
  record.state = state;
  Record(std::move(record));
}

void DamageTarget::FillRect(float x, float y, float width, float height,
                            const DrawState& state) {
  if (Repeats([&](const DrawRecord& shown) {
        return shown.kind == DrawRecord::Kind::kRect && shown.x == x && shown.y == y &&
               shown.width == width && shown.height == height && SameState(shown.state, state);
      }))
    return;
  DrawRecord record;
  record.kind = DrawRecord::Kind::kRect;
  record.x = x;
  record.y = y;
  record.width = width;
  record.height = height;
  record.state = state;
  Record(std::move(record));
}

void DamageTarget::DrawText(const FontData& font, std::string_view utf8, float x, float y,
                            const DrawState& state) {
  if (Repeats([&](const DrawRecord& shown) {
        return shown.kind == DrawRecord::Kind::kText && shown.font.get() == &font &&
               shown.text == utf8 && shown.x == x && shown.y == y &&
               SameState(shown.state, state);
      }))
    return;
  DrawRecord record;
  record.kind = DrawRecord::Kind::kText;
  record.font = font.weak_from_this().lock();
  if (!record.font) {
    inner_->DrawText(font, utf8, x, y, state);
    screenKnown_ = false;
    return;
  }
  record.text = std::string(utf8);
  record.x = x;
  record.y = y;
  record.state = state;
  Record(std::move(record));
}

void DamageTarget::ForgetScreen() { screenKnown_ = false; }

// A frame that starts by covering every pixel opaquely does not depend on
// what was on the screen; any other frame is drawn over it.
bool DamageTarget::CoversScreen(const DrawRecord& record) {
  const DrawState& state = record.state;
  if (state.alpha != 255 || state.scaleX != 1 || state.scaleY != 1) return false;
  if (record.kind == DrawRecord::Kind::kRect) return record.x <= 0 && record.y <= 0 &&
      record.x + record.width >= static_cast<float>(width_) &&
      record.y + record.height >= static_cast<float>(height_);
  if (record.kind != DrawRecord::Kind::kPicture || state.rotation != 0) return false;
  const PictureData& picture = *record.picture;
  const float left = record.x - state.handleX;
  const float top = record.y - state.handleY;
  if (left != 0 || top != 0 || picture.image.width < width_ || picture.image.height < height_)
    return false;
  if (opaqueChecked_ != &picture || opaqueVersion_ != picture.version) {
    opaqueChecked_ = &picture;
    opaqueVersion_ = picture.version;
    opaque_ = AllOpaque(picture.image);
  }
  return opaque_;
}

void DamageTarget::Replay(const PixelRect& rect) {
  inner_->ClipTo(rect);
  for (const DrawRecord& record : frame_) {
    if (!Intersects(record.bounds, rect)) continue;
    switch (record.kind) {
      case DrawRecord::Kind::kPicture:
        inner_->DrawPicture(*record.picture, record.frame, record.x, record.y, record.state);
        break;
      case DrawRecord::Kind::kRect:
        inner_->FillRect(record.x, record.y, record.width, record.height, record.state);
        break;
      case DrawRecord::Kind::kText:
        inner_->DrawText(*record.font, record.text, record.x, record.y, record.state);
        break;
    }
  }
}

// Drawn whole over the screen, as a full redraw would.
void DamageTarget::ReplayAll() {
  damage_.assign(1, PixelRect{0, 0, width_, height_});
  Replay(damage_.front());
}

bool DamageTarget::FinishDrawing() {
  if (!fullRedraw_ && screenKnown_ && !diverged_ && matched_ == shown_.size()) {
    StartFrame();
    damage_.clear();
    pending_ = false;
    return false;
  }
  if (!diverged_) Diverge();
  for (DrawRecord& record : frame_) record.bounds = BoundsOf(record, width_, height_);
  const bool covers = !frame_.empty() && CoversScreen(frame_.front());
  if (fullRedraw_ || !screenKnown_) {
    ReplayAll();
    shown_ = std::move(frame_);
    screenKnown_ = covers && !fullRedraw_;
  } else if (covers) {
    damage_ = ChangedArea(shown_, frame_);
    for (const PixelRect& rect : damage_) Replay(rect);
    shown_ = std::move(frame_);
  } else {
    // Drawn over the screen: every record lands, and the screen's list grows.
    std::vector<PixelRect> rects;
    for (const DrawRecord& record : frame_) rects.push_back(record.bounds);
    damage_ = MergeRects(std::move(rects));
    for (const PixelRect& rect : damage_) Replay(rect);
    for (DrawRecord& record : frame_) shown_.push_back(std::move(record));
    if (shown_.size() > kMaxShownRecords) screenKnown_ = false;
  }
  StartFrame();
  pending_ = !damage_.empty() || fullRedraw_;
  if (pending_) inner_->FinishDrawing();
  return pending_;
}

void DamageTarget::Present() {
  if (!pending_) return;
  pending_ = false;
  if (fullRedraw_) {
    inner_->Present();
  } else {
    inner_->PresentRects(damage_);
  }
}

}  // namespace platform
