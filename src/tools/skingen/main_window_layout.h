// The main window's frame geometry. The model pages (a later set) are
// drawn to fit kPageArea exactly: "Page Pos" is its top-left corner.
#pragma once

#include <QRect>

namespace velkor::skingen {

struct MainLayout {
  static constexpr int kWidth = 1152;
  static constexpr int kHeight = 700;
  static constexpr int kFooterTop = 636;
  static constexpr int kUpdateToolSize = 40;
  static constexpr int kTabWidth = 184;
  static constexpr QRect kTabBar{16, 112, 4 * kTabWidth + 8, 44};
  static constexpr QRect kPageArea{16, 164, 744, 460};
  static constexpr QRect kSidePanel{776, 112, 360, 512};
  static constexpr QRect kSideInner{792, 128, 328, 480};
  static constexpr QRect Tab(int i) { return {20 + i * kTabWidth, 116, kTabWidth, 36}; }
};

}  // namespace velkor::skingen
