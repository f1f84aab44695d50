/*
 * Turns one profile image into a ProfileView for printing. LoadProfileReadOnly fills the store's
 * image from the file or, failing that, from defaults, and it neither saves nor sets the file
 * aside. ViewProfile then reads the image through the store's layout: the name, the linked
 * program, the link-off byte, both kinds of checksum, each decodable button assignment with its
 * launch path and text, and the readable settings. KindName, DescribeAction, HexDump and HexString
 * turn the view's raw numbers and bytes into text.
 */
#include "core/device/profile_view.h"

#include <algorithm>

#include "core/device/profile_layout.h"
#include "core/device/profile_store.h"
#include "core/macro/macro_record.h"
#include "core/records/action_word.h"
#include "core/records/function_record.h"
#include "core/texts/text_tables.h"
#include "core/util/files.h"
#include "core/util/text.h"

namespace velkor {

// A value outside the enum falls through to "file".
const char* OriginName(ProfileOrigin origin) {
  switch (origin) {
    case ProfileOrigin::File:
      return "file";
    case ProfileOrigin::Missing:
      return "defaults";
    case ProfileOrigin::Damaged:
      return "damaged";
  }
  return "file";
}

// Reads at most one byte more than the image size, so an oversized file fails ChecksumValid's size
// test instead of being cut short.
ProfileOrigin LoadProfileReadOnly(TDeviceModel& model, int index) {
  ProfileStore& store = model.Profiles();
  const std::string file = store.FileName(index);
  if (const std::optional<Bytes> data = ReadWholeFile(file, store.Layout().size + 1);
      data && store.ChecksumValid(*data)) {
    std::copy(data->begin(), data->end(), store.Image(index).begin());
    return ProfileOrigin::File;
  }
  // Defaults are made in memory only. Damaged means a file exists but was unusable; Missing means
  // there is no file at all.
  store.Default(index);
  return FileExists(file) ? ProfileOrigin::Damaged : ProfileOrigin::Missing;
}

// Returns the first model, in AllModels order, whose image size matches and whose profile checksum
// verifies with that model's seed; nullptr if none does.
const ModelInfo* IdentifyProfileImage(ByteView image) {
  for (const ModelInfo& model : AllModels()) {
    if (LayoutOf(model).size == image.size() && VerifyTrailingSum(image, model.profileSeed)) {
      return &model;
    }
  }
  return nullptr;
}

// Reads UTF-16LE units until a NUL or the end; a trailing odd byte is ignored.
std::string WideBufferText(ByteView buffer) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < buffer.size(); i += 2) {
    const auto c = static_cast<char16_t>(*readU16le(buffer, i));
    if (c == 0) break;
    text += c;
  }
  return Utf8FromUtf16(text);
}

ProfileView ViewProfile(TDeviceModel& model, int index) {
  ProfileView view;
  ProfileStore& store = model.Profiles();
  const ProfileLayout& layout = store.Layout();
  const ModelInfo& info = model.Model();
  const ByteView image = store.Image(index);
  view.name = WideBufferText(image.subspan(layout.name, kProfileNameSize));
  view.linkedProgram = WideBufferText(image.subspan(layout.linkedProgram, kHostSlotSize));
  // The link is on when the link-off byte is zero.
  view.programLinkOn = image[layout.linkOff] == 0;
  view.profileChecksumValid = store.ChecksumValid(image);
  // Checks the settings, colour and function blocks against the model's block seed, apart from the
  // profile checksum above.
  view.blockChecksumsValid = BlockChecksumsValid(
      info, store.SettingsBlock(index), store.ColourBlock(index), store.FunctionBlocks(index));
  // Buttons whose assignment record does not decode are skipped, so the 1-based button numbers in
  // the list may have gaps.
  for (int b = 0; b < info.buttons; ++b) {
    const std::optional<AssignmentRecord> record =
        AssignmentRecord::Decode(model.ButtonFunction(b, index));
    if (!record) continue;
    const FunctionRecord& f = record->Function;
    ButtonView button;
    button.button = b + 1;
    button.kind = f.kind();
    button.repeatUntilNextPress = f.repeatUntilNextPress();
    button.textId = f.TextId;
    // Text id 0 means the function has no text.
    if (f.TextId != 0) button.text = Utf8FromUtf16(TextById(f.TextId));
    button.repeatCount = f.RepeatCount;
    // Only the first validActions() words are copied.
    button.actions.assign(f.Actions.begin(),
                          f.Actions.begin() + static_cast<long>(f.validActions()));
    if (f.kind() == static_cast<std::uint8_t>(FunctionKind::Macro)) {
      button.macroName = Utf8FromUtf16(MacroName(*record));
    }
    button.launchPath = WideBufferText(model.ButtonLaunchPath(b, index).text);
    button.typedText = WideBufferText(model.ButtonText(b, index).text);
    view.buttons.push_back(std::move(button));
  }
  const ByteView settings = store.SettingsBlock(index);
  const ByteView colour = store.ColourBlock(index);
  view.settings.assign(settings.begin(), settings.end());
  view.colour.assign(colour.begin(), colour.end());
  // The host area runs from hostArea up to the link-off byte.
  const ByteView host = image.subspan(layout.hostArea, layout.hostAreaSize());
  view.fields = ReadableSettings(info, settings, colour, host);
  return view;
}

