/*
 * The handler installed by dropOffscreenWindowNotes drops the two offscreen-platform notes and
 * writes every other message, formatted by qFormatLogMessage, as one line on standard error.
 */
#include "common/offscreen_notes.h"

#include <QByteArray>

#include <cstdio>

namespace zelvo::common {

namespace {

void writeUnlessWindowNote(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (isOffscreenWindowNote(type, message)) return;
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
}

}  // namespace

// Exact text at warning level only; the same words at another level are written.
bool isOffscreenWindowNote(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && (message == QLatin1String("This plugin does not support propagateSizeHints()") ||
                                    message == QLatin1String("This plugin does not support raise()"));
}

void dropOffscreenWindowNotes() { qInstallMessageHandler(writeUnlessWindowNote); }

}  // namespace zelvo::common
