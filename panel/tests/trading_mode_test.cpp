// The trading mode and the instrument choice on the panel's own state: rows come from the lines the
// library writes (NAME, TCK, TRADING through the dispatcher), the user's clicks are the handlers'
// calls, and every message that would go to the library is collected in order.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "panel/core/command_dispatcher.h"
#include "panel/core/log_memo.h"
#include "panel/core/panel_commands.h"
#include "panel/core/panel_settings.h"
#include "panel/core/panel_state.h"
#include "panel/core/sound_player.h"
#include "panel/core/trading_mode.h"
#include "panel/tests/panel_core_state.h"
#include "platform/clock.h"
#include "protocol/command_line.h"
#include "protocol/command_texts.h"
#include "protocol/panel_message.h"

using namespace zelvo;
using panel::InstrumentRows;
using panel::TradingMode;
namespace cmd = protocol::cmd;
namespace msg = protocol::msg;
namespace rowFlag = panel::rowFlag;
namespace mode = panel::mode;

namespace {

using Texts = std::vector<std::string>;

struct Panel : panel::test::PanelCoreState {
    panel::PanelCommands commands{memo, settings, state};
    panel::CommandDispatcher dispatcher{commands.table(), [](std::string_view) {}};
    Texts sent;
    TradingMode trading{state.instruments, state.manualOrder,
                        [this](std::string_view text) { sent.emplace_back(text); }};

    void line(std::string_view commandText) { dispatcher.feed(protocol::frameCommandLine(commandText)); }
    InstrumentRows& rows() { return state.instruments; }
    std::size_t at(std::string_view caption) { return rows().find(caption).value(); }
    const InstrumentRows::Row& row(std::string_view caption) { return rows().at(at(caption)); }
    bool selected(std::string_view caption) { return row(caption).has(rowFlag::rowSelected); }
    Texts takeSent() { return std::exchange(sent, {}); }

    Texts ticked() {
        Texts out;
        for (const auto& r : rows().rows())
            if (r.tick) out.push_back(r.caption);
        return out;
    }
    Texts chosen() {
        Texts out;
        for (const auto& r : rows().rows())
            if (r.has(rowFlag::rowSelected)) out.push_back(r.caption);
        return out;
    }

