// The colour picker: hue, saturation and value arithmetic and the panel
// and bar positions by tables, how typed channel values are read, and on
// the offscreen platform the number fields' clamping and key filter and
// the panel reporting each new colour of a drag once.
#include "skin/colour_picker.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <vector>

#include "qt_support.h"
#include "test_skins.h"

namespace velkor {
namespace {

using test::Rgb;

TEST(ColourRules, HsvRoundTripsThePrimariesAndGreys) {
  const std::pair<SkinColour, Hsv> cases[] = {
      {Rgb(255, 0, 0), {0, 255, 255}},   {Rgb(255, 255, 0), {60, 255, 255}},
      {Rgb(0, 255, 0), {120, 255, 255}}, {Rgb(0, 255, 255), {180, 255, 255}},
      {Rgb(0, 0, 255), {240, 255, 255}}, {Rgb(255, 0, 255), {300, 255, 255}},
      {Rgb(128, 128, 128), {0, 0, 128}}, {Rgb(0, 0, 0), {0, 0, 0}},
      {Rgb(255, 255, 255), {0, 0, 255}},
  };
  for (const auto& [colour, hsv] : cases) {
    EXPECT_EQ(HsvFromColour(colour), hsv) << std::hex << colour;
    EXPECT_EQ(ColourFromHsv(hsv), colour) << std::hex << colour;
  }
}

TEST(ColourRules, PanelAndBarPositions) {
  // 101 x 51 panel at hue 240: white at the top left, full blue at the top
  // right, black along the bottom; outside points count as the edge.
  EXPECT_EQ(PanelColourAt(240, {0, 0}, 101, 51), Rgb(255, 255, 255));
  EXPECT_EQ(PanelColourAt(240, {100, 0}, 101, 51), Rgb(0, 0, 255));
  EXPECT_EQ(PanelColourAt(240, {300, -9}, 101, 51), Rgb(0, 0, 255));
  EXPECT_EQ(PanelColourAt(240, {50, 50}, 101, 51), Rgb(0, 0, 0));
  EXPECT_EQ(PanelPointOf({240, 255, 255}, 101, 51), (PixelPoint{100, 0}));
  EXPECT_EQ(PanelPointOf({240, 0, 0}, 101, 51), (PixelPoint{0, 50}));
  EXPECT_EQ(HueAt(0, 360), 0);
  EXPECT_EQ(HueAt(359, 360), 359);
  EXPECT_EQ(HueAt(-5, 360), 0);
  EXPECT_EQ(HueAt(9999, 360), 359);
  for (int hue : {0, 120, 359}) EXPECT_EQ(HueAt(HueCoord(hue, 200), 200), hue) << hue;
}

TEST(ColourRules, TypedChannelValuesAreKeptWithinRange) {
  struct Case {
    std::u16string text;
    int value;
    std::optional<std::u16string> rewrite;
  };
  const Case cases[] = {
      {u"0", 0, {}},         {u"255", 255, {}},         {u"007", 7, {}}, {u"300", 255, u"255"},
      {u"256", 255, u"255"}, {u"abc", 0, u"0"},         {u"", 0, {}},    {u"-5", 0, u"0"},
      {u"1a", 0, u"0"},      {u"99999999999", 0, u"0"},
  };
  for (const Case& c : cases) {
    const ChannelEntry e = ReadChannelText(c.text);
    EXPECT_EQ(e.value, c.value) << Utf8FromUtf16(c.text);
    EXPECT_EQ(e.rewrite, c.rewrite) << Utf8FromUtf16(c.text);
  }
  EXPECT_TRUE(NumberFieldAccepts(u'7'));
  EXPECT_TRUE(NumberFieldAccepts(u'\b'));
  EXPECT_FALSE(NumberFieldAccepts(u'a'));
  EXPECT_FALSE(NumberFieldAccepts(u'-'));
}

class ColourPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picker = new ColourPicker(&owner);
    picker->Panel()->setGeometry(0, 0, 101, 51);
    picker->Bar()->setGeometry(110, 0, 12, 360);
    for (int c = 0; c < 3; ++c) picker->Edit(c)->setGeometry(0, 60 + 20 * c, 40, 18);
    owner.resize(200, 400);
    owner.show();
    picker->SetColour(Rgb(0, 0, 255));
    QObject::connect(picker, &ColourPicker::MouseColour,
                     [this](SkinColour c) { picked.push_back(c); });
    QObject::connect(picker, &ColourPicker::ChannelChanged,
                     [this](int channel, int value) { channels.emplace_back(channel, value); });
  }
  void Type(QWidget* w, const QString& text) {
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(w, &press);
    }
  }

  QApplication& app = test::App();  // before any widget
  QWidget owner;
  ColourPicker* picker = nullptr;
  std::vector<SkinColour> picked;
  std::vector<std::pair<int, int>> channels;
};

