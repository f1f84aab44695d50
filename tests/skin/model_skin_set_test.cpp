// The model folders of the generated default set: each model has its
// folder with the files its pages, keyboard picture and calibration window
// need, a device picture of the main window's box, the calibration
// button's views, a keyboard picture whose tint keeps the legends white,
// and a set small enough to install (captions are checked with every
// other file of the set).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/models/model_info.h"
#include "core/skins/skin_contract_models.h"
#include "core/texts/text_tables.h"
#include "core/util/picture.h"
#include "qt_support.h"
#include "skin/qt_text_renderer.h"
#include "skin/skin.h"

namespace velkor {
namespace {

const std::string kSkins = VELKOR_SKIN_SET_DIR "/skins";

SkinColour Rgb(int r, int g, int b) {
  return static_cast<SkinColour>(r) | (static_cast<SkinColour>(g) << 8) |
         (static_cast<SkinColour>(b) << 16);
}

bool IsWhite(SkinColour c) {
  return (c & 0xFF) >= 230 && ((c >> 8) & 0xFF) >= 230 && ((c >> 16) & 0xFF) >= 230;
}

TEST(ModelSkinSetTest, EveryModelFolderHoldsTheFilesOfItsPagesAndWindows) {
  for (const ModelInfo& m : AllModels()) {
    SCOPED_TRACE(std::string(m.code));
    const std::string folder = kSkins + "/" + std::string(m.fileCode) + "/";
    std::vector<std::string> files;
    for (int page : m.pages) {
      if (page == kPagePerformance) files.emplace_back(kSkinPerformanceFile);
      if (page == kPageBacklight) files.emplace_back(kSkinBacklightFile);
      if (page == kPageAssignment) files.emplace_back(kSkinAssignmentFile);
    }
    if (m.keyboardPicture) files.emplace_back(kSkinKeyboardFile);
    if (m.calibrationWindow) files.emplace_back(kSkinCalibrationFile);
    for (const std::string& f : files) {
      EXPECT_TRUE(std::filesystem::exists(folder + f)) << f;
      EXPECT_NE(FindSkinFileSpec(std::string(m.fileCode) + "/" + f), nullptr) << f;
    }
    // Files of pages the model does not have would be dead weight.
    for (std::string_view f : {kSkinBacklightFile, kSkinKeyboardFile, kSkinCalibrationFile}) {
      const bool wanted = std::find(files.begin(), files.end(), f) != files.end();
      EXPECT_EQ(std::filesystem::exists(folder + std::string(f)), wanted) << f;
    }
  }
  // The wheel device's folder carries its file code.
  EXPECT_TRUE(std::filesystem::exists(kSkins + "/V655/skin_assignment.ini"));
  EXPECT_FALSE(std::filesystem::exists(kSkins + "/V650"));
}

TEST(ModelSkinSetTest, PagesFillThePageAreaAndTheKeyboardPictureFitsItsPlace) {
  const auto main = TSkin::Load(kSkins, std::string(kSkinMainFile));
  ASSERT_NE(main, nullptr);
  const PixelRect area = main->FindButton("Page Pos")->SkinRect;
  for (const ModelSkinFile& f : ModelSkinFiles()) {
    if (f.layout == ModelSkinLayout::KeyboardPicture || f.layout == ModelSkinLayout::Calibration)
      continue;
    const auto page = TSkin::Load(kSkins, f.file);
    ASSERT_NE(page, nullptr) << f.file;
    EXPECT_EQ(page->Width(), area.width()) << f.file;
    EXPECT_EQ(page->Height(), area.height()) << f.file;
    if (f.layout != ModelSkinLayout::KeyboardBacklight) continue;
    // The picture sits at "Keyboard Pos" and covers no control of any of
    // its model's pages (it shows over all of them).
    const auto picture = TSkin::Load(kSkins, std::string(f.model) + "/skin_keyboard.ini");
    ASSERT_NE(picture, nullptr);
    const PixelRect pos = page->FindButton("Keyboard Pos")->SkinRect;
    EXPECT_EQ(pos.width(), picture->Width());
    EXPECT_EQ(pos.height(), picture->Height());
    for (const char* other :
         {"skin_performance.ini", "skin_backlight.ini", "skin_assignment.ini"}) {
      const auto sibling = TSkin::Load(kSkins, std::string(f.model) + "/" + other);
      ASSERT_NE(sibling, nullptr);
      for (const auto& b : sibling->Buttons()) {
        if (b->Name == "Keyboard Pos") continue;
        EXPECT_TRUE(b->SkinRect.intersected(pos).empty()) << other << " " << b->Name;
      }
    }
  }
}

// Tinting a key colours its cap and leaves its legend white.
TEST(ModelSkinSetTest, TintedKeysKeepWhiteLegends) {
  const auto skin = TSkin::Load(kSkins, "Q420/skin_keyboard.ini");
  ASSERT_NE(skin, nullptr);
  ASSERT_NE(skin->ColorMaskPicture(), nullptr);
  const Picture normal = *skin->StatePictureOf(SkinState::Normal);
  const SkinColour red = Rgb(255, 0, 0);
  std::vector<std::string> names(KeyboardKeyNames().begin(), KeyboardKeyNames().end());
  names.emplace_back(kKeyEnterPartner);
  for (std::string_view led : KeyboardIndicatorNames()) names.emplace_back(led);
  for (const std::string& name : names) {
    skin->SetColorMaskButton(name, 120);
    skin->SetButtonColor(name, red, 120, false);
  }
  const Picture& tinted = skin->Composite();
  for (const std::string& name : names) {
    const TSkinButton* b = skin->FindButton(name);
    ASSERT_NE(b, nullptr) << name;
    const PixelRect& r = b->SkinRect;
    int legend = 0, reddened = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        const SkinColour before = normal.pixel(x, y), after = tinted.pixel(x, y);
        if (IsWhite(before)) {
          ++legend;
          EXPECT_TRUE(IsWhite(after)) << name << " at " << x << "," << y;
        } else if ((after & 0xFF) > (before & 0xFF) + 40) {
          ++reddened;
        }
      }
    }
    // Most of the cap takes the colour.
    EXPECT_GT(reddened, r.width() * r.height() / 2) << name;
    const bool blank =
        name == "KEY_SPACE" || name == kKeyEnterPartner || name.starts_with("STATE_");
    if (!blank) {
      EXPECT_GT(legend, 0) << name;
    }
  }
}

