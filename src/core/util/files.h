// File and folder helpers. Every write of user data goes through
// WriteFileAtomic so that a crash mid-write never leaves a half file.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "core/util/bytes.h"

namespace velkor {

// Whole file, or nullopt when it cannot be opened or read. Files larger
// than `max_size` are refused (nullopt) so a wrong path cannot exhaust memory.
std::optional<Bytes> ReadWholeFile(const std::string& path, std::size_t max_size = 64u << 20);

// Writes to a temporary file in the same folder, flushes it to disk and
// renames it over `path`. On failure the old file is untouched.
bool WriteFileAtomic(const std::string& path, ByteView data);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Creates the folder and its missing parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);
bool RemoveFile(const std::string& path);
// Renames `path` aside as `path` + `suffix` (replacing an older one), so
// that a damaged user file is kept for inspection before it is rebuilt.
bool KeepAside(const std::string& path, const std::string& suffix = ".bad");

// Size in bytes of an open stream, keeping its position; -1 for no stream.
long FileSize(std::FILE* file);

// Folder of the running program, with a trailing '/'.
std::string ExeFolder();
// $TMPDIR or /tmp, with a trailing '/'.
std::string TempFolder();

// `folder` with exactly one trailing '/'.
std::string WithTrailingSlash(const std::string& folder);

}  // namespace velkor
