// Drawing of elements into the composite: the state picture of each area,
// the caption, the kind's extras and the partner. Only the rectangles an
// element covers are touched; they are collected as the dirty part that
// the next Present shows.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "skin/skin.h"
#include "skin/skin_pixels.h"

namespace velkor {

namespace {
int Mid(int a, int b) { return static_cast<int>((std::int64_t{a} + b) / 2); }
int AddClamped(int a, int b) { return ClampedCoordinate(std::int64_t{a} + b); }
}  // namespace

std::optional<StateSource> TSkin::PictureForDrawing(SkinState state) const {
  if (const StatePicture* picture = StateOf(state)) return StateSource(Normal(), *picture);
  // Without its own picture a disabled or hidden element looks normal; a
  // missing "Over" or "Down" leaves the area as it is.
  if (state == SkinState::Over || state == SkinState::Down) return std::nullopt;
  return StateSource(Normal());
}

void TSkin::MarkDirty(const PixelRect& r) {
  const PixelRect clipped = ClipToPicture(r, Canvas());
  if (clipped.empty()) return;
  dirty_ = true;
  dirtyRect_ = dirtyRect_.united(clipped);
}

void TSkin::Present(bool force) {
  if (!force && !dirty_) return;
  if (surface_) surface_->Present(dirtyRect_, force);
  dirty_ = false;
  dirtyRect_ = {};
}

void TSkin::CopyState(const TSkinArea& area, const TSkinButton& b, bool slanted) {
  // A missing "Over" or "Down" picture leaves the area as it is.
  const std::optional<StateSource> picture = PictureForDrawing(b.StatePicture(area));
  if (!picture) return;
  if (slanted) {
    CopySlantedArea(Canvas(), *picture, area.Rect, b.SlantLeft, b.SlantRight);
    MarkDirty(SlantBounds(area.Rect, b.SlantLeft, b.SlantRight));
  } else {
    CopyArea(Canvas(), *picture, area.Rect);
    MarkDirty(area.Rect);
  }
}

void TSkin::DrawButton(TSkinButton& b) {
  if (b.Kind == sbkImage) return;
  if (!b.Visible && !b.DrawWhenHidden && b.Kind != sbkColorMask) return;
  switch (b.Kind) {
    case sbkSpin:
      CopyArea(Canvas(), Normal(), b.SpinAreas[0].Rect);
      MarkDirty(b.SpinAreas[0].Rect);
      CopyState(b.SpinAreas[1], b, false);
      CopyState(b.SpinAreas[2], b, false);
      break;
    case sbkTrackBar:
      if (b.Visible) {
        DrawSlider(b);
      } else {
        CopyState(b.Area, b, true);
      }
      break;
    case sbkProgress:
      if (b.Visible) {
        DrawProgress(b);
      } else {
        CopyState(b.Area, b, true);
      }
      break;
    default:
      CopyState(b.Area, b, true);
      break;
  }
  if (b.Visible) DrawCaption(b);
  if (b.Kind == sbkColor && b.Visible) DrawSwatch(b);
  if (b.Kind == sbkColorMask) {
    ColourTintArea(Canvas(), b.Area.Rect, b.MaskColor, b.MaskAlpha, ColorMaskPicture());
  }
  DrawPartner(b);
}

void TSkin::DrawSwatch(TSkinButton& b) {
  if (b.Rainbow) {
    RainbowArea(Canvas(), b.CaptionRect);
    MarkDirty(b.CaptionRect);
  } else if (b.TintWhite) {
    PixelRect r = b.CaptionRect;
    if (b.SlantLeft != 0 || b.SlantRight != 0) {
      r = b.Area.Rect;
      // A skin file may give any slant: the edges stop at the int range.
      if (b.SlantLeft < 0) r.left = AddClamped(r.left, b.SlantLeft);
      r.right = AddClamped(r.right, b.SlantRight);
    }
    if (b.MaskColor != kNoColour) TintWhiteArea(Canvas(), r, b.MaskColor);
    MarkDirty(r);
  } else if (b.MaskColor != kNoColour) {
    FillArea(Canvas(), b.CaptionRect, b.MaskColor);
    MarkDirty(b.CaptionRect);
  }
}

void TSkin::DrawSlider(TSkinButton& b) {
  const PixelRect& track = b.TrackArea.Rect;
  CopyArea(Canvas(), Normal(), track);
  MarkDirty(track);
  // The fill runs from the track's left (or top) end to the thumb, or is
  // the marker placed relative to the thumb.
  PixelRect fill = track;
  if (!b.MarkRect.empty()) {
    const PixelPoint base =
        b.UseThumb ? PixelPoint{b.Thumb.Rect.left, b.Thumb.Rect.top} : b.ThumbPos;
    const int x = base.x + b.MarkRect.left;
    const bool above = b.ThumbPicture == 1 || b.ThumbPicture == 3;
    const int y = above ? base.y - b.MarkRect.top : base.y + b.MarkRect.top;
    fill = {x, y, x + b.MarkRect.width(), y + b.MarkRect.height()};
  } else if (!b.Vertical) {
    fill.right = b.UseThumb ? Mid(b.Thumb.Rect.left, b.Thumb.Rect.right) : b.ThumbPos.x;
  } else {
    fill.bottom = b.UseThumb ? Mid(b.Thumb.Rect.top, b.Thumb.Rect.bottom) : b.ThumbPos.y;
  }
  if (!b.EffectivelyEnabled() && !b.ShowWhenDisabled) return;
  if (down_) {
    CopyArea(Canvas(), StateSource(Normal(), *down_), fill);
    MarkDirty(fill);
  }
  DrawThumb(b);
}

void TSkin::DrawThumb(TSkinButton& b) {
  if (!b.UseThumb || b.Thumb.Rect.empty()) return;
  const int index = std::clamp(b.ThumbPicture, 0, 3) * 2;
  int use = b.EffectivelyEnabled() ? index : index + 1;
  if (!ThumbPictureAt(use) && use != index && b.ShowWhenDisabled) use = index;
  const Picture* picture = ThumbPictureAt(use);
  if (!picture) return;
  DrawKeyed(Canvas(), b.Thumb.Rect, *picture, thumbKeys_[use]);
  MarkDirty(b.Thumb.Rect);
}

void TSkin::DrawProgress(TSkinButton& b) {
  const int percent = b.ProgressFillPercent();
  CopyArea(Canvas(), Normal(), b.SkinRect);
  MarkDirty(b.SkinRect);
  PixelRect fill = b.Area.Rect;
  if (fill.height() > fill.width()) {
    const int cut = static_cast<int>((100 - percent) * std::int64_t{fill.height()} / 100);
    if (b.FillReversed)
      fill.bottom -= cut;
    else
      fill.top += cut;
  } else {
    const int cut = static_cast<int>((100 - percent) * std::int64_t{fill.width()} / 100);
    if (b.FillReversed)
      fill.left += cut;
    else
      fill.right -= cut;
  }
  const std::optional<StateSource> source = b.Threshold < percent
                                                ? PictureForDrawing(SkinState::Over)
                                                : PictureForDrawing(SkinState::Down);
  if (!source || fill.empty()) return;
  CopyArea(Canvas(), *source, fill);
  MarkDirty(fill);
}

void TSkin::DrawPartner(TSkinButton& b) {
  if (!b.Partner || b.PartnerRect.empty()) return;
  TSkinButton& p = *b.Partner;
  SkinState state;
  if (b.Checked && !p.PartnerFollowsState) {
    state = SkinState::Down;
  } else if (!b.EffectivelyEnabled() || !b.Area.Hover) {
    state = SkinState::Normal;
  } else {
    state = b.Area.Pressed ? SkinState::Down : SkinState::Over;
  }
  if (const std::optional<StateSource> picture = PictureForDrawing(state)) {
    CopyArea(Canvas(), *picture, b.PartnerRect);
    MarkDirty(b.PartnerRect);
  }
  if (b.Kind == sbkColorMask) {
    ColourTintArea(Canvas(), b.PartnerRect, b.MaskColor, b.MaskAlpha, ColorMaskPicture());
  }
  if (b.Visible && !p.Caption.empty()) {
    DrawCaptionText(p, p.Caption, b.StateFontOf(p.Fonts), p.CaptionRect);
  }
}

// ---- captions ---------------------------------------------------------------

SkinTextSize TSkin::MeasureCaption(const TSkinButton&, const WideText& text, const TSkinFont& font,
                                   int width, bool wrap) {
  SkinTextRenderer& r = renderer_ ? *renderer_ : fixedRenderer_;
  return r.Measure(text, fontName_, font, std::max(width, 0),
                   wrap ? kTextWordBreak : (kTextSingleLine | kTextEndEllipsis));
}

void TSkin::DrawCaption(TSkinButton& b) {
  if (b.Caption.empty() || !b.Visible) return;
  DrawCaptionText(b, b.Caption, b.StateFont(), b.CaptionRect);
}

void TSkin::DrawCaptionText(TSkinButton& b, const WideText& text, const TSkinFont& font,
                            const PixelRect& rect) {
  if (text.empty()) return;
  SkinTextRenderer& r = renderer_ ? *renderer_ : fixedRenderer_;
  if (b.Kind == sbkSpin) {
    r.Draw(Canvas(), text, fontName_, font, font.Color, rect,
           kTextCenter | kTextVCenter | kTextSingleLine | kTextEndEllipsis, rect);
    MarkDirty(rect);
    return;
  }
  if (b.Kind == sbkProgress) {
    // Centred in the bar with a one-pixel outline in the opposite colour.
    const PixelRect& area = b.Area.Rect;
    const SkinTextSize m =
        r.Measure(text, fontName_, font, area.width(), kTextSingleLine | kTextEndEllipsis);
    using W = std::int64_t;
    const int left = ClampedCoordinate(area.left + (W{area.width()} - m.width) / 2);
    const int top = ClampedCoordinate(area.top + (W{area.height()} - m.height) / 2);
    const PixelRect at{left, top, AddClamped(left, m.width), AddClamped(top, m.height)};
    const unsigned flags = kTextLeft | kTextSingleLine;
    const SkinColour outline = ComplementColour(b.FontColor);
    const int shifts[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& s : shifts) {
      r.Draw(Canvas(), text, fontName_, font, outline, at.translated(s[0], s[1]), flags, area);
    }
    r.Draw(Canvas(), text, fontName_, font, b.FontColor & 0x00FFFFFFu, at, flags, area);
    MarkDirty(area);
    return;
  }
  PixelRect place = rect;
  unsigned flags = kTextCenter;
  if (b.Alignment < 0) {
    place.left = AddClamped(place.left, 4);
    flags = kTextLeft;
  } else if (b.Alignment > 0) {
    place.right = AddClamped(place.right, -4);
    flags = kTextRight;
  }
  if (b.WordWrap) {
    const SkinTextSize m =
        r.Measure(text, fontName_, font, std::max(place.width(), 0), kTextWordBreak);
    place.top = ClampedCoordinate(place.top + (std::int64_t{place.height()} - m.height) / 2);
    place.bottom = AddClamped(place.top, m.height);
    flags |= kTextWordBreak;
  } else {
    flags |= kTextSingleLine | kTextVCenter | kTextEndEllipsis;
  }
  r.Draw(Canvas(), text, fontName_, font, font.Color & 0x00FFFFFFu, place, flags, rect);
  MarkDirty(rect);
}

}  // namespace velkor
