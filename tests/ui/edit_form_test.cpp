// The edit form over the generated default skin set, offscreen, with the
// tray program and a simulated keyboard behind it: the launch editor opened
// from a button's assignment (browse, the 520-character cut, discarding by
// a right click elsewhere) and the profile manager opened from the main
// window (committing by a click elsewhere, Apply before Cancel, import
// inside the manager).
#include "ui/edit_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <optional>

#include "core/assign/edit_assignment.h"
#include "core/assign/host_slot_text.h"
#include "core/device/device_model.h"
#include "core/device/profile_view.h"
#include "skin/assign_menu_builder.h"
#include "skin/skin_image.h"
#include "skin/skin_window.h"
#include "support/modal_guard.h"
#include "support/window_shot.h"
#include "ui/main_window_fixture.h"
#include "ui/skin_page.h"

namespace velkor::ui {
namespace {

// A move onto, a press and a release of `button` in the middle of the element, sent to the
// skin's image as the mouse sends them (so the program-wide press watch
// sees them first).
void MouseClick(TSkin& skin, const std::string& element, Qt::MouseButton button = Qt::LeftButton) {
  const TSkinButton* b = skin.FindButton(element);
  ASSERT_NE(b, nullptr) << element;
  SkinImage* image = ImageOf(skin);
  ASSERT_NE(image, nullptr);
  const PixelRect& r = b->Area.Rect;
  const QPointF local(r.left + r.width() / 2, r.top + r.height() / 2);
  const QPointF global = image->mapToGlobal(local);
  QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(image, &move);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
  QApplication::sendEvent(image, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(image, &release);
}

std::string CaptionOf(const TSkin& skin, const std::string& element) {
  const TSkinButton* b = skin.FindButton(element);
  return b ? Utf8FromUtf16(b->Caption) : "<missing " + element + ">";
}

using test::Shot;

WideText NameOf(TClassDevice& model, int profile) {
  return SlotText(model.LinkedProgram(profile).image.first(42));
}

class EditFormTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    SetSkinForegroundOverride(true);
    guard_.emplace(
        "the edit form",
        [this] {
          if (program_) program_->Edits().reject();
        },
        30000);
  }
  void TearDown() override {
    guard_.reset();
    SetSkinForegroundOverride(std::nullopt);
    MainWindowFixture::TearDown();
  }

  void StartQ420() {
    ASSERT_TRUE(Start({"Q420"}));
    q420_ = dynamic_cast<TDeviceModel*>(Registry().ModelByCode("Q420"));
    ASSERT_NE(q420_, nullptr);
    program_->DeviceMenu().tell = [this](const QString& text) { told_.push_back(text); };
  }
  EditForm& Form() { return program_->Edits(); }
  // Runs the launch editor on button 0 as its assignment menu item does.
  bool AssignLaunch() {
    return EditAssignment(q420_, AssignItem::AssignLaunch, 0, q420_->Env().assignmentDialogs);
  }
  WideText LaunchPath() { return SlotText(q420_->ButtonLaunchPath(0, -1).text); }
  // Picks `item` from the assignment menu of the assignment page's first
  // button, as the user does; runs what the item opens.
  void PickOnAssignmentPage(AssignItem item) {
    Skin().Click("Page3");
    SkinPage* page = Window().PageOf(FindModel("Q420")->index, 2);
    ASSERT_NE(page, nullptr);
    page->Skin().Click("Macro Button1");
    SkinMenu* menu = page->OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->hide();
    QAction* action = nullptr;
    for (QAction* a : menu->actions()) {
      if (AssignMenuBuilder::ItemOf(a) == item) action = a;
    }
    ASSERT_NE(action, nullptr);
    action->trigger();
  }
  std::string AssignmentLabel() {
    SkinPage* page = Window().PageOf(FindModel("Q420")->index, 2);
    return page ? CaptionOf(page->Skin(), "MacroLabel1") : std::string();
  }

