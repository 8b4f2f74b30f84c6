#pragma once
// A folder the test's user cannot write, for the failures that brings. Root writes everywhere
// whatever a folder's mode says, so under root the code under test runs with the effective IDs
// of the unprivileged user nobody, as after `su` with another user's environment left set.
#include <filesystem>
#include <functional>

#include "testsupport/temp_dir.h"

namespace zelvo::test {

class UnwritableFolder {
public:
    // A folder of mode 0555 inside a temporary folder of mode 0755 that anyone may pass through.
    UnwritableFolder();
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Runs `body` as a user the folder's mode stops: this one, or nobody under root. False when
    // root could not take nobody's IDs (the body did not run).
    bool runUnprivileged(const std::function<void()>& body) const;

private:
    TempDir parent_{"zelvo-unwritable"};
    std::filesystem::path path_;
};

}  // namespace zelvo::test
