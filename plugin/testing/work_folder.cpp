/*
 * Writes a work-folder file in binary mode, replacing any old content; a failed open raises
 * nothing.
 */
#include "plugin/testing/work_folder.h"

#include <fstream>

namespace zelvo::test {

void WorkFolder::writeWorkFile(const std::string& name, std::string_view content) const {
    std::ofstream out(dir.path() / name, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

}  // namespace zelvo::test
