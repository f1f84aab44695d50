// The keyboard's pages: what each element of the performance, lighting and
// assignment pages and of the keyboard picture shows for the current
// profile, and what the user's clicks, slider moves, edits and menu picks
// on them change in the model. It talks to the page windows only through
// PageView by element name and acts on the binding tables
// (keyboard_page_table.h); the rules of every change stay with the model.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/device/page_window.h"
#include "core/keyboard/keyboard_page_table.h"

namespace velkor {

class TKeyboardModel;

class KeyboardPages {
 public:
  explicit KeyboardPages(TKeyboardModel& model);

  // The layout of page i of the model (TClassDevice::kPicturePage: the
  // picture); nullopt for a page it does not have.
  std::optional<ModelSkinLayout> LayoutOf(int page) const;

  // The captions whose text follows the profile (the fixed ones are the
  // model's, TDeviceModel::UpdatePageTexts), in the current language.
  void UpdateTexts();
  // Every page shows the current profile again.
  void Refresh();
  // The picture shows the LED preview and the key selection.
  void RefreshPicture();
  void OnEvent(int page, const PageEvent& event);

  // The effect menu: the board's effects by name, the current one checked.
  std::vector<PageMenuItem> EffectMenu() const;

 private:
  PageView* View(int page) const;
  void ForEach(const std::function<void(PageView&, const KeyboardPageBinding&)>& f) const;
  void RefreshElement(PageView& view, const KeyboardPageBinding& b) const;
  void TextElement(PageView& view, const KeyboardPageBinding& b) const;
  void Act(int page, const KeyboardPageBinding& b, const PageEvent& event);
  void SetChannel(int channel, int value);

  TKeyboardModel& model_;
};

}  // namespace velkor
