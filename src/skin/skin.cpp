/*
 * Loads a skin from its description file and pictures and runs its elements. Load reads the
 * description, decodes the Normal and colour-mask pictures and the eight thumb pictures, and keeps
 * the state pictures (Over, Down, Disable, Hide) as raw file bytes that StateSlot decodes on first
 * use; Build then turns the description entries into TSkinButtons placed on the normal picture.
 * State pictures and a parked composite are stored relative to the normal picture, so any change
 * to it takes their rows first and stores them again after. The name-based setters find an element
 * with FindButton, change its fields, redraw it and present the result.
 */
#include "skin/skin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/util/files.h"
#include "core/util/ini.h"
#include "skin/skin_paths.h"
#include "skin/skin_pixels.h"

namespace velkor {

// ---- process-wide --------------------------------------------------------

int& SkinCallbackDepth() {
  // Raised by one for the length of each click handler called through RaiseClick, more when
  // handlers nest.
  static int depth = 0;
  return depth;
}

namespace {
// With no sink set, diagnostics go to stderr with a prefix.
std::function<void(const std::string&)>& DiagnosticSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}
// When set, it is told every name FindButton looks up and the name given to Redraw, found or not.
std::function<void(const std::string&)>& LookupObserver() {
  static std::function<void(const std::string&)> observer;
  return observer;
}
}  // namespace

void SetSkinLookupObserver(std::function<void(const std::string&)> observer) {
  LookupObserver() = std::move(observer);
}

void SetSkinDiagnostics(std::function<void(const std::string&)> sink) {
  DiagnosticSink() = std::move(sink);
}

void SkinDiagnostic(const std::string& message) {
  if (DiagnosticSink()) {
    DiagnosticSink()(message);
  } else {
    std::fprintf(stderr, "velkor: skin: %s\n", message.c_str());
  }
}

// Each pair of indices shares a side: 0-1 up, 2-3 down, 4-5 left, 6-7 right, and & 3 wraps larger
// indices. Example: index 5 gives 5 / 2 = 2, the middle of the top row. A missing or empty picture
// gives 0.
SkinColour ThumbKeyColour(const Picture* picture, int index) {
  if (!picture || picture->empty()) return 0;
  const int w = picture->width, h = picture->height;
  switch ((index / 2) & 3) {
    case 0:  // up: middle of the left column
      return picture->pixel(0, h / 2);
    case 1:  // down: middle of the right column
      return picture->pixel(w - 1, h / 2);
    case 2:  // left: middle of the top row
      return picture->pixel(w / 2, 0);
    default:  // right: middle of the bottom row
      return picture->pixel(w / 2, h - 1);
  }
}

// ---- construction --------------------------------------------------------

std::unique_ptr<TSkin> TSkin::Load(const std::string& folder, const std::string& fileName,
                                   const SkinLoadOptions& options) {
  // The description file is found from folder and fileName; a missing or unreadable file is
  // reported and yields nullptr.
  const std::string iniPath = ResolveSkinPath(JoinSkinPath(folder, fileName));
  if (!FileExists(iniPath)) {
    SkinDiagnostic("cannot find skin file \"" + iniPath + "\"");
    return nullptr;
  }
  const auto ini = IniFile::Load(iniPath);
  if (!ini) {
    SkinDiagnostic("cannot read skin file \"" + iniPath + "\"");
    return nullptr;
  }
  const SkinDescription d = ReadSkinDescription(*ini);
  // Pictures the description names are looked up beside the description file; the thumb pictures
  // below are looked up in folder.
  const std::string pictureFolder = FolderOf(iniPath);
  // A named picture that cannot be used is worth a word to the skin's
  // author; an unnamed optional one is simply absent.
  auto load = [&](const std::string& name, const char* key) -> std::optional<Picture> {
    // An unnamed picture gives nothing, with no diagnostic.
    if (name.empty()) return std::nullopt;
    const std::string path = ResolveSkinPath(JoinSkinPath(pictureFolder, name));
    // Decoded within the options' maximum width and height.
    auto picture = LoadBitmapFile(path, options.maxWidth, options.maxHeight);
    if (!picture) {
      SkinDiagnostic("cannot use picture \"" + path + "\" (" + key + " of \"" + iniPath + "\")");
    }
    return picture;
  };

  SkinPictureSet set;
  auto normal = load(d.normal, "Normal");
  // The Normal picture is required: a named one that failed was already reported by load, an
  // unnamed one is reported here; either way no skin is made.
  if (!normal) {
    if (d.normal.empty()) SkinDiagnostic("skin file \"" + iniPath + "\" names no Normal picture");
    return nullptr;
  }
  set.normal = std::move(*normal);
  // The state pictures are read now and decoded when first drawn.
  std::optional<PendingPicture> pending[4];
  // Keeps the file's bytes, the options and a ready-made failure message, so StateSlot can decode
  // later and report under the same name; a file that cannot be read is reported now and leaves
  // its slot empty.
  auto read = [&](const std::string& name, const char* key, std::optional<PendingPicture>& to) {
    if (name.empty()) return;
    const std::string path = ResolveSkinPath(JoinSkinPath(pictureFolder, name));
    std::string failure =
        "cannot use picture \"" + path + "\" (" + key + " of \"" + iniPath + "\")";
    auto data = ReadWholeFile(path);
    if (!data) {
      SkinDiagnostic(failure);
      return;
    }
    to = PendingPicture{path, std::move(*data), options, std::move(failure), {}};
  };
  // Slot order 0 Over, 1 Down, 2 Disable, 3 Hide matches StateSlot's slots.
  read(d.over, "Over", pending[0]);
  read(d.down, "Down", pending[1]);
  read(d.disable, "Disable", pending[2]);
  read(d.hide, "Hide", pending[3]);
  set.colorMask = load(d.colorMask, "ColorMask");
  for (int i = 0; i < 8; ++i) {
    // Thumb pictures are decoded without size limits and without a diagnostic when absent.
    set.thumbs[i] = LoadBitmapFile(ResolveSkinPath(JoinSkinPath(folder, kThumbFiles[i])));
  }
  // The mask is only resolved to a path here, not decoded.
  const std::string maskFile =
      d.mask.empty() ? std::string() : ResolveSkinPath(JoinSkinPath(pictureFolder, d.mask));
  std::unique_ptr<TSkin> skin = Build(d, std::move(set), options, maskFile);
  // The pending pictures move into the skin only when Build succeeded; otherwise they go with the
  // locals.
  if (skin) {
    for (int i = 0; i < 4; ++i) skin->pending_[i] = std::move(pending[i]);
  }
  return skin;
}

