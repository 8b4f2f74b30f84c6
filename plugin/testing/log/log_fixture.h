#pragma once
// The log's tests: a working folder, a clock standing at 2026-01-05 09:03:07 and `Parts` (built
// from the two) holding the log.
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "plugin/testing/fixml_test_util.h"
#include "testsupport/temp_dir.h"

namespace zelvo::test {

template <typename Parts>
class LogFixture : public ::testing::Test {
protected:
    TempDir dir{"log"};
    platform::ManualClock clock{1000, {2026, 1, 5, 9, 3, 7}};
    Parts parts{dir.path(), &clock};
    // The log file as written so far.
    std::string file() { return readWholeFile(dir.path() / "KivAmi.log"); }
};

}  // namespace zelvo::test
