#pragma once
// Replacing a whole file so that a reader sees either the old file or the new one, never a half
// one: a temporary file in the same folder, fsync, rename over the target.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::protocol {

// Writes `bytes` as the new content of `path`. Nothing when it worked; otherwise an error text,
// and the old file (if any) is left as it was and no temporary file stays behind. A new file gets
// mode 0644, a replaced one keeps its mode.
std::optional<std::string> replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zelvo::protocol
