// Projects through the menu: every answer, page flag and tab back as it was after Save as and
// Open, the question about a modified project, and what a file that is no project, a save that
// fails or a source that cannot be read leave behind.
#include <QKeySequence>
#include <QLabel>

#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "wizard/tests/test_files.h"
#include "wizard/tests/window_test.h"

namespace zelvo::wizard::test {
namespace {

namespace fs = std::filesystem;

// The keys of a file in their order, each with its section.
std::vector<std::string> keysOf(const fs::path& file) {
    std::vector<std::string> keys;
    std::string section;
    std::istringstream lines(readFile(file));
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, std::regex(R"(^\[(.*)\])"))) section = m[1];
        if (std::regex_search(line, m, std::regex("^([A-Za-z0-9]+)="))) keys.push_back(section + "/" + m[1].str());
    }
    return keys;
}

const char* const kKeptPanels[] = {"Panel8", "Panel4", "Panel5", "Panel6", "Panel7"};

class Projects : public WindowTest {
public:
    // Every answer a project keeps, as the user sees it: the choice (and for a group how many items
    // it offers), the check state, the text and its colour, the number; and whether it is enabled.
    std::map<std::string, std::string> answers() const {
        std::map<std::string, std::string> out;
        for (const char* panel : kKeptPanels) {
            for (QWidget* w : find<QWidget>(panel)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                std::ostringstream v;
                if (auto* g = qobject_cast<common::RadioGroup*>(w))
                    v << "item " << g->itemIndex() << " of " << g->count();
                else if (auto* b = qobject_cast<QCheckBox*>(w))
                    v << (b->checkState() == Qt::PartiallyChecked ? "grayed" : b->isChecked() ? "checked" : "unchecked");
                else if (auto* e = qobject_cast<QLineEdit*>(w))
                    v << '"' << e->text().toStdString() << '"' << (ui::isRed(*e) ? " red" : "");
                else if (auto* s = qobject_cast<QSpinBox*>(w))
                    v << s->value();
                else if (auto* c = qobject_cast<QComboBox*>(w))
                    v << "item " << c->currentIndex();
                else
                    continue;
                if (!w->isEnabled()) v << ", disabled";
                out[w->objectName().toStdString()] = v.str();
            }
        }
        return out;
    }

    static std::string projectPath(const std::string& name) { return (zelvo::test::workDir() / name).string(); }
    void saveAs(const std::string& path) {
        dialogs.answerNext(QString::fromStdString(path));
        menu("Zapiszjako1");
    }
    void openProject(const std::string& path) {
        dialogs.answerNext(QString::fromStdString(path));
        menu("Otwrz1");
    }
    // The program started again: a fresh window with cbPEG as the designer left it.
    void restart() {
        window.reset();
        open();
    }
    QString caption(const std::string& path) const { return QString::fromStdString("zelvoABKreator [" + path + "]"); }
    QString title() const { return find<QLabel>("Panel2")->text(); }
    void pressCtrlS() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+S")));
    }

    // Every page answered away from its first state and complete; page 5 showing.
    void answerAllPages() {
        tickTo("cbComments", Qt::Unchecked);
        loadSource();
        next();
        choose("rgTicker", 1);
        type("edName", "KGHM");
        choose("rgAccount", 1);
        type("edAccount", "00-22-123456");
        choose("rgSignals", 0);
        tickTo("cbShow", Qt::Checked);
        tickTo("cbRefresh", Qt::Checked);
        setSpin("csRefresh", 5);
        next();
        tickTo("cbReverse", Qt::Checked);
        tickTo("cbOneSignal", Qt::Unchecked);
        choose("rgInterval", 1);
        find<QComboBox>("cbIntSecs")->setCurrentIndex(5);
        choose("rgInterval", 3);
        setSpin("csIntTicks", 42);
        next();
        choose("rgHowPosition", 0);
        choose("rgPositions", 1);
        setSpin("csValue", 1500);
        next();
        choose("rgOrders", 2);
        type("edCentDev", "1,5");
        choose("rgDeviation", 2);
        type("edOtherPrice", "99,9");
        tick("cbLimAkt");
        tick("cbLimAkt");
        choose("rgCentPkt", 1);
        type("edLimAkt", "2");
        next();
    }
    // Pages 0 to 3 answered, page 3 showing.
    void answerToPositions() {
        loadSource();
        next();
        answerGeneral();
        next();
        answerSecurity();
        next();
        choose("rgHowPosition", 1);
    }
    // A PEG order with a limit, page 5 showing.
    void answerPeg() {
        walkToOrders();
        tickTo("cbPEG", Qt::Checked);
        choose("rgOrders", 1);
        type("edValDev", "150,5");
        next();
    }
};

