#pragma once
// For the widget tests, whose panel lives on the test's thread: waits that let it handle its
// events meanwhile, bounded by what only a fault reaches, and the named widgets of a window.
#include <QObject>
#include <QString>
#include <QTest>

#include <chrono>
#include <functional>

#include <gtest/gtest.h>

#include "panel/tests/library_peer.h"

namespace zelvo::panel::test {

// The library peer's pump: the panel handles its events while the peer waits.
inline void pump(std::chrono::milliseconds slice) { QTest::qWait(static_cast<int>(slice.count())); }

inline bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, static_cast<int>(kPeerWait.count()));
}

// The child of that name, which the test expects to be there.
template <typename T>
T* child(QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

}  // namespace zelvo::panel::test