std::unique_ptr<TSkin> TSkin::Build(const SkinDescription& d, SkinPictureSet pictures,
                                    const SkinLoadOptions& options, const std::string& maskFile) {
  // An empty normal picture makes no skin.
  if (pictures.normal.empty()) return nullptr;
  std::unique_ptr<TSkin> skin(new TSkin());
  skin->normal_ = PackablePicture(std::move(pictures.normal));
  const std::pair<std::optional<Picture>*, std::optional<StatePicture>*> states[] = {
      {&pictures.over, &skin->over_},
      {&pictures.down, &skin->down_},
      {&pictures.disable, &skin->disable_},
      {&pictures.hide, &skin->hide_}};
  for (const auto& [from, to] : states) {
    // Each non-empty state picture is stored against the normal one; an absent or empty one leaves
    // its slot empty.
    if (*from && !(*from)->empty()) to->emplace(skin->normal_.Get(), std::move(**from));
  }
  if (pictures.colorMask && !pictures.colorMask->empty()) {
    skin->colorMask_.emplace(std::move(*pictures.colorMask));
  }
  // The transparent colour is read only for a skin with an owner form and a colour in its
  // description.
  if (options.ownerForm && d.transparentColourText) {
    skin->transparentColour_ = ParseTransparentColour(*d.transparentColourText);
  }
  skin->maskFile_ = maskFile;
  for (int i = 0; i < 8; ++i) {
    if (pictures.thumbs[i] && !pictures.thumbs[i]->empty()) {
      skin->thumbs_[i] = std::move(pictures.thumbs[i]);
    }
    // A key is computed for all eight indices, 0 where the picture is missing.
    skin->thumbKeys_[i] = ThumbKeyColour(skin->ThumbPictureAt(i), i);
  }
  const Picture& normal = skin->normal_.Get();
  for (const SkinEntry& e : d.entries) {
    const ElementGeometry g =
        GeometryFromEntry(e, d.offsetX, d.offsetY, normal.width, normal.height);
    // The element's centre is summed in 64 bits so rects near the int limits cannot overflow.
    // Example: left 10, right 31 gives 20. The normal picture's pixel there goes to the new
    // button.
    const int cx = static_cast<int>((std::int64_t{g.rect.left} + g.rect.right) / 2);
    const int cy = static_cast<int>((std::int64_t{g.rect.top} + g.rect.bottom) / 2);
    skin->buttons_.push_back(
        std::make_unique<TSkinButton>(skin.get(), e.name, g, e.once(), normal.pixel(cx, cy)));
  }
  // The composite starts as a full copy of the normal picture.
  skin->composite_ = normal;
  return skin;
}

TSkin::~TSkin() {
  *alive_ = false;
  // The shared alive flag is cleared before the leave timer stops and the surface is released.
  StopLeaveTimer();
  surface_.reset();
}

