// The panel's manual order where it never reaches the trading application: refused values, the
// link state, test mode and a message without its prices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/requests/panel_messages.h"
#include "plugin/testing/module/plugin_fixture.h"
#include "plugin/testing/sample_order.h"
#include "protocol/panel_message.h"

using namespace zelvo;

namespace {

// The current date given to each fixture's plugin, in the integer form `currentDate` takes.
constexpr int kToday = 20261214;

// A module object whose link state lets order actions go on; the book exists, KGHM is registered.
class ManualOrderTest : public ::testing::Test {
protected:
    // Puts the shared plugin in a logged-in link state with an empty book and one registered
    // ticker, so an order fails only for what a test changes; a failed registration stops the test
    // here.
    void SetUp() override {
        plugin.statusKIV = kiv::kLoggedIn;
        plugin.currentDate = kToday;
        plugin.book.reset();
        ASSERT_TRUE(plugin.securities.add("KGHM"));
    }

    test::PluginFixture f{"manualorder"};
    Plugin& plugin = f.plugin;

    // Builds a `CM_ORD` message with every attribute present and in one fixed order; values go in
    // unescaped, so a case can pass empty, spaced or non-numeric text.
    static std::string order(const std::string& ticker, const std::string& side, const std::string& quantity,
                             const std::string& limit, const std::string& activation, const std::string& validUntil,
                             const std::string& account) {
        return "<CM_ORD PAPIER=\"" + ticker + "\" DIR=\"" + side + "\" CNT=\"" + quantity + "\" LIM=\"" + limit +
               "\" AKT=\"" + activation + "\" WDC=\"" + validUntil + "\" ACC=\"" + account + "\"/>";
    }
    // Picks the logged command lines that contain `part`; the incomplete-order test counts them to
    // show each message is logged exactly once.
    std::vector<std::string> logLines(std::string_view part) const {
        std::vector<std::string> out;
        for (const auto& l : f.commands("LOG"))
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
};

// Every case must stop before anything is tried: exactly one `ORDM ERROR`, no order, sound or
// link-state line, its reason in the log, and one `ACTIONS` line.
TEST_F(ManualOrderTest, ValuesThatCannotBeSentAsAskedAreAnsweredWithError) {
    struct Case {
        std::string message;
        const char* logged;  // part of the level-1 line that says why
    };
    // A ticker name of 21 characters, which the name check refuses and logs whole.
    const std::string tooLong(21, 'A');
    const Case cases[] = {
        {order("", "1", "10", "12.5", "0", "0", ""), "liczba papierów w zleceniu <= 0"},
        {order("KGHM", "1", "0", "12.5", "0", "0", ""), "liczba papierów w zleceniu <= 0"},
        {order("KGHM", "2", "-5", "12.5", "0", "0", ""), "liczba papierów w zleceniu <= 0"},
        {order("KGHM", "1", "dziesięć", "12.5", "0", "0", ""), "liczba papierów w zleceniu <= 0"},
        {order(tooLong, "1", "10", "12.5", "0", "0", ""), "Błąd nazwy waloru AAAAAAAAAAAAAAAAAAAAA"},
        {order("KG HM", "1", "10", "12.5", "0", "0", ""), "Błąd nazwy waloru KG HM"},
        {order("KGHM", "1", "10", "12.5", "0", "0", std::string(21, '1')), "zbyt długi!"},
        {order("KGHM", "1", "10", "12.5", "0", "0", "00-22 000001"), "nieprawidłowy!"},
        {order("KGHM", "1", "10", "", "0", "0", ""), "LIM="},
        {order("KGHM", "1", "10", "12,5", "0", "0", ""), "LIM=12,5"},
        {order("KGHM", "1", "10", "1e300", "0", "0", ""), "LIM=1e300"},
        {order("KGHM", "1", "10", "12.5", "", "0", ""), "AKT="},  // no activation is "0"
        {order("KGHM", "1", "10", "0", "x", "0", ""), "AKT=x"},
        {order("KGHM", "1", "10", "12.5", "0", "15:30", ""), "WDC=15:30"},
        {order("KGHM", "1", "10", "12.5", "0", "", ""), "WDC="},
    };
    // An empty ticker is expected to log the same quantity line as a zero, negative or non-numeric
    // count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case gets its own fixture so commands and log text from one case cannot satisfy the
        // next; it sets only the link state and the book, not the shared plugin's date or ticker.
        test::PluginFixture fresh{"manualorder"};
        Plugin& p = fresh.plugin;
        p.statusKIV = kiv::kLoggedIn;
        p.book.reset();
        handlePanelMessage(p.parts, c.message);
        EXPECT_EQ(fresh.commands("ORDM"), std::vector<std::string>{"ORDM ERROR"});
        // nothing was tried: no order line, no sound, no link-state line
        EXPECT_TRUE(fresh.commands("ORD").empty());
        EXPECT_TRUE(fresh.commands("SND").empty());
        EXPECT_TRUE(fresh.commands("ERR").empty());
        EXPECT_NE(fresh.logText().find(c.logged), std::string::npos) << fresh.logText();
        EXPECT_EQ(fresh.commands("ACTIONS").size(), 1u) << "the order file is saved as after any manual order";
    }
}

// Only `1` and `2` pass as a side (`2` shows up as `SELL` in the test-mode test); zero, three, a
// negative number and a word are each refused before any order line.
TEST_F(ManualOrderTest, SideOtherThanBuyOrSellIsAnError) {
    for (const char* side : {"0", "3", "-1", "kup"}) {
        SCOPED_TRACE(side);
        test::PluginFixture fresh{"manualorder"};
        fresh.plugin.statusKIV = kiv::kLoggedIn;
        handlePanelMessage(fresh.plugin.parts, order("KGHM", side, "10", "12.5", "0", "0", ""));
        EXPECT_EQ(fresh.commands("ORDM"), std::vector<std::string>{"ORDM ERROR"});
        EXPECT_TRUE(fresh.commands("ORD").empty());
    }
}

// With the link down, one order yields the same `ERR` line twice, then `ORDM ERROR`, and leaves
// `kNotLoggedIn` as the last error.
TEST_F(ManualOrderTest, RefusedByTheLinkStateTwiceThenError) {
    plugin.statusKIV = kiv::kDisconnected;
    handlePanelMessage(plugin.parts, order("KGHM", "1", "10", "12.5", "0", "0", ""));
    EXPECT_EQ(f.commands("ERR"), (std::vector<std::string>{"ERR Plugin nie zalogowany!Q", "ERR Plugin nie zalogowany!Q"}));
    EXPECT_EQ(f.commands("ORDM"), std::vector<std::string>{"ORDM ERROR"});
    EXPECT_TRUE(f.commands("ORD").empty());
    EXPECT_EQ(plugin.lastError.get(), err::kNotLoggedIn);
}

// In test mode the order is counted and logged as an `ORD` line (side `2` printed as `SELL` with
// its quantity), yet the panel still gets `ORDM ERROR`.
TEST_F(ManualOrderTest, TestModeCountsAndAnswersError) {
    plugin.testFlags = kTestFlagTest;
    const int before = plugin.testOrderCount.load();
    handlePanelMessage(plugin.parts, order("KGHM", "2", "10", "12.5", "0", "0", ""));
    EXPECT_EQ(plugin.testOrderCount.load(), before + 1);
    ASSERT_EQ(f.commands("ORD").size(), 1u);
    EXPECT_NE(f.commands("ORD")[0].find("SELL KGHM Ilość=10 ID="), std::string::npos) << f.commands("ORD")[0];
    EXPECT_EQ(f.commands("ORDM"), std::vector<std::string>{"ORDM ERROR"});
}

// The first message lacks `LIM`; the second lacks `AKT`, `WDC` and `ACC`. Neither gets an answer,
// an order or a saved order file, only one incomplete-order log line naming its side and count.
TEST_F(ManualOrderTest, WithoutItsPricesNothingIsAnswered) {
    handlePanelMessage(plugin.parts, "<CM_ORD PAPIER=\"KGHM\" DIR=\"1\" CNT=\"10\" AKT=\"0\" WDC=\"0\" ACC=\"\"/>");
    handlePanelMessage(plugin.parts, "<CM_ORD PAPIER=\"KGHM\" DIR=\"2\" CNT=\"7\" LIM=\"12.5\"/>");
    EXPECT_TRUE(f.commands("ORDM").empty());
    EXPECT_TRUE(f.commands("ORD").empty());
    EXPECT_TRUE(f.commands("ACTIONS").empty());
    EXPECT_EQ(logLines("Zlecenie niekompletne KGHM dir=1, cn=10").size(), 1u);
    EXPECT_EQ(logLines("Zlecenie niekompletne KGHM dir=2, cn=7").size(), 1u);
}

// The panel knows an order by its IDs as the command channel carried them to it: bytes that are
// no UTF-8 reached it as U+FFFD. Its cancel and its question still name the library's order.
TEST(PanelOrderIds, AnIdWithBytesThatAreNoUtf8IsTheOneThePanelNames) {
    test::PluginFixture f{"panelids"};
    Plugin& plugin = f.plugin;
    plugin.currentDate = kToday;
    plugin.book.reset();
    // Both IDs carry a byte that is not UTF-8: the first at its start, the second in its middle.
    plugin.book.add(test::sampleOrder().ordId("\xFF" "1").ordId2("B\xFE" "2"));
    plugin.testFlags = kTestFlagTest;  // a cancel is only counted and reported

    // Each text is an order ID as the panel heard it, with the bad byte replaced by U+FFFD; each
    // cancel must find the order and count once.
    for (const char* heard : {"\uFFFD" "1", "B\uFFFD" "2"}) {
        SCOPED_TRACE(heard);
        const int before = plugin.testOrderCount.load();
        handlePanelMessage(plugin.parts, "<CM_CANCEL ID=\"" + std::string(heard) + "\"/>");
        EXPECT_EQ(plugin.testOrderCount.load(), before + 1);
    }
    EXPECT_EQ(f.logText().find("Nie można odnaleźć zlecenia"), std::string::npos) << f.logText();

    // an ID no order has as the panel knows it is still no order
    handlePanelMessage(plugin.parts, "<CM_ASK_STATE ID=\"\uFFFD" "2\"/>");
    handlePanelMessage(plugin.parts, "<CM_CANCEL ID=\"\uFFFD" "2\"/>");
    // The two messages about the unknown ID together produce exactly one `SND -14` line.
    EXPECT_EQ(f.commands("SND"), std::vector<std::string>{"SND -14"});
    EXPECT_NE(f.logText().find("Nie można odnaleźć zlecenia ID=\uFFFD" "2"), std::string::npos) << f.logText();
}

}  // namespace
