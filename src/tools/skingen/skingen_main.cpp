// skingen: writes the default skin set.
//
//   skingen OUTPUT
//
// OUTPUT receives "skins/" (the skin folder), "Icon.ico" and
// "IconUnplug.ico" (the tray pictures, beside the programs) and
// "icons/hicolor/" (the desktop's icon theme). The same sources always
// give the same bytes: no time stamps, fixed JPEG quality.
#include <QGuiApplication>
#include <chrono>
#include <cstdio>

#include "tools/skingen/output.h"
#include "tools/skingen/skin_set.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: skingen OUTPUT\n", stderr);
    return 2;
  }
  // Pictures only: no display is needed or wanted at build time.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const auto start = std::chrono::steady_clock::now();
  velkor::skingen::Output out(argv[1]);
  if (!velkor::skingen::GenerateSkinSet(out)) return 1;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  std::printf("skingen: %d files, %llu bytes in %lld ms\n", out.FilesWritten(),
              static_cast<unsigned long long>(out.BytesWritten()), static_cast<long long>(ms));
  return 0;
}
