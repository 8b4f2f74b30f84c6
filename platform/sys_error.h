#pragma once
// The system's text for an errno value.
#include <cstring>
#include <string>

namespace zelvo::platform {

inline std::string errnoText(int err) {
    char buf[256];
    // GNU strerror_r: returns the text, which may or may not be in buf
    return ::strerror_r(err, buf, sizeof buf);
}

}  // namespace zelvo::platform
