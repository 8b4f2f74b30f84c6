// zelvoABKreator: the strategy wizard. It turns a user's AFL formula into one that trades through
// the library, asking in six steps how.
#include <QApplication>

#include <exception>

#include "common/file_dialogs.h"
#include "common/message_boxes.h"
#include "platform/clock.h"
#include "wizard/ui/tform1.h"
#include "wizard/ui/wizard_program.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(zelvo::wizard::ui::kProgramName));
    zelvo::common::QtMessageBoxes boxes;
    zelvo::common::QtFileDialogs dialogs;
    QString failure;
    try {
        zelvo::wizard::ui::WizardProgram program(boxes, dialogs, zelvo::platform::systemClock());
        program.start();
        QObject::connect(program.mainWindow(), &zelvo::wizard::ui::TForm1::closed, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        app.exec();
        return 0;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        // anything thrown that is no exception shows as one with an empty message
    }
    boxes.show({QLatin1String(zelvo::wizard::ui::kProgramName), failure, zelvo::common::BoxIcon::Critical,
                static_cast<unsigned>(zelvo::common::BoxButton::Ok), true, nullptr});
    return 0;
}
