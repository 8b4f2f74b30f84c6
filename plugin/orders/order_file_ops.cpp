/*
 * Default file operations for saving the order file: each method hands its arguments straight to
 * the matching platform function, and because every method is virtual, a subclass can replace any
 * single step.
 */
#include "plugin/orders/order_file_ops.h"

#include <optional>

namespace zelvo {

platform::Outcome OrderFileOps::writeTemp(const std::filesystem::path& path, std::string_view content,
                                          platform::TempFile& temp) {
    return platform::writeTempBeside(path, content, std::nullopt, temp);
}

void OrderFileOps::discard(platform::TempFile& temp) { platform::discardTemp(temp); }

platform::Outcome OrderFileOps::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return platform::renameOver(from, to);
}

platform::Outcome OrderFileOps::syncData(int fd) { return platform::syncData(fd); }

platform::Outcome OrderFileOps::syncFolder(const std::filesystem::path& path) {
    return platform::syncFolderOf(path);
}

}  // namespace zelvo
