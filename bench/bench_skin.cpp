// Skinned window speed on a 1000 x 700 skin with 120 elements:
//  - SkinFullBuild: reading the file and its pictures, building the window
//    on a form, setting every caption and drawing everything once;
//  - SkinHoverChange: one mouse move that takes the hover from one element
//    to another (dispatch, drawing both, presenting);
//  - SkinHoverChangeShown: the same including the widget's repaint;
//  - SkinShowParked: a page switch's share of the skin: a window parked
//    out of sight (composite as its difference, pictures packed) comes
//    back whole and draws one hover;
//  - SkinListHoverLine: one mouse move that takes the hover from one line
//    of a 50-line owner-drawn list to another, both lines repainted.
// Runs on the offscreen Qt platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/util/files.h"
#include "skin/bitmap_writer.h"
#include "skin/skin_list.h"
#include "skin/skin_window.h"

namespace {

constexpr int kWidth = 1000, kHeight = 700;
constexpr int kCols = 10, kRows = 12;

QApplication& App() {
  static QApplication* app = [] {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_skin";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

velkor::Picture StatePicture(std::uint32_t element, std::uint32_t background) {
  velkor::Picture p = *velkor::NewBitmap(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inElement = (x % 100) >= 5 && (x % 100) < 95 && (y % 55) >= 10 && (y % 55) < 50;
      p.setPixel(x, y, inElement ? element + static_cast<std::uint32_t>(x % 7) : background);
    }
  }
  return p;
}

// Writes the skin once per process and returns its folder.
const std::string& SkinFolder() {
  static const std::string folder = [] {
    const std::string f = velkor::TempFolder() + "velkor-bench-skin-" + std::to_string(::getpid());
    velkor::MakeFolders(f);
    velkor::SaveBitmapFile(f + "/normal.bmp", StatePicture(0x505050, 0x201814));
    velkor::SaveBitmapFile(f + "/over.bmp", StatePicture(0xD07800, 0x201814));
    velkor::SaveBitmapFile(f + "/down.bmp", StatePicture(0x143CC8, 0x201814));
    velkor::SaveBitmapFile(f + "/disable.bmp", StatePicture(0x969696, 0x201814));
    std::string ini =
        "[SCREEN]\r\nNormal=normal.bmp\r\nOver=over.bmp\r\nDown=down.bmp\r\n"
        "Disable=disable.bmp\r\n[BUTTONPOS]\r\n";
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        const int i = r * kCols + c;
        ini += "k" + std::to_string(i) + "=E" + std::to_string(i) + ", " +
               std::to_string(c * 100 + 5) + "," + std::to_string(r * 55 + 10) + ",90,40\r\n";
      }
    }
    velkor::WriteFileAtomic(
        f + "/bench.ini",
        velkor::ByteView(reinterpret_cast<const std::uint8_t*>(ini.data()), ini.size()));
    std::atexit([] { std::filesystem::remove_all(SkinFolder()); });
    return f;
  }();
  return folder;
}

std::unique_ptr<velkor::TSkin> Build(QWidget& form) {
  auto skin = velkor::LoadSkin(SkinFolder(), "bench.ini", &form, nullptr, {}, 0, 0, 0, 0);
  if (!skin) return nullptr;
  for (const auto& b : skin->Buttons()) {
    skin->SetCaption(b->Name, u"Element " + velkor::Utf16FromUtf8(b->Name));
  }
  skin->Redraw("", false);
  return skin;
}

// The skin for a case, or none with the case marked as skipped.
std::unique_ptr<velkor::TSkin> BuildFor(benchmark::State& state, QWidget& form) {
  auto skin = Build(form);
  if (!skin) state.SkipWithError("skin could not be built");
  return skin;
}

void SkinFullBuild(benchmark::State& state) {
  App();
  QWidget form;
  for (auto _ : state) {
    auto skin = BuildFor(state, form);
    if (!skin) return;
    benchmark::DoNotOptimize(skin->Composite().rgb.data());
  }
}
BENCHMARK(SkinFullBuild)->Unit(benchmark::kMillisecond);

void HoverChange(benchmark::State& state, bool shown) {
  App();
  velkor::SetSkinForegroundOverride(true);
  QWidget form;
  auto skin = BuildFor(state, form);
  if (!skin) return;
  if (shown) {
    form.resize(kWidth, kHeight);
    form.show();
    QApplication::processEvents();
  }
  // Centres of two elements far apart; each move takes the hover across.
  const int xs[2] = {50, 950}, ys[2] = {30, 635};
  int i = 0;
  for (auto _ : state) {
    skin->MouseDispatch(xs[i], ys[i], false, true);
    if (shown) QApplication::processEvents();
    i ^= 1;
  }
  velkor::SetSkinForegroundOverride(std::nullopt);
}
void SkinHoverChange(benchmark::State& state) { HoverChange(state, false); }
void SkinHoverChangeShown(benchmark::State& state) { HoverChange(state, true); }
BENCHMARK(SkinHoverChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(SkinHoverChangeShown)->Unit(benchmark::kMicrosecond);

void SkinShowParked(benchmark::State& state) {
  App();
  velkor::SetSkinForegroundOverride(true);
  QWidget form;
  auto skin = BuildFor(state, form);
  if (!skin) return;
  for (auto _ : state) {
    state.PauseTiming();
    skin->ResetMouse();
    skin->ParkComposite();
    if (!skin->NormalPacked()) state.SkipWithError("the normal picture did not pack");
    state.ResumeTiming();
    benchmark::DoNotOptimize(skin->Composite().rgb.data());
    skin->MouseDispatch(50, 30, false, true);
  }
  velkor::SetSkinForegroundOverride(std::nullopt);
}
BENCHMARK(SkinShowParked)->Unit(benchmark::kMicrosecond);

void SkinListHoverLine(benchmark::State& state) {
  App();
  // Windows of the cases before are still being taken down: not ours to time.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  QWidget form;
  velkor::SkinList list(&form);
  list.setGeometry(0, 0, 300, 280);
  list.SetItemHeight(28);
  list.SetBackground(StatePicture(0x332A25, 0x261F1C), {100, 100, 400, 380});
  for (int i = 0; i < 50; ++i) list.addItem(QStringLiteral("Macro line %1").arg(i));
  form.resize(300, 280);
  form.show();
  QApplication::processEvents();
  const int ys[2] = {2 * 28 + 10, 5 * 28 + 10};
  int i = 0;
  for (auto _ : state) {
    QMouseEvent move(QEvent::MouseMove, QPointF(100, ys[i]), QPointF(100, ys[i]), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    QApplication::processEvents();
    i ^= 1;
  }
  if (list.HoverRow() != 2 && list.HoverRow() != 5) state.SkipWithError("hover did not follow");
}
BENCHMARK(SkinListHoverLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
