#pragma once
// The Qt application of a core test whose sockets and timers run on the test's thread, without
// widgets (one per test, alive for the fixture's length), and the ways such a test lets it work.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

#include "panel/tests/library_peer.h"

namespace zelvo::panel::test {

struct CoreApplication {
    int argc = 1;
    char name[16] = "panel_tests";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

// The core lives on the test's thread: it handles its events for `slice` (a library peer's pump).
inline void handleEvents(std::chrono::milliseconds slice) {
    QEventLoop loop;
    QTimer::singleShot(slice, &loop, &QEventLoop::quit);
    loop.exec();
}

// Handles events until the condition holds; false when it did not within `limit`.
inline bool handleUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPeerWait) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace zelvo::panel::test
