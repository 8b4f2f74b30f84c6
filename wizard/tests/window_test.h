#pragma once
// The main window in the test's process, offscreen, and a user who clicks its real widgets and
// types into them. Every message box and file dialog must be scripted by the test; one that is
// not fails it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/control_state_store.h"
#include "common/file_dialogs.h"
#include "common/labeled_edit.h"
#include "common/message_boxes.h"
#include "common/radio_group.h"
#include "platform/clock.h"
#include "testsupport/temp_dir.h"
#include "wizard/tests/golden_pairs.h"
#include "wizard/tests/sources.h"
#include "wizard/ui/colours.h"
#include "wizard/ui/control_state.h"
#include "wizard/ui/page_control.h"
#include "wizard/ui/rich_edit.h"
#include "wizard/ui/settings_dialog.h"
#include "wizard/ui/wizard_window.h"

namespace zelvo::wizard::test {

// Public throughout: tables of steps drive the fixture from lambdas.
class WindowTest : public ::testing::Test {
public:
    common::RecordingMessageBoxes boxes;
    common::RecordingFileDialogs dialogs;
    platform::ManualClock clock{1000, {2026, 3, 14, 9, 0, 0}};
    common::ControlStateStore controlStates;
    // the file the settings dialog's menu entry starts
    QString program = QCoreApplication::applicationFilePath();
    std::unique_ptr<ui::WizardWindow> window;
    // created as the program creates it, after the window and owned by it
    QPointer<ui::SettingsDialog> setup;

    void SetUp() override {
        // the settings file and the registry store start empty, whichever test ran before
        std::filesystem::remove_all(zelvo::test::configDir());
        std::filesystem::create_directories(zelvo::test::configDir());
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        boxes.onUnexpected([](const common::BoxRequest& r) {
            ADD_FAILURE() << "a box nobody expected: " << r.caption.toStdString() << ": " << r.text.toStdString();
        });
        dialogs.onUnexpected([](const common::FileDialogRequest& r) {
            ADD_FAILURE() << "a file dialog nobody expected: " << r.title.toStdString();
        });
    }

    void TearDown() override {
        EXPECT_TRUE(boxes.allAnswered()) << "a scripted box never came";
        EXPECT_TRUE(dialogs.allAnswered()) << "a scripted file dialog never came";
        // the window may ask before it goes; a test that wants that asked scripts it itself
        window.reset();
        QLocale::setDefault(QLocale::c());
    }

