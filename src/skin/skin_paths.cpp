#include "skin/skin_paths.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/util/text.h"

namespace velkor {

std::string JoinSkinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  if (!out.empty() && out.back() != '/') out += '/';
  for (char c : name) out += c == '\\' ? '/' : c;
  return out;
}

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ResolveSkinPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty() || fs::exists(path, ec)) return path;
  // Split into components and walk from the root, matching each missing
  // component case-insensitively against the folder's entries.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    parts.emplace_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string current = path.front() == '/' ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty()) continue;
    std::string candidate = current + part;
    if (!fs::exists(candidate, ec)) {
      bool found = false;
      const fs::path dir = current.empty() ? fs::path(".") : fs::path(current);
      for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (EqualsNoCase(entry, part)) {
          candidate = current + entry;
          found = true;
          break;
        }
      }
      if (!found) return path;
    }
    current = candidate;
    if (i + 1 < parts.size()) current += '/';
  }
  return current;
}

}  // namespace velkor
