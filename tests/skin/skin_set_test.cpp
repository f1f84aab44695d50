// The generated default skin set against the contract: every file loads
// with the real engine, holds each of its names once and nothing else,
// has state pictures and a mask of its own size, elements that do not
// cover each other and fixed captions that fit in every language; the
// engine's own pictures and the icons are usable; the windows look up
// only names the contract has; and a second generation writes the same
// bytes.
#include <gtest/gtest.h>

#include <QImageReader>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/skins/skin_contract.h"
#include "core/texts/text_tables.h"
#include "core/util/files.h"
#include "core/util/ini.h"
#include "qt_support.h"
#include "skin/message_box.h"
#include "skin/qt_text_renderer.h"
#include "skin/scroll_bar_picture.h"
#include "skin/skin.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

const std::string kSkins = VELKOR_SKIN_SET_DIR "/skins";

std::unique_ptr<TSkin> LoadSet(std::string_view file) {
  return TSkin::Load(kSkins, std::string(file));
}

TEST(SkinSetTest, EveryFileHoldsExactlyItsContractNames) {
  for (const SkinFileSpec& spec : SkinContract()) {
    SCOPED_TRACE(std::string(spec.file));
    const auto skin = LoadSet(spec.file);
    ASSERT_NE(skin, nullptr);
    for (const SkinElementSpec& e : spec.elements) {
      int count = 0;
      for (const auto& b : skin->Buttons()) count += b->Name == e.name;
      EXPECT_EQ(count, e.omitted ? 0 : 1) << e.name;
    }
    for (const auto& b : skin->Buttons()) {
      EXPECT_NE(FindSkinElementSpec(spec, b->Name), nullptr)
          << b->Name << " is not in the contract";
    }
  }
}

TEST(SkinSetTest, StatePicturesAndMaskHaveTheWindowsSize) {
  for (const SkinFileSpec& spec : SkinContract()) {
    SCOPED_TRACE(std::string(spec.file));
    const auto ini = IniFile::Load(kSkins + "/" + std::string(spec.file));
    ASSERT_TRUE(ini);
    const SkinDescription d = ReadSkinDescription(*ini);
    // Picture names are relative to the file's folder, with backslashes
    // (a model's page names its family's picture folder "..\\Mice\\...").
    const std::string file(spec.file);
    const std::string folder = kSkins + "/" + file.substr(0, file.rfind('/') + 1);
    auto pathOf = [&folder](std::string name) {
      for (char& c : name) {
        if (c == '\\') c = '/';
      }
      return folder + name;
    };
    const auto normal = LoadBitmapFile(pathOf(d.normal));
    ASSERT_TRUE(normal);
    // Every state is drawn, so no element falls back to "Normal".
    for (const std::string& name : {d.over, d.down, d.disable, d.hide, d.mask}) {
      ASSERT_FALSE(name.empty());
      const auto p = LoadBitmapFile(pathOf(name));
      ASSERT_TRUE(p) << name;
      EXPECT_EQ(p->width, normal->width) << name;
      EXPECT_EQ(p->height, normal->height) << name;
    }
    // The mask cuts the rounded corners and keeps the middle.
    const auto runs = RegionFromBitmapFile(pathOf(d.mask), 0xFFFFFF);
    ASSERT_TRUE(runs);
    ASSERT_FALSE(runs->empty());
    EXPECT_GT(runs->front().x0, 0);
    bool middleRowWhole = false;
    for (const RegionRect& r : *runs) {
      if (r.y0 <= normal->height / 2 && r.y1 > normal->height / 2) {
        middleRowWhole = r.x0 == 0 && r.x1 == normal->width;
      }
    }
    EXPECT_TRUE(middleRowWhole);
  }
}

// A caption element is disabled and shows the disabled picture at its
// place; an element under it would show there faded.
TEST(SkinSetTest, ElementsDoNotCoverEachOther) {
  for (const SkinFileSpec& spec : SkinContract()) {
    SCOPED_TRACE(std::string(spec.file));
    const auto skin = LoadSet(spec.file);
    ASSERT_NE(skin, nullptr);
    const auto& buttons = skin->Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const PixelRect& a = buttons[i]->SkinRect;
      EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= skin->Width() &&
                  a.bottom <= skin->Height())
          << buttons[i]->Name;
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        EXPECT_TRUE(a.intersected(buttons[j]->SkinRect).empty())
            << buttons[i]->Name << " / " << buttons[j]->Name;
      }
    }
  }
}

