// A model's page (or keyboard picture) as a skinned window inside the main
// window: its skin comes from the model's folder, its captions get the
// pages' styles from the skin contract, native edits and the colour picker
// sit over the elements reserved for them, and what the user does to an
// element goes to the model's page code as a PageEvent. The model's code
// drives it through PageView by element name.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/device/page_window.h"
#include "core/hid/host.h"
#include "core/skins/skin_contract.h"
#include "skin/colour_picker.h"
#include "skin/skin.h"
#include "skin/skin_image.h"
#include "skin/skin_menu.h"

namespace velkor::ui {

class SkinPage : public PageWindow {
 public:
  // nullptr when the skin cannot be loaded.
  static std::unique_ptr<SkinPage> Load(QWidget* parent, Host* host,
                                        const PageWindowRequest& request);
  // A page over a skin someone else holds (a dialog's), drawn on its image
  // control; both outlive the page. Clicks come in through Route.
  static std::unique_ptr<SkinPage> Over(TSkin& skin, SkinImage* image,
                                        const PageWindowRequest& request);
  ~SkinPage() override;

  // ---- PageWindow ----
  void Show() override;
  void Hide() override;
  void SetFont(const WideText& face, int charset) override;
  void SetCaption(const std::string& element, const WideText& text) override;
  void SetEnabled(const std::string& element, bool enabled) override;
  void SetVisible(const std::string& element, bool visible) override;
  void SetChecked(const std::string& element, bool checked) override;
  void SetSlider(const std::string& element, int min, int max, int position,
                 bool reversed) override;
  void SetEditText(const std::string& element, const WideText& text) override;
  void SetColour(const std::string& element, PageColour colour) override;
  void SetTint(const std::string& element, std::optional<PageColour> colour, int opacity) override;
  void SetSelectable(bool on) override;
  std::optional<PagePoint> ElementOrigin(const std::string& element) const override;
  void PopupMenu(const std::string& element, const std::vector<PageMenuItem>& items) override;
  void PopupAssignmentMenu(const std::string& element, const TClassDevice& model) override;
  void ShowHint(const std::string& element, const WideText& text) override;
  void SetProgress(const std::string& element, int position, int max) override;
  void SetPictures(const std::string& element, const std::array<std::string, 3>& files) override;

  TSkin& Skin() const { return *skin_; }
  SkinImage* Image() const { return image_; }
  bool Shown() const { return image_ && image_->isVisible(); }
  // The menu an element opened last, while it is open (tests pick from it).
  SkinMenu* OpenMenu() const { return open_menu_; }
  // The edit over an element, or the colour picker's.
  QLineEdit* EditOver(const std::string& element) const;
  ColourPicker* Picker() const { return picker_.get(); }
  // What a click on the element does, with Ctrl held or not (the mouse
  // path ends here too).
  void Route(TSkinButton* button, bool ctrl);

 private:
  SkinPage() = default;
  void SetUp(const PageWindowRequest& request);
  void Style();
  void PlaceControls();
  void Emit(PageEvent event);
  void PresentSoon();
  void PopupBelow(SkinMenu& menu, const TSkinButton& b);
  const SkinElementSpec* Spec(const std::string& element) const;

  QPointer<SkinImage> image_;
  bool owns_image_ = true;
  std::unique_ptr<TSkin> owned_skin_;
  TSkin* skin_ = nullptr;
  std::string folder_;
  const SkinFileSpec* spec_ = nullptr;
  std::function<void(const PageEvent&)> on_event_;
  std::map<std::string, QPointer<QLineEdit>> edits_;
  std::unique_ptr<ColourPicker> picker_;
  std::string picker_panel_;  // the element the picker's panel is over
  std::map<std::string, SkinColour> caption_colours_;
  std::set<std::string> sliders_;
  std::unique_ptr<SkinMenu> menu_, assign_menu_;
  QPointer<SkinMenu> open_menu_;
  bool feeding_ = false;  // the page code is writing into the edits
  bool present_pending_ = false;
};

class SkinPageFactory : public PageWindowFactory {
 public:
  SkinPageFactory(QWidget* parent, Host* host) : parent_(parent), host_(host) {}
  std::unique_ptr<PageWindow> Create(const PageWindowRequest& request) override;
  bool RunDialog(const PageWindowRequest& request,
                 const std::function<void(const OpenDialog&)>& onOpen) override;

 private:
  QWidget* parent_;
  Host* host_;
};

}  // namespace velkor::ui
