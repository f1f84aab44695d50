// The text ids the window's rules name, and which text each fixed caption of
// the main window carries (set when the window is built and again whenever
// the language changes).
#pragma once

#include <array>
#include <string_view>

namespace velkor {

inline constexpr int kTextLanguageName = 1;  // the current language's own name
inline constexpr int kTextConfig = 5;        // tray: open the window
inline constexpr int kTextExit = 6;
inline constexpr int kTextProfile = 86;  // unnamed profiles: "PROFILE" and the number
inline constexpr int kTextResetTitle = 90;
inline constexpr int kTextResetQuestion = 138;
inline constexpr int kTextResetNote = 139;
inline constexpr int kTextCheckUpdate = 214;
inline constexpr int kTextVersionUpdate = 253;
inline constexpr int kTextUnsupportedFirmware = 265;
inline constexpr int kTextFirmwareUpdate = 287;

// Where "Help" and "Web" lead, and what "Web" shows.
inline constexpr const char* kMakerWebAddress = "https://www.velkor.example/";
inline constexpr const char* kMakerWebName = "www.velkor.example";

struct FixedCaption {
  std::string_view element;
  int textId;
};

inline constexpr std::array<FixedCaption, 12> kMainWindowCaptions{{
    {"Language", kTextLanguageName},
    {"Profile Management", 198},
    {"Profile Management Enable", 286},
    {"Ok", 80},
    {"Apply", 83},
    {"Cancel", 82},
    {"Reset", 84},
    {"Import", 166},
    {"Export", 167},
    {"Light Sync", 182},
    {"RESET DEFAULT", kTextResetTitle},
    {"Update Button", kTextFirmwareUpdate},
}};

}  // namespace velkor
