// Profiles for people: reading a model's profile without changing any file,
// and the readable parts of a profile image (name, linked program, the
// buttons' functions, checksums, the settings block).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/device/device_model.h"
#include "core/util/bytes.h"

namespace velkor {

enum class ProfileOrigin {
  File,     // the profile file, whole
  Missing,  // no file yet: the model's defaults, as the program would write them
  Damaged,  // a file the program would set aside: the defaults are shown
};

const char* OriginName(ProfileOrigin origin);

// Puts profile `index` into the model's store as the program would use it:
// the file when its size and checksum are right, else the defaults. Writes
// nothing (the program itself would save the defaults and keep a damaged
// file aside; that is left to commands that change the configuration).
ProfileOrigin LoadProfileReadOnly(TDeviceModel& model, int index);

// The model whose profile image this is, judged by size and checksum seed;
// nullptr for none.
const ModelInfo* IdentifyProfileImage(ByteView image);

// UTF-16LE text at the start of a buffer, up to its NUL, as UTF-8.
std::string WideBufferText(ByteView buffer);

struct ButtonView {
  int button = 0;  // 1-based
  std::uint8_t kind = 0;
  bool repeatUntilNextPress = false;
  std::uint8_t textId = 0;
  std::string text;  // the text id's entry; empty for 0
  std::uint8_t repeatCount = 0;
  std::vector<std::uint16_t> actions;
  std::string macroName;   // macro assignments
  std::string launchPath;  // the button's program slot, when set
  std::string typedText;   // the button's text slot, when set
};

// One readable setting of a model's settings block or profile host area.
// People read `label` and `value`; --json writes `key` with a typed value.
// Slot, level and colour indexes are as stored (from 0, so they index the
// JSON arrays); people see them counted from 1. A stored value that means
// nothing known is a Number holding the raw value, its `value` saying so.
struct SettingField {
  enum class Type : std::uint8_t {
    Text,    // a JSON string: `value`
    Number,  // a JSON number: `number`
    Flag,    // true / false: `number` != 0
    Group,   // a JSON object of `members`; people read `value`
    List,    // a JSON array of `members` (each a Group), one line each for people
  };
  std::string key;    // stable, for --json ("reportRate")
  std::string label;  // for people
  std::string value;
  Type type = Type::Text;
  std::int64_t number = 0;
  std::vector<SettingField> members;
};

struct ProfileView {
  std::string name;
  std::string linkedProgram;
  bool programLinkOn = false;
  bool profileChecksumValid = false;
  bool blockChecksumsValid = false;
  std::vector<ButtonView> buttons;
  Bytes settings;
  Bytes colour;
  std::vector<SettingField> fields;
};

// Reads profile `index` of the model's store.
ProfileView ViewProfile(TDeviceModel& model, int index);

// The readable settings of a model's settings block, colour block and
// profile host area, in the order people read them.
std::vector<SettingField> ReadableSettings(const ModelInfo& model, ByteView settings,
                                           ByteView colour, ByteView host);

// Function kinds as words ("hot key").
std::string KindName(std::uint8_t kind);
// One action word for people ("press key 0x04 +ctrl", "delay 20 ms").
std::string DescribeAction(std::uint16_t word);
// Lines "  0000: 01 02 ..." of 16 bytes, each line starting with `indent`.
std::string HexDump(ByteView data, const std::string& indent);
// Bytes as one run of hexadecimal digits.
std::string HexString(ByteView data);

}  // namespace velkor
