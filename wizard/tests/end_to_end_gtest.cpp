// The whole road by the user's hand: a freshly started window, the golden source chosen and
// loaded, every question of the four answer pages answered by clicks and key strokes, the formula
// generated and saved; the file is the golden formula with today's date.
#include <QDate>

#include "wizard/tests/test_files.h"
#include "wizard/tests/window_test.h"

namespace zelvo::wizard::test {
namespace {

using EndToEnd = WindowTest;

// The combo box moved by the arrow keys to `index`.
void pickByKeys(QComboBox* combo, int index) {
    combo->setFocus();
    for (int i = 0; i < 20 && combo->currentIndex() != index; ++i)
        QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(combo->currentIndex(), index);
}

// The golden formula's date line as the user's short format writes `day`.
std::string withDate(std::string golden, const QDate& day) {
    const std::string line = "// " + std::string(kGoldenDate) + "\r\n";
    const auto at = golden.find(line);
    if (at == std::string::npos) return {};
    return golden.replace(at, line.size(), "// " + QLocale().toString(day, QLocale::ShortFormat).toStdString() + "\r\n");
}

TEST_F(EndToEnd, FromTheSourceToTheSavedTradingFormulaByClicksAlone) {
    open(&platform::systemClock());
    const QDate before = QDate::currentDate();

    tickTo("cbComments", Qt::Checked);
    load(dataPath("full-options.afl"));  // "&Wybierz..." answered, then "Wczytaj"
    ASSERT_TRUE(button("btDalej")->isEnabled());
    next();

    choose("rgTicker", 1);
    type("edName", "PKOBP");
    choose("rgAccount", 1);
    type("edAccount", "00-22-123456");
    choose("rgSignals", 1);
    tickTo("cbShow", Qt::Unchecked);
    tickTo("cbRefresh", Qt::Checked);
    setSpin("csRefresh", 5);
    next();
    ASSERT_EQ(activePage(), 2);

    tickTo("cbReverse", Qt::Checked);
    tickTo("cbOneSignal", Qt::Checked);
    choose("rgInterval", 1);
    pickByKeys(find<QComboBox>("cbIntSecs"), 5);  // "15 sekund"
    next();
    ASSERT_EQ(activePage(), 3);

    choose("rgHowPosition", 0);
    choose("rgPositions", 0);
    setSpin("csCount", 50);
    next();
    ASSERT_EQ(activePage(), 4);

    choose("rgOrders", 1);
    type("edValDev", "12,5");
    tickTo("cbLimAkt", Qt::Checked);
    choose("rgCentPkt", 0);
    type("edLimAkt", "1");
    choose("rgDeviation", 1);  // open once the activation limit holds a number
    next();
    ASSERT_EQ(activePage(), 5);

    ASSERT_TRUE(button("btGeneruj")->isEnabled());
    click("btGeneruj");
    const std::string saved = (zelvo::test::workDir() / "pkobp.afl").string();
    dialogs.answerNext(QString::fromStdString(saved));
    boxes.answerNext(common::BoxButton::No);  // the project was never saved: keep only the formula
    click("btZapisz");

    const std::string golden = readFile(dataPath("full-options.expected.afl"));
    ASSERT_FALSE(golden.empty());
    const std::string written = readFile(saved);
    const QDate after = QDate::currentDate();
    // a run across midnight may carry either day
    EXPECT_TRUE(written == withDate(golden, before) || written == withDate(golden, after))
        << "written:\n" << written << "\nexpected:\n" << withDate(golden, after);
    EXPECT_EQ(state().generatedUnsaved, 0);
    // nothing left unsaved: closing asks nothing
    EXPECT_TRUE(window->close());
}

}  // namespace
}  // namespace zelvo::wizard::test
