// wizard-demo: the demo's part of the strategy wizard. In the demo's folder it opens the example
// project, goes to the last page, generates the trading formula and exports it to the charting
// host's folder of custom formulas, as a user would with the mouse; the file dialogs are answered
// by the script. It prints what the wizard did in a trader's words and saves a picture of the
// summary page.
//
//   wizard-demo FOLDER   FOLDER holds strategia.afp and the formula it names
//
// Exits 0 when the formula was generated and every file it promises is there.
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "common/file_dialogs.h"
#include "common/message_boxes.h"
#include "common/offscreen_notes.h"
#include "examples/wizard_demo/formula_sections.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "wizard/core/host_folder.h"
#include "wizard/ui/rich_edit.h"
#include "wizard/ui/wizard_window.h"
#include "wizard/ui/wizard_program.h"

namespace {

namespace fs = std::filesystem;
using namespace zelvo;

constexpr char kProject[] = "strategia.afp";
constexpr char kExported[] = "strategia.afl";
constexpr char kPicture[] = "wizard-summary.png";

// The window's control `name`; the demo stops when the wizard has none of that name.
template <class W>
W& control(const QWidget& window, const char* name) {
    W* w = window.findChild<W*>(QLatin1String(name));
    if (w == nullptr) throw std::runtime_error(std::string("the wizard has no control ") + name);
    return *w;
}

void press(const QWidget& window, const char* name) {
    auto& button = control<QPushButton>(window, name);
    if (!button.isEnabled()) throw std::runtime_error(button.text().toStdString() + " is not enabled");
    button.click();
    QCoreApplication::processEvents();
}

void printLines(const std::vector<wizard::demo::NumberedLine>& lines) {
    for (const auto& line : lines) std::cout << "  " << (line.number < 10 ? "  " : line.number < 100 ? " " : "") << line.number << "  " << line.text << '\n';
}

void printSummary(const QTreeWidget& tree) {
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* heading = tree.topLevelItem(i);
        std::cout << "  " << heading->text(0).toStdString() << '\n';
        for (int k = 0; k < heading->childCount(); ++k) std::cout << "      " << heading->child(k)->text(0).toStdString() << '\n';
    }
}

int run(const fs::path& folder) {
    // the charting host's folder as its registry entry names it, with its custom formulas inside
    const fs::path host = folder / "host";
    const fs::path custom = wizard::hostFormulasFolder(host.string());
    fs::create_directories(custom);
    if (!platform::Registry().setString(std::string(wizard::kHostKey), std::string(wizard::kHostFolderValue), host.string()))
        throw std::runtime_error("cannot write the host's folder to the registry store");

    common::RecordingMessageBoxes boxes;
    common::RecordingFileDialogs dialogs;
    bool unexpected = false;
    boxes.onUnexpected([&](const common::BoxRequest& r) {
        std::cout << "The wizard asked: " << r.caption.toStdString() << ": " << r.text.toStdString() << '\n';
        unexpected = true;
    });
    dialogs.onUnexpected([&](const common::FileDialogRequest& r) {
        std::cout << "The wizard showed an unexpected dialog: " << r.title.toStdString() << '\n';
        unexpected = true;
    });
    wizard::ui::WizardProgram program(boxes, dialogs, platform::systemClock(), QCoreApplication::applicationFilePath());
    program.start();
    QCoreApplication::processEvents();
    wizard::ui::WizardWindow& window = *program.mainWindow();

    const fs::path project = folder / kProject;
    std::cout << "The wizard opens the project " << project.string() << " (\"Plik\" / \"Otwórz projekt...\").\n";
    dialogs.answerNext(QString::fromStdString(project.string()));
    control<QAction>(window, "Otwrz1").trigger();
    QCoreApplication::processEvents();
    std::cout << "Window caption: " << window.windowTitle().toStdString() << "\n\n";

    press(window, "btDalej");
    auto& pages = control<QTabWidget>(window, "pcTab");
    if (pages.currentIndex() != wizard::kSummaryPage) throw std::runtime_error("the wizard did not reach \"Zakończ\"");
    std::cout << "Summary of the answers (page \"Zakończ\"):\n";
    printSummary(control<QTreeWidget>(window, "tvSummary"));

    press(window, "btGeneruj");
    std::cout << "\nNotes after \"Wygeneruj  AFL\":\n";
    const auto& notes = control<wizard::ui::RichEdit>(window, "rUwagi");
    if (window.state().generatedUnsaved == 0) {
        std::cout << notes.toPlainText().toStdString() << '\n';
        throw std::runtime_error("the generation failed");
    }

    const fs::path exported = custom / kExported;
    dialogs.answerNext(QString::fromStdString(exported.string()));
    press(window, "btExport");
    for (const QString& line : notes.toPlainText().split(QLatin1Char('\n'))) std::cout << "  " << line.toStdString() << '\n';

    const std::vector<std::string> lines = wizard::demo::formulaLines(window.generatedDocument().text());
    std::cout << "\nThe generated formula (" << lines.size() << " lines), its head:\n";
    printLines(wizard::demo::formulaHead(lines));
    std::cout << "\nThe buy section the wizard inserted:\n";
    printLines(wizard::demo::insertedSection(lines, "if(mBuy"));
    std::cout << "\nThe sell section the wizard inserted:\n";
    printLines(wizard::demo::insertedSection(lines, "if(mSell"));

    const fs::path picture = folder / kPicture;
    if (!window.grab().save(QString::fromStdString(picture.string()), "PNG"))
        throw std::runtime_error("cannot save " + picture.string());

    std::cout << "\nExported formula (\"Eksportuj AFL do Amibrokera\"): " << exported.string() << '\n';
    std::cout << "Project saved with it:                             " << project.string() << '\n';
    std::cout << "Picture of the summary page:                       " << picture.string() << '\n';

    std::error_code ec;
    bool complete = true;
    for (const fs::path& file : {exported, project, picture}) {
        if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0) {
            std::cout << "Missing: " << file.string() << '\n';
            complete = false;
        }
    }
    if (window.state().generatedUnsaved != 0 || window.state().autoSaved != 1) {
        std::cout << "The export did not complete: the formula or the project was not saved.\n";
        complete = false;
    }
    return complete && !unexpected && boxes.allAnswered() && dialogs.allAnswered() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    common::dropOffscreenWindowNotes();
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: wizard-demo FOLDER\n";
        return 2;
    }
    try {
        const fs::path folder = fs::absolute(argv[1]);
        // the project names its formula relative to the demo's folder
        fs::current_path(folder);
        return run(folder);
    } catch (const std::exception& e) {
        std::cout << "wizard-demo: " << e.what() << '\n';
        return 1;
    }
}
