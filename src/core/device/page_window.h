// A model's page windows as the device code sees them. The model's page
// code drives a page through PageView by element name (what each element
// shows) and hears back through PageEvent (what the user did to which
// element); the skinned window implements both ends in the UI layer and
// reaches the model through the factory the window puts into the device
// environment. Element names are the skin files' names.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/util/text.h"

namespace velkor {

class TClassDevice;

// A colour of the pages: red, green, blue.
struct PageColour {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const PageColour&) const = default;
};

struct PageMenuItem {
  WideText caption;
  int tag = 0;
  bool checked = false;
};

struct PagePoint {
  int x = 0, y = 0;
};

// What a page shows, element by element. Every call with a name the page
// does not have does nothing.
class PageView {
 public:
  virtual ~PageView() = default;
  virtual void SetCaption(const std::string& element, const WideText& text) = 0;
  // A disabled control takes no clicks; a disabled caption is drawn dark.
  virtual void SetEnabled(const std::string& element, bool enabled) = 0;
  virtual void SetVisible(const std::string& element, bool visible) = 0;
  virtual void SetChecked(const std::string& element, bool checked) = 0;
  // The first call makes the element a slider of that range and direction;
  // later calls move it.
  virtual void SetSlider(const std::string& element, int min, int max, int position,
                         bool reversed) = 0;
  // Text of the edit placed over the element (the colour edits included).
  virtual void SetEditText(const std::string& element, const WideText& text) = 0;
  // The colour of a swatch, or of the colour picker placed over the element.
  virtual void SetColour(const std::string& element, PageColour colour) = 0;
  // A tinted element: its colour at an opacity in percent, or none.
  virtual void SetTint(const std::string& element, std::optional<PageColour> colour,
                       int opacity) = 0;
  // Whether dragging over the window selects its elements (rubber band).
  virtual void SetSelectable(bool on) = 0;
  // The element's top-left in the window; nullopt without such an element.
  virtual std::optional<PagePoint> ElementOrigin(const std::string& element) const = 0;
  // Opens a menu below the element; a pick comes back as PageEvent::Menu.
  virtual void PopupMenu(const std::string& element, const std::vector<PageMenuItem>& items) = 0;
  // Opens the assignment menu with the items the model offers below the
  // element; a pick comes back as PageEvent::Menu with the AssignItem.
  virtual void PopupAssignmentMenu(const std::string& /*element*/, const TClassDevice& /*model*/) {}
  // A short note below the element that goes away by itself.
  virtual void ShowHint(const std::string& /*element*/, const WideText& /*text*/) {}
  // A progress bar's position in 0..max.
  virtual void SetProgress(const std::string& /*element*/, int /*position*/, int /*max*/) {}
  // A button's pictures (normal, under the mouse, pressed), files in the
  // skin folder.
  virtual void SetPictures(const std::string& /*element*/,
                           const std::array<std::string, 3>& /*files*/) {}
};

struct PageEvent {
  enum class Kind : std::uint8_t {
    Click,   // element; ctrl: Ctrl was held
    Slider,  // element moved to value
    Edit,    // the edit over element now holds text
    Menu,    // the menu opened for element was picked: value = the item's tag
    Colour,  // the colour picker over element picked colour
    Band,    // a rubber band ended: selected = the elements now selected
  };
  Kind kind = Kind::Click;
  std::string element;
  int value = 0;
  WideText text;
  bool ctrl = false;
  PageColour colour;
  std::vector<std::string> selected;

  static PageEvent Of(Kind kind, std::string element = {}) {
    PageEvent e;
    e.kind = kind;
    e.element = std::move(element);
    return e;
  }
};

class PageWindow : public PageView {
 public:
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetFont(const WideText& face, int charset) = 0;
};

struct PageEntry {
  int pageId;  // 87 performance, 88 backlight, 89 assignment
  int textId;  // caption of the page tab
};

// Where a model's window comes from: the skin file (relative to the skin
// folder, "Q420/skin_backlight.ini"), its place in the main window, and
// where its events go.
struct PageWindowRequest {
  std::string skinFolder;
  std::string file;
  int left = 0, top = 0;
  std::function<void(const PageEvent&)> onEvent;
};

// A modal window of a model, open: what it shows, and how the model's
// code closes it.
struct OpenDialog {
  PageView& view;
  std::function<void()> close;
};

class PageWindowFactory {
 public:
  virtual ~PageWindowFactory() = default;
  // nullptr when the skin cannot be loaded.
  virtual std::unique_ptr<PageWindow> Create(const PageWindowRequest& request) = 0;
  // Shows a modal window over the main window (left and top of the request
  // unused) and returns when it has closed: by its "Exit", or by `close`.
  // `onOpen` runs once it is set up; its OpenDialog lives until the return.
  // False when the skin cannot be loaded (onOpen has not run then).
  virtual bool RunDialog(const PageWindowRequest& /*request*/,
                         const std::function<void(const OpenDialog&)>& /*onOpen*/) {
    return false;
  }
};

}  // namespace velkor
