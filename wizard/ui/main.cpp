// zelvoABKreator: the strategy wizard. It turns a user's AFL formula into one that trades through
// the library, asking in six steps how.
#include <QApplication>

#include "common/file_dialogs.h"
#include "common/message_boxes.h"
#include "common/offscreen_notes.h"
#include "platform/clock.h"
#include "wizard/ui/error_box.h"
#include "wizard/ui/wizard_window.h"
#include "wizard/ui/wizard_program.h"

int main(int argc, char** argv) {
    zelvo::common::dropOffscreenWindowNotes();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(zelvo::wizard::kProgramName));
    zelvo::common::QtMessageBoxes boxes;
    zelvo::common::QtFileDialogs dialogs;
    // an error escaping the start or the message loop is shown, and the program ends
    zelvo::wizard::ui::runGuarded(boxes, nullptr, [&] {
        // the menu entry starts this very file, wherever the program was started from
        zelvo::wizard::ui::WizardProgram program(boxes, dialogs, zelvo::platform::systemClock(),
                                                 QCoreApplication::applicationFilePath());
        program.start();
        QObject::connect(program.mainWindow(), &zelvo::wizard::ui::WizardWindow::closed, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        app.exec();
    });
    return 0;
}