// Moves the composite into parked_ as a picture relative to Normal(), then packs it and every
// other picture. Parking must come before normal_.Pack(), since it reads the normal picture and a
// Get() after Pack() would unpack it again.
void TSkin::ParkComposite() {
  if (!parked_ && !composite_.empty()) {
    parked_.emplace(Normal(), std::move(composite_));
    composite_ = Picture();
  }
  // With no composite and nothing parked, nothing is packed.
  if (!parked_) return;
  parked_->Pack();
  for (auto* p : {&over_, &down_, &disable_, &hide_}) {
    if (*p) (*p)->Pack();
  }
  normal_.Pack();
  if (colorMask_) colorMask_->Pack();
}

// Get() unpacks a packed normal picture on demand.
Picture& TSkin::Normal() const { return normal_.Get(); }

Picture& TSkin::Canvas() const {
  // A parked composite is rebuilt whole from its difference to Normal() on the first use after
  // parking.
  if (parked_) {
    composite_ = std::move(*parked_).Whole(Normal());
    parked_.reset();
  }
  return composite_;
}

void TSkin::AttachSurface(std::unique_ptr<SkinSurface> surface) { surface_ = std::move(surface); }

void TSkin::SetTextRenderer(SkinTextRenderer* renderer) { renderer_ = renderer; }

// Decodes a pending state picture on its first access: the pending entry is moved out and cleared
// first, so a failed decode is reported once and not retried.
std::optional<StatePicture>& TSkin::StateSlot(int index) const {
  std::optional<StatePicture>* const slots[4] = {&over_, &down_, &disable_, &hide_};
  std::optional<PendingPicture>& pending = pending_[index];
  if (pending) {
    const PendingPicture p = std::move(*pending);
    pending.reset();
    auto picture = DecodeBitmapFile(p.path, p.data, p.options.maxWidth, p.options.maxHeight);
    if (picture) {
      // Paints made by PaintIntoState while the picture was pending are applied in order before
      // the picture is stored against Normal().
      for (const PendingPicture::Paint& paint : p.paints) {
        CopyFrom(*picture, paint.rect, paint.picture, paint.srcX, paint.srcY);
      }
      slots[index]->emplace(Normal(), std::move(*picture));
    } else {
      SkinDiagnostic(p.failure);
    }
  }
  // The slot may stay empty: no picture named, an unreadable file or a failed decode.
  return *slots[index];
}

const StatePicture* TSkin::StateOf(SkinState state) const {
  int index = 0;
  switch (state) {
    case SkinState::Normal:
      // Normal has no state picture; StatePictureOf answers it from Normal() itself.
      return nullptr;
    case SkinState::Over:
      index = 0;
      break;
    case SkinState::Down:
      index = 1;
      break;
    case SkinState::Disable:
      index = 2;
      break;
    case SkinState::Hide:
      index = 3;
      break;
  }
  // Asking for a state decodes its pending picture.
  const std::optional<StatePicture>& slot = StateSlot(index);
  return slot ? &*slot : nullptr;
}

std::optional<Picture> TSkin::StatePictureOf(SkinState state) const {
  if (state == SkinState::Normal) return Normal();
  const StatePicture* picture = StateOf(state);
  if (!picture) return std::nullopt;
  // The stored state is rebuilt into a whole picture.
  return picture->Whole(Normal());
}

std::size_t TSkin::StatePictureBytes() const {
  std::size_t bytes = 0;
  for (int i = 0; i < 4; ++i) {
    // Counting decodes every pending state picture.
    if (const auto& p = StateSlot(i)) bytes += p->StoredBytes();
  }
  return bytes;
}

const Picture* TSkin::ThumbPictureAt(int index) const {
  // Out-of-range indices and missing pictures give nullptr.
  if (index < 0 || index >= 8 || !thumbs_[index]) return nullptr;
  return &*thumbs_[index];
}

SkinColour TSkin::ThumbKey(int index) const {
  return index >= 0 && index < 8 ? thumbKeys_[index] : 0;
}

void TSkin::SetSkinFont(const std::string& fontName, int charset, bool relayout) {
  bool changed = false;
  // An empty name keeps the current font; a changed charset counts on its own.
  if (!fontName.empty() && fontName != fontName_) {
    fontName_ = fontName;
    changed = true;
  }
  if (charset != charset_) {
    charset_ = charset;
    changed = true;
  }
  // Only with relayout is anything redrawn: every element, refitting auto-fit captions.
  if (changed && relayout) Redraw("", true);
}

// ---- lookup ---------------------------------------------------------------

