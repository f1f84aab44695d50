// The tray program with its main window over the generated default skin
// set, offscreen, with simulated (or demo) devices behind it, in English.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/texts/language_setting.h"
#include "core/texts/text_tables.h"
#include "core/util/files.h"
#include "skin/qt_support.h"
#include "support/qt_wait.h"
#include "support/temp_dir.h"
#include "ui/tray_program.h"

namespace velkor::ui {

// A configuration folder whose program starts in English, whatever the
// machine's locale.
inline bool StartInEnglish(const std::string& config) {
  // The settings text ends its lines with CR LF, and Language=0 is the same setting TearDown
  // returns the shared texts to.
  const std::string ini = "[Setting]\r\nLanguage=0\r\n";
  // The folders must exist before the settings file can be written; a false from either step fails
  // SetUp.
  return MakeFolders(config) &&
         WriteFileAtomic(MainSettingsFile(config),
                         ByteView(reinterpret_cast<const std::uint8_t*>(ini.data()), ini.size()));
}

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    ASSERT_TRUE(StartInEnglish(Config()));
  }
  void TearDown() override {
    // The program goes first, then the process-wide text tables are reset to language 0, so a test
    // that switched language leaves nothing behind for the next.
    program_.reset();
    Texts().setLanguageSetting(0);
    Texts().ChooseTextList(0);
  }

  // The trailing slash lets callers append a file name directly, as in Config() +
  // kLightSyncFileName.
  std::string Config() { return dir_.file("config") + "/"; }

  // With models left empty and demo set, the program picks its own devices. A start failure is
  // reported through ADD_FAILURE and returns false; success waits until the window is visible.
  bool Start(std::optional<std::vector<const ModelInfo*>> models, bool demo = false) {
    ProgramOptions options;
    options.demo = demo;
    options.configFolder = Config();
    options.skinFolder = std::string(VELKOR_SKIN_SET_DIR) + "/skins/";
    options.iconFolder = dir_.file("icons") + "/";
    options.simulate = std::move(models);
    std::string failure;
    program_ = TrayProgram::Create(std::move(options), &failure);
    if (!program_ || !program_->CompleteStart(&failure)) {
      ADD_FAILURE() << failure;
      return false;
    }
    return test::Until([&] { return program_->Window().isVisible(); });
  }
  bool Start(std::initializer_list<const char*> codes) {
    std::vector<const ModelInfo*> models;
    for (const char* code : codes) models.push_back(FindModel(code));
    // Waits until exactly as many models are available as codes were given, so {"Q420", "V323"}
    // waits for two.
    return Start(models) && test::Until([&] {
             int n = 0;
             for (int i = 0; i < Registry().ModelCount(); ++i)
               n += Registry().IsAvailableAt(true, i);
             return n == static_cast<int>(codes.size());
           });
  }

  MainWindow& Window() { return program_->Window(); }
  TSkin& Skin() { return *Window().Skin(); }
  ModelRegistry& Registry() { return program_->Registry(); }
  std::string Caption(const char* element) {
    const TSkinButton* b = Skin().FindButton(element);
    return b ? Utf8FromUtf16(b->Caption) : "<missing " + std::string(element) + ">";
  }

  // Clicks an element that opens a menu; the menu's items.
  QList<QAction*> MenuOf(const char* element) {
    Skin().Click(element);
    SkinMenu* menu = Window().OpenMenu();
    if (!menu) return {};
    // Hidden at once, so the test triggers items directly instead of waiting on an open popup; no
    // menu gives an empty list.
    menu->hide();
    return menu->actions();
  }
  // Exact text match; the first such item, or null.
  QAction* Item(const QList<QAction*>& items, const QString& text) {
    for (QAction* a : items) {
      if (a->text() == text) return a;
    }
    return nullptr;
  }

  test::TempDir dir_;
  std::unique_ptr<TrayProgram> program_;
};

}  // namespace velkor::ui