// A kind outside the enum reads as "kind N".
std::string KindName(std::uint8_t kind) {
  switch (static_cast<FunctionKind>(kind)) {
    case FunctionKind::Mouse:
      return "mouse";
    case FunctionKind::MouseRepeat:
      return "mouse repeat";
    case FunctionKind::HotKey:
      return "hot key";
    case FunctionKind::KeyRepeat:
      return "key repeat";
    case FunctionKind::Multimedia:
      return "multimedia";
    case FunctionKind::Editing:
      return "editing";
    case FunctionKind::Command:
      return "command";
    case FunctionKind::Macro:
      return "macro";
    case FunctionKind::DeviceFunction:
      return "device function";
  }
  return "kind " + std::to_string(kind);
}

// Delay words are checked first. Otherwise the source decides the format; a keyboard press of
// usage 0x04 with Ctrl reads "press key 0x04 +ctrl".
std::string DescribeAction(std::uint16_t word) {
  using namespace action;
  if (IsDelay(word)) return FormatText("delay %d ms", DelayMs(word));
  const char* edge = IsRelease(word) ? "release" : "press";
  switch (SourceOf(word)) {
    case Source::Keyboard: {
      std::string text = FormatText("%s key 0x%02X", edge, KeyUsage(word));
      const std::uint16_t mods = Modifiers(word);
      if (mods & kCtrl) text += " +ctrl";
      if (mods & kShift) text += " +shift";
      if (mods & kAlt) text += " +alt";
      if (mods & kWin) text += " +win";
      return text;
    }
    case Source::Consumer:
      return FormatText("%s consumer 0x%03X", edge, ConsumerUsage(word));
    case Source::Mouse: {
      std::string text = FormatText("%s mouse buttons 0x%02X", edge, MouseButtons(word));
      // The wheel step is signed, for example " wheel -1", and is omitted when it is 0.
      if (const int step = WheelStep(word); step != 0) text += FormatText(" wheel %+d", step);
      return text;
    }
    case Source::Device:
      return FormatText("%s device function 0x%02X", edge, DeviceFunction(word));
  }
  // A source outside the enum shows the whole word in hex.
  return FormatText("0x%04X", word);
}

// Writes 16 bytes per line after a 4-digit hex offset; 20 bytes give a "0000:" line and a "0010:"
// line with 4 bytes. Empty data gives an empty string.
std::string HexDump(ByteView data, const std::string& indent) {
  std::string out;
  for (std::size_t at = 0; at < data.size(); at += 16) {
    out += indent + FormatText("%04zX:", at);
    for (std::size_t i = at; i < std::min(at + 16, data.size()); ++i) {
      out += FormatText(" %02X", data[i]);
    }
    out += '\n';
  }
  return out;
}

// Two uppercase hex digits per byte with no separators, so the output is twice the input's length.
std::string HexString(ByteView data) {
  std::string out;
  out.reserve(data.size() * 2);
  for (const std::uint8_t b : data) out += FormatText("%02X", b);
  return out;
}

}  // namespace velkor
