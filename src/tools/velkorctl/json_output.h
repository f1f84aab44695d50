// The tool's --json output: documents are nlohmann-json values whose members
// keep the order they were added in, printed with two-space indentation.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace velkor::cli {

using Json = nlohmann::ordered_json;

// The document as printed, with a final newline. Strings are taken as
// UTF-8; bytes that are not valid UTF-8 (a file name can hold any bytes)
// become U+FFFD each, so the output is always valid JSON whatever the
// names on the disk, and control characters, DEL included, are escaped.
std::string JsonText(Json document);

}  // namespace velkor::cli