TSkinButton* TSkin::FindButton(const std::string& name) const {
  // The first element with the name wins; the search is linear.
  if (LookupObserver()) LookupObserver()(name);
  for (const auto& b : buttons_) {
    if (b->Name == name) return b.get();
  }
  return nullptr;
}

int TSkin::IndexOfName(const std::string& name, const char* const* names, int count) {
  for (int i = 0; i < count; ++i) {
    // Null entries in names are skipped; -1 when none matches.
    if (names[i] && name == names[i]) return i;
  }
  return -1;
}

// ---- element operations ----------------------------------------------------

void TSkin::Redraw(TSkinButton& b) {
  DrawButton(b);
  Present(false);
}

bool TSkin::SetCaption(const std::string& name, const WideText& text) {
  TSkinButton* b = FindButton(name);
  // An unknown name returns false.
  return b ? SetCaption(*b, text) : false;
}

bool TSkin::SetCaption(TSkinButton& b, const WideText& text) {
  // The font of the element's current state is used for measuring.
  const TSkinFont& font = b.StateFont();
  // Without AutoFit the clickable area is the element's whole skin rect.
  if (!b.AutoFit) {
    b.Area.Rect = b.SkinRect;
  } else {
    // The clickable part follows the text (and a check box's box beside it).
    const PixelRect& c = b.CaptionRect;
    const PixelRect& s = b.SkinRect;
    PixelRect fitted;
    if (!text.empty()) {
      // Example: caption rect {10, 20, 110, 40}, centred (Alignment 0), text 50 x 16: top = 20 +
      // (20 - 16) / 2 = 22, bottom 38, left = 10 + (100 - 50) / 2 = 35, right 85.
      const SkinTextSize m = MeasureCaption(b, text, font, c.width(), b.WordWrap);
      // Wide sums: a skin file may place a caption at the edge of the
      // int range.
      using W = std::int64_t;
      fitted.top = ClampedCoordinate(c.top + (W{c.height()} - m.height) / 2);
      fitted.bottom = ClampedCoordinate(W{fitted.top} + m.height);
      if (b.Alignment == 0) {
        fitted.left = ClampedCoordinate(c.left + (W{c.width()} - m.width) / 2);
        fitted.right = ClampedCoordinate(W{fitted.left} + m.width);
      } else if (b.Alignment < 0) {
        // Left-aligned, the area runs from the skin rect's left edge to the end of the text,
        // placed 4 pixels after the caption's left; right-aligned mirrors it.
        fitted.left = s.left;
        fitted.right = ClampedCoordinate(W{c.left} + 4 + m.width);
      } else {
        fitted.left = ClampedCoordinate(W{c.right} - 4 - m.width);
        fitted.right = s.right;
      }
      // The fitted area never leaves the skin rect.
      fitted = fitted.intersected(s);
    } else if (b.Alignment == 0 || c == s) {
      fitted = {};
    } else if (b.Alignment < 0) {
      fitted = {s.left, c.top, c.left, c.bottom};
    } else {
      fitted = {c.right, c.top, s.right, c.bottom};
    }
    b.Area.Rect = fitted;
  }
  b.Truncated = 0;
  // Truncation is measured in the caption rect less the 4-pixel gap on the aligned side: too wide,
  // or, when wrapping, too tall.
  if (b.DetectTruncation && !text.empty()) {
    PixelRect r = b.CaptionRect;
    if (b.Alignment < 0) r.left = ClampedCoordinate(std::int64_t{r.left} + 4);
    if (b.Alignment > 0) r.right = ClampedCoordinate(std::int64_t{r.right} - 4);
    const SkinTextSize m = MeasureCaption(b, text, font, r.width(), b.WordWrap);
    b.Truncated =
        (std::int64_t{r.left} + m.width > r.right) || (b.WordWrap && m.height > r.height());
  }
  // An unchanged caption is not redrawn, though the area and Truncated above were still updated;
  // true means a redraw happened.
  if (text == b.Caption) return false;
  b.Caption = text;
  Redraw(b);
  return true;
}

void TSkin::SetCaptionStyle(const std::string& name, const WideText& text, int alignment,
                            const TSkinFont (&fonts)[4], bool disabled, bool wordWrap, bool autoFit,
                            const PixelRect& captionRect) {
  if (TSkinButton* b = FindButton(name)) {
    SetCaptionStyle(*b, text, alignment, fonts, disabled, wordWrap, autoFit, captionRect);
  }
}

