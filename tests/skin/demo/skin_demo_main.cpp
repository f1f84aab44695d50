// skin_demo: a borderless skinned window with one element of every kind,
// built from the test skin the skin tests draw, and a list long enough for
// scroll bars beside it. Used for screenshots.
//
//   skin_demo [--menu] [--message] [--quit-after MS] [FOLDER]
//
// FOLDER receives the skin files (default: a fresh temporary folder).
// --menu opens the assignment menu under the "Push" element after 1.5 s
// with its multimedia submenu open, and closes it after 3.5 s.
// --message opens the skinned message box over the window after 4 s.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/texts/text_tables.h"
#include "core/util/files.h"
#include "skin/assign_menu_builder.h"
#include "skin/bitmap_writer.h"
#include "skin/message_box.h"
#include "skin/scroll_bar_cells.h"
#include "skin/skin_controls.h"
#include "skin/skin_list.h"
#include "skin/skin_scroll_bar.h"
#include "skin/skin_window.h"
#include "skin/test_skins.h"

namespace {

using velkor::test::Rgb;

// A picture for the picture box: a diagonal colour ramp.
velkor::Picture Gradient(int w, int h) {
  velkor::Picture p = *velkor::NewBitmap(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.setPixel(x, y, Rgb(x * 255 / w, y * 255 / h, 160));
  return p;
}

void WriteMessageSkin(const std::string& folder) {
  velkor::MakeFolders(folder);
  velkor::test::SkinMaker m(300, 150);
  m.PaintAll({0, 0, 300, 150}, Rgb(40, 70, 120));
  m.PaintAll({0, 0, 300, 30}, Rgb(210, 220, 235));
  m.Add("Caption Title", 0, 2, 300, 26);
  m.PaintAll({0, 2, 300, 28}, Rgb(210, 220, 235));
  m.Add("Caption Message", 16, 38, 268, 50);
  m.Add("Caption Message1", 16, 90, 268, 18);
  m.PaintAll({16, 38, 284, 108}, Rgb(40, 70, 120));
  m.Add("Ok", 40, 116, 90, 24);
  m.Add("Cancel", 170, 116, 90, 24);
  m.Write(folder, velkor::kMessageSkin);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  bool message = false;
  bool menu = false;
  int quitAfter = 0;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--message") {
      message = true;
    } else if (a == "--menu") {
      menu = true;
    } else if (a == "--quit-after" && i + 1 < argc) {
      quitAfter = std::atoi(argv[++i]);
    } else {
      folder = a;
    }
  }
  if (folder.empty()) folder = velkor::TempFolder() + "velkor-skin-demo";
  velkor::MakeFolders(folder);
  if (!velkor::test::MakeKindsSkin().Write(folder, "skin_demo.ini")) {
    std::fprintf(stderr, "skin_demo: cannot write the skin into %s\n", folder.c_str());
    return 1;
  }
  velkor::SaveBitmapFile(folder + "/picture.bmp", Gradient(120, 90));
  // The message box skin has pictures of the same names: a folder of its own.
  WriteMessageSkin(folder + "/message");
  velkor::Texts().ChooseTextList(velkor::kEnglish);

  QWidget form(nullptr, Qt::FramelessWindowHint);
  form.setWindowTitle(QStringLiteral("skin_demo"));
  auto skin = velkor::LoadSkin(
      folder, "skin_demo.ini", &form, nullptr,
      [](velkor::TSkin*, velkor::TSkinButton* b) {
        std::printf("click: %s\n", b ? b->Name.c_str() : "(selection)");
        std::fflush(stdout);
      },
      0, 0, 0, 0);
  if (!skin) return 1;
  velkor::test::SetUpKinds(*skin);
  skin->SetChecked("Check", true);
  skin->SetChecked("Radio2", true);
  skin->LoadImage("Picture", folder, "picture.bmp");
  QLineEdit edit(&form);
  edit.setText(QStringLiteral("native edit box"));
  velkor::AttachControl(skin.get(), "Edit", &edit, false);
  // A 50-line owner-drawn list with skinned bars in the free room right of the slider.
  const std::string bars = folder + "/" + velkor::kScrollBarPictureFile;
  velkor::SaveBitmapFile(bars, velkor::test::ScrollBarCells());
  velkor::SetScrollBarPicture(bars);
  velkor::SkinList list(&form);
  list.SetItemHeight(20);
  list.SetBackground(skin->Composite(), {330, 150, 400, 275});
  for (int i = 1; i <= 50; ++i) list.addItem(QStringLiteral("Line %1").arg(i));
  list.setCurrentRow(2);
  velkor::PlaceControl(&list, false, 0xFFFFFF, velkor::kNoColour, 330, 150, 400, 275);
  velkor::PlaceWindow(*skin, 40, 40, 40 + velkor::test::KindsLayout::kWidth,
                      40 + velkor::test::KindsLayout::kHeight, false, 0xFFFFFF);
  form.show();

  // A list with more lines than it shows, and one line wider than it.
  QWidget listWindow(nullptr, Qt::FramelessWindowHint);
  listWindow.setGeometry(560, 40, 240, 220);
  QListWidget macroList(&listWindow);
  macroList.setGeometry(0, 0, 240, 220);
  for (int i = 1; i <= 40; ++i) macroList.addItem(QStringLiteral("Macro %1").arg(i));
  macroList.addItem(QStringLiteral("A macro whose name is wider than the list itself"));
  macroList.setCurrentRow(2);
  listWindow.show();

  velkor::SkinMenu assignMenu;
  velkor::AssignMenuBuilder assign(assignMenu);
  if (menu) {
    QTimer::singleShot(1500, &assignMenu, [&] {
      const QRect element(form.mapToGlobal(QPoint(velkor::test::KindsLayout::kButton.left,
                                                  velkor::test::KindsLayout::kButton.top)),
                          QSize(velkor::test::KindsLayout::kButton.width(),
                                velkor::test::KindsLayout::kButton.height()));
      assign.ShowFor(nullptr);
      assignMenu.PopupFor(element);
      // Open the multimedia submenu as the keyboard would.
      assignMenu.setActiveAction(assign.Action(velkor::AssignItem::MultiMedia));
      QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
      QApplication::sendEvent(&assignMenu, &right);
    });
    QTimer::singleShot(3500, &assignMenu, [&] { assignMenu.hide(); });
  }

  velkor::TFormHint box;
  box.SetSkinFolder(folder);
  box.SetMainWindow(&form);
  if (message) {
    QTimer::singleShot(4000, &box, [&] {
      const int r = box.ShowMessageBox(std::string("message\\") + velkor::kMessageSkin,
                                       u"Apply the new settings to the device now?", u"",
                                       u"The device keeps them after a restart.");
      std::printf("message box: %d\n", r);
    });
  }
  if (quitAfter > 0) QTimer::singleShot(quitAfter, &app, &QApplication::quit);
  return app.exec();
}
