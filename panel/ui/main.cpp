// kivTarvisor64: the control panel. The library starts it from its working folder without
// arguments; it ends when the library's connection closes.
#include <QApplication>

#include <exception>

#include "common/file_dialogs.h"
#include "common/message_boxes.h"
#include "common/offscreen_notes.h"
#include "panel/ui/panel_program.h"
#include "platform/clock.h"

int main(int argc, char** argv) {
    zelvo::common::dropOffscreenWindowNotes();
    QApplication app(argc, argv);
    zelvo::common::QtMessageBoxes boxes;
    zelvo::common::QtFileDialogs dialogs;
    try {
        zelvo::panel::PanelProgram program(boxes, dialogs, zelvo::platform::systemClock());
        if (!program.start()) return 0;
        QObject::connect(program.mainWindow(), &zelvo::panel::MainWindow::closed, &app,
                         &QCoreApplication::quit, Qt::QueuedConnection);
        app.exec();
    } catch (const std::exception& e) {
        boxes.show({QStringLiteral("kivTarvisor64"), QString::fromUtf8(e.what()),
                    zelvo::common::BoxIcon::Critical, static_cast<unsigned>(zelvo::common::BoxButton::Ok),
                    true, nullptr});
    }
    return 0;
}
