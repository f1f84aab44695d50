#include "tools/velkorctl/json_output.h"

#include "core/util/text.h"

namespace velkor::cli {

namespace {

// Every string value as valid UTF-8: the round trip through UTF-16 puts
// U+FFFD in place of each byte that is not part of a valid sequence.
void MakeValidUtf8(Json& value) {
  if (value.is_string()) {
    std::string& text = value.get_ref<std::string&>();
    text = Utf8FromUtf16(Utf16FromUtf8(text));
  } else if (value.is_structured()) {
    for (Json& member : value) MakeValidUtf8(member);
  }
}

}  // namespace

std::string JsonText(Json document) {
  MakeValidUtf8(document);
  const std::string dumped = document.dump(2);
  // DEL is valid JSON as it is, but a terminal or a log shows nothing for
  // it: it is escaped like the other control characters. A 0x7F byte never
  // belongs to a longer UTF-8 sequence, so every one is a DEL in a string.
  std::string text;
  text.reserve(dumped.size() + 1);
  for (const char c : dumped) {
    if (c == '\x7f') {
      text += "\\u007f";
    } else {
      text += c;
    }
  }
  return text + "\n";
}

}  // namespace velkor::cli
