// The summary page: the tree of the answers as the generator will read them, the unknown answer
// that stops a generation, and a tree that never folds.
#include "wizard/tests/window_test.h"

namespace zelvo::wizard::test {
namespace {

using Summary = WindowTest;

// The tree as lines: headings with "# ", their values indented.
std::vector<std::string> tree(QTreeWidget* t) {
    // The tree has two levels: each heading is followed by its children in order.
    std::vector<std::string> out;
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        QTreeWidgetItem* h = t->topLevelItem(i);
        out.push_back("# " + h->text(0).toStdString());
        for (int k = 0; k < h->childCount(); ++k) out.push_back("  " + h->child(k)->text(0).toStdString());
    }
    return out;
}

// Takes the first child of the first heading with that text that has children. It gives null when
// none matches, so callers assert before using it.
QTreeWidgetItem* valueUnder(QTreeWidget* t, const QString& heading) {
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        if (t->topLevelItem(i)->text(0) == heading && t->topLevelItem(i)->childCount() > 0)
            return t->topLevelItem(i)->child(0);
    return nullptr;
}

// Walks every page with set answers, then compares the whole summary tree line by line.
TEST_F(Summary, ShowsEveryAnswerUnderItsHeading) {
    open();
    loadSource();
    next();
    choose("rgTicker", 1);
    type("edName", "KGHM");
    choose("rgAccount", 0);
    choose("rgSignals", 0);
    tickTo("cbShow", Qt::Checked);
    tickTo("cbRefresh", Qt::Unchecked);
    next();
    tickTo("cbReverse", Qt::Checked);
    tickTo("cbOneSignal", Qt::Unchecked);
    choose("rgInterval", 3);
    setSpin("csIntTicks", 100);
    next();
    choose("rgHowPosition", 0);
    choose("rgPositions", 1);
    setSpin("csValue", 1500);
    next();
    choose("rgOrders", 1);
    // A comma decimal is typed, and the settings hold it as 12.25, as checked at the end.
    type("edValDev", "12,25");
    tick("cbLimAkt");
    tick("cbLimAkt");
    type("edLimAkt", "0,5");
    choose("rgCentPkt", 0);
    choose("rgDeviation", 2);
    type("edOtherPrice", "2500000");
    next();
    ASSERT_EQ(activePage(), 5);
    auto* t = find<QTreeWidget>("tvSummary");
    // The trailing spaces in one heading and one value are part of the expected text.
    EXPECT_EQ(tree(t), (std::vector<std::string>{
                           "# Walor:",
                           "  KGHM",
                           "# Rachunek:",
                           "  Określany automatycznie",
                           "# Sygnały kupna/sprzedaży:",
                           "  Sygnał pada w bieżącej świeczce",
                           "# Zlecenia - transakcje: ",
                           "  Dopuszczalne wiele zleceń w świeczce",
                           "  Zlecenie tylko odwrotne do poprzedniego. ",
                           "# Interwał:",
                           "  Tickowy 100",
                           "# Operuj pozycjami:",
                           "  Dokup aby osiągnąć docelową wielkość (wartość) pozycji/Sprzedaj wszystko",
                           "  Wartość pozycji = 1500 zł",
                           "# Parametry zleceń:",
                           "  Limit kwotowy 12,25 zł/pkt.",
                           "# Odchylenie lub/i limit aktywacji względem:",
                           "  Inny kurs 2500000",
                           "# Limit aktywacji:",
                           "  Odchylenie od kursu odniesienia 0,5 %",
                       }));
    // headings bold and underlined, values plain, everything unfolded
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        QTreeWidgetItem* h = t->topLevelItem(i);
        // child(0) is read without a check, so every heading is expected to have at least one
        // value.
        EXPECT_TRUE(h->font(0).bold() && h->font(0).underline()) << h->text(0).toStdString();
        EXPECT_TRUE(h->isExpanded());
        EXPECT_FALSE(h->child(0)->font(0).bold());
    }
    EXPECT_EQ(t->palette().color(QPalette::Base), ui::clSilver);
    EXPECT_EQ(t->indentation(), 50);
    EXPECT_TRUE(button("btGeneruj")->isEnabled());
    // The typed comma decimals come through as plain doubles in the settings the generator reads.
    EXPECT_EQ(window->aflSettings().limitValue, 12.25);
    EXPECT_EQ(window->aflSettings().otherPrice, 2500000.0);
}

// Going back to page 4 clears the order kind. The summary then shows "?" in bold on red, and
// generation and export are closed until the kind is answered again.
TEST_F(Summary, AnOrderKindClearedOnTheWayBackShowsAsAnUnknownAnswerAndStopsTheGeneration) {
    open();
    walkToSummary();
    ASSERT_TRUE(button("btGeneruj")->isEnabled());
    // Tabs are counted from zero, so 4 is the orders page and 5 the summary.
    clickTab(4);  // entering page 4 rebuilds the order kinds: none is chosen
    ASSERT_EQ(group("rgOrders")->itemIndex(), -1);
    ASSERT_TRUE(button("btDalej")->isEnabled());
    clickTab(5);
    QTreeWidgetItem* unknown = valueUnder(find<QTreeWidget>("tvSummary"), "Parametry zleceń:");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->text(0), "?");
    EXPECT_TRUE(unknown->font(0).bold());
    EXPECT_EQ(unknown->background(0).color(), ui::clRed);
    EXPECT_FALSE(button("btGeneruj")->isEnabled());
    EXPECT_FALSE(button("btExport")->isEnabled());

    // answered again, the summary is whole and the generation open
    clickTab(4);
    choose("rgOrders", 0);
    next();
    EXPECT_EQ(valueUnder(find<QTreeWidget>("tvSummary"), "Parametry zleceń:")->text(0), "Limit PKC");
    EXPECT_TRUE(button("btGeneruj")->isEnabled());
}

// A double click, the left arrow key and a direct collapseItem call all leave the heading
// expanded.
TEST_F(Summary, NeverFolds) {
    open();
    walkToSummary();
    auto* t = find<QTreeWidget>("tvSummary");
    QTreeWidgetItem* heading = t->topLevelItem(0);
    const QRect r = t->visualItemRect(heading);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(heading->isExpanded());
    t->setCurrentItem(heading);
    QTest::keyClick(t->viewport(), Qt::Key_Left);
    EXPECT_TRUE(heading->isExpanded());
    // Even a collapse requested in code is undone, so the tree stays open whatever closes it, not
    // only user input.
    t->collapseItem(heading);
    EXPECT_TRUE(heading->isExpanded());
}

}  // namespace
}  // namespace zelvo::wizard::test
