// Test main of the plain C++ tests.
#include <gtest/gtest.h>

#include "testsupport/process_folders.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!zelvo::test::enterProcessFolders()) return 99;
    int rc = RUN_ALL_TESTS();
    zelvo::test::leaveProcessFolders();
    return rc;
}
