// The skinned window on Qt (offscreen platform): what the image control
// shows at chosen pixels for states, fills, thumbs and tints, captions,
// mouse events from the widget, window shape, placed controls and the
// balloon hint.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <memory>

#include "qt_support.h"
#include "skin/balloon_hint.h"
#include "skin/skin_controls.h"
#include "skin/skin_window.h"
#include "support/temp_dir.h"
#include "test_skins.h"

namespace velkor {
namespace {

using L = test::KindsLayout;

PixelPoint Centre(const PixelRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    SetSkinForegroundOverride(true);
    maker = test::MakeKindsSkin();
    ASSERT_TRUE(maker.Write(dir.path()));
    form = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    skin = LoadSkin(
        dir.path(), "skin.ini", form.get(), nullptr,
        [this](TSkin*, TSkinButton* b) { clicks.push_back(b ? b->Name : ""); }, 0, 0, 0, 0);
    ASSERT_TRUE(skin);
    image = ImageOf(*skin);
    ASSERT_NE(image, nullptr);
    test::SetUpKinds(*skin);
    form->resize(L::kWidth, L::kHeight);
    form->show();
  }
  void TearDown() override {
    skin.reset();
    form.reset();
    SetSkinForegroundOverride(std::nullopt);
    BalloonHint().Cancel();
  }
  SkinColour ShownAt(PixelPoint p) { return test::Shown(test::Grab(image), p.x, p.y); }

