/*
 * Tests isOffscreenWindowNote, which decides which Qt messages are dropped. Only warnings whose
 * text is exactly one of the two window-manager notes are dropped. The same text with a trailing
 * space, as a critical or a debug message, or any other note of the platform is kept.
 */
#include "common/offscreen_notes.h"

#include <gtest/gtest.h>

namespace zelvo::common {
namespace {

TEST(OffscreenNotes, OnlyTheTwoWindowManagerNotesAreDropped) {
    struct Case {
        QtMsgType type;
        const char* message;
        bool dropped;
    };
    const Case cases[] = {
        {QtWarningMsg, "This plugin does not support propagateSizeHints()", true},
        {QtWarningMsg, "This plugin does not support raise()", true},
        // the platform's other notes tell of something the program may miss
        {QtWarningMsg, "This plugin does not support loading system fonts.", false},
        {QtWarningMsg, "This plugin does not support grabbing the keyboard", false},
        {QtWarningMsg, "This plugin does not support propagateSizeHints() ", false},
        {QtWarningMsg, "QWidget::setMinimumSize: (fmOrder) Negative sizes (-1,-1) are not possible", false},
        {QtCriticalMsg, "This plugin does not support raise()", false},
        {QtDebugMsg, "This plugin does not support propagateSizeHints()", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isOffscreenWindowNote(c.type, QString::fromUtf8(c.message)), c.dropped) << c.message << " " << c.type;
}

}  // namespace
}  // namespace zelvo::common