TEST(ModelSkinSetTest, DevicePicturesAndCalibrationViewsHaveTheirBoxesSize) {
  const auto main = TSkin::Load(kSkins, std::string(kSkinMainFile));
  ASSERT_NE(main, nullptr);
  const PixelRect box = main->FindButton("Device Image")->SkinRect;
  for (const ModelInfo& m : AllModels()) {
    const std::string folder = kSkins + "/" + std::string(m.fileCode) + "/";
    const auto picture = LoadBitmapFile(folder + std::string(kDeviceImageFile));
    ASSERT_TRUE(picture) << m.code;
    EXPECT_EQ(picture->width, box.width()) << m.code;
    EXPECT_EQ(picture->height, box.height()) << m.code;
    if (!m.calibrationWindow) continue;
    const auto window = TSkin::Load(kSkins, std::string(m.fileCode) + "/skin_calibration.ini");
    ASSERT_NE(window, nullptr);
    const PixelRect action = window->FindButton("ACTION IMAGE")->SkinRect;
    for (const char* view : {"P1", "P2", "P3", "P3Fail"}) {
      for (const char* state : {"_normal.bmp", "_over.bmp", "_down.bmp"}) {
        const std::string name = folder + "SurfaceCalibrationBtn" + view + state;
        const auto p = LoadBitmapFile(name);
        ASSERT_TRUE(p) << name;
        EXPECT_EQ(p->width, action.width()) << name;
        EXPECT_EQ(p->height, action.height()) << name;
      }
    }
  }
}

TEST(ModelSkinSetTest, TheWholeSetStaysWithinItsInstalledSize) {
  constexpr std::uintmax_t kBudget = 40u * 1024 * 1024;
  std::uintmax_t total = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSkins)) {
    if (entry.is_regular_file()) total += entry.file_size();
  }
  EXPECT_LE(total, kBudget);
}

}  // namespace
}  // namespace velkor
