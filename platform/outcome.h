#pragma once
// How every call of platform/ reports: ok, or the reason (a text for the log and the errno, when
// the failure came from the system).
#include <string>
#include <utility>

namespace zelvo::platform {

struct Outcome {
    bool ok = true;
    std::string error;  // why it failed, empty on success
    int errnum = 0;     // the system's errno behind the failure, 0 when none

    explicit operator bool() const { return ok; }

    static Outcome failure(std::string text, int err = 0) { return Outcome{false, std::move(text), err}; }
};

}  // namespace zelvo::platform
