// Page windows without a screen: what the model's page code put on each
// element, and a factory that makes them (or refuses chosen files).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/device/page_window.h"

namespace velkor::test {

struct FakeSlider {
  int min = 0, max = 0, position = 0;
  bool reversed = false;
};

class FakePage : public PageWindow {
 public:
  explicit FakePage(PageWindowRequest from = {}) : request(std::move(from)) {}

  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  void SetFont(const WideText& face, int) override { font = face; }
  void SetCaption(const std::string& e, const WideText& text) override { captions[e] = text; }
  void SetEnabled(const std::string& e, bool on) override { enabled[e] = on; }
  void SetVisible(const std::string& e, bool on) override { visible[e] = on; }
  void SetChecked(const std::string& e, bool on) override { checked[e] = on; }
  void SetSlider(const std::string& e, int min, int max, int position, bool reversed) override {
    sliders[e] = {min, max, position, reversed};
  }
  void SetEditText(const std::string& e, const WideText& text) override { edits[e] = text; }
  void SetColour(const std::string& e, PageColour c) override { colours[e] = c; }
  void SetTint(const std::string& e, std::optional<PageColour> c, int opacity) override {
    tints[e] = c;
    opacities[e] = opacity;
  }
  void SetSelectable(bool on) override { selectable = on; }
  std::optional<PagePoint> ElementOrigin(const std::string& e) const override {
    if (auto it = origins.find(e); it != origins.end()) return it->second;
    return std::nullopt;
  }
  void PopupMenu(const std::string& e, const std::vector<PageMenuItem>& items) override {
    menuElement = e;
    menu = items;
  }
  void PopupAssignmentMenu(const std::string& e, const TClassDevice&) override {
    menuElement = e;
    menu.clear();
    assignmentMenus++;
  }
  void ShowHint(const std::string& e, const WideText& text) override {
    hintElement = e;
    hint = text;
  }

  // What the user does.
  void Click(const std::string& e, bool ctrl = false) {
    PageEvent ev = PageEvent::Of(PageEvent::Kind::Click, e);
    ev.ctrl = ctrl;
    request.onEvent(ev);
  }
  void Slide(const std::string& e, int value) {
    PageEvent ev = PageEvent::Of(PageEvent::Kind::Slider, e);
    ev.value = value;
    request.onEvent(ev);
  }
  void Type(const std::string& e, const WideText& text) {
    PageEvent ev = PageEvent::Of(PageEvent::Kind::Edit, e);
    ev.text = text;
    request.onEvent(ev);
  }
  void Pick(int tag) {
    PageEvent ev = PageEvent::Of(PageEvent::Kind::Menu, menuElement);
    ev.value = tag;
    request.onEvent(ev);
  }

  PageWindowRequest request;
  bool shown = false;
  bool selectable = false;
  WideText font;
  std::map<std::string, WideText> captions, edits;
  std::map<std::string, bool> enabled, visible, checked;
  std::map<std::string, FakeSlider> sliders;
  std::map<std::string, PageColour> colours;
  std::map<std::string, std::optional<PageColour>> tints;
  std::map<std::string, int> opacities;
  std::map<std::string, PagePoint> origins;
  std::string menuElement;
  int assignmentMenus = 0;
  std::string hintElement;
  WideText hint;
  std::vector<PageMenuItem> menu;
};

class FakePageFactory : public PageWindowFactory {
 public:
  std::unique_ptr<PageWindow> Create(const PageWindowRequest& request) override {
    files.push_back(request.file);
    if (refuse.count(request.file)) return nullptr;
    auto page = std::make_unique<FakePage>(request);
    // The lighting pages say where the picture goes.
    page->origins["Keyboard Pos"] = {20, 300};
    return page;
  }

  std::vector<std::string> files;  // every file asked for, in order
  std::set<std::string> refuse;
};

}  // namespace velkor::test
