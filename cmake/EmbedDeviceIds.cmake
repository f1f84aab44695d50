# Writes a C++ source that holds the text of data/devices.ini, so that the
# programs' built-in ids are the shipped file itself, read by the same parser
# as a file on disk. Run at build time:
#   cmake -DINPUT=<devices.ini> -DOUTPUT=<file.cpp> -P EmbedDeviceIds.cmake
if(NOT INPUT OR NOT OUTPUT)
  message(FATAL_ERROR "EmbedDeviceIds.cmake needs -DINPUT=... and -DOUTPUT=...")
endif()
file(READ "${INPUT}" text)
# The text goes into a raw string literal, which ends at the first ")" +
# delimiter + quote.
set(delimiter "devices_ini")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the raw string delimiter \")${delimiter}\"\"")
endif()
set(source "// Generated from data/devices.ini by cmake/EmbedDeviceIds.cmake; edit the
// data file, not this one.
#include \"core/models/device_ids.h\"

namespace velkor {

std::string_view BuiltinDeviceIdsText() {
  return R\"${delimiter}(${text})${delimiter}\";
}

}  // namespace velkor
")
file(WRITE "${OUTPUT}" "${source}")
