// Test main of the widget tests: the folders of the plain test main, and one QApplication for the
// process, on the offscreen platform unless QT_QPA_PLATFORM names another.
#include <gtest/gtest.h>

#include <QApplication>

#include "testsupport/process_folders.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!zelvo::test::enterProcessFolders()) return 99;
    int rc = 0;
    {
        QApplication app(argc, argv);
        rc = RUN_ALL_TESTS();
    }
    zelvo::test::leaveProcessFolders();
    return rc;
}
