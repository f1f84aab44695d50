// State pictures kept as their differences from the normal picture: every
// span drawn from them is what the whole picture gives, and the main
// window's states cost a small part of a whole picture.
#include "skin/state_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "skin/skin.h"
#include "skin/skin_pixels.h"
#include "support/filled_picture.h"

namespace velkor {
namespace {

using test::Filled;

std::uint32_t Background(int x, int y) { return static_cast<std::uint32_t>(x * 7 + y * 131); }

TEST(StatePicture, SpansComeOutAsFromTheWholePicture) {
  const Picture normal = Filled(97, 61, Background);
  struct Case {
    const char* what;
    std::function<std::uint32_t(int, int)> state;
    int width, height;
    bool sparse;
  };
  const Case cases[] = {
      {"the same picture", Background, 97, 61, true},
      {"two elements",
       [](int x, int y) {
         const bool a = x >= 10 && x < 30 && y >= 5 && y < 20;
         const bool b = x >= 60 && x < 96 && y >= 40 && y < 61;
         return a || b ? 0xFF00FFu - static_cast<std::uint32_t>(x) : Background(x, y);
       },
       97, 61, true},
      {"single pixels two apart",
       [](int x, int y) { return x % 3 == 0 && y == 7 ? 0x123456u : Background(x, y); }, 97, 61,
       true},
      {"changed everywhere", [](int x, int y) { return Background(x, y) ^ 0x10u; }, 97, 61, false},
      {"another size", Background, 50, 61, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture state = Filled(c.width, c.height, c.state);
    const StatePicture kept(normal, state);
    EXPECT_EQ(kept.Sparse(), c.sparse);
    EXPECT_EQ(kept.Whole(normal).rgb, state.rgb);
    // Spans in and across elements, out of range at both ends, and slanted.
    const PixelRect rects[] = {{0, 0, 97, 61}, {8, 3, 33, 22}, {-5, -5, 12, 8}, {55, 35, 200, 90}};
    for (const PixelRect& r : rects) {
      Picture fromKept = Filled(97, 61, [](int, int) { return 0u; });
      Picture fromWhole = fromKept;
      CopyArea(fromKept, StateSource(normal, kept), r);
      CopyArea(fromWhole, state, r);
      EXPECT_EQ(fromKept.rgb, fromWhole.rgb) << r.left << "," << r.top;
      CopySlantedArea(fromKept, StateSource(normal, kept), r, -4, 6);
      CopySlantedArea(fromWhole, state, r, -4, 6);
      EXPECT_EQ(fromKept.rgb, fromWhole.rgb) << "slanted " << r.left << "," << r.top;
    }
  }
}

// Rows drawn on and put back, with the normal picture changed in those
// rows too, give what a state picture made afresh from the new pictures
// gives: its pixels, sparse or whole as it would be, and its size.
TEST(StatePicture, ReplacedRowsMatchAFreshPicture) {
  const Picture normal = Filled(97, 61, Background);
  auto element = [](int x, int y) { return x >= 10 && x < 30 && y >= 5 && y < 20; };
  const Picture state =
      Filled(97, 61, [&](int x, int y) { return element(x, y) ? 0x0000FFu : Background(x, y); });
  struct Case {
    const char* what;
    int top, bottom;  // the band
    PixelRect drawn;  // on the state's band and the normal picture
    bool packedFirst;
  };
  const Case cases[] = {
      {"an element's rows", 5, 20, {12, 5, 25, 20}, false},
      {"packed before", 5, 20, {12, 5, 25, 20}, true},
      {"from the top, cut at the bottom", 0, 70, {0, 50, 97, 61}, false},
      {"rows made all different", 0, 61, {0, 0, 97, 61}, false},
      {"no rows", 30, 30, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StatePicture kept(normal, state);
    if (c.packedFirst) kept.Pack();
    Picture rows = kept.Rows(normal, c.top, c.bottom);
    ASSERT_EQ(rows.height, std::min(c.bottom, 61) - c.top);
    // The state is drawn on; the normal picture changes under it (every
    // other pixel), in those rows alone.
    Picture newNormal = normal;
    Picture newState = state;
    for (int y = c.drawn.top; y < c.drawn.bottom; ++y) {
      for (int x = c.drawn.left; x < c.drawn.right; ++x) {
        const std::uint32_t colour = 0x00FF00u + static_cast<std::uint32_t>(x);
        rows.setPixel(x, y - c.top, colour);
        newState.setPixel(x, y, colour);
        if (x % 2 == 0) newNormal.setPixel(x, y, colour);
      }
    }
    kept.ReplaceRows(newNormal, rows, c.top);
    const StatePicture fresh(newNormal, newState);
    EXPECT_EQ(kept.Whole(newNormal).rgb, newState.rgb);
    EXPECT_EQ(kept.Sparse(), fresh.Sparse());
    EXPECT_EQ(kept.StoredBytes(), fresh.StoredBytes());
  }
}

// A packed state picture, sparse or whole, draws as it did before it was
// packed, and packs again after use.
TEST(StatePicture, PackedDrawsAsBefore) {
  const Picture normal = Filled(97, 61, [](int x, int) { return x < 50 ? 0x202020u : 0x404040u; });
  const Picture states[] = {
      Filled(97, 61,
             [](int x, int y) {
               return x >= 10 && x < 30 && y >= 5 && y < 20 ? 0x0000FFu
                                                            : (x < 50 ? 0x202020u : 0x404040u);
             }),
      Filled(97, 61, [](int x, int) { return x < 70 ? 0x00FF00u : 0x123456u; }),
  };
  for (const Picture& state : states) {
    StatePicture kept(normal, state);
    SCOPED_TRACE(kept.Sparse() ? "sparse" : "whole");
    for (int round = 0; round < 2; ++round) {
      kept.Pack();
      EXPECT_TRUE(kept.Packed());
      EXPECT_LT(kept.StoredBytes(), state.rgb.size() / 4);
      Picture drawn = Filled(97, 61, [](int, int) { return 0u; });
      CopyArea(drawn, StateSource(normal, kept), {5, 3, 90, 40});
      EXPECT_FALSE(kept.Packed());
      Picture expected = Filled(97, 61, [](int, int) { return 0u; });
      CopyArea(expected, state, {5, 3, 90, 40});
      EXPECT_EQ(drawn.rgb, expected.rgb);
      kept.Pack();
      EXPECT_EQ(kept.Whole(normal).rgb, state.rgb);
    }
  }
}

// The generated main window's four state pictures, kept as differences,
// hold less than one whole picture.
TEST(StatePicture, MainWindowStatesCostLessThanOneWholePicture) {
  const auto skin = TSkin::Load(VELKOR_SKIN_SET_DIR "/skins", "skin_main.ini");
  ASSERT_NE(skin, nullptr);
  const std::size_t whole = static_cast<std::size_t>(skin->Width()) * skin->Height() * 3;
  EXPECT_LT(skin->StatePictureBytes(), whole);
}

// A parked composite comes back exactly as it was, and drawing on it,
// including a new normal picture under an element, gives what drawing on
// a composite that never parked gives.
TEST(StatePicture, ParkedCompositeComesBackAsItWas) {
  const std::string folder = VELKOR_SKIN_SET_DIR "/skins";
  const auto parking = TSkin::Load(folder, "skin_main.ini");
  const auto staying = TSkin::Load(folder, "skin_main.ini");
  ASSERT_NE(parking, nullptr);
  ASSERT_NE(staying, nullptr);
  const std::function<void(TSkin&)> steps[] = {
      [](TSkin& s) { s.SetEnabled("Light Sync", false); },
      [](TSkin& s) { s.SetCaption("Light Sync", u"Sync"); },
      [&folder](TSkin& s) {
        s.SetButtonBitmaps("Update Tool", folder, "Main_UpdateToolButton-1_normal.bmp",
                           "Main_UpdateToolButton-1_over.bmp", "Main_UpdateToolButton-1_down.bmp",
                           "", false);
      },
      [](TSkin& s) { s.SetEnabled("Light Sync", true); },
  };
  for (const auto& step : steps) {
    const Picture before = parking->Composite();
    parking->ParkComposite();
    EXPECT_TRUE(parking->CompositeParked());
    EXPECT_EQ(parking->Width(), before.width);
    EXPECT_EQ(parking->Composite().rgb, before.rgb);
    EXPECT_FALSE(parking->CompositeParked());
    parking->ParkComposite();
    step(*parking);
    step(*staying);
    EXPECT_EQ(parking->Composite().rgb, staying->Composite().rgb);
  }
}

}  // namespace
}  // namespace velkor
