#pragma once
// Whole-file reads and atomic replacement, shared by the stores that keep their data in files.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/outcome.h"
#include "platform/unique_fd.h"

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

// The steps of that replacement, for a writer that puts the file in place first and flushes it
// later: a temporary file beside `path` with `content` written (mode as above, no fsync), its
// descriptor still open; on failure nothing is left behind.
struct TempFile {
    UniqueFd fd;
    std::filesystem::path path;
};
Outcome writeTempBeside(const std::filesystem::path& path, std::string_view content, std::optional<mode_t> mode,
                       TempFile& temp);
// Closes the temporary file and removes it.
void discardTemp(TempFile& temp);
// rename(2): a reader of `to` sees the old or the new file, never a part.
Outcome renameOver(const std::filesystem::path& from, const std::filesystem::path& to);
// fsync(2) of an open file's data, and of the folder holding `path` (which makes a rename durable).
Outcome syncData(int fd);
Outcome syncFolderOf(const std::filesystem::path& path);

}  // namespace zelvo::platform