TEST_F(ColourPickerTest, FieldsKeepTypedValuesWithinRange) {
  TCenterEdit* red = picker->Edit(0);
  EXPECT_EQ(red->text(), QStringLiteral("0"));
  EXPECT_TRUE(red->alignment() & Qt::AlignHCenter);
  red->clear();
  Type(red, QStringLiteral("300"));
  EXPECT_EQ(red->text(), QStringLiteral("255"));
  EXPECT_EQ(channels.back(), std::make_pair(0, 255));
  EXPECT_EQ(picker->Colour(), Rgb(255, 0, 255));

  TCenterEdit* green = picker->Edit(1);
  green->clear();
  Type(green, QStringLiteral("4x2"));  // the letter never arrives
  EXPECT_EQ(green->text(), QStringLiteral("42"));
  green->setText(QStringLiteral("abc"));  // pasted
  EXPECT_EQ(green->text(), QStringLiteral("0"));
  EXPECT_EQ(channels.back(), std::make_pair(1, 0));
  EXPECT_TRUE(picked.empty());  // the fields are no mouse picks

  // Shown by the owner, or typed while disabled: nothing to report.
  const std::size_t reported = channels.size();
  picker->SetColour(Rgb(1, 2, 3));
  EXPECT_EQ(picker->Edit(2)->text(), QStringLiteral("3"));
  EXPECT_EQ(picker->Colour(), Rgb(1, 2, 3));
  green->setEnabled(false);
  green->setText(QStringLiteral("999"));
  EXPECT_EQ(green->text(), QStringLiteral("999"));
  EXPECT_EQ(channels.size(), reported);
  EXPECT_TRUE(picked.empty());
}

TEST_F(ColourPickerTest, DraggingOnThePanelReportsEachNewColourOnce) {
  QWidget* panel = picker->Panel();
  test::SendMouse(panel, QEvent::MouseButtonPress, 100, 0, true);  // the colour it shows
  test::MouseMove(panel, 100, 0, true);
  EXPECT_TRUE(picked.empty());
  test::MouseMove(panel, 0, 0, true);
  test::MouseMove(panel, 0, 0, true);
  test::MouseMove(panel, 100, 50, true);
  test::MouseMove(panel, 100, 90, true);  // below the panel: still black
  test::SendMouse(panel, QEvent::MouseButtonRelease, 100, 90, false);
  EXPECT_EQ(picked, (std::vector<SkinColour>{Rgb(255, 255, 255), Rgb(0, 0, 0)}));
  EXPECT_EQ(picker->Edit(0)->text(), QStringLiteral("0"));
  // A new hue from the bar is a pick of its own.
  picker->SetColour(Rgb(0, 0, 255));
  picked.clear();
  test::SendMouse(picker->Bar(), QEvent::MouseButtonPress, 6, 0, true);
  test::SendMouse(picker->Bar(), QEvent::MouseButtonRelease, 6, 0, false);
  EXPECT_EQ(picked, (std::vector<SkinColour>{Rgb(255, 0, 0)}));
  EXPECT_EQ(picker->Colour(), Rgb(255, 0, 0));
}

}  // namespace
}  // namespace velkor