void TSkin::SetCaptionStyle(TSkinButton& b, const WideText& text, int alignment,
                            const TSkinFont (&fonts)[4], bool disabled, bool wordWrap, bool autoFit,
                            const PixelRect& captionRect) {
  // other records whether any style field changed, so the element is redrawn once.
  bool other = false;
  auto set = [&other](auto& field, auto value) {
    if (field != value) {
      field = value;
      other = true;
    }
  };
  // An empty captionRect keeps the current one.
  if (!captionRect.empty()) set(b.CaptionRect, captionRect);
  set(b.WordWrap, static_cast<std::uint8_t>(wordWrap));
  set(b.Alignment, alignment);
  for (int i = 0; i < 4; ++i) {
    TSkinFont f = fonts[i];
    // kNoColour keeps the colour the element already has for that state.
    if (f.Color == kNoColour) f.Color = b.Fonts[i].Color;
    set(b.Fonts[i], f);
  }
  set(b.Enabled, static_cast<std::uint8_t>(!disabled));
  set(b.AutoFit, static_cast<std::uint8_t>(autoFit));
  // SetCaption redraws when the text changed; otherwise a style change alone redraws here, so the
  // element is never drawn twice.
  if (!SetCaption(b, text) && other) Redraw(b);
}

void TSkin::SetCaptionStyle(const std::string& name, const WideText& text, int alignment,
                            const TSkinFont& font, bool disabled, bool wordWrap, bool autoFit,
                            const PixelRect& captionRect) {
  // The same font for all four states.
  const TSkinFont fonts[4] = {font, font, font, font};
  SetCaptionStyle(name, text, alignment, fonts, disabled, wordWrap, autoFit, captionRect);
}

void TSkin::SetCaptionStyle(const std::string& name, const WideText& text, int alignment,
                            const TSkinFont& normal, const TSkinFont& hover,
                            const TSkinFont& pressed, bool disabled, bool wordWrap, bool autoFit,
                            const PixelRect& captionRect) {
  // The fourth state's font repeats the normal one.
  const TSkinFont fonts[4] = {normal, hover, pressed, normal};
  SetCaptionStyle(name, text, alignment, fonts, disabled, wordWrap, autoFit, captionRect);
}

void TSkin::SetCaptionStyle(const std::string& name, const WideText& text, int alignment, int size,
                            std::uint8_t style, const SkinColour (&colours)[4], bool disabled,
                            bool wordWrap, bool autoFit, const PixelRect& captionRect) {
  if (TSkinButton* b = FindButton(name)) {
    SetCaptionStyle(*b, text, alignment, size, style, colours, disabled, wordWrap, autoFit,
                    captionRect);
  }
}

void TSkin::SetCaptionStyle(const std::string& name, const WideText& text, int alignment, int size,
                            std::uint8_t style, const SkinColour (&colours)[3], bool disabled,
                            bool wordWrap, bool autoFit, const PixelRect& captionRect) {
  // The fourth colour repeats the first.
  const SkinColour four[4] = {colours[0], colours[1], colours[2], colours[0]};
  SetCaptionStyle(name, text, alignment, size, style, four, disabled, wordWrap, autoFit,
                  captionRect);
}

void TSkin::SetCaptionStyle(TSkinButton& b, const WideText& text, int alignment, int size,
                            std::uint8_t style, const SkinColour (&colours)[4], bool disabled,
                            bool wordWrap, bool autoFit, const PixelRect& captionRect) {
  // Each state's font shares size and style and takes its own colour.
  const TSkinFont fonts[4] = {{size, style, colours[0]},
                              {size, style, colours[1]},
                              {size, style, colours[2]},
                              {size, style, colours[3]}};
  SetCaptionStyle(b, text, alignment, fonts, disabled, wordWrap, autoFit, captionRect);
}

void TSkin::SetHint(const std::string& name, const WideText& text, bool show) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  if (b->HintText != text) b->HintText = text;
  b->ShowHint = show ? 1 : 0;
  // A hint shown with empty text is marked to use the caption.
  b->HintIsCaption = show && text.empty() ? 1 : 0;
}

void TSkin::SetEnabled(const std::string& name, bool enabled) {
  TSkinButton* b = FindButton(name);
  // Nothing happens for an unknown element or an unchanged state.
  if (!b || (b->Enabled != 0) == enabled) return;
  b->Enabled = enabled ? 1 : 0;
  Redraw(*b);
}

void TSkin::SetEnabled(const std::vector<std::string>& names, bool enabled) {
  for (const std::string& n : names) SetEnabled(n, enabled);
}

bool TSkin::IsEnabled(const std::string& name) const {
  const TSkinButton* b = FindButton(name);
  return b && b->EffectivelyEnabled();
}

void TSkin::SetVisible(const std::string& name, bool visible) {
  TSkinButton* b = FindButton(name);
  if (!b || (b->Visible != 0) == visible) return;
  b->Visible = visible ? 1 : 0;
  // A hidden element that is not drawn while hidden, and is not a colour mask, gets its place
  // copied once from the hidden picture instead of a redraw.
  if (!visible && !b->DrawWhenHidden && b->Kind != sbkColorMask) {
    // Not drawn while hidden: clear its place once from the hidden picture.
    CopyState(b->Area, *b, true);
    Present(false);
    return;
  }
  // Showing, or hiding an element drawn while hidden, goes through a normal redraw.
  Redraw(*b);
}