  std::optional<test::ModalGuard> guard_;
  TDeviceModel* q420_ = nullptr;
  std::vector<QString> told_;
};

TEST_F(EditFormTest, LaunchEditorBrowsesAndStoresAtMost520Characters) {
  StartQ420();
  const QString longPath = QStringLiteral("/opt/") + QString(600, QLatin1Char('g'));
  std::vector<QString> offered;
  Form().chooseProgram = [&](const QString& current) {
    offered.push_back(current);
    return longPath;
  };
  bool shown = false;
  Form().onShown = [&](EditForm& form) {
    shown = true;
    TSkin& skin = *form.Skin();
    EXPECT_EQ(CaptionOf(skin, "Caption Title"), Utf8FromUtf16(TextById(76)));
    EXPECT_EQ(CaptionOf(skin, "Hint Caption"), Utf8FromUtf16(TextById(169)));
    EXPECT_EQ(CaptionOf(skin, "Hint1 Caption"), Utf8FromUtf16(TextById(178)));
    EXPECT_TRUE(form.PathEdit().isVisible());
    EXPECT_FALSE(form.NameEdit().isVisible());  // the editor's skin has no name field
    MouseClick(skin, "browser");
    EXPECT_EQ(form.PathEdit().text(), longPath.left(520));
    Shot(form, "launch-dialog.png");
    MouseClick(skin, "Ok");
  };
  PickOnAssignmentPage(AssignItem::AssignLaunch);  // returns when the editor closed
  EXPECT_TRUE(shown);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_TRUE(offered[0].isEmpty());
  EXPECT_EQ(LaunchPath(), longPath.left(520).toStdU16String());
  EXPECT_EQ(AssignmentLabel(), std::string(515, 'g'));  // the program's file name
}

TEST_F(EditFormTest, TextEditorStoresWhatEnterCommitted) {
  StartQ420();
  Form().onShown = [](EditForm& form) {
    TSkin& skin = *form.Skin();
    EXPECT_EQ(CaptionOf(skin, "Caption Title"), Utf8FromUtf16(TextById(101)));
    EXPECT_EQ(CaptionOf(skin, "Hint Caption"), Utf8FromUtf16(TextById(170)));
    form.PathEdit().setText(QStringLiteral("gg wp"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&form.PathEdit(), &enter);
    EXPECT_TRUE(form.isVisible());  // Enter in the edit stores; it does not close
    MouseClick(skin, "Ok");
  };
  ASSERT_TRUE(EditAssignment(q420_, AssignItem::AssignString, 0, q420_->Env().assignmentDialogs));
  EXPECT_EQ(SlotText(q420_->ButtonText(0, -1).text), u"gg wp");
  EXPECT_EQ(AssignmentDisplayName(q420_, 0), u"gg wp");
}

TEST_F(EditFormTest, RightClickElsewhereRestoresThePathAndLeftClickKeepsTyping) {
  StartQ420();
  Form().onShown = [](EditForm& form) {
    form.PathEdit().setText(QStringLiteral("/usr/bin/old"));
    MouseClick(*form.Skin(), "Ok");
  };
  ASSERT_TRUE(AssignLaunch());
  ASSERT_EQ(LaunchPath(), u"/usr/bin/old");

  // Typing thrown away by a right press elsewhere: OK keeps the old path.
  Form().onShown = [](EditForm& form) {
    EXPECT_EQ(form.PathEdit().text(), QStringLiteral("/usr/bin/old"));
    form.PathEdit().setText(QStringLiteral("/usr/bin/typed"));
    MouseClick(*form.Skin(), "Hint1 Caption", Qt::RightButton);
    EXPECT_EQ(form.PathEdit().text(), QStringLiteral("/usr/bin/old"));
    MouseClick(*form.Skin(), "Ok");
  };
  ASSERT_TRUE(AssignLaunch());
  EXPECT_EQ(LaunchPath(), u"/usr/bin/old");

  // Escape in the edit does the same; Cancel changes nothing at all.
  Form().onShown = [](EditForm& form) {
    form.PathEdit().setText(QStringLiteral("/usr/bin/other"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form.PathEdit(), &escape);
    EXPECT_EQ(form.PathEdit().text(), QStringLiteral("/usr/bin/old"));
    EXPECT_TRUE(form.isVisible());  // Escape in the edit does not close the form
    form.PathEdit().setText(QStringLiteral("/usr/bin/other"));
    MouseClick(*form.Skin(), "Cancel");
  };
  EXPECT_FALSE(AssignLaunch());
  EXPECT_EQ(LaunchPath(), u"/usr/bin/old");
}

TEST_F(EditFormTest, ProfileManagerCommitsATypedNameBeforeShowingAnotherProfile) {
  StartQ420();
  q420_->SelectProfile(0);
  bool shown = false;
  program_->Edits().onShown = [&](EditForm& form) {
    shown = true;
    TSkin& skin = *form.Skin();
    EXPECT_EQ(CaptionOf(skin, "Caption Title"), Utf8FromUtf16(TextById(198)));
    EXPECT_TRUE(skin.IsChecked("Profile1"));
    EXPECT_EQ(CaptionOf(skin, "Profile2"), "PROFILE2");
    EXPECT_EQ(CaptionOf(skin, "Profile2_1"), Utf8FromUtf16(TextById(86)) + "2");
    EXPECT_EQ(form.NameEdit().text(), QStringLiteral("PROFILE1"));
    EXPECT_TRUE(form.NameEdit().hasFocus() || !form.isActiveWindow());

    form.NameEdit().setText(QStringLiteral("Racing"));
    form.PathEdit().setText(QStringLiteral("/usr/games/racer"));
    MouseClick(skin, "Profile3_1");  // the number beside the name clicks the row
    const ProfileManagerState& state = *form.ProfileState();
    EXPECT_EQ(state.Working().Name(0), u"Racing");
    EXPECT_EQ(state.Working().Path(0), u"/usr/games/racer");
    EXPECT_EQ(state.Selected(), 2);
    EXPECT_TRUE(skin.IsChecked("Profile3"));
    EXPECT_EQ(CaptionOf(skin, "Profile1"), "Racing");
    EXPECT_EQ(form.NameEdit().text(), QStringLiteral("PROFILE3"));
    EXPECT_EQ(form.PathEdit().text(), QString());
    Shot(form, "profile-manager.png");
    EXPECT_EQ(NameOf(*q420_, 0), u"PROFILE1");  // nothing reaches the model before OK
    MouseClick(skin, "Ok");
  };
  EXPECT_EQ(program_->ShowProfileManager(), 2);
  EXPECT_TRUE(shown);
  EXPECT_EQ(NameOf(*q420_, 0), u"Racing");
  EXPECT_EQ(SlotText(q420_->LinkedProgram(0).program), u"/usr/games/racer");
  EXPECT_EQ(q420_->CurrentProfile, 2);
  EXPECT_EQ(CaptionOf(Skin(), "Profile Select"), "PROFILE3");
}

TEST_F(EditFormTest, ProfileManagerOpensFromTheWindowAndCancelAfterApplyKeepsTheApply) {
  StartQ420();
  program_->Edits().onShown = [&](EditForm& form) {
    TSkin& skin = *form.Skin();
    form.NameEdit().setText(QStringLiteral("Applied"));
    MouseClick(skin, "Profile Apply");  // commits the name, then applies
    EXPECT_EQ(NameOf(*q420_, q420_->CurrentProfile), u"Applied");
    EXPECT_EQ(CaptionOf(Skin(), "Profile Select"), "Applied");
    form.NameEdit().setText(QStringLiteral("Dropped"));
    MouseClick(skin, "Profile5");
    MouseClick(skin, "Cancel");
  };
  const int current = q420_->CurrentProfile;
  Skin().Click("Profile Management");  // returns when the manager closed
  EXPECT_EQ(NameOf(*q420_, current), u"Applied");
  EXPECT_EQ(q420_->CurrentProfile, current);
  for (int i = 0; i < 5; ++i) EXPECT_NE(NameOf(*q420_, i), u"Dropped") << i;
}

TEST_F(EditFormTest, WindowsImportAndExportUseTheTrayMenusFileDialogs) {
  StartQ420();
  std::vector<bool> saves;
  program_->DeviceMenu().chooseFile = [&](const FileChoice& c) {
    saves.push_back(c.save);
    return QString();  // cancelled
  };
  Skin().Click("Export");
  Skin().Click("Import");
  EXPECT_EQ(saves, (std::vector<bool>{true, false}));
}

TEST_F(EditFormTest, ImportInsideTheManagerRefusesAnotherModelsFile) {
  StartQ420();
  const std::string foreign = dir_.file("mouse.V323");
  auto* v323 = dynamic_cast<TDeviceModel*>(Registry().ModelByCode("V323"));
  ASSERT_NE(v323, nullptr);
  LoadProfileReadOnly(*v323, 0);
  ASSERT_TRUE(v323->TransferProfile(false, 0, foreign));
  // A profile of this keyboard, renamed before it was exported.
  const std::string own = dir_.file("own.Q420");
  StoreSlotText(q420_->LinkedProgram(1).image.first(42), u"Exported");
  ASSERT_TRUE(q420_->TransferProfile(false, 1, own));
  StoreSlotText(q420_->LinkedProgram(1).image.first(42), u"PROFILE2");

  std::string offer = foreign;
  program_->DeviceMenu().chooseFile = [&](const FileChoice&) {
    return QString::fromStdString(offer);
  };
  q420_->SelectProfile(0);
  program_->Edits().onShown = [&](EditForm& form) {
    TSkin& skin = *form.Skin();
    MouseClick(skin, "Profile4");
    const ProfileManagerBlock before = form.ProfileState()->Working();
    MouseClick(skin, "Import");
    EXPECT_EQ(told_.size(), 1u);
    EXPECT_EQ(form.ProfileState()->Working(), before);
    EXPECT_EQ(NameOf(*q420_, 3), u"PROFILE4");

    offer = own;
    MouseClick(skin, "Import");  // into the selected profile, applied at once
    EXPECT_EQ(told_.size(), 1u);
    EXPECT_EQ(form.ProfileState()->Selected(), 3);
    EXPECT_EQ(form.NameEdit().text(), QStringLiteral("Exported"));
    EXPECT_EQ(CaptionOf(skin, "Profile4"), "Exported");
    EXPECT_EQ(NameOf(*q420_, 3), u"Exported");
    EXPECT_EQ(q420_->CurrentProfile, 3);
    MouseClick(skin, "Cancel");
  };
  EXPECT_EQ(program_->ShowProfileManager(), -1);
  EXPECT_EQ(NameOf(*q420_, 3), u"Exported");
  ASSERT_EQ(told_.size(), 1u);
  EXPECT_TRUE(told_[0].contains(QStringLiteral("not a profile of this device")))
      << told_[0].toStdString();
}

}  // namespace
}  // namespace velkor::ui