// Around an element, every state picture shows the same window: what an
// element's look leaves outside its rectangle stays on screen when the
// element shows another state (hidden, hovered) and turns into a ghost
// outline.
TEST(SkinSetTest, NoStateShowsOutsideItsElement) {
  // Wider than the reach of a JPEG block, so a block that straddles an
  // element's edge is caught.
  constexpr int kRing = 8;
  for (const SkinFileSpec& spec : SkinContract()) {
    SCOPED_TRACE(std::string(spec.file));
    const auto skin = LoadSet(spec.file);
    ASSERT_NE(skin, nullptr);
    const Picture normal = *skin->StatePictureOf(SkinState::Normal);
    auto insideAny = [&](int x, int y) {
      for (const auto& b : skin->Buttons()) {
        const PixelRect& r = b->SkinRect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
      }
      return false;
    };
    for (SkinState state :
         {SkinState::Over, SkinState::Down, SkinState::Disable, SkinState::Hide}) {
      const Picture other = *skin->StatePictureOf(state);
      for (const auto& b : skin->Buttons()) {
        const PixelRect ring = {b->SkinRect.left - kRing, b->SkinRect.top - kRing,
                                b->SkinRect.right + kRing, b->SkinRect.bottom + kRing};
        int worst = 0;
        for (int y = std::max(ring.top, 0); y < std::min(ring.bottom, normal.height); ++y) {
          for (int x = std::max(ring.left, 0); x < std::min(ring.right, normal.width); ++x) {
            if (insideAny(x, y)) continue;
            const SkinColour a = normal.pixel(x, y), c = other.pixel(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
              worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                               static_cast<int>((c >> shift) & 0xFF)));
            }
          }
        }
        EXPECT_EQ(worst, 0) << b->Name << " in state " << static_cast<int>(state);
      }
    }
  }
}

// The longest fixed caption of every element, in every language, at the
// size the window draws it, fits its caption rectangle: on one line, or
// for a wrapping caption within the rectangle's height.
TEST(SkinSetTest, FixedCaptionsFitInEveryLanguage) {
  test::App();
  QtTextRenderer renderer;
  for (const SkinFileSpec& spec : SkinContract()) {
    const auto skin = LoadSet(spec.file);
    ASSERT_NE(skin, nullptr);
    for (const SkinElementSpec& e : spec.elements) {
      if (e.textId < 0 || e.omitted) continue;
      const TSkinButton* b = skin->FindButton(std::string(e.name));
      ASSERT_NE(b, nullptr) << e.name;
      TSkinFont font;
      font.Size = e.pointSize;
      font.Style = e.bold ? kFontBold : 0;
      // The engine indents left- and right-aligned captions by 4 pixels;
      // keep as much clear at the far end too.
      const int room = b->CaptionRect.width() - 8;
      for (int lang = 0; lang < kLanguageCount; ++lang) {
        WideText text = TextList(lang)[e.textId];
        // A profile entry's label carries its number after the text.
        if (e.name.ends_with("_1")) text += u" 5";
        // A wrapping caption may take more lines, as many as its height holds.
        const SkinTextSize m =
            renderer.Measure(text, {}, font, room, e.wrap ? kTextWordBreak : kTextSingleLine);
        EXPECT_LE(m.width, room) << spec.file << " \"" << e.name << "\" in language " << lang;
        if (e.wrap) {
          EXPECT_LE(m.height, b->CaptionRect.height())
              << spec.file << " \"" << e.name << "\" in language " << lang;
        }
      }
    }
  }
}

