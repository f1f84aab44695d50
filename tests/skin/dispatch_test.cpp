// Mouse dispatch of a skinned window without a display: clicks, the click
// guard, one-shot elements, radio groups, sliders, spins, the leave check
// on a virtual clock, dragging, hints, partners and rubber-band selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_surface.h"
#include "sim/virtual_host.h"
#include "skin/skin.h"
#include "test_skins.h"

namespace velkor {
namespace {

using L = test::KindsLayout;

PixelPoint Centre(const PixelRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin = test::MakeKindsSkin().Build(true);
    ASSERT_TRUE(skin);
    auto s = std::make_unique<test::FakeSurface>();
    surface = s.get();
    skin->AttachSurface(std::move(s));
    skin->SetHost(&host);
    test::SetUpKinds(*skin);
    skin->SetOnClick([this](TSkin*, TSkinButton* b) {
      clicks.push_back(b ? b->Name : "<selection>");
      depthInCallback = SkinCallbackDepth();
      if (during) during(b);
    });
  }

  void Move(int x, int y, bool down = false) {
    surface->PointAt(x, y);
    skin->MouseDispatch(x, y, down, true);
  }
  void Move(PixelPoint p, bool down = false) { Move(p.x, p.y, down); }
  void ClickAt(PixelPoint p) {
    Move(p, true);
    Move(p, false);
  }
  SkinColour At(PixelPoint p) const { return skin->Composite().pixel(p.x, p.y); }

