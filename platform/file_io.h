#pragma once
// Whole-file reads and atomic replacement, shared by the stores that keep their data in files.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::platform {

enum class ReadResult { Ok, Missing, Failed };

// Reads the whole file into `content`; Missing when it does not exist, Failed with `error` set
// on any other failure.
ReadResult readWholeFile(const std::filesystem::path& path, std::string& content, std::string& error);

// Replaces `path` with `content` so that a reader sees either the old or the new file, never a
// part: a temporary file in the same folder, written, fsynced and renamed over `path`.
// Mode of the result: `mode` when given, else the mode of the file it replaces, else 0666 less
// the umask. The folder must exist. false with `error` set on failure (the old file stays).
bool replaceFileAtomically(const std::filesystem::path& path, std::string_view content,
                           std::optional<mode_t> mode, std::string& error);

}  // namespace zelvo::platform
