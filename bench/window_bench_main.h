#pragma once
// The main of the benchmarks that show windows: an application on Qt's offscreen platform (unless
// QT_QPA_PLATFORM names another), without the platform's notes about the window manager it lacks,
// then the benchmarks with their ratio lines.
#include <QApplication>

#include <cstdlib>

#include "bench/ratio_lines.h"
#include "common/offscreen_notes.h"

namespace zelvo::bench {

inline int runWindowBenchmarks(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    common::dropOffscreenWindowNotes();
    QApplication app(argc, argv);
    return runWithRatioLines(argc, argv);
}

}  // namespace zelvo::bench
