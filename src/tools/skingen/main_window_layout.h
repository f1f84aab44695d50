// The main window's frame geometry. The model pages (a later set) are
// drawn to fit kPageArea exactly: "Page Pos" is its top-left corner.
#pragma once

#include <QRect>

namespace velkor::skingen {

struct MainLayout {
  static constexpr int kWidth = 1152;
  static constexpr int kHeight = 704;
  static constexpr int kFooterTop = 632;
  static constexpr int kUpdateToolSize = 40;
  static constexpr int kTabWidth = 184;  // 176 wide with 8 between
  static constexpr QRect kTabBar{16, 112, 744, 48};
  static constexpr QRect kPageArea{16, 168, 744, 456};
  static constexpr QRect kSidePanel{776, 112, 360, 512};
  static constexpr QRect kSideInner{792, 128, 328, 480};
  static constexpr QRect Tab(int i) { return {24 + i * kTabWidth, 120, kTabWidth - 8, 32}; }
};

}  // namespace velkor::skingen