void TSkin::SetVisible(const std::vector<std::string>& names, bool visible) {
  for (const std::string& n : names) SetVisible(n, visible);
}

void TSkin::SetDrawWhenHidden(const std::string& name, bool on) {
  if (TSkinButton* b = FindButton(name)) b->DrawWhenHidden = on ? 1 : 0;
}

void TSkin::SetCheckButton(const std::string& name, int group, bool noHoverImage) {
  if (TSkinButton* b = FindButton(name)) b->MakeCheck(group, noHoverImage);
}

void TSkin::SetCheckButton(const std::vector<std::string>& names, int group) {
  for (const std::string& n : names) SetCheckButton(n, group, false);
}

void TSkin::SetChecked(const std::vector<std::string>& names, bool checked) {
  for (const std::string& n : names) SetChecked(n, checked);
}

void TSkin::SetChecked(const std::string& name, bool checked) {
  if (TSkinButton* b = FindButton(name)) SetChecked(*b, checked);
}

void TSkin::SetChecked(TSkinButton& b, bool checked) {
  // No change, no drawing.
  if ((b.Checked != 0) == checked) return;
  b.Checked = checked ? 1 : 0;
  DrawButton(b);
  // In a group (index 0 or more), every other checked element of the group is cleared and drawn;
  // one Present covers them all.
  if (b.GroupIndex >= 0) {
    for (const auto& other : buttons_) {
      if (other.get() == &b || other->GroupIndex != b.GroupIndex || !other->Checked) continue;
      other->Checked = 0;
      DrawButton(*other);
    }
  }
  Present(false);
}

bool TSkin::IsChecked(const std::string& name) const {
  const TSkinButton* b = FindButton(name);
  return b && b->Checked;
}

void TSkin::SetColorButton(const std::string& name, bool tintWhite) {
  if (TSkinButton* b = FindButton(name)) b->MakeColor(tintWhite);
}

void TSkin::SetColorMaskButton(const std::string& name, int alpha) {
  if (TSkinButton* b = FindButton(name)) b->MakeColorMask(alpha);
}

void TSkin::SetButtonColor(const std::string& name, SkinColour colour, int alpha, bool present) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  // A colour mask already showing this colour and alpha, without rainbow, is left alone; setting a
  // colour turns rainbow off.
  if (b->Kind == sbkColorMask && b->MaskColor == colour && b->MaskAlpha == alpha && !b->Rainbow) {
    return;
  }
  b->MaskColor = colour;
  b->Rainbow = 0;
  b->MaskAlpha = alpha;
  DrawButton(*b);
  if (present) Present(false);
}

void TSkin::SetRainbow(const std::string& name, bool on) {
  TSkinButton* b = FindButton(name);
  if (!b || (b->Rainbow != 0) == on) return;
  b->Rainbow = on ? 1 : 0;
  Redraw(*b);
}

void TSkin::SetFontColor(const std::string& name, SkinColour colour, bool redraw) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  b->FontColor = colour;
  // The colour goes to all four state fonts as well.
  for (TSkinFont& f : b->Fonts) f.Color = colour;
  if (redraw) Redraw(*b);
}

void TSkin::SetBackColor(const std::string& name, SkinColour colour, bool redraw) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  b->BackColor = colour;
  if (redraw) Redraw(*b);
}

void TSkin::SetButtonBitmaps(const std::string& name, const std::string& folder,
                             const std::string& normal, const std::string& over,
                             const std::string& down, const std::string& disable, bool absolute) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  // Index order normal, over, down, disable; an empty disable name reuses the normal file.
  const std::string* names[4] = {&normal, &over, &down, disable.empty() ? &normal : &disable};
  bool copied = false;
  for (int i = 0; i < 4; ++i) {
    if (names[i]->empty()) continue;
    // Each file is resolved under folder; copied turns true once any picture was painted.
    PaintIntoState(*b, i, ResolveSkinPath(JoinSkinPath(folder, *names[i])), absolute, copied);
  }
  // One redraw for all states, and only for a visible element.
  if (copied && b->Visible) Redraw(*b);
}

