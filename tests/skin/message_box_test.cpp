// The skinned message box: which button closes it and with what result,
// the standard title, the failure result, and one skin per call.
#include "skin/message_box.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>

#include "core/texts/text_tables.h"
#include "qt_support.h"
#include "support/temp_dir.h"
#include "test_skins.h"

namespace velkor {
namespace {

PixelPoint Centre(const PixelRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void WriteMessageSkin(const std::string& folder, const std::string& file, bool question) {
  test::SkinMaker m(300, 160);
  m.Add("Caption Title", 0, 5, 300, 25);
  m.Add("Caption Message", 20, 40, 260, 50);
  m.Add("Caption Message1", 20, 95, 260, 20);
  m.Add("Ok", 40, 125, 90, 24);
  if (question) m.Add("Cancel", 170, 125, 90, 24);
  m.Add("Exit", 272, 6, 20, 18);
  Picture mask = test::Solid(300, 160, test::Rgb(0, 0, 0));
  test::Paint(mask, {0, 0, 4, 4}, test::kWhite);  // a cut corner
  m.mask = mask;
  ASSERT_TRUE(m.Write(folder, file));
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    Texts().ChooseTextList(kEnglish);
    SetSkinForegroundOverride(true);
    WriteMessageSkin(dir.path(), kMessageSkin, true);
    WriteMessageSkin(dir.path(), kMessageHintSkin, false);
    box.SetSkinFolder(dir.path());
    box.SetModalState(&modal);
  }
  void TearDown() override { SetSkinForegroundOverride(std::nullopt); }

  // Once the box runs, inspects it and clicks the named element.
  void ClickWhenShown(const std::string& name, std::function<void()> inspect = {}) {
    QTimer::singleShot(0, &box, [this, name, inspect] {
      ASSERT_NE(box.Skin(), nullptr);
      EXPECT_EQ(modal.Count(), 1);
      if (inspect) inspect();
      const TSkinButton* b = box.Skin()->FindButton(name);
      ASSERT_NE(b, nullptr);
      const PixelPoint p = Centre(b->Area.Rect);
      test::MouseMove(box.Image1, p.x, p.y);
      test::MouseClick(box.Image1, p.x, p.y);
    });
  }

  QApplication& app = test::App();  // before any widget
  test::TempDir dir;
  TFormHint box;
  ModalState modal;
};

TEST_F(MessageBoxTest, OkCancelAndExitCloseWithTheirResults) {
  ClickWhenShown("Ok", [this] {
    TSkin& s = *box.Skin();
    EXPECT_EQ(s.FindButton("Caption Title")->Caption, u"Warning!");  // the standard title
    EXPECT_EQ(s.FindButton("Caption Message")->Caption, u"Apply the changes?");
    EXPECT_EQ(s.FindButton("Ok")->Caption, u"OK");
    EXPECT_EQ(s.FindButton("Cancel")->Caption, u"CANCEL");
    EXPECT_FALSE(s.FindButton("Caption Message")->Enabled);
    EXPECT_EQ(s.FindButton("Caption Message")->Fonts[0].Size, 12);
    EXPECT_EQ(s.FindButton("Ok")->Fonts[1].Color, 0xC0C0C0u);
    EXPECT_FALSE(box.mask().contains(QPoint(1, 1)));  // shaped by the mask picture
    EXPECT_TRUE(box.mask().contains(QPoint(150, 80)));
  });
  EXPECT_EQ(box.ShowMessageBox(kMessageSkin, u"Apply the changes?", u"", u"note"), 1);
  EXPECT_EQ(modal.Count(), 0);
  EXPECT_EQ(box.Skin(), nullptr);

  ClickWhenShown("Cancel",
                 [this] { EXPECT_EQ(box.Skin()->FindButton("Caption Title")->Caption, u"Title"); });
  EXPECT_EQ(box.ShowMessageBox(kMessageSkin, u"m", u"Title", u""), 2);

  // A notice skin without "Cancel" closes with "Ok" or "Exit".
  ClickWhenShown("Exit");
  EXPECT_EQ(box.ShowMessageBox(kMessageHintSkin, u"Done.", u"", u""), 2);
  ClickWhenShown("Ok");
  EXPECT_EQ(box.ShowMessageBox(kMessageHintSkin, u"Done.", u"", u""), 1);

  // Two calls in a row leave one image and no skin behind.
  EXPECT_EQ(box.findChildren<SkinImage*>().size(), 1);
  EXPECT_EQ(box.Image1->Skin(), nullptr);
  EXPECT_EQ(modal.Count(), 0);
}

TEST_F(MessageBoxTest, MissingSkinAnswersTwoAtOnce) {
  SetSkinDiagnostics([](const std::string&) {});
  EXPECT_EQ(box.ShowMessageBox("skin_nothing.ini", u"m", u"", u""), 2);
  EXPECT_EQ(modal.Count(), 0);
  SetSkinDiagnostics(nullptr);
}

}  // namespace
}  // namespace velkor
