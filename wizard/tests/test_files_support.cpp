/*
 * Reads a whole file into a string in binary mode, so "\r\n" pairs and UTF-8 bytes come back
 * exactly as written, and a file that cannot be opened gives an empty string.
 */
#include "wizard/tests/test_files.h"

#include <fstream>
#include <sstream>

namespace zelvo::wizard::test {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace zelvo::wizard::test