void TSkin::PaintIntoState(TSkinButton& b, int state, const std::string& path, bool absolute,
                           bool& copied) {
  // The path is stored before loading, so a file that failed is not tried again under the same
  // name.
  if (path == b.BitmapFiles[state]) return;
  b.BitmapFiles[state] = path;
  auto picture = LoadBitmapFile(path);
  if (!picture) {
    SkinDiagnostic("cannot use picture \"" + path + "\" for element \"" + b.Name + "\"");
    return;
  }
  const PixelRect& r = b.Area.Rect;
  // With absolute, the file is read at the element's own position, as a whole skin picture would
  // be; otherwise from its top-left corner.
  const int srcX = absolute ? r.left : 0;
  const int srcY = absolute ? r.top : 0;
  // A state picture still in its file takes the paint when it is decoded.
  if (state > 0) {
    // States 1, 2 and 3 map to pending slots 0 (Over), 1 (Down) and 2 (Disable).
    if (std::optional<PendingPicture>& pending = pending_[std::min(state, 3) - 1]) {
      pending->paints.push_back({r, std::move(*picture), srcX, srcY});
      copied = true;
      return;
    }
  }
  std::optional<StatePicture>* target = nullptr;
  switch (state) {
    case 0:
      break;
    case 1:
      target = &StateSlot(0);
      break;
    case 2:
      target = &StateSlot(1);
      break;
    default:
      target = &StateSlot(2);
      break;
  }
  // A state with no picture takes no paint and copied stays false.
  if (target && !*target) return;
  // Only the element's rows change: the state pictures are taken and
  // compared again over those rows alone, as a band whose first row is
  // the element's (or the picture's) top.
  const int top = std::max(r.top, 0);
  const PixelRect inBand{r.left, r.top - top, r.right, r.bottom - top};
  if (target) {
    StatePicture& picked = **target;
    // The band is taken whole, painted, and stored again relative to Normal().
    Picture rows = picked.Rows(Normal(), top, r.bottom);
    CopyFrom(rows, inBand, *picture, srcX, srcY);
    picked.ReplaceRows(Normal(), rows, top);
  } else {
    // The state pictures are kept as what differs from the normal one:
    // their rows are taken before it changes and compared again after.
    std::vector<std::pair<StatePicture*, Picture>> states;
    // Hide is included: every stored state depends on Normal().
    for (auto* p : {&over_, &down_, &disable_, &hide_}) {
      if (*p) states.emplace_back(&**p, (*p)->Rows(Normal(), top, r.bottom));
    }
    // So is a parked composite.
    Canvas();
    // The normal picture changes only after the composite was unparked and the state rows taken.
    CopyFrom(Normal(), r, *picture, srcX, srcY);
    // Drops the packed code so the next Pack() encodes the new pixels.
    normal_.Changed();
    // Each state's rows are compared again with the changed normal picture.
    for (auto& [kept, rows] : states) kept->ReplaceRows(Normal(), rows, top);
  }
  copied = true;
}

void TSkin::LinkButton(const std::string& name, const std::string& partnerName, bool partnerVisible,
                       bool hitOnPartner, bool partnerFollowsState) {
  TSkinButton* b = FindButton(name);
  TSkinButton* p = FindButton(partnerName);
  if (!b || !p) return;
  // The partner's skin rect is copied now, not followed later.
  b->PartnerRect = p->SkinRect;
  b->PartnerName = partnerName;
  b->Partner = p;
  b->HitOnPartner = hitOnPartner ? 1 : 0;
  p->PartnerFollowsState = partnerFollowsState ? 1 : 0;
  // The partner's visibility is set without a redraw.
  p->Visible = partnerVisible ? 1 : 0;
}

void TSkin::SetSpinButton(const std::string& name, int min, int max, int value, bool showValue,
                          const WideText& text) {
  if (TSkinButton* b = FindButton(name)) b->MakeSpin(min, max, value, showValue, text);
}

void TSkin::SetSpinValue(const std::string& name, int value, const WideText& text) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  b->SetSpin(value, text);
  Redraw(*b);
}

void TSkin::SetTrackBar(const std::string& name, int min, int max, int pos, bool reversed,
                        bool useThumb, int thumbSide, int markLeft, int markTop, int markRight,
                        int markBottom, bool showWhenDisabled) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  // Taller than wide counts as vertical; a square area is horizontal.
  const bool vertical = b->Area.Rect.height() > b->Area.Rect.width();
  // Thumb index: horizontal 0, or 2 with thumbSide set; vertical 4 or 6. A missing picture gives a
  // 0 x 0 thumb.
  const Picture* thumb = ThumbPictureAt(((vertical ? 2 : 0) + (thumbSide ? 1 : 0)) * 2);
  b->MakeTrackBar(min, max, pos, thumb ? thumb->width : 0, thumb ? thumb->height : 0, reversed,
                  useThumb, thumbSide, {markLeft, markTop, markRight, markBottom},
                  showWhenDisabled);
}

void TSkin::SetTrackPos(const std::string& name, int pos) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  b->SetTrack(pos);
  Redraw(*b);
}

