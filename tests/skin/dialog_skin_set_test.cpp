// The dialogs' parts of the generated set that the common contract checks
// do not reach: the macro manager's hidden geometry markers and the
// insert page laid over its options, and the pictures the macro manager
// loads by fixed name.
#include <gtest/gtest.h>

#include "core/skins/skin_contract_dialogs.h"
#include "skin/list_lines.h"
#include "skin/skin.h"

namespace velkor {
namespace {

const std::string kSkins = VELKOR_SKIN_SET_DIR "/skins";

const PixelRect& RectOf(const TSkin& skin, const char* name) {
  const TSkinButton* b = skin.FindButton(name);
  EXPECT_NE(b, nullptr) << name;
  static const PixelRect kNone{};
  return b ? b->SkinRect : kNone;
}

// The action list draws its columns from the markers: side by side from
// the list's left edge to its right edge, rows as high as the lines the
// macro list uses.
TEST(DialogSkinSetTest, ActionListColumnsSpanTheList) {
  const auto skin = TSkin::Load(kSkins, std::string(kSkinMacroManagerFile));
  ASSERT_NE(skin, nullptr);
  const PixelRect list = RectOf(*skin, "BUTTON_List_key_sequence_ex");
  int left = list.left;
  for (const char* column :
       {"BUTTON_List_key_sequence_ex_No", "BUTTON_List_key_sequence_ex_Device",
        "BUTTON_List_key_sequence_ex_Action", "BUTTON_List_key_sequence_ex_Key"}) {
    const PixelRect c = RectOf(*skin, column);
    EXPECT_EQ(c.left, left) << column;
    left = c.right;
  }
  EXPECT_EQ(left, list.right);
  const int row = RectOf(*skin, "BUTTON_List_key_sequence_ex_Key").height();
  EXPECT_EQ(row, ItemHeightFromSkin(*skin, "BUTTON_List_MacroName"));
  // Room for the device and action pictures in their columns.
  EXPECT_GE(row, kMacroListPictureSize);
  EXPECT_GE(RectOf(*skin, "BUTTON_List_key_sequence_ex_Device").width(), kMacroListPictureSize);
  EXPECT_GE(RectOf(*skin, "BUTTON_List_key_sequence_ex_Action").width(), kMacroListPictureSize);
  // Whole lines fit the lists.
  EXPECT_GE(list.height() / row, 10);
}

// Both insert pages, laid at "Page Insert Option", stay inside the
// manager and cover every playback option they stand in for.
TEST(DialogSkinSetTest, InsertPagesCoverThePlaybackOptions) {
  const auto manager = TSkin::Load(kSkins, std::string(kSkinMacroManagerFile));
  ASSERT_NE(manager, nullptr);
  const PixelRect at = RectOf(*manager, "Page Insert Option");
  for (std::string_view file : {kSkinMacroInsertFile, kSkinMacroInsertDelayFile}) {
    SCOPED_TRACE(std::string(file));
    const auto page = TSkin::Load(kSkins, std::string(file));
    ASSERT_NE(page, nullptr);
    const PixelRect laid{at.left, at.top, at.left + page->Width(), at.top + page->Height()};
    EXPECT_LE(laid.right, manager->Width());
    EXPECT_LE(laid.bottom, manager->Height());
    for (const char* option :
         {"BUTTON_LoopTimes", "Edit_Times", "Caption BUTTON_LoopTimes_Until_Release",
          "Caption Delay Time", "BUTTON_Delay_ON_FIXED", "Caption Edit Delay", "Record After",
          "Caption Record After"}) {
      const PixelRect r = RectOf(*manager, option);
      EXPECT_TRUE(r.left >= laid.left && r.right <= laid.right && r.top >= laid.top &&
                  r.bottom <= laid.bottom)
          << option;
    }
    // The list and the window's own buttons stay clear of it.
    for (const char* outside : {"BUTTON_List_key_sequence_ex", "Ok", "Cancel", "Exit"}) {
      EXPECT_TRUE(RectOf(*manager, outside).intersected(laid).empty()) << outside;
    }
  }
}

TEST(DialogSkinSetTest, MacroPicturesHaveTheirPlacesSize) {
  const auto manager = TSkin::Load(kSkins, std::string(kSkinMacroManagerFile));
  ASSERT_NE(manager, nullptr);
  for (auto [file, element] : {std::pair{kMacroRepeatEditPicture, "Edit_Times"},
                               {kMacroDelayEditPicture, "Edit_Fixed_Delay"}}) {
    const auto p = LoadBitmapFile(kSkins + "/" + std::string(file));
    ASSERT_TRUE(p) << file;
    EXPECT_EQ(p->width, RectOf(*manager, element).width()) << file;
    EXPECT_EQ(p->height, RectOf(*manager, element).height()) << file;
  }
  for (std::string_view file : kMacroListPictureFiles) {
    const auto p = LoadBitmapFile(kSkins + "/" + std::string(file));
    ASSERT_TRUE(p) << file;
    EXPECT_EQ(p->width, kMacroListPictureSize) << file;
    EXPECT_EQ(p->height, kMacroListPictureSize) << file;
  }
}

}  // namespace
}  // namespace velkor
