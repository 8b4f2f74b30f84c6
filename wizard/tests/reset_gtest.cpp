// Start wizard: the source loaded again and every answer of pages 1 to 4 back to its start, while
// the source's own page, the numbers and the choices the reset leaves alone keep what they held.
#include "wizard/tests/window_test.h"

namespace zelvo::wizard::test {
namespace {

using StartWizard = WindowTest;

// Every page answered away from its first state.
void answerEverything(WindowTest& t) {
    t.tickTo("cbComments", Qt::Unchecked);
    t.loadSource();
    t.next();
    t.choose("rgTicker", 1);
    t.type("edName", "KGHM");
    t.choose("rgAccount", 1);
    t.type("edAccount", "00-22-123456");
    t.choose("rgSignals", 0);
    t.tickTo("cbShow", Qt::Checked);
    t.tickTo("cbRefresh", Qt::Checked);
    t.setSpin("csRefresh", 5);
    t.next();
    t.tickTo("cbReverse", Qt::Checked);
    t.tickTo("cbOneSignal", Qt::Checked);
    t.choose("rgInterval", 1);
    t.find<QComboBox>("cbIntSecs")->setCurrentIndex(5);
    t.choose("rgInterval", 2);
    t.setSpin("csIntSecs", 42);
    t.next();
    t.choose("rgHowPosition", 0);
    t.choose("rgPositions", 1);
    t.setSpin("csValue", 1500);
    t.next();
    t.choose("rgOrders", 2);
    t.type("edCentDev", "1,5");
    t.choose("rgDeviation", 2);
    t.type("edOtherPrice", "99,9");
    t.tick("cbLimAkt");
    t.tick("cbLimAkt");
    t.choose("rgCentPkt", 1);
    t.type("edLimAkt", "2");
    t.tickTo("cbPEG", Qt::Checked);
}

TEST_F(StartWizard, PutsEveryAnswerBackAndLeavesTheRestAlone) {
    open();
    answerEverything(*this);
    ASSERT_EQ(box("cbLimAkt")->checkState(), Qt::Checked);
    const std::string path = edit("leAFL")->text().toStdString();

    menu("Uruchomwizarda1");

    struct Row {
        const char* name;
        const char* answer;  // an item, a check state or a text
        bool enabled;
    };
    const Row rows[] = {
        {"rgTicker", "-1", true},         {"edName", "", false},        {"rgAccount", "-1", true},
        {"edAccount", "", false},         {"rgSignals", "-1", false},   {"cbShow", "grayed", false},
        {"cbRefresh", "grayed", false},   {"csRefresh", "", false},     {"cbReverse", "grayed", true},
        {"cbOneSignal", "grayed", false}, {"rgInterval", "-1", false},  {"cbIntSecs", "", false},
        {"csIntSecs", "", false},         {"csIntTicks", "", false},    {"rgHowPosition", "-1", true},
        {"rgPositions", "-1", false},     {"csCount", "", false},       {"csValue", "", false},
        {"rgOrders", "-1", true},         {"rgDeviation", "-1", false}, {"edOtherPrice", "", false},
        {"edValDev", "", false},          {"edCentDev", "", false},     {"edLimAkt", "", false},
        {"cbLimAkt", "grayed", false},    {"rgCentPkt", "-1", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* w = find<QWidget>(row.name);
        EXPECT_EQ(w->isEnabled(), row.enabled);
        if (auto* g = qobject_cast<common::RadioGroup*>(w)) {
            EXPECT_EQ(QString::number(g->itemIndex()), row.answer);
        }
        if (auto* b = qobject_cast<QCheckBox*>(w)) {
            EXPECT_EQ(b->checkState(), Qt::PartiallyChecked);
        }
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(e->text(), "");
            EXPECT_FALSE(ui::isRed(*e));
        }
    }
    EXPECT_EQ(pageFlags(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(visibleTabs(), std::vector<int>{0});
    EXPECT_EQ(activePage(), 0);
    EXPECT_FALSE(button("btWstecz")->isEnabled());
    // the source was loaded again and leads on
    EXPECT_TRUE(button("Button7")->isEnabled());
    EXPECT_TRUE(button("btDalej")->isEnabled());
    EXPECT_EQ(window->sourceDocument().text(), kPlainSource);

    // left alone: the numbers, the interval list, PEG, the source's page
    EXPECT_EQ(spin("csRefresh")->value(), 5);
    EXPECT_EQ(spin("csIntSecs")->value(), 42);
    EXPECT_EQ(spin("csValue")->value(), 1500);
    EXPECT_EQ(find<QComboBox>("cbIntSecs")->currentIndex(), 5);
    EXPECT_EQ(box("cbPEG")->checkState(), Qt::Checked);
    EXPECT_EQ(box("cbComments")->checkState(), Qt::Unchecked);
    EXPECT_EQ(edit("leAFL")->text().toStdString(), path);
}

TEST_F(StartWizard, WithNoPathLeavesTheSourceAndOnlyResetsTheAnswers) {
    open();
    walkToSummary();
    click("btGeneruj");
    ASSERT_EQ(state().projectModified, 0);
    clickTab(0);
    type("leAFL", "");  // the path has no handler: nothing changes with it
    ASSERT_EQ(state().projectModified, 0);

    menu("Uruchomwizarda1");
    EXPECT_EQ(window->sourceDocument().text(), kPlainSource);
    EXPECT_NE(editor("rEdit")->toPlainText(), "");
    // check boxes went back to grayed, and their handlers marked the project changed
    EXPECT_EQ(state().projectModified, 1);
    EXPECT_EQ(box("cbShow")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(visibleTabs(), std::vector<int>{0});
    EXPECT_FALSE(button("btDalej")->isEnabled());
}

}  // namespace
}  // namespace zelvo::wizard::test