    // `withClock`: the clock the window reads today's date from (the test's fixed one when none).
    ui::WizardWindow& open(platform::Clock* withClock = nullptr) {
        platform::Clock& today = withClock != nullptr ? *withClock : clock;
        window = std::make_unique<ui::WizardWindow>(ui::WizardWindow::Modules{boxes, dialogs, today, controlStates});
        setup = new ui::SettingsDialog({controlStates, boxes, dialogs}, program, window.get());
        window->setSettingsDialog(setup);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    template <class W>
    W* find(const char* name) const {
        W* w = window->findChild<W*>(QLatin1String(name));
        if (w == nullptr) ADD_FAILURE() << "no " << name;
        return w;
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    QCheckBox* box(const char* name) const { return find<QCheckBox>(name); }
    common::RadioGroup* group(const char* name) const { return find<common::RadioGroup>(name); }
    QLineEdit* edit(const char* name) const { return find<QLineEdit>(name); }
    QSpinBox* spin(const char* name) const { return find<QSpinBox>(name); }
    ui::PageControl* pcTab() const { return find<ui::PageControl>("pcTab"); }
    ui::RichEdit* editor(const char* name) const { return find<ui::RichEdit>(name); }
    QTabWidget* pcEdits() const { return find<QTabWidget>("pcEdits"); }
    const WizardState& state() const { return window->state(); }

    // The user's hand: clicks land on the indicator and the start of the caption.
    static void clickOn(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    void choose(const char* name, int item) { clickOn(group(name)->item(item)); }
    void tick(const char* name) { clickOn(box(name)); }
    // Clicks the box until it shows `state` (a click never grays it).
    void tickTo(const char* name, Qt::CheckState state) {
        for (int i = 0; i < 3 && box(name)->checkState() != state; ++i) tick(name);
        EXPECT_EQ(box(name)->checkState(), state) << name;
    }
    void type(const char* name, const QString& text) { typeInto(edit(name), text); }
    // The edit's text replaced key by key (Polish letters too).
    static void typeInto(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        if (!e->text().isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
        for (const QChar c : text) QTest::sendKeyEvent(QTest::KeyAction::Click, e, Qt::Key_unknown, QString(c), {});
    }
    void setSpin(const char* name, int value) {
        QSpinBox* s = spin(name);
        s->setFocus();
        s->selectAll();
        QTest::keyClicks(s, QString::number(value));
        QTest::keyClick(s, Qt::Key_Enter);
    }
    void next() { click("btDalej"); }
    void back() { click("btWstecz"); }
    void clickTab(int page) {
        QTabBar* bar = pcTab()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    }
    void menu(const char* name) {
        QAction* a = window->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }

    int activePage() const { return pcTab()->currentIndex(); }
    std::vector<int> visibleTabs() const {
        std::vector<int> out;
        for (int i = 0; i < pcTab()->count(); ++i)
            if (pcTab()->isTabVisible(i)) out.push_back(i);
        return out;
    }
    std::vector<int> pageFlags() const { return {state().pageComplete.begin(), state().pageComplete.begin() + 6}; }
    bool red(const char* name) const { return ui::isRed(*edit(name)); }

    static std::string write(const std::string& name, const std::string& content) {
        const auto path = zelvo::test::workDir() / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    // Chooses the file with "&Wybierz..." and loads it with "Wczytaj".
    void load(const std::string& path) {
        dialogs.answerNext(QString::fromStdString(path));
        click("Button11");
        click("Button7");
    }
    void loadSource(const std::string& content = kPlainSource) { load(write("zrodlo.afl", content)); }

    // Page by page, the plainest answers: the chart's ticker, the automatic account, the signal in
    // the previous candle, nothing shown or refreshed, no protections, 100 shares, PKC.
    void answerGeneral() {
        choose("rgTicker", 0);
        choose("rgAccount", 0);
        choose("rgSignals", 1);
        tickTo("cbShow", Qt::Unchecked);
        tickTo("cbRefresh", Qt::Unchecked);
    }
    void answerSecurity() {
        tickTo("cbReverse", Qt::Unchecked);
        tickTo("cbOneSignal", Qt::Unchecked);
        choose("rgInterval", 0);
    }
    void answerPositions() {
        choose("rgHowPosition", 0);
        choose("rgPositions", 0);
        setSpin("csCount", 100);
    }
    void answerOrders() {
        choose("rgOrders", 0);
        tick("cbLimAkt");  // the first click on the grayed box answers "no"
    }
    // From the loaded source on page 0, pages 1 to 3 answered, page 4 showing.
    void answerToOrders() {
        next();
        answerGeneral();
        next();
        answerSecurity();
        next();
        answerPositions();
        next();
    }
    // A source loaded and pages 1 to 3 answered, page 4 showing.
    void walkToOrders(const std::string& source = kPlainSource) {
        loadSource(source);
        answerToOrders();
    }
    // A source loaded and pages 1 to 4 answered, page 5 showing.
    void walkToSummary(const std::string& source = kPlainSource) {
        walkToOrders(source);
        answerOrders();
        next();
    }
    // The golden pair "minimal" (data/minimal.afl) answered as a user gives it, page 5 showing.
    void answerMinimal() {
        tickTo("cbComments", Qt::Unchecked);
        load(dataPath("minimal.afl"));
        answerToOrders();
        answerOrders();
        next();
    }
};

}  // namespace zelvo::wizard::test