  test::TempDir dir;
  test::SkinMaker maker{1, 1};
  std::unique_ptr<QWidget> form;
  std::unique_ptr<TSkin> skin;
  SkinImage* image = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(WindowTest, ShowsStatePicturesFromItsOwnMouseEvents) {
  const PixelPoint b = Centre(L::kButton);
  const PixelPoint corner{L::kButton.left + 2, L::kButton.top + 2};  // clear of the caption
  EXPECT_EQ(ShownAt(corner), test::kNormal);
  test::MouseMove(image, b.x, b.y);
  EXPECT_EQ(ShownAt(corner), test::kOver);
  test::SendMouse(image, QEvent::MouseButtonPress, b.x, b.y, true);
  EXPECT_EQ(ShownAt(corner), test::kDown);
  test::SendMouse(image, QEvent::MouseButtonRelease, b.x, b.y, false);
  EXPECT_EQ(clicks, std::vector<std::string>{"Button"});
  EXPECT_EQ(image->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(ShownAt({L::kDisabled.left + 2, L::kDisabled.top + 2}), test::kDisable);
}

// A window in the background shows no hover, but a click on it acts: the
// press brings it forward, whenever the activation arrives.
TEST_F(WindowTest, AClickOnABackgroundWindowActs) {
  SetSkinForegroundOverride(false);
  const PixelPoint b = Centre(L::kButton);
  const PixelPoint corner{L::kButton.left + 2, L::kButton.top + 2};
  test::MouseMove(image, b.x, b.y);
  EXPECT_EQ(ShownAt(corner), test::kNormal);
  test::SendMouse(image, QEvent::MouseButtonPress, b.x, b.y, true);
  EXPECT_EQ(ShownAt(corner), test::kDown);
  test::SendMouse(image, QEvent::MouseButtonRelease, b.x, b.y, false);
  EXPECT_EQ(clicks, std::vector<std::string>{"Button"});
  // Still in the background afterwards: moves show nothing again.
  test::MouseMove(image, b.x + 1, b.y);
  EXPECT_EQ(ShownAt(corner), test::kNormal);
}

// Out of sight the composite is parked, also after drawing while hidden;
// shown again, the window looks as it would have.
TEST_F(WindowTest, HiddenWindowParksItsComposite) {
  const PixelPoint corner{L::kButton.left + 2, L::kButton.top + 2};
  form->hide();
  EXPECT_TRUE(skin->CompositeParked());
  skin->SetEnabled("Button", false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(skin->CompositeParked());
  form->show();
  EXPECT_EQ(ShownAt(corner), test::kDisable);
  EXPECT_FALSE(skin->CompositeParked());
  image->hide();
  EXPECT_TRUE(skin->CompositeParked());
}

// Under a hold nothing parks, however the window was hidden or drawn;
// the last hold going parks what is still out of sight.
TEST_F(WindowTest, AParkHoldDefersParkingToItsEnd) {
  const PixelPoint corner{L::kButton.left + 2, L::kButton.top + 2};
  {
    SkinParkHold outer;
    {
      SkinParkHold inner;
      form->hide();
      skin->SetEnabled("Button", false);
      QCoreApplication::processEvents();
      EXPECT_FALSE(skin->CompositeParked());
    }
    EXPECT_FALSE(skin->CompositeParked());
  }
  EXPECT_TRUE(skin->CompositeParked());
  form->show();
  EXPECT_EQ(ShownAt(corner), test::kDisable);
  // Shown again when the hold goes: it stays whole.
  {
    SkinParkHold hold;
    form->hide();
    form->show();
  }
  EXPECT_FALSE(skin->CompositeParked());
}

TEST_F(WindowTest, ShowsFillsThumbsTintsAndSwatches) {
  const TSkinButton& slider = *skin->FindButton("Slider");
  const PixelPoint thumb = Centre(slider.ThumbRect());
  EXPECT_EQ(ShownAt(thumb), test::kThumbBody);
  EXPECT_EQ(ShownAt({L::kSlider.left + 2, thumb.y}), test::kDown);  // fill up to the thumb
  EXPECT_EQ(ShownAt({L::kSlider.right - 2, thumb.y}), test::kNormal);
  // Fill slider 0..3 at 1: filled up to a third of its track.
  const int third = L::kFillSlider.left + L::kFillSlider.width() / 3;
  EXPECT_EQ(ShownAt({third - 1, Centre(L::kFillSlider).y}), test::kDown);
  EXPECT_EQ(ShownAt({third + 1, Centre(L::kFillSlider).y}), test::kNormal);
  // Vertical bar at 85 %, above its 80 % threshold: filled from "Over" at the bottom.
  EXPECT_EQ(ShownAt({Centre(L::kVProgress).x, L::kVProgress.bottom - 2}), test::kOver);
  EXPECT_EQ(ShownAt({Centre(L::kVProgress).x, L::kVProgress.top + 2}), test::kNormal);
  // Tinted key keeps its white legend; its hidden partner takes the tint too.
  const SkinColour tint = test::Rgb(0, 159, 254);
  EXPECT_EQ(ShownAt({L::kKey.left + 2, L::kKey.top + 2}), tint);
  EXPECT_EQ(ShownAt(Centre(L::kKeyLegend)), test::kWhite);
  EXPECT_EQ(ShownAt(Centre(L::kKeyPart)), tint);
  EXPECT_EQ(ShownAt({L::kSwatch.left + 3, L::kSwatch.top + 3}), test::Rgb(40, 200, 90));
  EXPECT_EQ(ShownAt({L::kTintWhite.left + 3, L::kTintWhite.top + 5}), test::Rgb(230, 40, 40));
  EXPECT_EQ(ShownAt({L::kRainbow.left, L::kRainbow.top}), test::Rgb(255, 0, 0));
}

TEST_F(WindowTest, CaptionsFollowTheirAlignment) {
  auto inked = [&](const PixelRect& r) {
    const QImage shot = test::Grab(image);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += test::Shown(shot, x, y) != test::kNormal;
    return n;
  };
  const PixelRect b = L::kButton;
  const PixelRect left{b.left, b.top, b.left + b.width() / 2, b.bottom};
  const PixelRect right{b.left + b.width() / 2, b.top, b.right, b.bottom};
  const TSkinFont f = {9, kFontBold, test::kWhite};
  const TSkinFont fonts[4] = {f, f, f, f};
  skin->SetCaptionStyle("Button", u"Ab", -1, fonts, false, false, false);
  EXPECT_GT(inked(left), 10);
  EXPECT_EQ(inked(right), 0);
  skin->SetCaptionStyle("Button", u"Ab", 1, fonts, false, false, false);
  EXPECT_EQ(inked(left), 0);
  EXPECT_GT(inked(right), 10);
  // Nothing drawn outside the caption rectangle even for a long text.
  skin->SetCaptionStyle("Button", std::u16string(200, u'W'), 0, fonts, false, false, false);
  EXPECT_TRUE(skin->FindButton("Button")->Truncated);
  EXPECT_EQ(test::Shown(test::Grab(image), b.right + 1, Centre(b).y), test::kBack);
}

TEST_F(WindowTest, TruncatedCaptionOpensTheBalloon) {
  const TSkinButton& b = *skin->FindButton("Long");
  ASSERT_TRUE(b.Truncated);
  test::MouseMove(image, Centre(L::kLongCaption).x, Centre(L::kLongCaption).y);
  EXPECT_TRUE(BalloonHint().Showing());
  EXPECT_EQ(BalloonHint().Text(), QString::fromStdU16String(b.Caption));
  test::MouseMove(image, 5, 5);
  EXPECT_FALSE(BalloonHint().Showing());
}

TEST_F(WindowTest, ControlsSitOverTheirElements) {
  QLineEdit edit(form.get());
  ASSERT_TRUE(AttachControl(skin.get(), "Edit", &edit, true));
  EXPECT_FALSE(skin->FindButton("Edit")->Enabled);
  const QRect g = edit.geometry();
  EXPECT_EQ(g.left(), L::kEdit.left);
  EXPECT_EQ(g.width(), L::kEdit.width());
  EXPECT_LE(g.height(), L::kEdit.height());
  EXPECT_NEAR(g.center().y(), Centre(L::kEdit).y, 1);
  EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(90, 90, 90));  // the element's colour
  EXPECT_TRUE(edit.isVisible());

  QListWidget list(form.get());
  ASSERT_TRUE(AttachControlAt(skin.get(), "Picture", &list, false, -5, -5));
  EXPECT_EQ(list.palette().color(QPalette::Base), QColor(20, 24, 32));  // picked beside it

  QSlider slider(form.get());
  PlaceControl(&slider, false, kNoColour, kNoColour, 0, 0, 100, 20);
  EXPECT_EQ(slider.orientation(), Qt::Horizontal);
  PlaceControl(&slider, false, kNoColour, kNoColour, 0, 0, 20, 20);
  EXPECT_EQ(slider.orientation(), Qt::Vertical);

  QLineEdit lost(form.get());
  EXPECT_FALSE(AttachControl(skin.get(), "NoSuchElement", &lost, false));
  EXPECT_FALSE(lost.isVisible());
  EXPECT_FALSE(AttachControl(nullptr, "Edit", &lost, false));
}

TEST(SkinWindow, MissingFileLeavesNothingOnTheForm) {
  test::App();
  test::TempDir dir;
  SetSkinDiagnostics([](const std::string&) {});
  QWidget form;
  EXPECT_EQ(LoadSkin(dir.path(), "skin_main.ini", &form, nullptr, {}, 0, 0, 0, 0), nullptr);
  EXPECT_TRUE(form.findChildren<SkinImage*>().isEmpty());
  SetSkinDiagnostics(nullptr);
}

TEST(SkinWindow, MaskAndColourKeyShapeTheForm) {
  test::App();
  test::TempDir dir;
  test::SkinMaker m(100, 60);
  m.Add("B", 10, 10, 85, 20);
  Picture mask = test::Solid(100, 60, test::kWhite);
  test::Paint(mask, {0, 0, 80, 60}, test::Rgb(1, 2, 3));  // the right 20 columns lie outside
  m.mask = mask;
  m.screen.push_back({"TransparentColor", "20,24,32"});  // the background colour
  ASSERT_TRUE(m.Write(dir.path()));
  QWidget form(nullptr, Qt::FramelessWindowHint);
  auto skin = LoadSkin(dir.path(), "skin.ini", &form, nullptr, {}, 0, 0, 0, 0);
  ASSERT_TRUE(skin);
  // The colour key alone: only the element remains.
  EXPECT_TRUE(form.mask().contains(QPoint(15, 15)));
  EXPECT_TRUE(form.mask().contains(QPoint(85, 15)));
  EXPECT_FALSE(form.mask().contains(QPoint(5, 5)));
  EXPECT_TRUE(PlaceWindow(*skin, 0, 0, 400, 300, true, 0xFFFFFF));
  EXPECT_EQ(form.size(), QSize(100, 60));
  EXPECT_EQ(form.pos(), QPoint(150, 120));
  EXPECT_TRUE(form.mask().contains(QPoint(15, 15)));
  EXPECT_FALSE(form.mask().contains(QPoint(85, 15)));

  // A window that would reach past the screen's edge is moved back onto it.
  const QRect screen = form.screen()->geometry();
  PlaceWindow(*skin, screen.right() - 10, screen.bottom() - 10, screen.right() + 500,
              screen.bottom() + 500, false, 0xFFFFFF);
  EXPECT_EQ(form.pos(), QPoint(screen.right() + 1 - 100, screen.bottom() + 1 - 60));
}

TEST(SkinWindow, DraggingPostsTheMovedNoticeWithItsCodes) {
  test::App();
  struct Form : QWidget {
    bool event(QEvent* e) override {
      if (e->type() == SkinWindowMovedEvent::EventType()) {
        auto* m = static_cast<SkinWindowMovedEvent*>(e);
        codes.emplace_back(m->Code(), m->Guard());
        return true;
      }
      return QWidget::event(e);
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> codes;
  } form;
  SetWindowMovedCodes(0x1234, 0xCAFEF00D);
  PostWindowMoved(&form);
  EXPECT_TRUE(form.codes.empty());  // posted, not sent
  QCoreApplication::sendPostedEvents(&form);
  ASSERT_EQ(form.codes.size(), 1u);
  EXPECT_EQ(form.codes[0].first, 0x1234u);
  EXPECT_EQ(form.codes[0].second, 0xCAFEF00Du);
}

}  // namespace
}  // namespace velkor
