// The mouse's pages: what each element of the performance, lighting and
// assignment pages shows for the current profile, and what the user's
// clicks, slider moves, edits and menu picks on them change in the model.
// It talks to the page windows only through PageView by element name and
// acts on the binding table (mouse_page_table.h); the rules of every change
// stay with the model (mouse_model.h).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/device/page_window.h"
#include "core/mouse/mouse_layout.h"
#include "core/mouse/mouse_page_table.h"

namespace velkor {

class TMouseModel;

class MousePages {
 public:
  explicit MousePages(TMouseModel& model);

  std::optional<ModelSkinLayout> LayoutOf(int page) const;

  // The captions whose text follows the profile (the fixed ones are the
  // model's, TDeviceModel::UpdatePageTexts), in the current language.
  void UpdateTexts();
  // The pages in the mask (TMouseModel::kPerformancePage ...) show the
  // current profile again.
  void Refresh(unsigned pages);
  // The LED preview's colours on the lighting page.
  void RefreshLeds();
  void OnEvent(int page, const PageEvent& event);

  // The effect menu and the level-count menu, the current entry checked.
  std::vector<PageMenuItem> EffectMenu() const;
  std::vector<PageMenuItem> LevelCountMenu() const;

 private:
  // The colour the picker and the R, G, B edits edit: the lighting colour,
  // or one of V430's effect colours.
  struct Target {
    MousePageAction kind = MousePageAction::ColourPanel;  // the lighting colour
    int index = 0;
  };

  PageView* View(int page) const;
  unsigned MaskOf(int page) const;
  void ForEach(unsigned pages,
               const std::function<void(PageView&, const MousePageBinding&)>& f) const;
  void TextElement(PageView& view, const MousePageBinding& b) const;
  void RefreshElement(PageView& view, const MousePageBinding& b) const;
  void Act(int page, const MousePageBinding& b, const PageEvent& event);
  void ClickButton(PageView* view, const MousePageBinding& b);
  std::optional<Target> Edited() const;
  std::optional<RgbColour> EditedColour() const;
  void SetEditedColour(RgbColour colour);
  void SetChannel(int channel, int value);

  TMouseModel& model_;
  Target target_;
};

}  // namespace velkor
