/*
 * Drives the mouse pages from the binding table. ForEach walks each page that has a view, a known
 * skin layout and a bit in the given mask, and hands every binding of that layout to a callback.
 * TextElement writes the captions that follow the profile, RefreshElement sets each element's
 * value, visibility, enabled and checked state from TMouseModel, and Act turns a page event into a
 * model call. OnEvent runs Act for the element's binding and then refreshes every page. target_
 * remembers which colour the picker edits, and Edited checks it against the current effect's
 * controls before any read or write uses it.
 */
#include "core/mouse/mouse_page_view.h"

#include <algorithm>
#include <string>

#include "core/assign/edit_assignment.h"
#include "core/device/page_values.h"
#include "core/mouse/mouse_model.h"
#include "core/texts/text_tables.h"

namespace velkor {

namespace {

using A = MousePageAction;

// Text id of the FN-layer check's caption; while the FN layer is shown, the FN text is appended to
// it.
constexpr int kTextKeySetting = 116;
// Slider bounds passed to PageView::SetSlider. Cursor speed is the only slider that runs below
// zero, from -5 to 5.
constexpr int kMaxClick = 10, kCursorSpeedSteps = 5, kMaxReportRate = 3;
constexpr int kMaxSnapping = 4, kMaxEffectSpeed = 3, kMaxBrightness = 3;

PageColour ToPage(RgbColour c) { return {c.r, c.g, c.b}; }

// Picks a channel by the index the R, G, B edits use: 0 is red, 1 is green, and any other value is
// blue.
std::uint8_t Channel(RgbColour c, int channel) {
  return channel == 0 ? c.r : channel == 1 ? c.g : c.b;
}

// Only LiftOff, AngleSnapping, SleepMode, WakeUpMode and Direction map to a MouseField; every
// other action gives nullopt. Callers dereference the result only for those actions.
std::optional<MouseField> FieldOf(A action) {
  switch (action) {
    case A::LiftOff:
      return MouseField::LiftOff;
    case A::AngleSnapping:
      return MouseField::AngleSnapping;
    case A::SleepMode:
      return MouseField::SleepMode;
    case A::WakeUpMode:
      return MouseField::WakeUpMode;
    case A::Direction:
      return MouseField::Direction;
    default:
      return std::nullopt;
  }
}

}  // namespace

MousePages::MousePages(TMouseModel& model) : model_(model) {}

// The layout comes from the skin file the page was built from. A page whose file names no layout
// gives nullopt, and ForEach and OnEvent then skip it.
std::optional<ModelSkinLayout> MousePages::LayoutOf(int page) const {
  return ModelFileLayout(model_.PageFile(page));
}

// Returns null for an index outside the model's pages, and also when the slot holds no view.
PageView* MousePages::View(int page) const {
  if (page < 0 || page >= model_.PageCount()) return nullptr;
  return model_.Pages[static_cast<std::size_t>(page)].get();
}

// Maps a page's id to its bit in the TMouseModel page mask. Unknown pages get 0, so they match no
// mask.
unsigned MousePages::MaskOf(int page) const {
  switch (model_.PageId(page)) {
    case kPagePerformance:
      return TMouseModel::kPerformancePage;
    case kPageBacklight:
      return TMouseModel::kLightingPage;
    case kPageAssignment:
      return TMouseModel::kAssignmentPage;
    default:
      return 0;
  }
}

// Calls f in page order, and within a page in the table's order. Pages without a view or layout,
// or outside the mask, are skipped silently.
void MousePages::ForEach(unsigned pages,
                         const std::function<void(PageView&, const MousePageBinding&)>& f) const {
  for (int page = 0; page < model_.PageCount(); ++page) {
    PageView* view = View(page);
    const std::optional<ModelSkinLayout> layout = LayoutOf(page);
    if (!view || !layout || (MaskOf(page) & pages) == 0) continue;
    for (const MousePageBinding& b : MousePageBindings(*layout)) f(*view, b);
  }
}

// Builds one item per effect in table order, and each item's value is the effect code. The item
// whose code matches the stored effect is checked; if the stored code is unknown, no item is
// checked.
std::vector<PageMenuItem> MousePages::EffectMenu() const {
  std::vector<PageMenuItem> items;
  const int current = model_.Effect();
  for (const LightingEffect& e : model_.Effects()) {
    items.push_back({TextById(e.textId), e.code, e.code == current});
  }
  return items;
}

// The menu offers counts from kFewestLevels up to the smaller of kMostLevelsInMenu and the
// device's level count, with the active count checked. For example, a device with 3 levels ends
// the menu at 3 when the menu limit is larger. The menu is empty without tables or when levels
// cannot be switched off.
std::vector<PageMenuItem> MousePages::LevelCountMenu() const {
  std::vector<PageMenuItem> items;
  const MouseTables* tables = model_.Tables();
  if (!tables || !tables->settings.dpiEnableByte) return items;
  const int count = model_.DpiLevelCount();
  const int most = std::min(TMouseModel::kMostLevelsInMenu, tables->settings.dpiLevels);
  for (int n = TMouseModel::kFewestLevels; n <= most; ++n)
    items.push_back({PageNumber(n), n, n == count});
  return items;
}

// ---- Texts ----

void MousePages::UpdateTexts() {
  // Passes every page, so the profile-dependent captions on all three pages change together.
  ForEach(TMouseModel::kAllPages,
          [this](PageView& view, const MousePageBinding& b) { TextElement(view, b); });
}

void MousePages::TextElement(PageView& view, const MousePageBinding& b) const {
  // PageView takes the name as a std::string, so it is converted once here.
  const std::string name(b.element);
  switch (b.action) {
    case A::LevelCount:
      view.SetCaption(name, PageNumber(model_.DpiLevelCount()));
      break;
    case A::SnappingStep:
      view.SetCaption(name, PageNumber(b.index));
      break;
    // An effect code missing from the table gives an empty caption rather than leaving an old name
    // in place.
    case A::EffectMenu: {
      const int code = model_.Effect();
      const auto effects = model_.Effects();
      const auto it = std::find_if(effects.begin(), effects.end(),
                                   [code](const LightingEffect& e) { return e.code == code; });
      view.SetCaption(name, it != effects.end() ? TextById(it->textId) : WideText());
      break;
    }
    case A::ColourChannelCaption:
      // Uses the same index order as Channel: 0 is R, 1 is G, and anything else is B.
      view.SetCaption(name, b.index == 0 ? u"R" : b.index == 1 ? u"G" : u"B");
      break;
    // While the FN layer is shown, the caption reads as the key-setting text, then " [", the FN
    // text and " + ]".
    case A::FnLayer:
      view.SetCaption(name, model_.FnLayerShown() ? TextById(kTextKeySetting) + u" [" +
                                                        TextById(kTextMouseFn) + u" + ]"
                                                  : TextById(kTextKeySetting));
      break;
    case A::Button:
      // In the FN layer the button that holds the layer cannot have a
      // function there.
      if (model_.FnLayerShown() && model_.IsFnButton(b.index)) {
        view.SetCaption(name, TextById(kTextMouseFn));
      } else {
        // Otherwise the caption names the function assigned to the button. PageButtonIndex adds 8
        // in the FN layer, so the same eight elements show either layer.
        view.SetCaption(name, AssignmentDisplayName(&model_, model_.PageButtonIndex(b.index)));
      }
      break;
    default:
      break;
  }
}

// ---- What the elements show ----

void MousePages::Refresh(unsigned pages) {
  // Each element gets its caption before its value, so a refresh also renews the texts that follow
  // the profile.
  ForEach(pages, [this](PageView& view, const MousePageBinding& b) {
    TextElement(view, b);
    RefreshElement(view, b);
  });
}

void MousePages::RefreshLeds() {
  // Touches only the LED zones, so the preview can be repainted without resetting sliders or
  // edits.
  ForEach(TMouseModel::kLightingPage, [this](PageView& view, const MousePageBinding& b) {
    if (b.action == A::LedZone) RefreshElement(view, b);
  });
}

void MousePages::RefreshElement(PageView& view, const MousePageBinding& b) const {
  const std::string name(b.element);
  const MouseTables* tables = model_.Tables();
  // Without tables the level count is 0, so every DPI radio is hidden.
  const int levels = tables ? tables->settings.dpiLevels : 0;
  const TMouseModel::LightingControls controls = model_.Controls();
  const std::optional<Target> edited = Edited();
  switch (b.action) {
    case A::DpiLevel: {
      // A radio is visible below the device's level count, enabled below the active count, and
      // checked only at the current level. For example, with 5 levels, 3 active and current level
      // 1, radios 0..4 show, 0..2 are enabled, and radio 1 is checked.
      const bool inUse = b.index < model_.DpiLevelCount();
      view.SetVisible(name, b.index < levels);
      view.SetEnabled(name, inUse);
      view.SetChecked(name, inUse && model_.CurrentDpiLevel() == b.index);
      break;
    }
    case A::DpiEdit: {
      // Unlike the radio, an edit past the active count is hidden as well as disabled. Its text
      // prefers unsaved typing over the stored value (DpiText).
      const bool inUse = b.index < model_.DpiLevelCount();
      view.SetEditText(name, Utf16FromUtf8(model_.DpiText(b.index)));
      view.SetEnabled(name, inUse);
      view.SetVisible(name, inUse);
      break;
    }
    case A::LevelCount:
      // The level-count element is enabled only for devices that have a per-level enable byte.
      view.SetEnabled(name, tables && tables->settings.dpiEnableByte);
      break;
    case A::Click:
      // The last argument is true for the sliders the table marks as reversed: Click, ReportRate
      // and Speed.
      view.SetSlider(name, 0, kMaxClick, model_.ClickPosition(), true);
      break;
    case A::CursorSpeed:
      view.SetSlider(name, -kCursorSpeedSteps, kCursorSpeedSteps, model_.CursorSpeedPosition(),
                     false);
      break;
    case A::Acceleration:
      view.SetChecked(name, model_.Acceleration());
      break;
    case A::ReportRate:
      view.SetSlider(name, 0, kMaxReportRate, model_.ReportRatePosition(), true);
      break;
    case A::LiftOff:
    case A::SleepMode:
    case A::WakeUpMode:
      // A radio is checked when the stored field equals its index. For example, LiftOff High has
      // index 2 and is checked when the field holds 2.
      view.SetChecked(name, model_.Field(*FieldOf(b.action)) == b.index);
      break;
    case A::AngleSnapping:
      view.SetSlider(name, 0, kMaxSnapping,
                     std::clamp(model_.Field(MouseField::AngleSnapping), 0, kMaxSnapping), false);
      break;
    case A::LightingOn:
      // Any positive byte counts as on. An unreadable byte reads -1 and so counts as off.
      view.SetChecked(name, model_.Field(MouseField::LightingOn) > 0);
      break;
    case A::EffectMenu:
      view.SetEnabled(name, model_.Field(MouseField::LightingOn) > 0);
      break;
    case A::Speed:
      view.SetSlider(name, 0, kMaxEffectSpeed,
                     std::clamp(model_.Field(MouseField::EffectSpeed), 0, kMaxEffectSpeed), true);
      // The slider keeps showing its value when the effect has no speed, but it is greyed.
      view.SetEnabled(name, controls.speed);
      break;
    case A::SpeedPart:
      view.SetEnabled(name, controls.speed);
      break;
    case A::Brightness:
      view.SetSlider(name, 0, kMaxBrightness,
                     std::clamp(model_.Field(MouseField::Brightness), 0, kMaxBrightness), false);
      view.SetEnabled(name, controls.brightness);
      break;
    case A::BrightnessPart:
      view.SetEnabled(name, controls.brightness);
      break;
    case A::BasicColour:
      // Independent checks on the page; only the selected one is checked.
      view.SetColour(name, ToPage(model_.BasicColour(b.index)));
      view.SetEnabled(name, controls.colour);
      // When the effect has no colour control, no swatch is checked.
      view.SetChecked(name, controls.colour && model_.BasicColourIndex() == b.index);
      break;
    case A::ColourPart:
    case A::ColourChannelCaption:
      // These captions light up whenever any colour is editable, whether the plain colour, a layer
      // or a user colour.
      view.SetEnabled(name, edited.has_value());
      break;
    case A::ColourEdit: {
      const std::optional<RgbColour> c = EditedColour();
      // When nothing is editable, the edits are emptied and hidden.
      view.SetEditText(name, c ? PageNumber(Channel(*c, b.index)) : WideText());
      view.SetVisible(name, c.has_value());
      break;
    }
    case A::ColourPanel: {
      const std::optional<RgbColour> c = EditedColour();
      // While hidden, the panel keeps its last colour.
      if (c) view.SetColour(name, ToPage(*c));
      view.SetVisible(name, c.has_value());
      break;
    }
    case A::LedZone: {
      const TMouseModel::LedPreview& leds = model_.Leds();
      // A zone is tinted only while the effect lights the LEDs and the preview has some opacity. A
      // zone index past the preview's zones gets no tint.
      const bool shown = controls.preview && leds.opacity > 0;
      const auto zone = static_cast<std::size_t>(b.index);
      view.SetTint(name,
                   shown && zone < leds.zones.size() ? std::optional(ToPage(leds.zones[zone]))
                                                     : std::nullopt,
                   leds.opacity);
      break;
    }
    case A::LayerPart:
      view.SetEnabled(name, controls.layers);
      break;
    case A::Foreground:
    case A::Background:
      view.SetColour(name, ToPage(b.action == A::Foreground ? model_.ForegroundColour()
                                                            : model_.BackgroundColour()));
      view.SetEnabled(name, controls.layers);
      // A layer swatch is checked when it is the edited target. Edited falls back to the
      // foreground when no layer was picked, so one layer swatch is checked whenever layers are
      // on.
      view.SetChecked(name, edited && edited->kind == b.action);
      break;
    case A::UserColour: {
      // The four sets lie on one another; the effect's set is the one shown.
      const int set = b.index / kUserColoursPerSet;
      view.SetColour(name, ToPage(model_.UserColour(set, b.index % kUserColoursPerSet)));
      // A set is visible when it is the effect's set. When the effect has no user set, set 0 stays
      // visible but disabled. If kUserColoursPerSet is 16, index 21 is set 1, colour 5.
      view.SetVisible(name, controls.userSet == set || (controls.userSet < 0 && set == 0));
      view.SetEnabled(name, controls.userSet == set);
      view.SetChecked(name, edited && edited->kind == A::UserColour && edited->index == b.index);
      break;
    }
    case A::Direction:
      view.SetEnabled(name, controls.direction);
      view.SetChecked(name, model_.Field(MouseField::Direction) == b.index);
      break;
    case A::FnLayer:
      view.SetChecked(name, model_.FnLayerShown());
      break;
    case A::Button:
      // Buttons whose model index reaches the model's button count are disabled. In the FN layer
      // the index is 8 higher, so a model with 8 buttons greys every FN-layer button.
      view.SetEnabled(name, model_.PageButtonIndex(b.index) < model_.Model().buttons);
      break;
    case A::ComboKey:
      view.SetChecked(name, model_.Field(MouseField::ComboKey) > 0);
      break;
    default:
      break;
  }
}

// ---- The colour being edited ----

std::optional<MousePages::Target> MousePages::Edited() const {
  // Keeps the remembered target while the current effect still offers it. Otherwise it takes the
  // first colour the effect offers, in the order plain colour, foreground, then the first colour
  // of the user set. It returns nullopt when the effect offers none.
  const TMouseModel::LightingControls c = model_.Controls();
  const bool layer = target_.kind == A::Foreground || target_.kind == A::Background;
  if (layer && c.layers) return target_;
  // A user-colour target is kept only if it lies in the effect's set. For example, with 16 colours
  // per set and set 1, target 20 is kept but target 5 is not.
  if (target_.kind == A::UserColour && c.userSet >= 0 &&
      target_.index / kUserColoursPerSet == c.userSet) {
    return target_;
  }
  // Target{} has kind ColourPanel, which means the plain lighting colour.
  if (c.colour) return Target{};
  if (c.layers) return Target{A::Foreground, 0};
  if (c.userSet >= 0) return Target{A::UserColour, c.userSet * kUserColoursPerSet};
  return std::nullopt;
}

// Any kind other than a layer or a user colour reads the plain lighting colour.
std::optional<RgbColour> MousePages::EditedColour() const {
  const std::optional<Target> t = Edited();
  if (!t) return std::nullopt;
  switch (t->kind) {
    case A::Foreground:
      return model_.ForegroundColour();
    case A::Background:
      return model_.BackgroundColour();
    case A::UserColour:
      return model_.UserColour(t->index / kUserColoursPerSet, t->index % kUserColoursPerSet);
    default:
      return model_.Colour();
  }
}

// Writes the colour that EditedColour reads, because both go through Edited. Nothing is written
// when no colour is editable.
void MousePages::SetEditedColour(RgbColour colour) {
  const std::optional<Target> t = Edited();
  if (!t) return;
  switch (t->kind) {
    case A::Foreground:
      model_.SetForegroundColour(colour);
      break;
    case A::Background:
      model_.SetBackgroundColour(colour);
      break;
    case A::UserColour:
      model_.SetUserColour(t->index / kUserColoursPerSet, t->index % kUserColoursPerSet, colour);
      break;
    default:
      model_.SetColour(colour);
      break;
  }
}

void MousePages::SetChannel(int channel, int value) {
  std::optional<RgbColour> c = EditedColour();
  // Channels outside 0..2 are ignored, as is any call while no colour is editable.
  if (!c || channel < 0 || channel > 2) return;
  // The value is clamped to 0..kMaxChannel before the cast, so an oversized number stores the
  // maximum instead of wrapping.
  const auto v = static_cast<std::uint8_t>(std::clamp(value, 0, kMaxChannel));
  (channel == 0 ? c->r : channel == 1 ? c->g : c->b) = v;
  SetEditedColour(*c);
}

// ---- What the user did ----

void MousePages::OnEvent(int page, const PageEvent& event) {
  // Events from a page with no known layout are dropped without a refresh. An element with no
  // binding still triggers the full refresh.
  const std::optional<ModelSkinLayout> layout = LayoutOf(page);
  if (!layout) return;
  if (const std::optional<MousePageBinding> b = FindMouseBinding(*layout, event.element)) {
    Act(page, *b, event);
  }
  // Every page is refreshed, since a change such as turning lighting on, picking an effect or
  // showing the FN layer alters enabled states and captions of other elements.
  Refresh(TMouseModel::kAllPages);
}

void MousePages::Act(int page, const MousePageBinding& b, const PageEvent& event) {
  using K = PageEvent::Kind;
  // Each action reacts only to the event kind it expects. Other kinds change nothing, though
  // OnEvent still refreshes afterwards.
  const bool click = event.kind == K::Click;
  switch (b.action) {
    case A::DpiLevel:
      if (click) model_.SelectDpiLevel(b.index);
      break;
    case A::DpiEdit:
      if (event.kind == K::Edit) model_.EditDpiText(b.index, Utf8FromUtf16(event.text));
      break;
    case A::LevelCount:
      if (click) {
        // The menu opens only when it has items, that is when the device can switch levels off.
        if (PageView* view = View(page); view && !LevelCountMenu().empty()) {
          view->PopupMenu(std::string(b.element), LevelCountMenu());
        }
      } else if (event.kind == K::Menu) {
        // The picked value is a level count. SetDpiLevelCount refuses counts outside the menu's
        // range.
        model_.SetDpiLevelCount(event.value);
      }
      break;
    case A::Click:
      if (event.kind == K::Slider) model_.SetClickPosition(event.value);
      break;
    case A::CursorSpeed:
      if (event.kind == K::Slider) model_.SetCursorSpeedPosition(event.value);
      break;
    case A::Acceleration:
      if (click) model_.SetAcceleration(!model_.Acceleration());
      break;
    case A::ReportRate:
      if (event.kind == K::Slider) model_.SetReportRatePosition(event.value);
      break;
    case A::LiftOff:
    case A::SleepMode:
    case A::WakeUpMode:
    case A::Direction:
      // A radio click stores the radio's own index in the field. SetField refuses indexes outside
      // the field's range.
      if (click) model_.SetField(*FieldOf(b.action), b.index);
      break;
    case A::AngleSnapping:
      if (event.kind == K::Slider) model_.SetField(MouseField::AngleSnapping, event.value);
      break;
    case A::LightingOn:
      if (click) {
        // Toggles between 0 and 1, treating any positive stored byte as on.
        model_.SetField(MouseField::LightingOn, model_.Field(MouseField::LightingOn) > 0 ? 0 : 1);
      }
      break;
    case A::EffectMenu:
      if (click) {
        if (PageView* view = View(page)) view->PopupMenu(std::string(b.element), EffectMenu());
      } else if (event.kind == K::Menu) {
        // Menu items carry effect codes. SetEffect ignores a code that is not in the model's
        // table.
        model_.SetEffect(event.value);
      }
      break;
    case A::Speed:
      if (event.kind == K::Slider) model_.SetField(MouseField::EffectSpeed, event.value);
      break;
    case A::Brightness:
      if (event.kind == K::Slider) model_.SetField(MouseField::Brightness, event.value);
      break;
    case A::BasicColour:
      if (click) {
        model_.SelectBasicColour(b.index);
        // Picking a basic colour sends the picker back to the plain lighting colour.
        target_ = {};
      }
      break;
    case A::ColourEdit:
      if (event.kind == K::Edit) {
        // Text that ParseChannel does not accept leaves the colour unchanged.
        if (const std::optional<int> v = ParseChannel(event.text)) SetChannel(b.index, *v);
      }
      break;
    case A::ColourPanel:
      if (event.kind == K::Colour) {
        SetEditedColour({event.colour.r, event.colour.g, event.colour.b});
      }
      break;
    case A::Foreground:
    case A::Background:
    case A::UserColour:
      // A click only chooses what the picker and edits work on; no colour changes.
      if (click) target_ = {b.action, b.index};
      break;
    case A::FnLayer:
      if (click) model_.ShowFnLayer(!model_.FnLayerShown());
      break;
    case A::Button:
      if (click) {
        ClickButton(View(page), b);
      } else if (event.kind == K::Menu && event.value >= 0 &&
                 static_cast<std::size_t>(event.value) < kAssignItemCount) {
        // The assignment goes to the button in the layer being shown, through PageButtonIndex.
        EditAssignment(&model_, static_cast<AssignItem>(event.value),
                       model_.PageButtonIndex(b.index), ProgramAssignmentDialogs());
      }
      break;
    case A::ComboKey:
      if (click)
        model_.SetField(MouseField::ComboKey, model_.Field(MouseField::ComboKey) > 0 ? 0 : 1);
      break;
    default:
      // The calibration window opens from its own code.
      break;
  }
}

void MousePages::ClickButton(PageView* view, const MousePageBinding& b) {
  if (!view) return;
  const std::string name(b.element);
  // Allowed opens the assignment menu. NeedsLeftClick shows a hint instead. The button that holds
  // the FN layer does nothing.
  switch (model_.CheckAssign(model_.PageButtonIndex(b.index))) {
    case TMouseModel::AssignCheck::Allowed:
      view->PopupAssignmentMenu(name, model_);
      break;
    case TMouseModel::AssignCheck::NeedsLeftClick:
      view->ShowHint(name, TextById(kTextNeedsLeftClick));
      break;
    case TMouseModel::AssignCheck::FnButton:
      break;
  }
}

}  // namespace velkor
