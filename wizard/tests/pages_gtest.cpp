// The answers of pages 1 to 4: what each answer opens, which edits turn red, and when a page is
// complete (Next opens and the page's flag is set).
#include <functional>

#include "wizard/tests/window_test.h"

namespace zelvo::wizard::test {
namespace {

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
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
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
            EXPECT_EQ(state().pageComplete[page], c.complete ? 1 : 0);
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
        {"nothing answered", [](WindowTest&) {}, false, {}, {"rgTicker", "rgAccount"},
         {"edName", "edAccount", "rgSignals", "cbShow", "cbRefresh", "csRefresh"}},
        {"answered the plainest way", [](WindowTest& t) { t.answerGeneral(); }, true, {}, {"cbShow", "cbRefresh"},
         {"edName", "edAccount", "csRefresh"}},
        {"a ticker by name with no name is red",
         [](WindowTest& t) {
             t.answerGeneral();
             t.choose("rgTicker", 1);
         },
         false, {"edName"}, {"edName"}, {}},
        {"one letter of the name makes it white again",
         [](WindowTest& t) {
             t.answerGeneral();
             t.choose("rgTicker", 1);
             t.type("edName", "K");
         },
         true, {}, {"edName", "rgAccount"}, {}},
        {"the name opens the account question",
         [](WindowTest& t) {
             t.choose("rgTicker", 1);
             t.type("edName", "KGHM");
         },
         false, {}, {"rgAccount"}, {"rgSignals"}},
        {"the chart's ticker after a red name: white, off, and the page complete without a name",
         [](WindowTest& t) {
             t.answerGeneral();
             t.choose("rgTicker", 1);
             t.choose("rgTicker", 0);
         },
         true, {}, {}, {"edName"}},
        {"an account by name needs its name",
         [](WindowTest& t) {
             t.answerGeneral();
             t.choose("rgAccount", 1);
         },
         false, {"edAccount"}, {"edAccount"}, {}},
        {"refreshing opens its seconds",
         [](WindowTest& t) {
             t.answerGeneral();
             t.tick("cbRefresh");
         },
         true, {}, {"csRefresh"}, {}},
        {"a quote in the ticker would end the formula's string: red, incomplete",
         [](WindowTest& t) {
             t.answerGeneral();
             t.choose("rgTicker", 1);
             t.type("edName", "KG\"); kivSell(\"X");
         },
         false, {"edName"}, {}, {}},
        {"a backslash in the account: red, incomplete",
         [](WindowTest& t) {
             t.answerGeneral();
             t.choose("rgAccount", 1);
             t.type("edAccount", "00-22\\");
         },
         false, {"edAccount"}, {}, {}},
    });
}

TEST_F(Pages, Security) {
    run(2, {
        {"nothing answered", [](WindowTest&) {}, false, {}, {"cbReverse"}, {"cbOneSignal", "rgInterval"}},
        {"both boxes answered open the interval",
         [](WindowTest& t) {
             t.tick("cbReverse");
             t.tick("cbOneSignal");
         },
         false, {}, {"cbOneSignal", "rgInterval"}, {"cbIntSecs", "csIntSecs", "csIntTicks"}},
        {"a standard interval opens its list", [](WindowTest& t) {
             t.answerSecurity();
             t.choose("rgInterval", 1);
         },
         true, {}, {"cbIntSecs"}, {"csIntSecs", "csIntTicks"}},
        {"seconds", [](WindowTest& t) {
             t.answerSecurity();
             t.choose("rgInterval", 2);
         },
         true, {}, {"csIntSecs"}, {"cbIntSecs", "csIntTicks"}},
        {"ticks", [](WindowTest& t) {
             t.answerSecurity();
             t.choose("rgInterval", 3);
         },
         true, {}, {"csIntTicks"}, {"cbIntSecs", "csIntSecs"}},
    });
}

TEST_F(Pages, Positions) {
    run(3, {
        {"nothing answered", [](WindowTest&) {}, false, {}, {"rgHowPosition"}, {"rgPositions", "csCount", "csValue"}},
        {"a fixed target needs its kind", [](WindowTest& t) { t.choose("rgHowPosition", 0); }, false, {},
         {"rgPositions"}, {"csCount", "csValue"}},
        {"shares", [](WindowTest& t) {
             t.choose("rgHowPosition", 0);
             t.choose("rgPositions", 0);
         },
         true, {}, {"csCount"}, {"csValue"}},
        {"money", [](WindowTest& t) {
             t.choose("rgHowPosition", 0);
             t.choose("rgPositions", 1);
         },
         true, {}, {"csValue"}, {"csCount"}},
        {"left to the system", [](WindowTest& t) { t.choose("rgHowPosition", 1); }, true, {}, {},
         {"rgPositions"}},
    });
}

