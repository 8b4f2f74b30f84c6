#pragma once
// The Qt application of a core test whose sockets and timers run on the test's thread, without
// widgets: one per test, alive for the fixture's length.
#include <QCoreApplication>

namespace zelvo::panel::test {

struct CoreApplication {
    int argc = 1;
    char name[16] = "panel_tests";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

}  // namespace zelvo::panel::test