TEST(SkinSetTest, EnginePicturesAndIconsAreUsable) {
  test::App();
  EXPECT_NE(LoadScrollBarPicture(kSkins + "/" + kScrollBarPictureFile), nullptr);
  for (int i = 0; i < 8; ++i) {
    const auto thumb = LoadBitmapFile(kSkins + "/" + kThumbFiles[i]);
    ASSERT_TRUE(thumb) << kThumbFiles[i];
    // The thumb's body is not its key colour, or nothing would be drawn.
    EXPECT_NE(ThumbKeyColour(&*thumb, i), thumb->pixel(thumb->width / 2, thumb->height / 2));
  }
  // The update element's picture sets have the element's size.
  const auto main = LoadSet(kSkinMainFile);
  ASSERT_NE(main, nullptr);
  const PixelRect tool = main->FindButton("Update Tool")->SkinRect;
  for (const char* stem : {"Main_UpdateToolButton", "Main_UpdateToolButton-1"}) {
    for (const char* state : {"_normal.bmp", "_over.bmp", "_down.bmp"}) {
      const auto p = LoadBitmapFile(kSkins + "/" + stem + state);
      ASSERT_TRUE(p) << stem << state;
      EXPECT_EQ(p->width, tool.width());
      EXPECT_EQ(p->height, tool.height());
    }
  }
  // The tray pictures read at tray size and differ in shape, not only in
  // colour: the unplugged one is hollow.
  QImage plugged, unplugged;
  for (auto [file, image] : {std::pair{"/Icon.ico", &plugged}, {"/IconUnplug.ico", &unplugged}}) {
    QImageReader reader(QString::fromStdString(VELKOR_SKIN_SET_DIR + std::string(file)));
    ASSERT_GE(reader.imageCount(), 2) << file;
    ASSERT_TRUE(reader.read(image)) << file;
    EXPECT_EQ(image->width(), 16);  // the first entry is the tray's size
  }
  EXPECT_GT(qAlpha(plugged.pixel(8, 4)), 200);
  EXPECT_LT(qAlpha(unplugged.pixel(8, 4)), 50);
}

// The message box looks up only names of its files' contract.
TEST(SkinSetTest, MessageBoxLooksUpOnlyContractNames) {
  test::App();
  Texts().ChooseTextList(kEnglish);
  SetSkinForegroundOverride(true);
  for (std::string_view file : {kSkinMessageFile, kSkinMessageHintFile}) {
    std::set<std::string> looked;
    SetSkinLookupObserver([&](const std::string& name) { looked.insert(name); });
    TFormHint box;
    box.SetSkinFolder(kSkins);
    QTimer::singleShot(0, &box, [&box] {
      const TSkinButton* ok = box.Skin()->FindButton("Ok");
      ASSERT_NE(ok, nullptr);
      const int x = (ok->Area.Rect.left + ok->Area.Rect.right) / 2;
      const int y = (ok->Area.Rect.top + ok->Area.Rect.bottom) / 2;
      test::MouseMove(box.Image1, x, y);
      test::MouseClick(box.Image1, x, y);
    });
    EXPECT_EQ(box.ShowMessageBox(std::string(file), u"message", u"", u"note"), 1) << file;
    SetSkinLookupObserver(nullptr);
    const SkinFileSpec* spec = FindSkinFileSpec(file);
    ASSERT_NE(spec, nullptr);
    EXPECT_FALSE(looked.empty());
    for (const std::string& name : looked) {
      if (name == "Ok") continue;  // the test's own lookup
      EXPECT_NE(FindSkinElementSpec(*spec, name), nullptr) << file << " looks up " << name;
    }
  }
  SetSkinForegroundOverride(std::nullopt);
}

std::map<std::string, Bytes> FilesBelow(const std::string& root) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    files[std::filesystem::relative(entry.path(), root).string()] =
        ReadWholeFile(entry.path().string()).value_or(Bytes{});
  }
  return files;
}

// A rebuild writes the same bytes: no time stamps, fixed encoder settings.
TEST(SkinSetTest, GenerationIsByteIdentical) {
  test::TempDir dir;
  const std::string command = std::string(VELKOR_SKINGEN) + " " + dir.path() + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto again = FilesBelow(dir.path());
  auto built = FilesBelow(VELKOR_SKIN_SET_DIR "/skins");
  EXPECT_GT(built.size(), 30u);
  for (const auto& [name, bytes] : built) {
    const auto it = again.find("skins/" + name);
    ASSERT_NE(it, again.end()) << name;
    EXPECT_TRUE(it->second == bytes) << name;
  }
  for (const char* icon : {"Icon.ico", "IconUnplug.ico", "icons/hicolor/16x16/apps/velkor.png"}) {
    EXPECT_TRUE(again.at(icon) ==
                ReadWholeFile(std::string(VELKOR_SKIN_SET_DIR) + "/" + icon).value_or(Bytes{}))
        << icon;
  }
}

}  // namespace
}  // namespace velkor
