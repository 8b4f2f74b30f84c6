// The answers' controls of pages 1 to 4 wired to the page rules: a choice, a typed name or number,
// a check box clicked or toggled by the keyboard reach the rules, and what they answer is drawn
// (enabled controls, red edits, Next and the page's flag, the order kinds offered). The rules
// themselves are checked over the answers alone.
#include <functional>

#include "wizard/tests/window_test.h"

namespace zelvo::wizard::test {
namespace {

// Each case is one scenario on a page, and its steps run once the page shows. `complete` must
// match both Next's enabled state and the page's flag. `red` names which of the six edits checked
// in run must be red, so every other one of the six must not be. `enabled` and `disabled` list
// controls whose state is checked after the steps.
struct Case {
    const char* what;
    std::function<void(WindowTest&)> steps;
    bool complete;
    std::vector<const char*> red;
    std::vector<const char*> enabled;
    std::vector<const char*> disabled;
};

class Pages : public WindowTest {
public:
    // Opens a fresh window on `page` with the pages before it answered, runs every case there.
    void run(int page, const std::vector<Case>& cases) {
        // Every case opens its own window and drops it at the end, so no answer from one case
        // reaches the next.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Loading the source and pressing Next always lands on page 1. For page 3, say,
            // answerGeneral and Next, then answerSecurity and Next, lead there; the assert below
            // stops the case if the walk ended on another page.
            open();
            loadSource();
            next();
            if (page > 1) {
                answerGeneral();
                next();
            }
            if (page > 2) {
                answerSecurity();
                next();
            }
            if (page > 3) {
                answerPositions();
                next();
            }
            ASSERT_EQ(activePage(), page);
            c.steps(*this);
            EXPECT_EQ(button("btDalej")->isEnabled(), c.complete);
            // pageComplete holds integers, so the expected bool is turned into 1 or 0.
            EXPECT_EQ(state().pageComplete[page], c.complete ? 1 : 0);
            // All six edits are checked, not only the listed ones, so an edit that turns red
            // unexpectedly also fails the case.
            for (const char* name : {"edName", "edAccount", "edOtherPrice", "edValDev", "edCentDev", "edLimAkt"}) {
                const bool expectRed = std::find_if(c.red.begin(), c.red.end(),
                                                    [&](const char* r) { return std::string(r) == name; }) != c.red.end();
                EXPECT_EQ(red(name), expectRed) << name;
            }
            for (const char* name : c.enabled) EXPECT_TRUE(find<QWidget>(name)->isEnabled()) << name;
            for (const char* name : c.disabled) EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
            window.reset();
        }
    }
};

TEST_F(Pages, General) {
    run(1, {
        {"one letter of the name makes it white again",
         [](WindowTest& t) {
             // The stock answers complete the page first, so one typed letter is all that decides
             // whether edName stays red.
             t.answerGeneral();
             t.choose("rgTicker", 1);
             t.type("edName", "K");
         },
         true, {}, {"edName", "rgAccount"}, {}},
        {"refreshing opens its seconds",
         [](WindowTest& t) {
             t.answerGeneral();
             t.tick("cbRefresh");
         },
         true, {}, {"csRefresh"}, {}},
    });
}

TEST_F(Pages, Security) {
    run(2, {
        {"ticks", [](WindowTest& t) {
             t.answerSecurity();
             t.choose("rgInterval", 3);
         },
         true, {}, {"csIntTicks"}, {"cbIntSecs", "csIntSecs"}},
    });
}

TEST_F(Pages, Positions) {
    run(3, {
        {"money", [](WindowTest& t) {
             t.choose("rgHowPosition", 0);
             t.choose("rgPositions", 1);
         },
         true, {}, {"csValue"}, {"csCount"}},
    });
}

TEST_F(Pages, Orders) {
    run(4, {
        {"one comma five is a limit where the comma is the decimal separator",
         [](WindowTest& t) {
             t.choose("rgOrders", 1);
             // With a comma as the decimal separator, "1,5" reads as one and a half and is
             // accepted as a limit.
             t.type("edValDev", "1,5");
             t.tick("cbLimAkt");
         },
         true, {}, {"cbLimAkt"}, {}},
        {"grouped digits are no limit",
         [](WindowTest& t) {
             t.choose("rgOrders", 1);
             // A space between digit groups is not accepted, so the page stays incomplete and
             // edValDev turns red.
             t.type("edValDev", "1 500");
         },
         false, {"edValDev"}, {}, {}},
        {"the first click on the grayed activation box answers no",
         [](WindowTest& t) {
             t.choose("rgOrders", 0);
             // The box starts grayed (PartiallyChecked), and this first click takes it to
             // Unchecked rather than to Checked.
             t.tick("cbLimAkt");
             EXPECT_EQ(t.box("cbLimAkt")->checkState(), Qt::Unchecked);
         },
         true, {}, {}, {"edLimAkt", "rgCentPkt"}},
        {"after the first click the box toggles by the keyboard too",
         [](WindowTest& t) {
             t.choose("rgOrders", 0);
             t.tick("cbLimAkt");
             // Space now toggles Unchecked to Checked, which asks for a limit in edLimAkt; that
             // edit is still empty, so it is red and the page is incomplete.
             QTest::keyClick(t.box("cbLimAkt"), Qt::Key_Space);
             EXPECT_EQ(t.box("cbLimAkt")->checkState(), Qt::Checked);
         },
         false, {"edLimAkt"}, {"edLimAkt", "rgCentPkt"}, {}},
        {"PEG offers two kinds and needs no activation answer",
         [](WindowTest& t) {
             t.tick("cbPEG");
             EXPECT_EQ(t.group("rgOrders")->count(), 2);
             EXPECT_EQ(t.group("rgOrders")->item(0)->text(), "Bez limitu");
             EXPECT_EQ(t.group("rgOrders")->item(1)->text(), "Z limitem (zł/pkt.) ");
             EXPECT_FALSE(t.edit("edCentDev")->isVisible());
             EXPECT_EQ(t.edit("edValDev")->y(), 86);
             t.choose("rgOrders", 1);
             t.type("edValDev", "2500000");
             // Typing the limit leaves the activation box grayed, and it stays disabled, yet the
             // page completes.
             EXPECT_EQ(t.box("cbLimAkt")->checkState(), Qt::PartiallyChecked);
         },
         true, {}, {"edValDev"}, {"cbLimAkt", "rgDeviation"}},
        {"PEG off again brings the three kinds back, none chosen",
         [](WindowTest& t) {
             t.tick("cbPEG");
             // An item is chosen before PEG goes off, so the check below shows that rebuilding the
             // list drops that choice.
             t.choose("rgOrders", 0);
             t.tick("cbPEG");
             EXPECT_EQ(t.group("rgOrders")->count(), 3);
             EXPECT_EQ(t.group("rgOrders")->item(2)->text(), "Z limitem (% odchylenia) ");
             EXPECT_EQ(t.group("rgOrders")->itemIndex(), -1);
             EXPECT_TRUE(t.edit("edCentDev")->isVisible());
             EXPECT_EQ(t.edit("edValDev")->y(), 60);
         },
         // the page's flag stays as the last check left it
         true, {}, {"edCentDev"}, {}},
    });
}

}  // namespace
}  // namespace zelvo::wizard::test
