#pragma once
// Qt's offscreen platform has no window manager, and says so as it works: "This plugin does not
// support propagateSizeHints()" whenever a window with size limits shows, "... raise()" whenever
// one is brought to the front. In a program's output those notes only hide what matters. The
// programs drop these two, and only these; every other message is written as Qt writes it.
#include <QString>
#include <QtGlobal>

namespace zelvo::common {

// One of the two notes above.
bool isOffscreenWindowNote(QtMsgType type, const QString& message);

// Installs the program's message handler: the notes above are dropped, everything else goes to
// standard error formatted as Qt's own handler formats it. Call before the QApplication exists.
void dropOffscreenWindowNotes();

}  // namespace zelvo::common
