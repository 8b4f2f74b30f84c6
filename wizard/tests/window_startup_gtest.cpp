// The window as it first shows: its controls with their captions and states, the Start tab alone,
// the step texts beside each page, the width it keeps, the menu, the about box, and the order in
// which its pages keep their answers.
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTextBlock>
#include <QTextList>
#include <QTimer>

#include <regex>

#include "common/control_state_store.h"
#include "platform/ini_file.h"
#include "wizard/core/step_texts.h"
#include "wizard/tests/window_test.h"
#include "wizard/ui/about_box.h"
#include "wizard/ui/wizard_program.h"

namespace zelvo::wizard::test {
namespace {

using StartUp = WindowTest;

// The caption depends on the widget's kind. Edits, spin boxes and other widgets give an empty
// string. A check box is an abstract button, so it answers its text.
QString captionOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* l = qobject_cast<common::LabeledEdit*>(w)) return l->label()->text();
    return QString();
}

// Items of radio groups and combo boxes in order, and an empty list for any other widget.
QStringList itemsOf(QWidget* w) {
    QStringList items;
    if (auto* g = qobject_cast<common::RadioGroup*>(w))
        for (int i = 0; i < g->count(); ++i) items << g->item(i)->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    return items;
}

// What a control answers at the start: a check box its state, a group its item, an edit its text.
QString answerOf(QWidget* w) {
    // A partly checked box answers "grayed", which is the state most check boxes start in.
    if (auto* b = qobject_cast<QCheckBox*>(w))
        return b->checkState() == Qt::PartiallyChecked ? "grayed" : b->isChecked() ? "checked" : "unchecked";
    if (auto* g = qobject_cast<common::RadioGroup*>(w)) return QString::number(g->itemIndex());
    if (auto* c = qobject_cast<QComboBox*>(w)) return QString::number(c->currentIndex());
    // A spin box answers its value with its range, for example "300 (0..100000000)".
    if (auto* s = qobject_cast<QSpinBox*>(w))
        return QString("%1 (%2..%3)").arg(s->value()).arg(s->minimum()).arg(s->maximum());
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return QString();
}

