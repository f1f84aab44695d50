#include "ui/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "core/util/files.h"
#include "core/util/picture.h"
#include "skin/bitmap_writer.h"
#include "skin/skin_window.h"

namespace velkor::ui {

namespace {

constexpr const char* kProgramCaption = "Velkor";
// The frame's mask key: no pixel of the frame has this colour.
constexpr SkinColour kMaskKey = 0xFF00FF;

}  // namespace

MainWindow::MainWindow() {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(QString::fromLatin1(kProgramCaption));
}

MainWindow::~MainWindow() { skin_.reset(); }

std::unique_ptr<MainWindow> MainWindow::Build(const std::string& skinFolder, Host* host) {
  std::unique_ptr<MainWindow> window(new MainWindow);
  MainWindow* w = window.get();
  window->skin_ = LoadSkin(
      skinFolder, kMainSkin, w, nullptr, [w](TSkin*, TSkinButton* b) { w->Click(b); }, 0, 0, 0, 0,
      host);
  if (!window->skin_) return nullptr;
  PlaceWindow(*window->skin_, 0, 0, 0, 0, false, kMaskKey);
  return window;
}

void MainWindow::Click(TSkinButton* button) {
  if (button && button->Name == kExitElement) close();
}

void MainWindow::SetDeviceCaption(const WideText& modelName) {
  // Stand-in until the caption rules land: the program's name, then the
  // model's, without saying "Velkor" twice.
  const WideText program = Utf16FromUtf8(kProgramCaption);
  WideText caption = program;
  if (modelName.starts_with(program + u" ")) {
    caption = modelName;
  } else if (!modelName.empty()) {
    caption += u" " + modelName;
  }
  caption_ = caption;
  setWindowTitle(QString::fromStdU16String(caption));
  if (skin_) skin_->SetCaption(kDeviceCaptionElement, caption);
}

void MainWindow::ShowAndRaise() {
  if (!centred_) {
    // Centred on the screen the first time; after that where the user
    // left it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect g = screen->availableGeometry();
      PlaceWindow(*skin_, g.left(), g.top(), g.left() + g.width(), g.top() + g.height(), true,
                  kMaskKey);
    }
    centred_ = true;
  }
  show();
  raise();
  activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (exiting_) {
    event->accept();
    return;
  }
  // An ordinary close keeps the program in the tray.
  hide();
  event->ignore();
}

bool WriteStandInMainSkin(const std::string& folder) {
  constexpr int kWidth = 640, kHeight = 400, kBand = 40;
  const SkinColour back = 0x30241C, band = 0x4A3A2E, normal = 0x5A5AB4, over = 0x2828D7,
                   down = 0x14148C;
  auto frame = [&](SkinColour closeBox) {
    Picture p = *NewBitmap(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) p.setPixel(x, y, y < kBand ? band : back);
    for (int y = 8; y < 32; ++y)
      for (int x = kWidth - 40; x < kWidth - 16; ++x) p.setPixel(x, y, closeBox);
    return p;
  };
  if (!MakeFolders(folder)) return false;
  const std::string dir = folder.back() == '/' ? folder : folder + "/";
  const std::string ini =
      "[SCREEN]\r\nNormal=main_normal.bmp\r\nOver=main_over.bmp\r\nDown=main_down.bmp\r\n"
      "[BUTTONPOS]\r\n"
      "b0=Device Caption, 16,8,480,24\r\n"
      "b1=Exit, " +
      std::to_string(kWidth - 40) + ",8,24,24\r\n";
  return SaveBitmapFile(dir + "main_normal.bmp", frame(normal)) &&
         SaveBitmapFile(dir + "main_over.bmp", frame(over)) &&
         SaveBitmapFile(dir + "main_down.bmp", frame(down)) &&
         WriteFileAtomic(dir + kMainSkin,
                         ByteView(reinterpret_cast<const std::uint8_t*>(ini.data()), ini.size()));
}

}  // namespace velkor::ui