TEST_F(Projects, ANewProjectSavedUnderANameWithoutSuffixKeepsEveryAnswerBetweenItsIdentifierAndPageFlags) {
    open();
    loadSource();
    dialogs.answerNext(QString::fromStdString(projectPath("strategia")));
    menu("Zapiszjako1");
    const fs::path file = projectPath("strategia.afp");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(projectPath("strategia")));
    const common::FileDialogRequest& asked = dialogs.shown().back();
    EXPECT_EQ(asked.kind, common::FileDialogKind::Save);
    EXPECT_EQ(asked.title, "Zapisz projekt");
    EXPECT_EQ(asked.filters, QStringList{"Projekt (*.AFP)"});
    EXPECT_EQ(asked.defaultSuffix, "afp");
    EXPECT_TRUE(asked.confirmOverwrite);
    EXPECT_TRUE(asked.fileName.isEmpty());

    std::vector<std::string> expected = {"DATA/EdytorAFL", "DATA/Filename", "DATA/Build"};
    for (const char* key : {"leAFL", "cbComments", "rgTicker", "edName", "rgSignals", "cbShow", "rgAccount", "edAccount",
                            "cbRefresh", "csRefresh", "rgInterval", "cbIntSecs", "csIntSecs", "csIntTicks", "cbReverse",
                            "cbOneSignal", "rgHowPosition", "rgPositions", "csCount", "csValue", "rgOrders",
                            "rgDeviation", "edOtherPrice", "edValDev", "edCentDev", "edLimAkt", "cbLimAkt", "rgCentPkt",
                            "cbPEG", "panel0", "panel1", "panel2", "panel3", "panel4", "panel5"})
        expected.push_back(std::string("DATA/") + key);
    EXPECT_EQ(keysOf(file), expected);
    const std::string text = readFile(file);
    EXPECT_NE(text.find("EdytorAFL=Projekt\n"), std::string::npos);
    EXPECT_NE(text.find("Filename=" + edit("leAFL")->text().toStdString() + "\n"), std::string::npos);
    // a grayed box is no answer yet: 0; a group without a choice: -1
    EXPECT_NE(text.find("cbShow=0\n"), std::string::npos);
    EXPECT_NE(text.find("rgTicker=-1\n"), std::string::npos);
    EXPECT_EQ(window->windowTitle(), caption(file.string()));
    EXPECT_EQ(state().projectModified, 0);
    EXPECT_EQ(state().projectData.projectFile, file.string());
    // Save as leaves "Zapi&sz" as it was
    EXPECT_FALSE(window->findChild<QAction*>("Zapisz1")->isEnabled());
}

