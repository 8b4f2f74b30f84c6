// panel-driver: the control panel's own windows and program start (as kivTarvisor64 starts),
// with a scripted user working its widgets and a view report of what the windows show; for the
// demo and the end-to-end tests.
//
//   panel-driver [--do ACTION]... [--commands FILE] [--view FILE] [--pictures DIR]
//                [--pid-file FILE] [--give-up-after SECONDS] [--action-seconds SECONDS]
//
// --do ACTION              an action of the scripted user, carried out in the order given:
//                            rows T1,T2,...     wait until the library registered these rows
//                            mode TEXT          click the trading mode item with this text
//                            buy|sell T Q L     "&Nowe", type ticker, quantity and limit (0:
//                                               none), click "KUP" or "SPRZEDAJ"
//                            cancel ORDID       pick the order's item in the order box, open its
//                                               pop-up, click "Anuluj"
// --commands FILE          every 100 ms, each new complete line of FILE is one more action
// --view FILE              the view report (default panel-view.txt), replaced whenever what the
//                          windows show changes
// --pictures DIR           where panel-main.png and panel-accounts.png go when the library's
//                          connection has closed (default: the current folder)
// --pid-file FILE          the program's process ID, written before the panel starts
// --give-up-after SECONDS  end when the library has not connected within that time
// --action-seconds N       how long one action may wait for its condition (default 30)
//
// The library starts its panel as "./kivTarvisor64" without arguments. Placed there under that
// name and started without arguments, the program reads its arguments from "panel-driver.args"
// in its current folder, one per line, when that file exists. With neither DISPLAY nor
// WAYLAND_DISPLAY set it runs on Qt's offscreen platform.
#include <QApplication>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "common/file_dialogs.h"
#include "common/message_boxes.h"
#include "common/offscreen_notes.h"
#include "examples/panel-driver/driver_options.h"
#include "examples/panel-driver/scripted_user.h"
#include "examples/panel-driver/view_report.h"
#include "panel/ui/panel_program.h"
#include "platform/clock.h"
#include "platform/file_io.h"

namespace {

using namespace zelvo;
namespace fs = std::filesystem;

constexpr int kPollMs = 100;

std::string fileContent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// New complete lines of the commands file, each read once.
class CommandsFile {
public:
    explicit CommandsFile(std::string path) : path_(std::move(path)) {}
    std::vector<std::string> newLines() {
        if (path_.empty()) return {};
        const std::string content = fileContent(path_);
        const std::size_t end = content.rfind('\n');
        if (end == std::string::npos || end + 1 <= done_) return {};
        std::vector<std::string> lines = driver::argumentLines(std::string_view(content).substr(done_, end + 1 - done_));
        done_ = end + 1;
        return lines;
    }

private:
    std::string path_;
    std::size_t done_ = 0;
};

void writeView(const std::string& path, const std::string& text, std::string& written) {
    if (text == written) return;
    const platform::Outcome replaced = platform::replaceFileAtomically(path, text, std::nullopt);
    if (replaced) {
        written = text;
    } else {
        std::cerr << "panel-driver: cannot write " << path << ": " << replaced.error << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() && fs::exists("panel-driver.args")) args = driver::argumentLines(fileContent("panel-driver.args"));
    std::string error;
    const std::optional<driver::Options> options = driver::parseOptions(args, error);
    if (!options) {
        std::cerr << "panel-driver: " << error << '\n';
        return 2;
    }
    if (!options->pidFile.empty()) std::ofstream(options->pidFile) << getpid() << '\n';
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    common::dropOffscreenWindowNotes();

    QApplication app(argc, argv);
    common::QtMessageBoxes boxes;
    common::QtFileDialogs dialogs;
    try {
        panel::PanelProgram program(boxes, dialogs, platform::systemClock());
        if (!program.start()) return 0;
        panel::MainWindow& main = *program.mainWindow();
        const panel::PanelCore& core = *program.core();

        driver::ScriptedUser user(program, std::chrono::seconds(options->actionSeconds));
        for (const driver::Action& action : options->actions) user.add(action);
        CommandsFile commands(options->commands);
        std::string written;
        bool pictured = false;
        const auto takePictures = [&] {
            if (pictured) return;
            pictured = true;
            const fs::path folder(options->pictures);
            main.grab().save(QString::fromStdString((folder / "panel-main.png").string()));
            program.accountsWindow()->grab().save(QString::fromStdString((folder / "panel-accounts.png").string()));
        };
        const auto startedAt = std::chrono::steady_clock::now();
        bool connected = false;

        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (const std::string& line : commands.newLines()) {
                if (std::optional<driver::Action> action = driver::parseAction(line, error)) {
                    user.add(std::move(*action));
                } else {
                    std::cerr << "panel-driver: " << error << '\n';
                }
            }
            user.tick();
            writeView(options->view, driver::viewReport(program, user.states()), written);
            connected = connected || core.server().connectionCount() > 0;
            // the library's connection is over: the panel closes on its next tick
            if (core.libraryGone()) takePictures();
            if (!connected && options->giveUpAfterSeconds > 0 &&
                std::chrono::steady_clock::now() - startedAt > std::chrono::seconds(options->giveUpAfterSeconds)) {
                std::cerr << "panel-driver: the library did not connect; giving up\n";
                app.quit();
            }
        });
        poll.start(kPollMs);
        QObject::connect(&main, &panel::MainWindow::closed, &app, [&] {
            takePictures();
            writeView(options->view, driver::viewReport(program, user.states()), written);
            QCoreApplication::quit();
        }, Qt::QueuedConnection);
        app.exec();
    } catch (const std::exception& e) {
        std::cerr << "panel-driver: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