    // A and B announced by the library, C only held on an account.
    void announceABC() {
        line(cmd::name("B"));
        line(cmd::name("A"));
        line(cmd::tck("C", 100, 0));
    }
};

std::string switchOf(int flag, std::string_view ticker) { return msg::tradingSwitch(flag, ticker); }

TEST(TradingModeSwitch, EachSwitchSetsTheTicksKeepsTheChoiceAndSendsInOrder) {
    Panel p;
    p.announceABC();
    ASSERT_TRUE(p.trading.userTick(p.at("A"), true));  // chosen in mode 0
    p.takeSent();

    struct Step {
        int to;
        Texts messages;
        Texts ticked;
        Texts chosen;
    };
    const Step steps[] = {
        // 0 -> 2: the mode, then every row in list order (2 ticked, -1 not)
        {mode::chosen,
         {msg::tradingMode(2), switchOf(2, "A"), switchOf(-1, "B"), switchOf(-1, "C")},
         {"A"},
         {"A"}},
        // -> 1: announced rows ticked, C never; the choice stays in the flags
        {mode::all, {msg::tradingMode(1)}, {"A", "B"}, {"A"}},
        // 1 -> 2: the unchosen row is unticked first, and that change goes out before the mode
        {mode::chosen,
         {switchOf(-1, "B"), msg::tradingMode(2), switchOf(2, "A"), switchOf(-1, "B"), switchOf(-1, "C")},
         {"A"},
         {"A"}},
        {mode::off, {msg::tradingMode(0)}, {"A"}, {"A"}},
        // -> 3: every tick and every choice goes
        {mode::formula, {msg::tradingMode(3)}, {}, {}},
        // 3 -> 0: nothing that mode 3 removed comes back
        {mode::off, {msg::tradingMode(0)}, {}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("to mode " + std::to_string(step.to));
        p.trading.switchMode(step.to);
        EXPECT_EQ(p.trading.tradingMode(), step.to);
        EXPECT_EQ(p.takeSent(), step.messages);
        EXPECT_EQ(p.ticked(), step.ticked);
        EXPECT_EQ(p.chosen(), step.chosen);
        EXPECT_TRUE(p.row("A").has(rowFlag::rowRegistered));
        EXPECT_FALSE(p.row("C").has(rowFlag::rowRegistered));
    }
    // "test" is offered to the manual order window once, however often the mode changes
    EXPECT_EQ(p.state.manualOrder.accounts(), Texts{"test"});
    EXPECT_EQ(msg::tradingMode(2), "<CM_TR_A TRADING=2/>");
}

TEST(TradingModeSwitch, TheControlsAreToldBeforeAnythingIsSent) {
    Panel p;
    p.line(cmd::name("A"));
    std::vector<std::pair<int, std::size_t>> told;  // mode, messages sent by then
    p.trading.setControlsHook([&](int m) { told.emplace_back(m, p.sent.size()); });
    p.trading.switchMode(mode::chosen);
    EXPECT_EQ(told, (std::vector<std::pair<int, std::size_t>>{{mode::chosen, 0}}));

    struct Case {
        int mode;
        bool selectItems, list, chosenItems;
    };
    for (const Case c : {Case{0, true, true, true}, Case{1, false, false, true}, Case{2, false, true, true},
                         Case{3, false, true, false}}) {
        const panel::ModeControls controls = panel::modeControls(c.mode);
        EXPECT_EQ(controls.selectItems, c.selectItems) << c.mode;
        EXPECT_EQ(controls.list, c.list) << c.mode;
        EXPECT_EQ(controls.chosenItems, c.chosenItems) << c.mode;
    }
}

TEST(TradingRowChange, TicksFollowTheModeAndOnlyModeTwoSends) {
    Panel p;
    p.announceABC();

    // mode 0: the tick and the choice, nothing sent
    EXPECT_TRUE(p.trading.userTick(p.at("A"), true));
    EXPECT_TRUE(p.selected("A"));
    EXPECT_TRUE(p.trading.userTick(p.at("A"), false));
    EXPECT_FALSE(p.selected("A"));
    // a row the library never announced cannot stay ticked
    EXPECT_TRUE(p.trading.userTick(p.at("C"), true));
    EXPECT_FALSE(p.row("C").tick);
    EXPECT_FALSE(p.selected("C"));
    EXPECT_TRUE(p.takeSent().empty());

    p.trading.switchMode(mode::chosen);
    p.takeSent();
    EXPECT_TRUE(p.trading.userTick(p.at("B"), true));
    EXPECT_TRUE(p.trading.userTick(p.at("B"), false));
    EXPECT_TRUE(p.trading.userTick(p.at("C"), true));
    EXPECT_EQ(p.takeSent(), (Texts{switchOf(1, "B"), switchOf(-1, "B"), switchOf(-1, "C")}));
    EXPECT_FALSE(p.row("C").tick);

    // a change of the selection, a new quantity and a new row are changes of a row as well
    EXPECT_TRUE(p.trading.userTick(p.at("A"), true));
    p.takeSent();
    p.trading.rowChanged(p.at("A"), InstrumentRows::RowChange::State);
    p.line(cmd::tck("A", 5, 0));
    p.line(cmd::name("D"));
    EXPECT_EQ(p.takeSent(), (Texts{switchOf(1, "A"), switchOf(1, "A"), switchOf(-1, "D")}));
    // a NAME for a row already listed only registers it
    p.line(cmd::name("C"));
    EXPECT_TRUE(p.takeSent().empty());
    EXPECT_TRUE(p.row("C").has(rowFlag::rowRegistered));
}

TEST(TradingRowChange, InModeThreeOnlyTheFormulasTickARow) {
    Panel p;
    // entered before any instrument was listed: the user's changes are refused all the same
    p.trading.switchMode(mode::formula);
    p.announceABC();
    p.takeSent();
    EXPECT_FALSE(p.trading.userMayChangeRows());
    EXPECT_FALSE(p.trading.userTick(p.at("A"), true));
    EXPECT_FALSE(p.row("A").tick);

    p.line(cmd::trading("A", 1));
    EXPECT_TRUE(p.row("A").tick);
    EXPECT_TRUE(p.selected("A"));
    EXPECT_FALSE(p.trading.userTick(p.at("A"), false));
    EXPECT_TRUE(p.row("A").tick);
    // a formula's switch of an unannounced instrument does not stay either
    p.line(cmd::trading("C", 1));
    EXPECT_FALSE(p.row("C").tick);
    EXPECT_FALSE(p.selected("C"));
    EXPECT_TRUE(p.takeSent().empty());

    // back in mode 0 the user ticks again
    p.trading.switchMode(mode::off);
    EXPECT_TRUE(p.trading.userMayChangeRows());
    EXPECT_TRUE(p.trading.userTick(p.at("B"), true));
    EXPECT_TRUE(p.row("B").tick);
}

TEST(TradingSelectAll, TicksAndChoosesEveryRowThenClearsThem) {
    Panel p;
    p.announceABC();
    p.trading.selectAll();
    EXPECT_EQ(p.ticked(), (Texts{"A", "B"}));
    // the unannounced row loses its tick again, but the word stored afterwards holds the choice
    EXPECT_EQ(p.chosen(), (Texts{"A", "B", "C"}));
    p.trading.unselectAll();
    EXPECT_TRUE(p.ticked().empty());
    EXPECT_TRUE(p.chosen().empty());
    EXPECT_TRUE(p.sent.empty());
    EXPECT_TRUE(p.row("A").has(rowFlag::rowRegistered));
}

TEST(TradingTestFlags, TraceCountsFourTestOneAndTheyAlwaysGo) {
    Panel p;
    p.rows().dontSend = 1;
    struct Click {
        bool test, trace;
        int value;
    };
    for (const Click c : {Click{false, true, 4}, Click{true, true, 5}, Click{true, false, 1}, Click{false, false, 0}})
        p.trading.sendTestFlags(c.test, c.trace);
    EXPECT_EQ(p.sent, (Texts{"<CM_TR_A TEST=4/>", "<CM_TR_A TEST=5/>", "<CM_TR_A TEST=1/>", "<CM_TR_A TEST=0/>"}));
}

TEST(TradingRowLook, BoldWhenTradingItalicOtherwiseGreyWhenUnknownRedWhenWeakened) {
    using Row = InstrumentRows::Row;
    constexpr auto reg = rowFlag::rowRegistered;
    constexpr auto low = rowFlag::rowLowProtection;
    struct Case {
        const char* what;
        Row row;
        int mode;
        panel::RowLook look;
    };
    const Case cases[] = {
        {"ticked, mode 1", {"A", "", true, reg}, 1, {true, false, 0x000000, 0xFFFFFF}},
        {"ticked, mode 2", {"A", "", true, reg | rowFlag::rowSelected}, 2, {true, false, 0x000000, 0xFFFFFF}},
        {"ticked, mode 0", {"A", "", true, reg}, 0, {false, true, 0x000000, 0xFFFFFF}},
        {"unticked, mode 2", {"A", "", false, reg}, 2, {false, true, 0x000000, 0xFFFFFF}},
        {"unannounced", {"C", "5 ", false, 0}, 1, {false, true, 0x808080, 0xFFFFFF}},
        {"weakened, ticked, mode 1", {"A", "", true, reg | low}, 1, {true, false, 0xFF0000, 0xFFFFFF}},
        {"weakened, unannounced", {"C", "", false, low}, 0, {false, true, 0xFF0000, 0xFFFFFF}},
    };
    for (const Case& c : cases) EXPECT_EQ(panel::rowLook(c.row, c.mode), c.look) << c.what;
}

}  // namespace
