#pragma once
// The file operations behind saves of the order file. The default is the platform's; a test
// gives its own to slow a step down, make it fail or watch the flushes.
#include <filesystem>
#include <string_view>

#include "platform/file_io.h"
#include "platform/outcome.h"

namespace zelvo {

class OrderFileOps {
public:
    virtual ~OrderFileOps() = default;

    // A temporary file beside `path` holding `content`, not yet flushed; the mode of the file it
    // will replace.
    virtual platform::Outcome writeTemp(const std::filesystem::path& path, std::string_view content,
                                        platform::TempFile& temp);
    virtual void discard(platform::TempFile& temp);
    virtual platform::Outcome rename(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual platform::Outcome syncData(int fd);
    // The folder holding `path`.
    virtual platform::Outcome syncFolder(const std::filesystem::path& path);
};

}  // namespace zelvo