TEST_F(StartUp, EveryControlShowsItsCaptionItemsAndFirstState) {
    open();
    struct Row {
        const char* name;
        const char* caption;
        QStringList items;
        const char* answer;
        bool enabled;
    };
    const QString kPkc = "PKC";
    // "-1" for a group means no item is chosen at the start.
    const Row rows[] = {
        {"Button7", "Wczytaj", {}, "", false},
        {"leAFL", "Wczytaj kod AFL:", {}, "", true},
        {"Button11", "&Wybierz...", {}, "", true},
        {"cbComments", "Generuj komentarze do kodu wynikowego", {}, "checked", true},
        {"rgTicker", "Walory", {"Pobierz z wykresu w Amibrokerze", "Zdefiniuj:"}, "-1", true},
        {"edName", "", {}, "", false},
        {"rgSignals", "Sygnały BUY/SELL", {"sygnał pada w bieżącej świeczce", "sygnał pada w poprzedniej świeczce"}, "-1", false},
        {"cbShow", "Wyświetl sygnały kupna/sprzedaży", {}, "grayed", false},
        {"rgAccount", "Numer rachunku", {"Określony automatycznie na podstawie nazwy waloru", "Zdefiniuj:"}, "-1", true},
        {"edAccount", "", {}, "", false},
        {"cbRefresh", "Automatycznie odświeżaj wykres co [sek]:", {}, "grayed", false},
        {"csRefresh", "", {}, "1 (1..3600)", false},
        {"rgInterval", "Interwał",
         {"Pobierz z wykresu w Amibrokerze (brak zabezpieczenia)", "Standardowy:", "Dowolny w sekundach:", "Dowolny w tickach:"},
         "-1", false},
        {"cbIntSecs", "", {"1 Dzień", "1 Godzina", "15 minut", "5 minut", "1 minuta", "15 sekund", "5 sekund", "1 sekunda"}, "3", false},
        {"csIntSecs", "", {}, "300 (0..100000000)", false},
        {"csIntTicks", "", {}, "100 (1..100000000)", false},
        {"GroupBox1", "Zlecenia-transakcje", {}, "", true},
        {"cbReverse", "Następna transakcja odwrotna do poprzedniej", {}, "grayed", true},
        {"cbOneSignal", "Tylko jedno zlecenie w świeczce", {}, "grayed", false},
        {"rgHowPosition", "Operowanie pozycjami",
         {"Dokup aby osiągnąć docelową ilość (wartość)/Sprzedaj wszystko", "Wielkość (wartość) pozycji określona przez system"},
         "-1", true},
        {"rgPositions", "Pozycje", {"Wielkość pozycji (szt.)", "Wartość pozycji  (zł)"}, "-1", false},
        {"csCount", "", {}, "1 (1..1000000000)", false},
        {"csValue", "", {}, "1 (1..1000000000)", false},
        {"rgOrders", "Wyślij zlecenie", {"PKC", "Z limitem (zł/pkt.)", "Z limitem (% odchylenia)"}, "-1", true},
        {"rgDeviation", "Odchylenie lub/i limit aktywacji względem",
         {"Kursu odniesienia (zamknięcie poprzedniego dnia)", "Kursu ostatniej transakcji", "Innego kursu:"}, "-1", false},
        {"edOtherPrice", "", {}, "", false},
        {"edValDev", "", {}, "", false},
        {"edCentDev", "", {}, "", false},
        {"edLimAkt", "", {}, "", false},
        {"cbLimAkt", "Dodaj limit aktywacji:", {}, "grayed", false},
        {"rgCentPkt", "", {"%", "zł/pkt."}, "-1", false},
        {"cbPEG", "Zlecenie PEG", {}, "unchecked", true},
        // the reset of the answers at the first show marks the project changed, which offers a generation
        {"btGeneruj", "Wygeneruj  AFL", {}, "", true},
        {"btZapisz", "Zapisz AFL", {}, "", false},
        {"btExport", "Eksportuj AFL do Amibrokera", {}, "", false},
        {"btWstecz", "<- Wstecz", {}, "", false},
        {"btDalej", "Dalej ->", {}, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* w = find<QWidget>(row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(captionOf(w), QString::fromUtf8(row.caption));
        EXPECT_EQ(itemsOf(w), row.items);
        EXPECT_EQ(answerOf(w), QString::fromUtf8(row.answer));
        EXPECT_EQ(w->isEnabled(), row.enabled);
        // Visible to its parent means shown within its own page, even though only the first tab is
        // visible.
        EXPECT_TRUE(w->isVisibleTo(w->parentWidget()));
    }
    const QString hint = "Zaznacz w jaki sposób wybrany jest walor do tradingu.\n"
                         "Jeśli wybierzesz opcję \"Pobierz...\", to skrypt będzie pracował dla każdego waloru.";
    EXPECT_EQ(group("rgTicker")->toolTip(), hint);
    EXPECT_EQ(group("rgAccount")->toolTip(), hint);
    EXPECT_EQ(group("rgCentPkt")->columns(), 2);

    EXPECT_EQ(window->windowTitle(), "zelvoABKreator");
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(visibleTabs(), std::vector<int>{0});
    EXPECT_EQ(activePage(), 0);
    const StepTexts texts = fillStepTexts();
    EXPECT_EQ(find<QLabel>("Panel2")->text().toStdString(), texts.titles[0]);
    // The plain-text edit keeps line breaks as "\n". Turning them back into "\r\n" compares
    // against the hint as stored.
    EXPECT_EQ(find<QPlainTextEdit>("Memo1")->toPlainText().replace("\n", "\r\n").toStdString(), texts.hints[0]);
    EXPECT_EQ(pcEdits()->tabText(0), "Oryginalny AFL");
    EXPECT_EQ(pcEdits()->tabText(1), "Wygenerowany AFL");
    EXPECT_EQ(pcEdits()->tabText(2), "Uwagi");
    const QStringList pageCaptions = {"Start", "Ogólne", "Zabezpieczenia", "Pozycje", "Zlecenia", "Zakończ"};
    // All six page tabs exist with their captions, although only the first is visible.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pcTab()->tabText(i), pageCaptions[i]);
    EXPECT_EQ(state().projectModified, 0);
    EXPECT_FALSE(state().sourceLines.has_value());
    EXPECT_EQ(state().programFolder, std::filesystem::current_path().string());
}

// The menu items by object name, with text and enabled state. Save stays disabled until there is a
// project file, and it has the Ctrl+S shortcut.
TEST_F(StartUp, TheMenuHoldsItsItemsAndSaveWaitsForAProjectFile) {
    open();
    struct Item {
        const char* name;
        const char* text;
        bool enabled;
    };
    const Item items[] = {
        {"Uruchomwizarda1", "Start &wizard", true}, {"Nowy1", "&Nowy projekt", true},
        {"Otwrz1", "&Otwórz projekt...", true},     {"Zapisz1", "Zapi&sz", false},
        {"Zapiszjako1", "Zapisz projekt &jako...", true}, {"Koniec1", "&Koniec", true},
        {"Ustawienia1", "&Ustawienia", true},       {"Oprogramie1", "O p&rogramie", true},
    };
    for (const Item& item : items) {
        auto* action = window->findChild<QAction*>(item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.text)) << item.name;
        EXPECT_EQ(action->isEnabled(), item.enabled) << item.name;
    }
    EXPECT_EQ(window->findChild<QAction*>("Zapisz1")->shortcut(), QKeySequence("Ctrl+S"));
}

// Walks forward through every page with the fixture's answer helpers, checking the title and hint
// on each. Clicking the first tab shows the first page's texts again.
TEST_F(StartUp, EachPageShowsItsTitleAndHintWhenItBecomesActive) {
    open();
    const StepTexts texts = fillStepTexts();
    const auto shows = [&](int page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(activePage(), page);
        EXPECT_EQ(find<QLabel>("Panel2")->text().toStdString(), texts.titles[page]);
        EXPECT_EQ(find<QPlainTextEdit>("Memo1")->toPlainText().replace("\n", "\r\n").toStdString(), texts.hints[page]);
    };
    loadSource();
    next();
    shows(1);
    answerGeneral();
    next();
    shows(2);
    answerSecurity();
    next();
    shows(3);
    answerPositions();
    next();
    shows(4);
    answerOrders();
    next();
    shows(5);
    clickTab(0);
    shows(0);
}

// The program makes the main window, the settings dialog and the about box in this order, and the
// first show finds the settings dialog there.
TEST_F(StartUp, TheProgramCreatesItsWindowsInOrderBeforeTheFirstShow) {
    // The program is built here with the fixture's boxes, dialogs and clock, so its own start
    // sequence runs instead of the fixture's window.
    ui::WizardProgram program(boxes, dialogs, clock, QStringLiteral("/opt/zelvo/zelvoABKreator"));
    program.start();
    ui::WizardWindow* main = program.mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    const QObjectList children = main->children();
    // children() keeps creation order, so a smaller index means the settings dialog was made
    // before the about box. Both are children of the main window.
    const auto setupAt = children.indexOf(program.settingsDialog());
    const auto infoAt = children.indexOf(program.aboutBox());
    EXPECT_GE(setupAt, 0);
    EXPECT_LT(setupAt, infoAt);
    // no host key here: the AFL folder became the root's folder of custom formulas
    EXPECT_EQ(program.settingsDialog()->aflDir(), "/Formulas/Custom");
    EXPECT_EQ(main->windowTitle(), "zelvoABKreator");
    // The same zero-delay timer closes the modal settings dialog from inside its loop, so
    // trigger() returns.
    QTimer::singleShot(0, [&] {
        (void)QTest::qWaitFor([&] { return program.settingsDialog()->isVisible(); }, 20000);
        program.settingsDialog()->reject();
    });
    main->findChild<QAction*>("Ustawienia1")->trigger();
    EXPECT_FALSE(program.settingsDialog()->isVisible());
}

// Resizing below 810 wide is clamped to 810, while a wider size and a lower height are taken as
// asked.
TEST_F(StartUp, TheWindowIsNeverNarrowerThan810) {
    open();
    window->resize(700, 845);
    EXPECT_EQ(window->width(), 810);
    window->resize(1000, 600);
    EXPECT_EQ(window->width(), 1000);
    EXPECT_EQ(window->height(), 600);
}

TEST_F(StartUp, TheAboutBoxShowsTheProgramAndItsAdviceAsABulletList) {
    open();
    // The about box lives on the stack and is handed to the window, so the menu item shows this
    // instance.
    ui::AboutBox about(window.get());
    window->setAboutBox(&about);
    QStringList lines;
    std::vector<bool> bullets;
    bool firstBold = false;
    bool centred = false;
    // The contents are read while the modal box is shown, then its close button ends the modal
    // loop.
    QTimer::singleShot(0, [&] {
        (void)QTest::qWaitFor([&] { return about.isVisible(); }, 20000);
        auto* reInfo = about.findChild<ui::RichEdit*>("reInfo");
        for (QTextBlock b = reInfo->document()->begin(); b.isValid(); b = b.next()) {
            lines << b.text();
            // A paragraph counts as a bullet only if it sits in a list with disc style.
            bullets.push_back(b.textList() != nullptr && b.textList()->format().style() == QTextListFormat::ListDisc);
        }
        // The first character fragment of the first paragraph carries the bold weight of the
        // heading.
        firstBold = reInfo->document()->begin().begin().fragment().charFormat().fontWeight() == QFont::Bold;
        centred = reInfo->document()->begin().blockFormat().alignment() & Qt::AlignHCenter;
        QTest::mouseClick(about.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    menu("Oprogramie1");
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.windowTitle(), "O programie");
    EXPECT_EQ(about.size(), QSize(523, 324));
    EXPECT_EQ(about.findChild<QLabel*>("StaticText1")->text(), "Edytor zelvoABKreator");
    EXPECT_EQ(about.findChild<QLabel*>("StaticText2")->text(), "zelvoABKreator");
    EXPECT_EQ(about.findChild<QLabel*>("StaticText3")->text(), "");
    const QPixmap logo = about.findChild<QLabel*>("Image1")->pixmap();
    EXPECT_EQ(logo.size(), QSize(63, 65));
    EXPECT_EQ(about.findChild<QPushButton*>("Button1")->text(), "&Zamknij");

    const QStringList expected = {
        "Edytor skryptu AFL Amibrokera do współpracy z pluginem zelvoAB.",
        "",
        "Edytor \"obudowuje\" oryginalny kod AFL aby przystosować go do automatycznego tradingu za pomocą funkcji "
        "plugina \"zelvoAB\".",
        "",
        "Działanie edytora zostało przystosowane do Amibrokera ver. 5.30.",
        "",
        "",
        "Użytkownik korzystając z edytora powinien pamiętać o następujących zaleceniach i ograniczeniach:",
        "Oryginalny skrypt poddawany edycji powinien być wcześniej sprawdzony i przetestowany w Amibrokerze pod "
        "względem formalnej i logicznej poprawności.",
        "Oryginalny kod musi zawierać definicje sygnałów BUY i SELL.",
        "Edytor nie obsługuje sygnałów COVER i SHORT.",
        "Wynikowy kod może być zubożony o funkcje kolidujące z ustawionymi opcjami w edytorze.",
        "Edytor nie posiada żadnych mechanizmów sprawdzających czy wynikowy skrypt jest w pełni poprawny pod względem "
        "składniowym i logicznym.",
        "Po wygenerowaniu wynikowego kodu AFL, należy sprawdzić jego poprawność i funkcjonalność w bezpiecznych testach "
        "beztransakcyjnych.",
    };
    EXPECT_EQ(lines, expected);
    std::vector<bool> expectedBullets(expected.size(), false);
    // Of the 14 lines, indices 8 to 13 are the six advice sentences, which are bullets. The
    // lead-in sentence before them at index 7, the blank lines and the introduction are not.
    for (std::size_t i = 8; i < expectedBullets.size(); ++i) expectedBullets[i] = true;
    EXPECT_EQ(bullets, expectedBullets);
    EXPECT_TRUE(firstBold);
    EXPECT_TRUE(centred);
}

// The project file keeps the answers by the panels' children in creation order: the keys a save
// writes, panel by panel.
TEST_F(StartUp, ThePagesKeepTheirAnswersInTheProjectFilesOrder) {
    // Saves each panel's controls to one file in page order and reads the keys back. Their order
    // must follow the panels' children in creation order.
    open();
    common::ControlStateStore defs;
    defs.iniFile = zelvo::test::workDir() / "kolejnosc.afp";
    const std::pair<const char*, std::vector<std::string>> panels[] = {
        {"Panel8", {"leAFL", "cbComments"}},
        {"Panel4", {"rgTicker", "edName", "rgSignals", "cbShow", "rgAccount", "edAccount", "cbRefresh", "csRefresh"}},
        {"Panel5", {"rgInterval", "cbIntSecs", "csIntSecs", "csIntTicks", "cbReverse", "cbOneSignal"}},
        {"Panel6", {"rgHowPosition", "rgPositions", "csCount", "csValue"}},
        {"Panel7",
         {"rgOrders", "rgDeviation", "edOtherPrice", "edValDev", "edCentDev", "edLimAkt", "cbLimAkt", "rgCentPkt", "cbPEG"}},
    };
    std::vector<std::string> expected;
    for (const auto& [panel, keys] : panels) {
        // The expected list assumes each save adds its panel's keys after those already in the
        // file.
        ASSERT_TRUE(defs.save(*find<QWidget>(panel), 0, "DATA")) << panel;
        expected.insert(expected.end(), keys.begin(), keys.end());
    }
    std::ifstream in(defs.iniFile);
    std::vector<std::string> written;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        // Only lines that start with a letters-and-digits key followed by "=" are taken, so the
        // section header and blank lines drop out.
        if (std::regex_search(line, m, std::regex("^([A-Za-z0-9]+)="))) written.push_back(m[1]);
    }
    EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace zelvo::wizard::test