TEST_F(Projects, OpenBringsBackEveryAnswerFlagAndTab) {
    struct Case {
        const char* what;
        std::function<void(Projects&)> answer;
        // in the run that opens it: nothing (New in the same window), or a fresh start whose PEG
        // box is then set
        std::optional<Qt::CheckState> freshRunPeg;
        std::vector<int> flags;
        std::vector<int> tabs;
        int active;
        bool back;
        // answers that come back otherwise than they were saved
        std::map<std::string, std::string> changed;
    };
    const Case cases[] = {
        {"all pages complete", &Projects::answerAllPages, std::nullopt, {1, 1, 1, 1, 1, 0}, {0, 1, 2, 3, 4}, 4, true, {}},
        {"a grayed box comes back unchecked",
         [](Projects& t) {
             t.loadSource();
             t.next();
             t.choose("rgTicker", 0);
             t.choose("rgAccount", 0);
             t.choose("rgSignals", 1);
         },
         std::nullopt, {1, 0, 0, 0, 0, 0}, {0}, 0, false,
         // every box not answered yet comes back answered "no", and its handler enables the next
         // question
         {{"cbShow", "unchecked"},
          {"cbRefresh", "unchecked"},
          {"cbReverse", "unchecked"},
          {"cbOneSignal", "unchecked"},
          {"rgInterval", "item -1 of 4"},
          {"cbLimAkt", "unchecked"}}},
        // PEG leaves the activation box as it was: grayed, so unchecked after Open
        {"PEG opened in a run with PEG", &Projects::answerPeg, Qt::Checked, {1, 1, 1, 1, 1, 0}, {0, 1, 2, 3, 4}, 4, true,
         {{"cbLimAkt", "unchecked, disabled"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        c.answer(*this);
        std::map<std::string, std::string> expected = answers();
        for (const auto& [name, value] : c.changed) expected[name] = value;
        const std::string path = projectPath("projekt.afp");
        saveAs(path);
        ASSERT_EQ(state().projectModified, 0);

        if (c.freshRunPeg) {
            restart();
            box("cbPEG")->setCheckState(*c.freshRunPeg);
            // a changed PEG box is a changed answer: Open asks first
            if (state().projectModified != 0) boxes.answerNext(common::BoxButton::No);
        } else {
            menu("Nowy1");
            ASSERT_EQ(window->windowTitle(), "zelvoABKreator");
        }
        openProject(path);

        EXPECT_EQ(answers(), expected);
        EXPECT_EQ(pageFlags(), c.flags);
        EXPECT_EQ(visibleTabs(), c.tabs);
        EXPECT_EQ(activePage(), c.active);
        EXPECT_EQ(button("btWstecz")->isEnabled(), c.back);
        EXPECT_TRUE(button("btDalej")->isEnabled());
        EXPECT_EQ(title().toStdString(), fillStepTexts().titles[c.active]);
        EXPECT_EQ(window->windowTitle(), caption(path));
        EXPECT_TRUE(window->findChild<QAction*>("Zapisz1")->isEnabled());
        EXPECT_EQ(state().projectModified, 0);
        EXPECT_EQ(state().generatedUnsaved, 0);
        EXPECT_EQ(state().projectData.projectFile, path);
        EXPECT_EQ(pcEdits()->currentIndex(), 0);
        EXPECT_EQ(editor("rEdit")->toPlainText().replace("\n", "\r\n").toStdString(), kPlainSource);
        window.reset();
    }
}

TEST_F(Projects, OpenStartsInTheProjectFolderAndAFileThatIsNoProjectChangesNothing) {
    open();
    setup->findChild<QLineEdit*>("leProjectDir")->setText(QString::fromStdString(zelvo::test::workDir().string() + "/"));
    answerToPositions();
    const std::string path = projectPath("pierwszy.afp");
    saveAs(path);
    const std::string saved = readFile(path);
    const std::map<std::string, std::string> before = answers();
    const std::string other = projectPath("inny.afp");
    for (const char* content : {"[DATA]\nEdytorAFL=projekt\nFilename=\npanel1=1\n", "Buy = 1;\n"}) {
        SCOPED_TRACE(content);
        std::ofstream(other, std::ios::binary) << content;
        openProject(other);
        const common::FileDialogRequest& asked = dialogs.shown().back();
        EXPECT_EQ(asked.kind, common::FileDialogKind::Open);
        EXPECT_EQ(asked.title, "Otwórz projekt");
        EXPECT_EQ(asked.filters, QStringList{"Projekt (*afp)"});
        EXPECT_EQ(asked.folder.toStdString(), zelvo::test::workDir().string() + "/");
        EXPECT_EQ(answers(), before);
        EXPECT_EQ(pageFlags(), (std::vector<int>{1, 1, 1, 1, 0, 0}));
        EXPECT_EQ(visibleTabs(), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(activePage(), 3);
        EXPECT_EQ(state().projectData.projectFile, path);
        EXPECT_EQ(state().projectModified, 0);
        EXPECT_EQ(window->windowTitle(), caption(path));
    }
    // so Ctrl+S cannot put reset answers over the project
    dialogs.answerNext(std::nullopt);
    menu("Otwrz1");
    openProject(path);
    ASSERT_TRUE(window->findChild<QAction*>("Zapisz1")->isEnabled());
    pressCtrlS();
    EXPECT_EQ(readFile(path), saved);
    EXPECT_EQ(state().projectModified, 0);
}

TEST_F(Projects, SaveAsProposesTheProjectsFileAndSaveWritesToIt) {
    open();
    answerToPositions();
    const std::string path = projectPath("plan.afp");
    saveAs(path);
    openProject(path);
    choose("rgHowPosition", 0);
    choose("rgPositions", 0);
    ASSERT_EQ(state().projectModified, 1);

    // the user confirms the overwrite in the dialog
    saveAs(path);
    const common::FileDialogRequest& asked = dialogs.shown().back();
    EXPECT_EQ(asked.fileName, QString::fromStdString(path));
    EXPECT_TRUE(asked.folder.isEmpty());
    EXPECT_TRUE(asked.confirmOverwrite);
    EXPECT_NE(readFile(path).find("rgPositions=0\n"), std::string::npos);
    EXPECT_EQ(state().projectModified, 0);

    setSpin("csCount", 250);
    ASSERT_EQ(state().projectModified, 1);
    pressCtrlS();
    EXPECT_NE(readFile(path).find("csCount=250\n"), std::string::npos);
    EXPECT_EQ(state().projectModified, 0);
    EXPECT_EQ(window->windowTitle(), caption(path));
}

// A refused source drops the project's file while "Zapi&sz" stays on: Save then writes nothing,
// and the project stays modified, so closing still asks.
TEST_F(Projects, SaveWithNoProjectFileLeavesTheProjectModified) {
    open();
    loadSource();
    const std::string path = projectPath("plan.afp");
    saveAs(path);
    openProject(path);
    boxes.answerNext(common::BoxButton::Ok);
    loadSource("Buy = 1;\r\nSell = 0;\r\nkivCash(\"\");\r\n");
    ASSERT_TRUE(state().projectData.projectFile.empty());
    ASSERT_TRUE(window->findChild<QAction*>("Zapisz1")->isEnabled());
    tick("cbComments");
    ASSERT_EQ(state().projectModified, 1);
    const std::string saved = readFile(path);

    pressCtrlS();
    EXPECT_EQ(state().projectModified, 1);
    EXPECT_EQ(readFile(path), saved);
    boxes.answerNext(common::BoxButton::Cancel);
    EXPECT_FALSE(window->close());
}

TEST_F(Projects, ASaveThatFailsIsShownAndLeavesTheProjectAsItWas) {
    open();
    loadSource();
    const std::string path = projectPath("dobry.afp");
    saveAs(path);
    openProject(path);
    tick("cbComments");
    ASSERT_EQ(state().projectModified, 1);
    fs::create_directory(projectPath("katalog.afp"));
    for (const std::string& bad : {projectPath("brak/projekt.afp"), projectPath("katalog.afp")}) {
        SCOPED_TRACE(bad);
        boxes.answerNext(common::BoxButton::Ok);
        saveAs(bad);
        ASSERT_FALSE(boxes.shown().empty());
        const common::BoxRequest& shown = boxes.shown().back();
        EXPECT_EQ(shown.caption, "zelvoABKreator");
        EXPECT_EQ(shown.icon, common::BoxIcon::Critical);
        EXPECT_NE(shown.text.toStdString().find(bad), std::string::npos) << shown.text.toStdString();
        EXPECT_EQ(state().projectModified, 1);
        EXPECT_EQ(state().projectData.projectFile, path);
        EXPECT_EQ(window->windowTitle(), caption(path));
        EXPECT_TRUE(controlStates.iniFile.empty());
    }
    EXPECT_TRUE(fs::is_directory(projectPath("katalog.afp")));
    EXPECT_FALSE(fs::exists(projectPath("brak")));

    // the project's own file no longer writable: Ctrl+S shows it and the project stays modified
    fs::remove(path);
    fs::create_directory(path);
    boxes.clear();
    boxes.answerNext(common::BoxButton::Ok);
    pressCtrlS();
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(state().projectModified, 1);
}

TEST_F(Projects, LongPathsComeBackWhole) {
    // a project path and a source path of about 400 bytes each, past the old 260-byte buffers
    fs::path folder = zelvo::test::workDir();
    for (const char* part : {"projekty-strategii-automatycznych-na-gpw-w-roku-2026-i-dalej-",
                             "katalog-z-bardzo-dluga-nazwa-ktora-ma-sprawdzic-czy-sciezka-jest-cala-",
                             "jeszcze-jeden-poziom-zeby-przekroczyc-stare-ograniczenie-bufora-",
                             "i-ostatni-poziom-z-polskimi-literami-zazolc-gesla-jazn-",
                             "a-na-koniec-katalog-z-projektami-uzytkownika-"})
        folder /= std::string(part) + "żółć";
    fs::create_directories(folder);
    const std::string source = (folder / "źródło-formuły-średnie-kroczące.afl").string();
    const std::string path = (folder / "projekt-strategii-średnich-kroczących.afp").string();
    ASSERT_GT(source.size(), 400u);
    ASSERT_GT(path.size(), 400u);
    std::ofstream(source, std::ios::binary) << kPlainSource;

    open();
    load(source);
    saveAs(path);
    ASSERT_TRUE(fs::exists(path));
    menu("Nowy1");
    openProject(path);
    EXPECT_EQ(state().projectData.projectFile, path);
    EXPECT_EQ(state().projectData.aflFile, source);
    EXPECT_EQ(edit("leAFL")->text().toStdString(), source);
    EXPECT_EQ(editor("rEdit")->toPlainText().replace("\n", "\r\n").toStdString(), kPlainSource);
    EXPECT_EQ(window->windowTitle(), caption(path));
}

TEST_F(Projects, ASourceThatCallsTheLibraryIsRefusedAsOnPageZero) {
    open();
    answerToPositions();
    const std::string path = projectPath("plan.afp");
    saveAs(path);
    menu("Nowy1");
    write("zrodlo.afl", "Buy = 1;\r\nSell = 0;\r\nid = kivBuy(\"\", \"\", 1, 0);\r\n");
    boxes.answerNext(common::BoxButton::Ok);
    openProject(path);
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().text.toStdString(),
              "Znaleziono odwołania do funkcji plugina!\r\nSkrypt AFL nie może być redagowany za pomocą tego edytora!");
    EXPECT_TRUE(state().projectData.projectFile.empty());
    EXPECT_TRUE(state().projectData.aflFile.empty());
    EXPECT_EQ(pageFlags(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(visibleTabs(), std::vector<int>{0});
    EXPECT_EQ(pcEdits()->currentIndex(), 2);
    EXPECT_FALSE(button("btDalej")->isEnabled());
    EXPECT_EQ(state().projectModified, 0);
    // the caption keeps the window's last project, as a refusal on page 0 does
    EXPECT_EQ(window->windowTitle(), "zelvoABKreator");
}

TEST_F(Projects, AProjectWithoutASourceOpensWithEmptyEditors) {
    open();
    const std::string path = projectPath("pusty.afp");
    saveAs(path);
    ASSERT_NE(readFile(path).find("Filename=\n"), std::string::npos);
    loadSource();
    ASSERT_GT(editor("rEdit")->lineCount(), 0);
    boxes.answerNext(common::BoxButton::No);
    openProject(path);
    EXPECT_EQ(editor("rEdit")->lineCount(), 0);
    EXPECT_EQ(editor("rGenAFL")->lineCount(), 0);
    EXPECT_EQ(edit("leAFL")->text(), "");
    ASSERT_TRUE(state().sourceLines.has_value());
    EXPECT_TRUE(state().sourceLines->empty());
    EXPECT_EQ(state().sourceAccepted, 1);
    EXPECT_EQ(window->windowTitle(), caption(path));
    // nothing to go on with
    EXPECT_FALSE(button("btDalej")->isEnabled());
}

// The source cannot be read: the error box, and Open stops with the project and the answers
// loaded while the editor still shows what it showed.
TEST_F(Projects, ASourceThatCannotBeReadStopsOpenAfterTheAnswers) {
    open();
    answerToPositions();
    const std::string path = projectPath("plan.afp");
    saveAs(path);
    const std::map<std::string, std::string> saved = answers();
    const std::string source = edit("leAFL")->text().toStdString();
    menu("Nowy1");
    load(write("inne.afl", "Buy = C > O;\r\nSell = C < O;\r\n"));
    fs::remove(source);

    boxes.answerNext(common::BoxButton::No);
    boxes.answerNext(common::BoxButton::Ok);
    openProject(path);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].icon, common::BoxIcon::Critical);
    EXPECT_NE(boxes.shown()[1].text.toStdString().find(source), std::string::npos);
    EXPECT_EQ(state().projectData.projectFile, path);
    EXPECT_EQ(state().projectData.aflFile, source);
    EXPECT_EQ(edit("leAFL")->text().toStdString(), source);
    EXPECT_EQ(pageFlags(), (std::vector<int>{1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(answers()["rgHowPosition"], saved.at("rgHowPosition"));
    EXPECT_EQ(editor("rEdit")->toPlainText().toStdString(), "Buy = C > O;\nSell = C < O;\n");
    EXPECT_EQ(window->windowTitle(), "zelvoABKreator");
}

// Right after loading its source a project has no page complete: opened, it leads on from
// page 0 as loading does.
TEST_F(Projects, AProjectSavedRightAfterItsSourceLeadsOnFromPageZero) {
    open();
    loadSource();
    const std::string path = projectPath("start.afp");
    saveAs(path);
    restart();
    openProject(path);
    EXPECT_EQ(activePage(), 0);
    EXPECT_EQ(title().toStdString(), fillStepTexts().titles[0]);
    EXPECT_TRUE(button("btDalej")->isEnabled());
    EXPECT_FALSE(button("btWstecz")->isEnabled());
    next();
    EXPECT_EQ(activePage(), 1);
}

// Flags in a file that claim pages complete whose answers are not: Open checks the answers first
// and opens on the last page that they complete together with every page before it.
TEST_F(Projects, OpenShowsTheLastPageTheAnswersComplete) {
    struct Case {
        const char* what;
        const char* key;  // emptied in the file
        std::vector<int> flags;
        std::vector<int> tabs;
        int active;
    };
    const Case cases[] = {
        {"page 4 flagged complete without its deviation", "edCentDev", {1, 1, 1, 1, 0, 0}, {0, 1, 2, 3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        answerAllPages();
        const std::string path = projectPath("plan.afp");
        saveAs(path);
        const std::regex answer(std::string(c.key) + "=[^\n]*");
        const std::string text = readFile(path);
        ASSERT_TRUE(std::regex_search(text, answer));
        ASSERT_NE(text.find("panel4=1"), std::string::npos);
        write("plan.afp", std::regex_replace(text, answer, std::string(c.key) + "="));
        restart();
        openProject(path);
        EXPECT_EQ(pageFlags(), c.flags);
        EXPECT_EQ(visibleTabs(), c.tabs);
        EXPECT_EQ(activePage(), c.active);
        EXPECT_EQ(title().toStdString(), fillStepTexts().titles[c.active]);
        EXPECT_TRUE(button("btDalej")->isEnabled());
        EXPECT_TRUE(red(c.key));
        // Next leads to the page to mend
        next();
        EXPECT_EQ(activePage(), c.active + 1);
        window.reset();
    }
}

TEST_F(Projects, TheQuestionAboutAModifiedProject) {
    open();
    loadSource();
    const std::string path = projectPath("plan.afp");
    saveAs(path);
    tick("cbComments");

    // Yes with a project file: saved there, then New goes on
    boxes.answerNext(common::BoxButton::Yes);
    menu("Nowy1");
    ASSERT_EQ(boxes.shown().size(), 1u);
    const common::BoxRequest& asked = boxes.shown()[0];
    EXPECT_EQ(asked.caption, "Uwaga!");
    EXPECT_EQ(asked.text, "Projekt został zmieniony !\r\nCzy chcesz go zapisać?");
    EXPECT_EQ(asked.buttons, common::BoxButton::Yes | common::BoxButton::No);
    EXPECT_NE(readFile(path).find("cbComments=0\n"), std::string::npos);
    EXPECT_EQ(window->windowTitle(), "zelvoABKreator");
    EXPECT_EQ(edit("leAFL")->text(), "");

    // Yes without a file: Save as; cancelled, Open goes on all the same
    loadSource();
    boxes.answerNext(common::BoxButton::Yes);
    dialogs.answerNext(std::nullopt);
    openProject(path);
    EXPECT_EQ(dialogs.shown()[dialogs.shown().size() - 2].title, "Zapisz projekt");
    EXPECT_EQ(window->windowTitle(), caption(path));

    // Yes and a save that fails: the error box, and New stops with the answers kept
    tick("cbComments");
    fs::remove(path);
    fs::create_directory(path);
    boxes.answerNext(common::BoxButton::Yes);
    boxes.answerNext(common::BoxButton::Ok);
    menu("Nowy1");
    EXPECT_EQ(boxes.shown().back().icon, common::BoxIcon::Critical);
    EXPECT_EQ(window->windowTitle(), caption(path));
    EXPECT_EQ(state().projectModified, 1);
    EXPECT_FALSE(edit("leAFL")->text().isEmpty());
}

TEST_F(Projects, ClosingWithYesSavesAndClosesUnlessTheSaveFailed) {
    struct Case {
        const char* what;
        std::function<void(Projects&)> before;  // what the Yes leads to
        bool closes;
    };
    const Case cases[] = {
        {"saved to the project's file",
         [](Projects& t) {
             t.saveAs(projectPath("plan.afp"));
             t.tick("cbComments");
         },
         true},
        {"Save as answered", [](Projects& t) { t.dialogs.answerNext(QString::fromStdString(projectPath("nowy.afp"))); },
         true},
        // as the question of New and Open: a cancelled Save as lets the closing go on
        {"Save as cancelled", [](Projects& t) { t.dialogs.answerNext(std::nullopt); }, true},
        // the error box shows, and the window stays with the answers it could not keep
        {"Save as that fails",
         [](Projects& t) { t.dialogs.answerNext(QString::fromStdString(projectPath("brak/nowy.afp"))); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(projectPath("plan.afp"));
        open();
        loadSource();
        c.before(*this);
        ASSERT_EQ(state().projectModified, 1);
        boxes.clear();
        boxes.answerNext(common::BoxButton::Yes);
        if (!c.closes) boxes.answerNext(common::BoxButton::Ok);
        EXPECT_EQ(window->close(), c.closes);
        EXPECT_EQ(window->isVisible(), !c.closes);
        if (std::string(c.what) == "Save as answered") {
            EXPECT_TRUE(fs::exists(projectPath("nowy.afp")));
        }
        if (!c.closes) {
            EXPECT_EQ(boxes.shown().back().icon, common::BoxIcon::Critical);
            EXPECT_EQ(state().projectModified, 1);
        }
        window.reset();
    }
}

}  // namespace
}  // namespace zelvo::wizard::test
