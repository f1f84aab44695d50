// File names in skin files and in the windows' calls are written the way
// the skins were authored: with backslashes and without regard to letter
// case. These helpers turn them into paths of this system.
#pragma once

#include <string>
#include <string_view>

namespace velkor {

// `name` appended to `folder` (one '/' between them), backslashes turned
// into slashes. The name is appended unchanged otherwise, so an absolute
// name does not escape the folder.
std::string JoinSkinPath(std::string_view folder, std::string_view name);

// The folder part of a path including its trailing '/', or "" for a bare
// name.
std::string FolderOf(std::string_view path);

// The path itself when it exists; otherwise the first existing path that
// matches it with ASCII letter case ignored in each component below the
// first existing folder; otherwise the path unchanged.
std::string ResolveSkinPath(const std::string& path);

}  // namespace velkor