void TSkin::SetProgressBar(const std::string& name, int min, int max, int value, int threshold,
                           bool showText, bool reversed) {
  if (TSkinButton* b = FindButton(name)) {
    b->MakeProgress(min, max, value, threshold, showText, reversed);
  }
}

void TSkin::SetProgressRange(const std::string& name, int min, int max, int value) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  b->ProgressMin = min;
  b->ProgressMax = max;
  b->SetProgress(value, true);
  Redraw(*b);
}

void TSkin::SetProgressPos(const std::string& name, int value) {
  TSkinButton* b = FindButton(name);
  // Redrawn only when SetProgress reports a change.
  if (b && b->SetProgress(value)) Redraw(*b);
}

void TSkin::SetImageButton(const std::string& name, const std::string& areaName) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  PixelRect source;
  if (TSkinButton* area = FindButton(areaName)) {
    // The area element is hidden directly, with no redraw, and lends its rect as the image source;
    // an unknown area gives an empty source.
    area->Visible = 0;
    source = area->Area.Rect;
  }
  b->MakeImage(source);
}

void TSkin::LoadImage(const std::string& name, const std::string& folder,
                      const std::string& fileName) {
  TSkinButton* b = FindButton(name);
  // Only image elements load pictures, and the same path is not loaded twice in a row.
  if (!b || b->Kind != sbkImage) return;
  const std::string path = ResolveSkinPath(JoinSkinPath(folder, fileName));
  if (path == b->ImageFile) return;
  b->ImageFile = path;
  const PixelRect& area = b->Area.Rect;
  const auto picture = LoadBitmapFile(path);
  if (picture) {
    PixelRect source = b->ImageSource;
    // An empty source, or one starting past the area's size, falls back to the area's size from
    // the picture's corner.
    if (source.empty() || source.left >= area.width() || source.top >= area.height()) {
      source = {0, 0, area.width(), area.height()};
    }
    PixelRect dst = area;
    // The copy is no larger than the area, the picture or the source.
    dst.right = dst.left + std::min({dst.width(), picture->width, source.width()});
    dst.bottom = dst.top + std::min({dst.height(), picture->height, source.height()});
    // A source reaching past the picture's right or bottom edge moves back.
    int sx = source.left, sy = source.top;
    // Example: picture 100 wide, copy 40 wide, source left 80 gives sx = 100 - 40 = 60.
    if (std::int64_t{sx} + dst.width() > picture->width) sx = picture->width - dst.width();
    if (std::int64_t{sy} + dst.height() > picture->height) sy = picture->height - dst.height();
    CopyFrom(Canvas(), dst, *picture, std::max(sx, 0), std::max(sy, 0));
  } else {
    SkinDiagnostic("cannot use picture \"" + path + "\" for element \"" + b->Name + "\"");
    // A failed file is reported and the area is restored from the normal picture.
    CopyArea(Canvas(), Normal(), area);
  }
  // The image goes straight into the composite, so only this area is marked and presented.
  MarkDirty(area);
  Present(true);
}

void TSkin::Click(const std::string& name) {
  TSkinButton* b = FindButton(name);
  // A click needs an OnClick handler; it goes through RaiseClick so the callback depth is counted.
  if (b && OnClick) RaiseClick(b);
}

bool TSkin::IsPressed(const std::string& name) const {
  const TSkinButton* b = FindButton(name);
  return b && b->IsPressed();
}

bool TSkin::IsAnyPressed() const {
  for (const auto& b : buttons_) {
    if (b->IsPressed()) return true;
  }
  return false;
}

void TSkin::Redraw(const std::string& name, bool relayout) {
  // An empty name redraws every element; a name redraws only the first element with it.
  if (!name.empty() && LookupObserver()) LookupObserver()(name);
  for (const auto& b : buttons_) {
    if (!name.empty() && b->Name != name) continue;
    // Relayout refits an auto-fit caption with its own text; SetCaption then skips its redraw, the
    // text being unchanged, and DrawButton below draws it.
    if (relayout && b->AutoFit) SetCaption(*b, b->Caption);
    DrawButton(*b);
    if (!name.empty()) break;
  }
  // One Present for the whole pass, even when no element matched.
  Present(true);
}

void TSkin::RaiseClick(TSkinButton* b) {
  // The handler is copied so it stays alive if it replaces OnClick while running.
  const TSkinClickEvent handler = OnClick;
  if (!handler) return;
  // The destructor lowers the depth on leaving, also when the handler throws.
  struct Depth {
    Depth() { ++SkinCallbackDepth(); }
    ~Depth() { --SkinCallbackDepth(); }
  } depth;
  handler(this, b);
}

}  // namespace velkor
