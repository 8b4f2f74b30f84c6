#pragma once
// The main of the benchmarks that show windows: an application on Qt's offscreen platform (unless
// QT_QPA_PLATFORM names another), without the platform's notes about the window manager it lacks,
// with a runtime folder of its own when the session has none (Qt warns at its start otherwise),
// then the benchmarks with their ratio lines.
#include <QApplication>

#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "bench/ratio_lines.h"
#include "common/offscreen_notes.h"
#include "testsupport/temp_dir.h"

namespace zelvo::bench {

inline int runWindowBenchmarks(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    common::dropOffscreenWindowNotes();
    std::optional<test::TempDir> runtimeFolder;
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        runtimeFolder.emplace("zelvo-bench-runtime");
        ::chmod(runtimeFolder->path().c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtimeFolder->path().c_str(), 1);
    }
    QApplication app(argc, argv);
    return runWithRatioLines(argc, argv);
}

}  // namespace zelvo::bench
