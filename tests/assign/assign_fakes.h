// Fakes of the dialogs and host actions, and byte-level helpers that read
// and write a model's profile the way the profile format lays it out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/assign/edit_assignment.h"
#include "core/desktop_actions/host_actions.h"
#include "core/device/device.h"
#include "core/records/function_record.h"

namespace velkor::test {

// Sets ActionCount on its own, apart from the words given, so a test can state a count that
// differs from the number of words; words fill Actions from index 0.
inline FunctionRecord Rec(std::uint8_t kind, std::uint8_t text, std::uint8_t repeat,
                          std::uint8_t count, std::initializer_list<std::uint16_t> words) {
  FunctionRecord r;
  r.Kind = kind;
  r.TextId = text;
  r.RepeatCount = repeat;
  r.ActionCount = count;
  std::size_t i = 0;
  for (const auto w : words) r.Actions[i++] = w;
  return r;
}

// Uses profile -1 and dereferences the decode, so the button's record has to decode.
inline AssignmentRecord ButtonRecord(TClassDevice& model, int button) {
  return *AssignmentRecord::Decode(model.ButtonFunction(button, -1));
}
inline void SetButtonRecord(TClassDevice& model, int button, const AssignmentRecord& record) {
  record.Encode(model.ButtonFunction(button, -1));
}

// UTF-16LE with a NUL, as the 1042-byte path and text buffers hold it.
inline void PutWide(MutableByteView buffer, const std::u16string& text) {
  // Zero-filling first means shorter text leaves no tail of older text and always ends in a NUL.
  std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Low byte first: u'A' (0x0041) becomes bytes 0x41, 0x00.
    buffer[2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
    buffer[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
  }
}
// Reads byte pairs until a NUL or the end; an odd last byte is ignored. Bytes 'h',0,'i',0,0,0 give
// u"hi".
inline std::u16string GetWide(ByteView buffer) {
  std::u16string out;
  for (std::size_t i = 0; i + 1 < buffer.size(); i += 2) {
    const auto c = static_cast<char16_t>(buffer[i] | (buffer[i + 1] << 8));
    if (c == 0) break;
    out += c;
  }
  return out;
}
// Profile -1 by default, the same profile ButtonRecord reads.
inline MutableByteView LaunchBuffer(TClassDevice& model, int button, int profile = -1) {
  return model.ButtonLaunchPath(button, profile).text;
}
inline MutableByteView TextBuffer(TClassDevice& model, int button, int profile = -1) {
  return model.ButtonText(button, profile).text;
}

// Records every request and returns the set answer; an unset answer comes back as an empty
// optional.
struct FakeTextDialog : TextEditDialog {
  std::optional<WideText> answer;
  std::vector<TextDialogRequest> requests;
  std::optional<WideText> RunTextDialog(const TextDialogRequest& request) override {
    requests.push_back(request);
    return answer;
  }
};

// Each call records the record as it was handed in; the record is overwritten only when ok is true
// and result is set.
struct FakeSetupWindow : FunctionSetupWindow {
  struct Call {
    std::string skinFile;
    SetupMode mode;
    AssignmentRecord given;
  };
  bool ok = true;
  std::optional<AssignmentRecord> result;  // what OK leaves in the record
  std::vector<Call> calls;
  bool RunFunctionSetup(const std::string& skinFile, SetupMode mode,
                        AssignmentRecord& record) override {
    calls.push_back({skinFile, mode, record});
    if (ok && result) record = *result;
    return ok;
  }
};

// Records each path and always reports success.
struct FakeLauncher : ProgramLauncher {
  std::vector<WideText> launched;
  bool Launch(const WideText& path) override {
    launched.push_back(path);
    return true;
  }
};

// Records each text and always reports success.
struct FakeTyper : TextTyper {
  std::vector<WideText> typed;
  bool Type(const WideText& text) override {
    typed.push_back(text);
    return true;
  }
};

}  // namespace velkor::test
