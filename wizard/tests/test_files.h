#pragma once
// Files as a test reads them back.
#include <string>

namespace zelvo::wizard::test {

// The bytes of a file (empty when it cannot be read).
std::string readFile(const std::string& path);

}  // namespace zelvo::wizard::test
