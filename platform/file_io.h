#pragma once
// Whole-file reads and atomic replacement, shared by the stores that keep their data in files.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/outcome.h"

namespace zelvo::platform {

// Reads the whole file into `content`, or says why it cannot. A file that does not exist fails
// with errnum ENOENT (the stores take it as empty).
Outcome readWholeFile(const std::filesystem::path& path, std::string& content);

// Replaces `path` with `content` so that a reader sees either the old or the new file, never a
// part: a temporary file in the same folder, written, fsynced and renamed over `path`.
// Mode of the result: `mode` when given, else the mode of the file it replaces, else 0666 less
// the umask. The folder must exist. On failure the old file stays.
Outcome replaceFileAtomically(const std::filesystem::path& path, std::string_view content,
                              std::optional<mode_t> mode);

}  // namespace zelvo::platform
