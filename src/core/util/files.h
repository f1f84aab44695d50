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

// Who may read a file we create. Settings, profiles and macros can hold what
// the user types (macro keys, texts typed by a host function, launch paths),
// so the configuration folder's files are the user's alone; a file the user
// exports or a picture the program saves is a document like any other.
// The umask may narrow either mode further; nothing here widens a mode.
enum class FileAccess {
  Private,  // 0600
  Shared,   // 0644
};

// Writes to a temporary file in the same folder, flushes it to disk and
// renames it over `path`. On failure the old file is untouched. A file that
// already holds exactly `data` is left as it is (no write, same inode). A new
// file gets the mode of `access`; a replaced one keeps its mode less any
// write permission for group and others. Temporaries left by a writer that
// was killed mid-write are removed on the next write of the same file.
bool WriteFileAtomic(const std::string& path, ByteView data,
                     FileAccess access = FileAccess::Private);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Creates the folder and its missing parents, each one 0700 (less the
// umask); folders that exist already are left as they are. True when the
// folder exists afterwards.
bool MakeFolders(const std::string& path);
// Deletes a file (never a folder); true when no file is left at `path`,
// also when there was none.
bool RemoveFile(const std::string& path);
// Removes a folder only when it is empty; true when it was removed.
bool RemoveEmptyFolder(const std::string& path);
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