TEST_F(Pages, Orders) {
    run(4, {
        {"nothing answered", [](WindowTest&) {}, false, {}, {"rgOrders", "cbPEG"},
         {"rgDeviation", "edValDev", "cbLimAkt", "rgCentPkt", "edLimAkt"}},
        {"PKC with no activation limit", [](WindowTest& t) { t.answerOrders(); }, true, {}, {"cbLimAkt"},
         {"rgDeviation", "edLimAkt", "rgCentPkt"}},
        {"a fixed limit needs its number", [](WindowTest& t) { t.choose("rgOrders", 1); }, false, {"edValDev"},
         {"edValDev"}, {"edCentDev", "rgDeviation"}},
        {"one comma five is a limit where the comma is the decimal separator",
         [](WindowTest& t) {
             t.choose("rgOrders", 1);
             t.type("edValDev", "1,5");
             t.tick("cbLimAkt");
         },
         true, {}, {"cbLimAkt"}, {}},
        {"minus one is no limit",
         [](WindowTest& t) {
             t.choose("rgOrders", 1);
             t.type("edValDev", "-1");
         },
         false, {"edValDev"}, {}, {}},
        {"a word is no limit",
         [](WindowTest& t) {
             t.choose("rgOrders", 1);
             t.type("edValDev", "dużo");
         },
         false, {"edValDev"}, {}, {}},
        {"grouped digits are no limit",
         [](WindowTest& t) {
             t.choose("rgOrders", 1);
             t.type("edValDev", "1 500");
         },
         false, {"edValDev"}, {}, {}},
        {"an emptied limit is red again",
         [](WindowTest& t) {
             t.choose("rgOrders", 1);
             t.type("edValDev", "12");
             t.type("edValDev", "");
         },
         false, {"edValDev"}, {}, {}},
        {"a limit of 0 would be PKC: red",
         [](WindowTest& t) {
             t.choose("rgOrders", 1);
             t.type("edValDev", "0");
             t.tick("cbLimAkt");
         },
         false, {"edValDev"}, {}, {}},
        {"a deviation of 0 is a deviation",
         [](WindowTest& t) {
             t.choose("rgOrders", 2);
             t.type("edCentDev", "0");
             t.choose("rgDeviation", 1);
             t.tick("cbLimAkt");
         },
         true, {}, {"rgDeviation", "cbLimAkt"}, {"edValDev", "edLimAkt"}},
        {"a deviation waits for the activation answer",
         [](WindowTest& t) {
             t.choose("rgOrders", 2);
             t.type("edCentDev", "0");
             t.choose("rgDeviation", 1);
         },
         false, {}, {"cbLimAkt"}, {}},
        {"the first click on the grayed activation box answers no",
         [](WindowTest& t) {
             t.choose("rgOrders", 0);
             t.tick("cbLimAkt");
             EXPECT_EQ(t.box("cbLimAkt")->checkState(), Qt::Unchecked);
         },
         true, {}, {}, {"edLimAkt", "rgCentPkt"}},
        {"the second checks it and asks for the unit and the limit",
         [](WindowTest& t) {
             t.choose("rgOrders", 0);
             t.tick("cbLimAkt");
             t.tick("cbLimAkt");
         },
         false, {"edLimAkt"}, {"edLimAkt", "rgCentPkt"}, {}},
        {"an activation limit of 0 in percent from the last trade",
         [](WindowTest& t) {
             t.choose("rgOrders", 0);
             t.tick("cbLimAkt");
             t.tick("cbLimAkt");
             t.type("edLimAkt", "0");
             t.choose("rgCentPkt", 0);
             t.choose("rgDeviation", 1);
         },
         true, {}, {"rgDeviation"}, {}},
        {"after the first click the box toggles by the keyboard too",
         [](WindowTest& t) {
             t.choose("rgOrders", 0);
             t.tick("cbLimAkt");
             QTest::keyClick(t.box("cbLimAkt"), Qt::Key_Space);
             EXPECT_EQ(t.box("cbLimAkt")->checkState(), Qt::Checked);
         },
         false, {"edLimAkt"}, {"edLimAkt", "rgCentPkt"}, {}},
        {"a deviation from another price waits for that price",
         [](WindowTest& t) {
             t.choose("rgOrders", 2);
             t.type("edCentDev", "1,5");
             t.choose("rgDeviation", 2);
         },
         false, {"edOtherPrice"}, {"edOtherPrice"}, {}},
        {"another price of 0 is no price",
         [](WindowTest& t) {
             t.choose("rgOrders", 2);
             t.type("edCentDev", "1,5");
             t.choose("rgDeviation", 2);
             t.type("edOtherPrice", "0");
         },
         false, {"edOtherPrice"}, {}, {}},
        {"another price above 0 completes the page",
         [](WindowTest& t) {
             t.choose("rgOrders", 2);
             t.type("edCentDev", "1,5");
             t.choose("rgDeviation", 2);
             t.type("edOtherPrice", "99,9");
             t.tick("cbLimAkt");
         },
         true, {}, {"cbLimAkt"}, {}},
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
             EXPECT_EQ(t.box("cbLimAkt")->checkState(), Qt::PartiallyChecked);
         },
         true, {}, {"edValDev"}, {"cbLimAkt", "rgDeviation"}},
        {"PEG off again brings the three kinds back, none chosen",
         [](WindowTest& t) {
             t.tick("cbPEG");
             t.choose("rgOrders", 0);
             t.tick("cbPEG");
             EXPECT_EQ(t.group("rgOrders")->count(), 3);
             EXPECT_EQ(t.group("rgOrders")->item(2)->text(), "Z limitem (% odchylenia) ");
             EXPECT_EQ(t.group("rgOrders")->itemIndex(), -1);
             EXPECT_TRUE(t.edit("edCentDev")->isVisible());
             EXPECT_EQ(t.edit("edValDev")->y(), 60);
         },
         // the page's flag stays as the last validator left it
         true, {}, {"edCentDev"}, {}},
    });
}

}  // namespace
}  // namespace zelvo::wizard::test