  sim::VirtualHost host;
  std::unique_ptr<TSkin> skin;
  test::FakeSurface* surface = nullptr;
  std::vector<std::string> clicks;
  int depthInCallback = 0;
  std::function<void(TSkinButton*)> during;
};

TEST_F(DispatchTest, HoverPressAndClickShowTheirPicturesAndClickOnce) {
  const PixelPoint b = Centre(L::kButton);
  Move(b);
  EXPECT_EQ(At(b), test::kOver);
  EXPECT_TRUE(surface->hand);
  Move(b, true);
  EXPECT_EQ(At(b), test::kDown);
  // Off the element with the button held: no hover, no press, still captured.
  Move(5, 5, true);
  EXPECT_EQ(At(b), test::kNormal);
  EXPECT_FALSE(surface->hand);
  Move(b, true);  // back on: pressed again
  EXPECT_EQ(At(b), test::kDown);
  Move(b, false);
  EXPECT_EQ(clicks, std::vector<std::string>{"Button"});
  EXPECT_EQ(depthInCallback, 1);
  EXPECT_FALSE(InSkinCallback());
  EXPECT_EQ(At(b), test::kOver);
}

TEST_F(DispatchTest, ReleaseElsewhereRaisesNothing) {
  Move(Centre(L::kButton), true);
  Move(Centre(L::kOnce), true);
  Move(Centre(L::kOnce), false);
  Move(5, 5, false);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(skin->CapturedButton(), nullptr);
}

TEST_F(DispatchTest, DisabledAndHiddenElementsTakeNoPress) {
  ClickAt(Centre(L::kDisabled));
  EXPECT_EQ(At(Centre(L::kDisabled)), test::kDisable);
  skin->SetVisible("Button", false);
  EXPECT_EQ(At(Centre(L::kButton)), test::kBack);  // drawn once from "Hide"
  ClickAt(Centre(L::kButton));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(DispatchTest, PressThatClosedAModalDialogIsIgnoredUntilARelease) {
  ClickAt(Centre(L::kButton));
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(skin->ClickGuard());
  // The dialog opened by the handler was closed with a press; the window
  // beneath sees the button held over another element.
  Move(Centre(L::kCheck), true);
  EXPECT_FALSE(skin->FindButton("Check")->Area.Pressed);
  EXPECT_EQ(At(Centre(L::kCheck)), test::kOver);
  Move(Centre(L::kCheck), false);
  EXPECT_EQ(clicks.size(), 1u);
  ClickAt(Centre(L::kCheck));
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(DispatchTest, OneShotElementIsDisarmedWhileItsHandlerRuns) {
  const PixelPoint p = Centre(L::kOnce);
  std::vector<SkinColour> seen;
  during = [&](TSkinButton*) {
    seen.push_back(At(p));
    if (seen.size() > 1) return;
    // A second quick click while the first handler still runs.
    Move(5, 5);
    ClickAt(p);
  };
  ClickAt(p);
  EXPECT_EQ(clicks, std::vector<std::string>{"Once"});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], test::kDisable);
  EXPECT_TRUE(skin->IsEnabled("Once"));
  during = nullptr;
  Move(5, 5);
  ClickAt(p);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(DispatchTest, RadioGroupRules) {
  skin->SetChecked("Radio1", true);
  EXPECT_TRUE(skin->IsChecked("Radio1"));
  EXPECT_EQ(At(Centre(L::kRadio[0])), test::kDown);
  skin->SetChecked("Radio2", true);
  EXPECT_FALSE(skin->IsChecked("Radio1"));
  EXPECT_TRUE(skin->IsChecked("Radio2"));
  EXPECT_EQ(At(Centre(L::kRadio[0])), test::kNormal);
  skin->SetChecked("Radio1", false);  // unchecked member: nothing changes
  EXPECT_TRUE(skin->IsChecked("Radio2"));
  skin->SetChecked("Radio2", false);  // the checked member: group left empty
  for (const char* r : {"Radio1", "Radio2", "Radio3"}) EXPECT_FALSE(skin->IsChecked(r));

  // Clicks: checking raises the callback, clicking the checked one does not.
  ClickAt(Centre(L::kRadio[2]));
  Move(5, 5);
  ClickAt(Centre(L::kRadio[2]));
  Move(5, 5);
  ClickAt(Centre(L::kRadio[0]));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Radio3", "Radio1"}));
  EXPECT_TRUE(skin->IsChecked("Radio1"));
  EXPECT_FALSE(skin->IsChecked("Radio3"));

  // A check box toggles and calls back each time.
  Move(5, 5);
  ClickAt(Centre(L::kCheck));
  EXPECT_TRUE(skin->IsChecked("Check"));
  Move(5, 5);
  ClickAt(Centre(L::kCheck));
  EXPECT_FALSE(skin->IsChecked("Check"));
  EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(DispatchTest, LeaveCheckClearsHoverWithin100Milliseconds) {
  const PixelPoint b = Centre(L::kButton);
  Move(b);
  ASSERT_EQ(At(b), test::kOver);
  ASSERT_TRUE(skin->LeaveTimerRunning());
  host.Advance(100);  // still over the image: nothing changes
  EXPECT_EQ(At(b), test::kOver);
  // The cursor leaves the window straight from the element.
  surface->leave.overImage = false;
  surface->leave.ownerUnderCursor = false;
  host.Advance(100);
  EXPECT_EQ(At(b), test::kNormal);
  EXPECT_FALSE(skin->IsPressed("Button"));
  EXPECT_FALSE(skin->LeaveTimerRunning());
  EXPECT_EQ(host.PendingTimers(), 0u);
}

TEST_F(DispatchTest, LeaveCheckWaitsWhileTheButtonIsHeld) {
  Move(Centre(L::kButton), true);
  surface->leave = {true, false, true, false};
  host.Advance(500);
  EXPECT_TRUE(skin->FindButton("Button")->Area.Captured);
  EXPECT_TRUE(skin->LeaveTimerRunning());
  surface->leave.buttonDown = false;
  host.Advance(100);
  EXPECT_FALSE(skin->FindButton("Button")->Area.Captured);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(DispatchTest, OneHoverChangeIsOnePresentOfTheChangedRectangles) {
  Move(5, 5);
  surface->presents = 0;
  Move(Centre(L::kButton));
  EXPECT_EQ(surface->presents, 1);
  EXPECT_EQ(surface->lastDirty, L::kButton);
  EXPECT_FALSE(surface->lastFull);
  Move(Centre(L::kButton).x + 1, Centre(L::kButton).y);  // nothing changes
  EXPECT_EQ(surface->presents, 1);
  Move(Centre(L::kOnce));  // one element loses, another gains the hover
  EXPECT_EQ(surface->presents, 2);
  EXPECT_EQ(surface->lastDirty, L::kButton.united(L::kOnce));
}

TEST_F(DispatchTest, SliderDragCallsBackOncePerNewValue) {
  TSkinButton& s = *skin->FindButton("Slider");
  ASSERT_TRUE(s.UseThumb);
  std::vector<int> values;
  during = [&](TSkinButton* b) { values.push_back(b->Position); };
  // Press on the thumb and sweep across the whole track, pixel by pixel.
  const PixelPoint thumb = Centre(s.ThumbRect());
  Move(thumb, true);
  for (int x = thumb.x; x <= L::kSlider.right + 10; ++x) Move(x, thumb.y, true);
  Move(L::kSlider.right + 10, thumb.y, false);
  EXPECT_EQ(values, (std::vector<int>{5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(s.Position, 10);
  // The thumb sits at the end of the track.
  EXPECT_EQ(s.ThumbRect().right, L::kSlider.right);
  for (int x = Centre(s.ThumbRect()).x; x >= L::kSlider.left - 10; x -= 3) Move(x, thumb.y, true);
  Move(L::kSlider.left - 10, thumb.y, false);
  EXPECT_EQ(values.back(), 0);
  EXPECT_EQ(values.size(), 16u);
}

TEST_F(DispatchTest, ClickOnTheTrackCommitsTheValueUnderTheMouse) {
  TSkinButton& s = *skin->FindButton("FillSlider");
  std::vector<int> values;
  during = [&](TSkinButton* b) { values.push_back(b->Position); };
  ClickAt({L::kFillSlider.right - 2, Centre(L::kFillSlider).y});
  EXPECT_EQ(values, std::vector<int>{3});
  EXPECT_EQ(s.Position, 3);
  Move(5, 5);
  ClickAt({L::kFillSlider.right - 2, Centre(L::kFillSlider).y});
  EXPECT_EQ(values.size(), 1u);  // same value: no callback
}

TEST_F(DispatchTest, SpinStepsAndStopsAtItsEnds) {
  TSkinButton& s = *skin->FindButton("Spin");
  const PixelPoint up{L::kSpin.right - 4, L::kSpin.top + 3};
  const PixelPoint down{L::kSpin.right - 4, L::kSpin.bottom - 3};
  ClickAt(up);
  Move(5, 5);
  ClickAt(up);
  EXPECT_EQ(s.SpinValue, 5);
  EXPECT_EQ(s.Caption, u"5");
  Move(5, 5);
  ClickAt(up);  // at the maximum: ignored, no callback
  EXPECT_EQ(s.SpinValue, 5);
  EXPECT_EQ(clicks.size(), 2u);
  Move(5, 5);
  ClickAt(down);
  EXPECT_EQ(s.SpinValue, 4);
  Move(5, 5);
  ClickAt({L::kSpin.left + 4, Centre(L::kSpin).y});  // the text part
  EXPECT_TRUE(s.TextClicked);
  EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(DispatchTest, BackgroundDragMovesTheFormAndNotifiesEachStep) {
  Move(5, 5, true);
  ASSERT_TRUE(skin->Dragging());
  Move(15, 8, true);
  Move(15, 8, true);  // no movement: no step
  Move(10, 20, true);
  EXPECT_EQ(surface->formMoved, (PixelPoint{5, 15}));
  EXPECT_EQ(surface->movedNotices, 2);
  Move(10, 20, false);
  EXPECT_FALSE(skin->Dragging());
  skin->SetDraggable(false);
  Move(5, 5, true);
  EXPECT_FALSE(skin->Dragging());
}

TEST_F(DispatchTest, SlantedEdgeLimitsTheHit) {
  // Left edge of the top row lies 12 pixels in; the bounding box does not count.
  ClickAt({L::kSlant.left + 3, L::kSlant.top + 1});
  EXPECT_TRUE(clicks.empty());
  ClickAt({L::kSlant.left + 14, L::kSlant.top + 1});
  EXPECT_EQ(clicks, std::vector<std::string>{"Slant"});
}

TEST_F(DispatchTest, PartnerAreaPressesItsOwner) {
  const PixelPoint part = Centre(L::kKeyPart);
  Move(part, true);
  EXPECT_TRUE(skin->FindButton("Key")->Area.Pressed);
  Move(part, false);
  EXPECT_EQ(clicks, std::vector<std::string>{"Key"});
  EXPECT_FALSE(skin->FindButton("KeyPart")->Visible);
}

TEST_F(DispatchTest, TruncatedCaptionShowsItsHintEvenWhenDisabled) {
  TSkinButton& b = *skin->FindButton("Long");
  ASSERT_TRUE(b.Truncated);
  skin->SetEnabled("Long", false);
  Move(Centre(L::kLongCaption));
  EXPECT_EQ(surface->hintText, b.Caption);
  EXPECT_EQ(surface->hintAt, (PixelPoint{Centre(L::kLongCaption).x, L::kLongCaption.top}));
  EXPECT_FALSE(surface->hintDownwards);
  Move(Centre(L::kLongCaption), true);  // hover for the hint, but never a press
  EXPECT_FALSE(b.Area.Pressed);
  Move(Centre(L::kLongCaption), false);
  Move(5, 5);
  EXPECT_FALSE(surface->hintShowing);

  // Near the top of the screen the balloon opens downwards below the element.
  surface->formTop = 0;
  Move(Centre(L::kLongCaption));
  EXPECT_TRUE(surface->hintDownwards);
  EXPECT_EQ(surface->hintAt.y, L::kLongCaption.bottom);

  // An explicit hint text wins over the caption.
  Move(5, 5);
  skin->SetHint("Button", u"Push me", true);
  Move(Centre(L::kButton));
  EXPECT_EQ(surface->hintText, u"Push me");
}

TEST_F(DispatchTest, RubberBandSelectsWhatIsInsideAndCtrlToggles) {
  skin->SetDraggable(true);
  skin->SetRubberBand(true);
  skin->SetSelectEnabled(true);
  skin->SetChecked("Radio3", true);
  // Band around the three radio elements' left two.
  Move(L::kRadio[0].left - 5, L::kRadio[0].top - 5, true);
  Move(L::kRadio[1].right + 2, L::kRadio[1].bottom + 5, true);
  ASSERT_TRUE(surface->band.has_value());
  EXPECT_EQ(surface->band->left, L::kRadio[0].left - 5);
  EXPECT_EQ(At(Centre(L::kRadio[0])), test::kOver);  // previewed as selected
  Move(L::kRadio[1].right + 2, L::kRadio[1].bottom + 5, false);
  EXPECT_TRUE(skin->IsChecked("Radio1"));
  EXPECT_TRUE(skin->IsChecked("Radio2"));
  EXPECT_FALSE(skin->IsChecked("Radio3"));  // outside, no Ctrl: unchecked
  EXPECT_EQ(clicks, std::vector<std::string>{"<selection>"});

  surface->ctrl = true;
  Move(L::kRadio[1].left - 5, L::kRadio[1].top - 5, true);
  Move(L::kRadio[2].right + 5, L::kRadio[2].bottom + 5, true);
  Move(L::kRadio[2].right + 5, L::kRadio[2].bottom + 5, false);
  EXPECT_TRUE(skin->IsChecked("Radio1"));   // outside, Ctrl: kept
  EXPECT_FALSE(skin->IsChecked("Radio2"));  // inside, Ctrl: toggled off
  EXPECT_TRUE(skin->IsChecked("Radio3"));
}

TEST_F(DispatchTest, DestroyingTheWindowFromItsHandlerStopsTheDispatch) {
  during = [&](TSkinButton*) { skin.reset(); };
  ClickAt(Centre(L::kButton));
  EXPECT_EQ(skin, nullptr);
  EXPECT_EQ(host.PendingTimers(), 0u);
}

}  // namespace
}  // namespace velkor
