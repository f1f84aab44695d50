// Reading and writing small fixture files in tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace velkor::test {

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace velkor::test
