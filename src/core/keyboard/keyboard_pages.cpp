/*
 * Binds the keyboard pages' elements to the keyboard model through the binding tables. ForEach
 * pairs every existing page view with its layout's bindings. Refresh uses it to push the model's
 * state into each element (text first, then value and enabled state) and then redraws the picture.
 * OnEvent resolves the element an event names to its binding and lets Act turn that into model
 * calls. It always ends with a full Refresh, so the views show whatever the model made of the
 * change. The model is held by reference and must outlive this object.
 */
#include "core/keyboard/keyboard_pages.h"

#include <algorithm>

#include "core/assign/edit_assignment.h"
#include "core/device/page_values.h"
#include "core/keyboard/keyboard_model.h"
#include "core/keyboard/keyboard_repeat.h"
#include "core/texts/text_tables.h"

namespace velkor {

namespace {

using A = KeyboardPageAction;

constexpr int kTextArea = 168;  // "AREA", numbered for the two colours

PageColour ToPage(Rgb c) { return {c.r, c.g, c.b}; }

// Channel 0 is red and 1 is green; any other index reads blue.
std::uint8_t Channel(Rgb c, int channel) { return channel == 0 ? c.r : channel == 1 ? c.g : c.b; }

}  // namespace

KeyboardPages::KeyboardPages(TKeyboardModel& model) : model_(model) {}

// The picture page is fixed to the picture layout. Every other page takes the layout of its skin
// file, and is nullopt when ModelFileLayout recognises no layout for it.
std::optional<ModelSkinLayout> KeyboardPages::LayoutOf(int page) const {
  if (page == TClassDevice::kPicturePage) return ModelSkinLayout::KeyboardPicture;
  return ModelFileLayout(model_.PageFile(page));
}

// The picture page is checked before the bounds test, so it resolves to the picture window even
// though it is not an index into Pages. Any other out-of-range page gives nullptr.
PageView* KeyboardPages::View(int page) const {
  if (page == TClassDevice::kPicturePage) return model_.PictureWindow.get();
  if (page < 0 || page >= static_cast<int>(model_.Pages.size())) return nullptr;
  return model_.Pages[static_cast<std::size_t>(page)].get();
}

void KeyboardPages::ForEach(
    const std::function<void(PageView&, const KeyboardPageBinding&)>& f) const {
  // Walks every page number up to and including the picture page. Numbers with no view or no
  // layout are skipped, so gaps between the last regular page and kPicturePage do no harm.
  for (int page = 0; page <= TClassDevice::kPicturePage; ++page) {
    PageView* view = View(page);
    const std::optional<ModelSkinLayout> layout = LayoutOf(page);
    if (!view || !layout) continue;
    for (const KeyboardPageBinding& b : KeyboardPageBindings(*layout)) f(*view, b);
  }
}

// Empty when the board has no lighting. Otherwise there is one item per effect in the board's
// order, with the current effect's item marked.
std::vector<PageMenuItem> KeyboardPages::EffectMenu() const {
  std::vector<PageMenuItem> items;
  const KeyboardLighting* lighting = model_.Lighting();
  if (!lighting) return items;
  for (const KeyboardEffect& e : lighting->effects) {
    items.push_back({TextById(e.textId), e.code, e.code == model_.CurrentEffect()});
  }
  return items;
}

// ---- Texts ----

void KeyboardPages::UpdateTexts() {
  ForEach([this](PageView& view, const KeyboardPageBinding& b) { TextElement(view, b); });
}

// The captions whose text depends on the profile as well as the language.
void KeyboardPages::TextElement(PageView& view, const KeyboardPageBinding& b) const {
  // Copied into a std::string because the PageView calls take element names in that form.
  const std::string name(b.element);
  switch (b.action) {
    case A::RepeatDelayCaption:
      view.SetCaption(name, RepeatDelayCaption(model_.RepeatDelay()));
      break;
    case A::RepeatSpeedCaption:
      view.SetCaption(name, RepeatSpeedCaption(model_.RepeatSpeed()));
      break;
    case A::EffectMenu: {
      const KeyboardLighting* lighting = model_.Lighting();
      // With no lighting, or a current effect code the board does not list, the caption becomes
      // empty text.
      const KeyboardEffect* effect = lighting ? lighting->Effect(model_.CurrentEffect()) : nullptr;
      view.SetCaption(name, effect ? TextById(effect->textId) : WideText());
      break;
    }
    case A::TwoColourCaption:
      // For example, index 0 shows text 168 followed by "1", and index 1 shows it followed by "2".
      view.SetCaption(name, TextById(kTextArea) + PageNumber(b.index + 1));
      break;
    case A::ColourChannelCaption:
      // Index 0 is "R", 1 is "G", and any other index is "B".
      view.SetCaption(name, b.index == 0 ? u"R" : b.index == 1 ? u"G" : u"B");
      break;
    case A::MacroLabel:
      view.SetCaption(name, AssignmentDisplayName(&model_, b.index));
      break;
    case A::GameOption:
      // Every matching entry with a caption id sets the caption, so a later match wins. If none
      // matches, the caption is left as it was.
      for (const GameOptionElement& o : model_.GameOptionElements()) {
        if (o.element == b.element && o.captionTextId > 0) {
          view.SetCaption(name, TextById(o.captionTextId));
        }
      }
      break;
    default:
      break;
  }
}

// ---- What the elements show ----

void KeyboardPages::Refresh() {
  // Each element gets its text before its state, and the picture is redrawn last from the preview.
  ForEach([this](PageView& view, const KeyboardPageBinding& b) {
    TextElement(view, b);
    RefreshElement(view, b);
  });
  RefreshPicture();
}

void KeyboardPages::RefreshElement(PageView& view, const KeyboardPageBinding& b) const {
  const std::string name(b.element);
  // These are read once per element, whatever its action, so each element is drawn from one
  // consistent snapshot of the model.
  const LightingControls controls = model_.Controls();
  const std::vector<Rgb> list = model_.ColourList();
  const std::optional<int> index = model_.ColourIndex();
  const std::optional<Rgb> selected = model_.SelectedColour();
  const bool lit = model_.Lighting() != nullptr;
  switch (b.action) {
    case A::KeyMode:
      // Index 1 is checked when all-key rollover is on and index 0 when it is off, so exactly one
      // of the pair is checked.
      view.SetChecked(name, model_.AllKeyRollover() == (b.index == 1));
      break;
    case A::RepeatDelay:
      view.SetSlider(name, 0, kMaxRepeatDelay, model_.RepeatDelay(), true);
      break;
    case A::RepeatSpeed:
      view.SetSlider(name, 0, kMaxRepeatSpeed, model_.RepeatSpeed(), false);
      break;
    case A::Slot:
      view.SetEnabled(name, lit);
      view.SetChecked(name, lit && model_.CurrentSlot() == b.index);
      break;
    case A::EffectMenu:
      view.SetEnabled(name, lit);
      break;
    case A::Brightness:
      view.SetSlider(name, kMinBrightness, kMaxBrightness,
                     std::clamp(model_.Brightness(), kMinBrightness, kMaxBrightness), false);
      view.SetEnabled(name, lit);
      break;
    case A::Speed:
      // An effect without a speed shows 0, and the slider is disabled through controls.speed.
      view.SetSlider(name, 0, kMaxEffectSpeed, model_.Speed().value_or(0), true);
      view.SetEnabled(name, controls.speed);
      break;
    case A::SpeedPart:
      view.SetEnabled(name, controls.speed);
      break;
    case A::BasicColour: {
      // Swatches are active only for effects that use the colour list. A swatch whose index is
      // past the list's end keeps its old colour but is still enabled. The checked test with a
      // nullopt colour index is always false.
      const bool on = controls.colours == kEffectListColours;
      if (on && static_cast<std::size_t>(b.index) < list.size()) {
        view.SetColour(name, ToPage(list[static_cast<std::size_t>(b.index)]));
      }
      view.SetEnabled(name, on);
      view.SetChecked(name, on && index == b.index);
      break;
    }
    case A::TwoColour: {
      // Only an effect with exactly two colours enables the two-colour swatches.
      const bool on = controls.colours == 2;
      if (on && static_cast<std::size_t>(b.index) < list.size()) {
        view.SetColour(name, ToPage(list[static_cast<std::size_t>(b.index)]));
      }
      view.SetEnabled(name, on);
      view.SetChecked(name, on && index == b.index);
      break;
    }
    case A::TwoColourCaption:
      view.SetEnabled(name, controls.colours == 2);
      break;
    case A::ColourChange:
      // Names the colour being edited. For example, colour index 1 of a two-colour effect shows
      // text 168 followed by "2". In all other cases the caption is empty.
      view.SetCaption(name, controls.colours == 2 && index
                                ? TextById(kTextArea) + PageNumber(*index + 1)
                                : WideText());
      break;
    case A::ColourPart:
    case A::ColourChannelCaption:
      view.SetEnabled(name, controls.colours > 0);
      break;
    case A::ColourChannel:
      // With no selected colour, the sliders rest at 0.
      view.SetSlider(name, 0, kMaxChannel, selected ? Channel(*selected, b.index) : 0, false);
      view.SetEnabled(name, controls.colours > 0);
      break;
    case A::ColourEdit:
      // With no selected colour the edit is emptied rather than left at a stale number.
      view.SetEditText(name, selected ? PageNumber(Channel(*selected, b.index)) : WideText());
      view.SetVisible(name, controls.colours > 0);
      break;
    case A::ColourPanel:
      if (selected) view.SetColour(name, ToPage(*selected));
      view.SetVisible(name, controls.colours > 0);
      break;
    case A::PicturePos:
      // Only a position marker, so it is always hidden.
      view.SetVisible(name, false);
      break;
    case A::MacroButton:
      // For example, a model with 4 buttons enables indices 0 to 3 and disables 4 to 7.
      view.SetEnabled(name, b.index < model_.Model().buttons);
      break;
    case A::GameMode:
      // Index 0 is checked while game mode is on and index 1 while it is off.
      view.SetChecked(name, model_.GameMode() == (b.index == 0));
      break;
    case A::GameOption: {
      const auto options = model_.GameOptionElements();
      // Matched by element name against the board's option list. An option the board does not list
      // is shown disabled and unchecked.
      const auto it = std::find_if(options.begin(), options.end(),
                                   [&](const GameOptionElement& o) { return o.element == name; });
      if (it == options.end()) {
        view.SetEnabled(name, false);
        view.SetChecked(name, false);
      } else {
        // An option without a bit is always on and cannot be changed.
        view.SetEnabled(name, it->bit != 0);
        // An option with a bit is checked while that bit is set in the model's game options.
        view.SetChecked(name, it->bit == 0 || (model_.GameOptions() & it->bit) != 0);
      }
      break;
    }
    case A::Key:
      view.SetEnabled(name, model_.KeyElementsEnabled());
      view.SetChecked(name, model_.KeySelected(b.index));
      break;
    default:
      break;
  }
}

// Without a picture window this does nothing. When the preview is not valid, every key and
// indicator loses its tint.
void KeyboardPages::RefreshPicture() {
  PageView* view = model_.PictureWindow.get();
  if (!view) return;
  const KeyboardPreview preview = model_.Preview();
  const bool keys = model_.KeyElementsEnabled();
  view->SetSelectable(keys);
  for (const KeyboardPageBinding& b : KeyboardPageBindings(ModelSkinLayout::KeyboardPicture)) {
    const std::string name(b.element);
    const auto i = static_cast<std::size_t>(b.index);
    if (b.action == A::Key) {
      // The index is a key position below kKeyPositions, because Key bindings come from the
      // key-name list. A key with no LED colour gets no tint.
      const std::optional<Rgb> colour = preview.valid ? preview.keys[i] : std::nullopt;
      view->SetTint(name, colour ? std::optional(ToPage(*colour)) : std::nullopt,
                    preview.keyOpacity);
      view->SetEnabled(name, keys);
      view->SetChecked(name, model_.KeySelected(b.index));
    } else if (b.action == A::Indicator) {
      // Indicator indices come from the four-entry indicator list, matching preview.indicators.
      view->SetTint(name,
                    preview.valid ? std::optional(ToPage(preview.indicators[i])) : std::nullopt,
                    preview.indicatorOpacity);
    }
  }
}

// ---- What the user did ----

void KeyboardPages::OnEvent(int page, const PageEvent& event) {
  // An event on a page with no layout is dropped, and no refresh follows.
  const std::optional<ModelSkinLayout> layout = LayoutOf(page);
  if (!layout) return;
  if (event.kind == PageEvent::Kind::Band) {
    // The band's end is the whole selection; keys without an LED drop out.
    model_.ClearKeySelection();
    for (const std::string& name : event.selected) {
      const std::optional<KeyboardPageBinding> b = FindKeyboardBinding(*layout, name);
      // The KeySelected check means two elements at one position, such as Enter and its partner,
      // lead to only one ClickKey. Names that are not keys are ignored.
      if (b && b->action == A::Key && !model_.KeySelected(b->index)) {
        model_.ClickKey(b->index, true);
      }
    }
  } else if (const std::optional<KeyboardPageBinding> b =
                 FindKeyboardBinding(*layout, event.element)) {
    // An element with no binding is ignored, but the full refresh below still runs.
    Act(page, *b, event);
  }
  // Runs after every handled event, even one that changed nothing, so the model stays the only
  // source of what the pages show.
  Refresh();
}

void KeyboardPages::Act(int page, const KeyboardPageBinding& b, const PageEvent& event) {
  using K = PageEvent::Kind;
  // Each action reacts only to the event kind it expects; any other kind falls through without
  // touching the model.
  switch (b.action) {
    case A::KeyMode:
      if (event.kind == K::Click) model_.SetAllKeyRollover(b.index == 1);
      break;
    case A::RepeatDelay:
      if (event.kind == K::Slider) model_.SetRepeatDelay(event.value);
      break;
    case A::RepeatSpeed:
      if (event.kind == K::Slider) model_.SetRepeatSpeed(event.value);
      break;
    case A::Slot:
      if (event.kind == K::Click) model_.SelectSlot(b.index);
      break;
    case A::EffectMenu:
      if (event.kind == K::Click) {
        if (PageView* view = View(page)) {
          // A click only opens the menu. The pick comes back later as a Menu event, whose value is
          // passed to SetCurrentEffect as the chosen effect.
          view->PopupMenu(std::string(b.element), EffectMenu());
        }
      } else if (event.kind == K::Menu) {
        model_.SetCurrentEffect(event.value);
      }
      break;
    case A::Brightness:
      if (event.kind == K::Slider) model_.SetBrightness(event.value);
      break;
    case A::Speed:
      if (event.kind == K::Slider) model_.SetSpeed(event.value);
      break;
    case A::BasicColour:
    case A::TwoColour:
      if (event.kind == K::Click) model_.SetColourIndex(b.index);
      break;
    case A::ColourChannel:
      if (event.kind == K::Slider) SetChannel(b.index, event.value);
      break;
    case A::ColourEdit:
      if (event.kind == K::Edit) {
        // Text that ParseChannel rejects is ignored, and the refresh afterwards puts the model's
        // value back into the edit.
        if (const std::optional<int> v = ParseChannel(event.text)) SetChannel(b.index, *v);
      }
      break;
    case A::ColourPanel:
      if (event.kind == K::Colour) {
        model_.SetSelectedColour({event.colour.r, event.colour.g, event.colour.b});
      }
      break;
    case A::MacroButton:
      if (event.kind == K::Click) {
        if (PageView* view = View(page)) view->PopupAssignmentMenu(std::string(b.element), model_);
      } else if (event.kind == K::Menu && event.value >= 0 &&
                 static_cast<std::size_t>(event.value) < kAssignItemCount) {
        EditAssignment(&model_, static_cast<AssignItem>(event.value), b.index,
                       ProgramAssignmentDialogs());
      }
      break;
    case A::GameMode:
      if (event.kind == K::Click) model_.SetGameMode(b.index == 0);
      break;
    case A::GameOption:
      if (event.kind != K::Click) break;
      for (const GameOptionElement& o : model_.GameOptionElements()) {
        if (o.element == b.element && o.bit != 0) {
          // Flips the option: the bit is set when it is clear and cleared when it is set. Options
          // without a bit cannot be toggled.
          model_.SetGameOption(o.bit, (model_.GameOptions() & o.bit) == 0);
        }
      }
      break;
    case A::Key:
      // Whether Ctrl was held is passed on to the model's selection logic.
      if (event.kind == K::Click) model_.ClickKey(b.index, event.ctrl);
      break;
    default:
      break;
  }
}

// Changes one channel of the selected colour. Nothing happens when no colour is selected or the
// channel is outside 0 to 2.
void KeyboardPages::SetChannel(int channel, int value) {
  std::optional<Rgb> c = model_.SelectedColour();
  if (!c || channel < 0 || channel > 2) return;
  // The value is clamped before narrowing to a byte: -5 becomes 0, and anything above kMaxChannel
  // becomes kMaxChannel.
  const auto v = static_cast<std::uint8_t>(std::clamp(value, 0, kMaxChannel));
  (channel == 0 ? c->r : channel == 1 ? c->g : c->b) = v;
  // The channel is written into the local copy, and the whole colour is then handed back to the
  // model.
  model_.SetSelectedColour(*c);
}

}  // namespace velkor
