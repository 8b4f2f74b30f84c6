// The library's handling of the panel's messages, called as the receiver calls it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "plugin/requests/panel_messages.h"
#include "plugin/testing/module/plugin_fixture.h"
#include "protocol/panel_message.h"

using namespace zelvo;

namespace {

// Tests that need a clean start for each case build their own PluginFixture inside the loop
// instead of reusing f.
class PanelMessagesTest : public ::testing::Test {
protected:
    test::PluginFixture f{"panelmsg"};
    // f is declared first, so it is already constructed when this reference binds to it, because
    // members initialise in declaration order.
    Plugin& plugin = f.plugin;

    // Passes the message through plugin.parts the way the receiver does, so every test uses the
    // same entry point.
    void handle(std::string_view message) { handlePanelMessage(plugin.parts, message); }

    // Registers the tickers with the given trading flags.
    void tickers(const std::map<std::string, int>& flags) {
        // A failed ASSERT inside this void helper returns only from the helper, not from the
        // calling test.
        for (const auto& [ticker, flag] : flags) {
            ASSERT_TRUE(plugin.securities.add(ticker));
            plugin.securities.update(ticker, [&](SecurityInfo& r) { r.trading = flag; });
        }
    }
    // Builds a map keyed by ticker name, so comparisons do not depend on the order in which list()
    // yields its records.
    std::map<std::string, int> flags() const {
        std::map<std::string, int> out;
        for (const auto& r : plugin.securities.list()) out[r.name] = r.trading;
        return out;
    }
    // Dereferences find's result without a check, so call it only for a registered ticker.
    int protections(std::string_view ticker) const { return plugin.securities.find(ticker)->security; }
};

// --- CM_TR_A ---------------------------------------------------------------------------------

TEST_F(PanelMessagesTest, TradingModeSetsTheModeAndEveryInstrumentsFlag) {
    struct Case {
        const char* message;
        int mode;
        int flag;  // every instrument's flag afterwards; 7: left as it was
    };
    // Both instruments start with flag 7, so an expected 7 means the message left them alone.
    // Quoted, single-quoted and bare values, and spaces around '=', must all give the same result.
    const Case cases[] = {
        {"<CM_TR_A TRADING=0/>", 0, 0},
        {"<CM_TR_A TRADING=1/>", 1, 1},
        {"<CM_TR_A TRADING=2/>", 2, 7},  // selected instruments: switched one by one
        {"<CM_TR_A TRADING=3/>", 3, -1},
        {"<CM_TR_A TRADING=\"3\"/>", 3, -1},
        {"<CM_TR_A TRADING='1'/>", 1, 1},
        {"<CM_TR_A  TRADING = 1 />", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh fixture per case stops one case's mode and flags from leaking into the next.
        test::PluginFixture fresh{"panelmsg"};
        for (const char* t : {"KGHM", "PKN"}) {
            ASSERT_TRUE(fresh.plugin.securities.add(t));
            fresh.plugin.securities.update(t, [](SecurityInfo& r) { r.trading = 7; });
        }
        handlePanelMessage(fresh.plugin.parts, c.message);
        EXPECT_EQ(fresh.plugin.tradingMode.load(), c.mode);
        for (const auto& r : fresh.plugin.securities.list()) EXPECT_EQ(r.trading, c.flag) << r.name;
        // A CM_TR_A that carries only TRADING must leave the test flags at zero.
        EXPECT_EQ(fresh.plugin.testFlags.load(), 0);
    }
}

TEST_F(PanelMessagesTest, TradingModeLogsWhatEveryInstrumentGot) {
    handle("<CM_TR_A TRADING=3/>");
    // Mode 3 and then mode 2 are sent, and each must leave its own line in the log.
    handle("<CM_TR_A TRADING=2/>");
    const std::string log = f.logText();
    EXPECT_NE(log.find("Trading kontrolowany poprzez AFL"), std::string::npos);
    EXPECT_NE(log.find("Trading włączony dla wybranych walorów"), std::string::npos);
}

TEST_F(PanelMessagesTest, TestFlagsAloneLeaveModeAndFlags) {
    tickers({{"KGHM", 1}, {"PKN", -1}});
    plugin.tradingMode.store(2);
    // The loop ends with 0, so clearing the test flags is also checked against mode 2 and the
    // mixed per-instrument flags.
    for (const int value : {5, 4, 1, 0}) {
        handle(protocol::msg::testFlags(value));
        EXPECT_EQ(plugin.testFlags.load(), value);
        EXPECT_EQ(plugin.tradingMode.load(), 2);
        EXPECT_EQ(flags(), (std::map<std::string, int>{{"KGHM", 1}, {"PKN", -1}}));
    }
}

TEST_F(PanelMessagesTest, TradingModeValueThatIsNoIntegerChangesNothing) {
    tickers({{"KGHM", 1}});
    plugin.tradingMode.store(1);
    plugin.testFlags.store(4);
    // The cases are a word, an empty quoted value, a fraction, an attribute other than TRADING,
    // and no attribute. After each one, mode 1, test flags 4 and KGHM's flag 1 must remain.
    for (const char* m : {"<CM_TR_A TRADING=x/>", "<CM_TR_A TRADING=\"\"/>", "<CM_TR_A TRADING=1.5/>",
                          "<CM_TR_A TEST=abc/>", "<CM_TR_A/>"}) {
        SCOPED_TRACE(m);
        handle(m);
        EXPECT_EQ(plugin.tradingMode.load(), 1);
        EXPECT_EQ(plugin.testFlags.load(), 4);
        EXPECT_EQ(flags(), (std::map<std::string, int>{{"KGHM", 1}}));
    }
}

// --- CM_TR_S ---------------------------------------------------------------------------------

TEST_F(PanelMessagesTest, TradingSwitchChangesOneInstrument) {
    struct Case {
        const char* message;
        std::map<std::string, int> after;  // from KGHM 0, PKN 0
    };
    // Quoted and bare values behave the same. The ticker is matched case-blind and after its
    // character reference is resolved. An empty, missing or unregistered ticker changes no flag.
    const Case cases[] = {
        {"<CM_TR_S TRADING=\"1\" PAPIER=\"KGHM\"/>", {{"KGHM", 1}, {"PKN", 0}}},
        {"<CM_TR_S TRADING=1 PAPIER=KGHM/>", {{"KGHM", 1}, {"PKN", 0}}},
        {"<CM_TR_S TRADING=\"-1\" PAPIER=\"PKN\"/>", {{"KGHM", 0}, {"PKN", -1}}},
        {"<CM_TR_S TRADING=\"2\" PAPIER=\"pkn\"/>", {{"KGHM", 0}, {"PKN", 2}}},  // case-blind
        {"<CM_TR_S TRADING=\"1\" PAPIER=\"K&#71;HM\"/>", {{"KGHM", 1}, {"PKN", 0}}},  // entity
        {"<CM_TR_S TRADING=\"1\" PAPIER=\"\"/>", {{"KGHM", 0}, {"PKN", 0}}},
        {"<CM_TR_S TRADING=\"1\"/>", {{"KGHM", 0}, {"PKN", 0}}},
        {"<CM_TR_S TRADING=\"1\" PAPIER=\"CDR\"/>", {{"KGHM", 0}, {"PKN", 0}}},  // not registered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        test::PluginFixture fresh{"panelmsg"};
        ASSERT_TRUE(fresh.plugin.securities.add("KGHM"));
        ASSERT_TRUE(fresh.plugin.securities.add("PKN"));
        handlePanelMessage(fresh.plugin.parts, c.message);
        std::map<std::string, int> got;
        for (const auto& r : fresh.plugin.securities.list()) got[r.name] = r.trading;
        EXPECT_EQ(got, c.after);
        // Still two records: a switch naming an unknown ticker must not register it.
        EXPECT_EQ(fresh.plugin.securities.count(), 2);
    }
}

TEST_F(PanelMessagesTest, TradingSwitchWithoutAReadableFlagSwitchesOff) {
    tickers({{"KGHM", 1}, {"PKN", 1}});
    // A missing TRADING and the word "on" are both unreadable. Both set the flag to 0 instead of
    // leaving it at 1.
    handle("<CM_TR_S PAPIER=\"KGHM\"/>");
    handle("<CM_TR_S TRADING=\"on\" PAPIER=\"PKN\"/>");
    EXPECT_EQ(flags(), (std::map<std::string, int>{{"KGHM", 0}, {"PKN", 0}}));
    EXPECT_NE(f.logText().find("Trading KGHM wyłączony"), std::string::npos);
}

TEST_F(PanelMessagesTest, TradingSwitchRefusesATickerNoRecordCouldHold) {
    // The refused names start like A or AB, and neither registered flag may change.
    tickers({{"A", 0}, {"AB", 0}});
    // This ticker is 21 characters long and is refused like the names containing a space, '&' or
    // '<'.
    const std::string tooLong(21, 'A');
    for (const std::string& ticker : {tooLong, std::string("A B"), std::string("A&B"), std::string("A<B")}) {
        SCOPED_TRACE(ticker);
        handle(protocol::msg::tradingSwitch(1, ticker));  // quoted and escaped as we build it
        EXPECT_EQ(flags(), (std::map<std::string, int>{{"A", 0}, {"AB", 0}}));
    }
    EXPECT_EQ(plugin.securities.count(), 2);
    // The log names the ticker after its escape is undone, followed by the request that carried
    // it.
    EXPECT_NE(f.logText().find("Błąd nazwy waloru A&B CM_TR_S"), std::string::npos);
}

// --- CM_ACTIONS ------------------------------------------------------------------------------

TEST_F(PanelMessagesTest, ActionCountSetsTheSpacingOfOrderActions) {
    // The interval is 10000 divided by CNT: 8 gives 1250, 20 gives 500, and 3 gives 3333.33.
    const std::pair<const char*, double> cases[] = {
        {"<CM_ACTIONS CNT=8/>", 1250.0},   {"<CM_ACTIONS CNT=20/>", 500.0},
        {"<CM_ACTIONS CNT=1/>", 10000.0},  {"<CM_ACTIONS CNT=\"3\"/>", 10000.0 / 3},
        {"<CM_ACTIONS CNT='16'/>", 625.0},
    };
    for (const auto& [message, interval] : cases) {
        SCOPED_TRACE(message);
        handle(message);
        // EXPECT_DOUBLE_EQ absorbs the rounding in 10000/3.
        EXPECT_DOUBLE_EQ(plugin.panel.actionInterval(), interval);
    }
}

TEST_F(PanelMessagesTest, ActionCountThatGivesNoIntervalKeepsTheCurrentOne) {
    handle("<CM_ACTIONS CNT=20/>");
    // Zero and negative counts give no usable interval, and 99999999999 is larger than a 32-bit
    // int can hold. Each one keeps the 500 that CNT=20 set.
    for (const char* m : {"<CM_ACTIONS CNT=0/>", "<CM_ACTIONS CNT=-4/>", "<CM_ACTIONS/>",
                          "<CM_ACTIONS CNT=\"\"/>", "<CM_ACTIONS CNT=x8/>", "<CM_ACTIONS CNT=99999999999/>"}) {
        SCOPED_TRACE(m);
        handle(m);
        EXPECT_DOUBLE_EQ(plugin.panel.actionInterval(), 500.0);
    }
}

// --- CM_SETUP --------------------------------------------------------------------------------

TEST_F(PanelMessagesTest, SetupSetsLogLevelAndTimeout) {
    struct Case {
        const char* message;
        int level;
        std::uint32_t timeout;
    };
    // from level 2 and time-out 7000; a missing, unreadable or negative value keeps its setting
    const Case cases[] = {
        {"<CM_SETUP LOG=3 TIMEOUT=2500/>", 3, 2500},
        {"<CM_SETUP LOG=\"1\" TIMEOUT=\"0\"/>", 1, 0},
        {"<CM_SETUP LOG=0 TIMEOUT=100/>", 0, 100},
        {"<CM_SETUP TIMEOUT=100/>", 2, 100},
        {"<CM_SETUP LOG=1/>", 1, 7000},
        {"<CM_SETUP LOG=-1 TIMEOUT=-5/>", 2, 7000},
        {"<CM_SETUP LOG=x TIMEOUT=1e3/>", 2, 7000},
        {"<CM_SETUP/>", 2, 7000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Both settings are reset before every case, so a kept value always reads as 2 or 7000.
        // TIMEOUT=0 is accepted, but 1e3 is not read as a number.
        plugin.log.setLevel(2);
        plugin.transport.syncTimeout.store(7000);
        handle(c.message);
        EXPECT_EQ(plugin.log.level(), c.level);
        EXPECT_EQ(plugin.transport.syncTimeout.load(), c.timeout);
    }
}

// --- CM_RES_SEC ------------------------------------------------------------------------------

TEST_F(PanelMessagesTest, ResetProtectionsClearsTheBitsAndSavesTheOrderFile) {
    // Without book.reset() no order file is written, as the last test of this group shows.
    plugin.book.reset();
    ASSERT_TRUE(plugin.securities.add("KGHM"));
    ASSERT_TRUE(plugin.securities.add("PKN"));
    const auto file = f.dir.path() / "orders_list.txt";
    ASSERT_FALSE(std::filesystem::exists(file));
    handle("<CM_RES_SEC PAPIER=\"kghm\"/>");
    EXPECT_EQ(protections("KGHM"), 0);
    // Only the named instrument is cleared; PKN keeps the value it got when it was added.
    EXPECT_EQ(protections("PKN"), 31);
    EXPECT_TRUE(std::filesystem::exists(file));
    // Each handled reset message queues one ACTIONS command.
    EXPECT_EQ(f.commands("ACTIONS").size(), 1u);
    EXPECT_NE(f.logText().find("Usunięto wszystkie zabezpiecznia dla kghm"), std::string::npos);
}

TEST_F(PanelMessagesTest, ResetProtectionsSavesEvenWhenNoInstrumentWasReset) {
    plugin.book.reset();
    ASSERT_TRUE(plugin.securities.add("KGHM"));
    const char* messages[] = {
        "<CM_RES_SEC PAPIER=\"CDR\"/>",      // not registered: logged, nothing reset
        "<CM_RES_SEC/>",                     // no ticker
        "<CM_RES_SEC PAPIER=\"KG HM\"/>",    // no ticker at all
        "<CM_RES_SEC PAPIER=\"KGHM&amp;X\"/>",  // escaped: "KGHM&X"
    };
    // saves follows the ACTIONS count, which must grow by one for every message, even one that
    // resets nothing.
    std::size_t saves = 0;
    for (const char* m : messages) {
        SCOPED_TRACE(m);
        handle(m);
        EXPECT_EQ(f.commands("ACTIONS").size(), ++saves);
        EXPECT_EQ(protections("KGHM"), 31);
    }
    const std::string log = f.logText();
    EXPECT_NE(log.find("CDR nie podlega autotradingowi"), std::string::npos);
    EXPECT_NE(log.find("Błąd nazwy waloru KGHM&X CM_RES_SEC"), std::string::npos);
}

TEST_F(PanelMessagesTest, ResetProtectionsBeforeAnyOrderListWritesNoFile) {
    ASSERT_TRUE(plugin.securities.add("KGHM"));
    // No book.reset() was called: the protections are still cleared, but orders_list.txt is not
    // created.
    handle(protocol::msg::resetSecurity("KGHM"));
    EXPECT_EQ(protections("KGHM"), 0);
    EXPECT_FALSE(std::filesystem::exists(f.dir.path() / "orders_list.txt"));
}

// --- dispatch --------------------------------------------------------------------------------

TEST_F(PanelMessagesTest, OnlyTheRootElementsNameChoosesTheRequest) {
    struct Case {
        const char* message;
        const char* why;
    };
    // Each case puts a handled message's name somewhere other than an exact root element name.
    // None may set the mode or KGHM's flag.
    const Case cases[] = {
        {"<CM_RES_SEC PAPIER=\"CM_TR_A\" TRADING=1/>", "another message's name in a value"},
        {"<CM_TR_S TRADING=\"1\" PAPIER=\"CM_TR_A\"/>", "a ticker that is another message's name"},
        {"<CM_TR_AX TRADING=1/>", "a name that only begins with a message's name"},
        {"<cm_tr_a TRADING=1/>", "names are exact"},
        {"<X CM_TR_A=1 TRADING=1/>", "a message's name as an attribute"},
        {"<CM_OTHER TRADING=1 CNT=1/>", "a name the library does not handle"},
        {"<CM_ACTIONS CNT=1><CM_TR_A TRADING=1/></CM_ACTIONS>", "a child element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        test::PluginFixture fresh{"panelmsg"};
        ASSERT_TRUE(fresh.plugin.securities.add("KGHM"));
        handlePanelMessage(fresh.plugin.parts, c.message);
        EXPECT_EQ(fresh.plugin.tradingMode.load(), 0);
        EXPECT_EQ(fresh.plugin.securities.find("KGHM")->trading, 0);
    }
    // the child element's CM_TR_A did nothing, its root did its own request
    test::PluginFixture fresh{"panelmsg"};
    handlePanelMessage(fresh.plugin.parts, "<CM_ACTIONS CNT=1><CM_TR_A TRADING=1/></CM_ACTIONS>");
    // With CNT=1 the root CM_ACTIONS gives 10000, which shows the root was handled while the
    // nested CM_TR_A was ignored.
    EXPECT_DOUBLE_EQ(fresh.plugin.panel.actionInterval(), 10000.0);
}

TEST_F(PanelMessagesTest, TextThatIsNoWellFormedElementHasNoEffect) {
    tickers({{"KGHM", 0}});
    // The cases are unclosed tags, an unterminated quote, an open tag without a self-close, a
    // repeated attribute, a missing '<', empty text and an empty name. Each must be dropped whole.
    const char* messages[] = {
        "<CM_TR_A TRADING=1",
        "<CM_TR_A TRADING=\"1/>",
        "<CM_TR_A TRADING=1>",
        "<CM_TR_A TRADING=1 TRADING=1/>",
        "CM_TR_A TRADING=1",
        "<CM_TR_A TRADING=1/",
        "",
        "<>",
        "<CM_ACTIONS CNT=1/",
    };
    // The queue is captured before sending, so a malformed message must neither change state nor
    // queue anything for the panel.
    const auto queued = plugin.panel.pendingCommands();
    for (const char* m : messages) {
        SCOPED_TRACE(m);
        handle(m);
        EXPECT_EQ(plugin.tradingMode.load(), 0);
        EXPECT_EQ(flags(), (std::map<std::string, int>{{"KGHM", 0}}));
        // 1250 is the starting interval. The last malformed CM_ACTIONS with CNT=1 would have
        // changed it to 10000 if it had been handled.
        EXPECT_DOUBLE_EQ(plugin.panel.actionInterval(), 1250.0);
    }
    // The queue must equal the one captured before the loop, so none of the malformed messages
    // queued anything.
    EXPECT_EQ(plugin.panel.pendingCommands(), queued);
}

}  // namespace
