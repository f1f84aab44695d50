// The contract between the windows and the skin set: every skin file the
// program opens and every element name a window looks up in it, with the
// element's kind and, where the window gives it a fixed text, that text's
// id and font. Data only. The skin generator draws from it, the windows
// take their names from it, and a test holds the generated files and the
// windows' lookups to it.
#pragma once

#include <span>
#include <string_view>

namespace velkor {

enum class SkinElementKind {
  Button,       // push button with a caption or a picture
  CheckBox,     // independent check box
  RadioButton,  // one of a group (page tabs, profile entries)
  Caption,      // text only; disabled, takes no clicks
  EditPlace,    // a native edit control is placed over it
  PictureBox,   // shows a picture file loaded at run time
  Position,     // a marker read for its position and hidden
  Spin,
  Slider,
  ProgressBar,
  Swatch,  // colour swatch
  Tint,    // colour-tinted picture
};

struct SkinElementSpec {
  std::string_view name;
  SkinElementKind kind;
  // The fixed text the window gives the caption, -1 when the caption is
  // filled at run time or there is none; with its size in points and
  // boldness, so a test can check that every language fits.
  int textId = -1;
  int pointSize = 0;
  bool bold = false;
  // Looked up by the window, but the default set leaves it out on
  // purpose (the window does without: lookups of a missing element do
  // nothing).
  bool omitted = false;
  // The caption wraps onto further lines: its text fits when it fits the
  // rectangle's height at its width.
  bool wrap = false;
};

struct SkinFileSpec {
  std::string_view file;  // relative to the skin folder
  std::span<const SkinElementSpec> elements;
};

// Every skin file of the default set known so far, in a fixed order: the
// program's own windows, then the model folders (skin_contract_models.h).
std::span<const SkinFileSpec> SkinContract();

// The file's entry, nullptr when the contract has none.
const SkinFileSpec* FindSkinFileSpec(std::string_view file);
// The element's entry in a file's spec, nullptr when absent.
const SkinElementSpec* FindSkinElementSpec(const SkinFileSpec& file, std::string_view name);

// File names the windows open.
inline constexpr std::string_view kSkinMainFile = "skin_main.ini";
inline constexpr std::string_view kSkinMessageFile = "skin_message.ini";
inline constexpr std::string_view kSkinMessageHintFile = "skin_message_hint.ini";
inline constexpr std::string_view kSkinLaunchProgramFile = "skin_lanuch_program.ini";
inline constexpr std::string_view kSkinSendStringFile = "skin_send_string.ini";
inline constexpr std::string_view kSkinProfileManagerFile = "skin_profile_manager.ini";

}  // namespace velkor
