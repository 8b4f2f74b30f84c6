// The panel dies: the next order action finds it gone, logs out of the trading application and
// shows the warning box once; orders stay refused until the formula's next kivInit has started a
// new panel and logged in again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include "plugin/plugin.h"
#include "scenarios/tests/scenario_support.h"

namespace zelvo::scenario {
namespace {

constexpr std::string_view kBoxText = "Brak połączenia z Interfejsem!";

std::size_t boxesShown() { return countOf(readWorkFile("KivAmi.log"), kBoxText); }

TEST(PanelDeath, OrdersStopTheBoxShowsOnceAndTheNextStartBringsANewPanel) {
    Scenario s({{"KGHM", 155.0}});
    s.start(chartOf("KGHM"));
    const std::string first = s.host.text(R"(kivBuy("KGHM", "", 10, 150))");
    ASSERT_FALSE(first.empty()) << "kivGetError() = " << s.host.number("kivGetError()");
    const pid_t firstPanel = s.panel.pid();
    ASSERT_GT(firstPanel, 0);
    const std::size_t logoutsBefore = requestsOf(*s.app, R"(UserReqTyp="2")").size();

    // the next panel reads a commands file of its own
    PanelOptions next;
    next.commandsFile = "panel-commands-2.txt";
    s.panel.configure(next);

    ASSERT_EQ(::kill(firstPanel, SIGKILL), 0);
    ASSERT_TRUE(waitUntil([] { return countOf(readWorkFile("KivAmi.log"), "SERVER RECEIVING FAILED 2") > 0; }));

    // the next order finds the panel gone: logged out, refused, and the user is told once
    EXPECT_EQ(s.host.text(R"(kivBuy("KGHM", "", 5, 150))"), "");
    EXPECT_EQ(s.host.number("kivGetError()"), err::kNotLoggedIn);
    EXPECT_EQ(boxesShown(), 1u);
    EXPECT_EQ(requestsOf(*s.app, R"(UserReqTyp="2")").size(), logoutsBefore + 1);
    EXPECT_EQ(s.host.number("kivConnection(0)"), kiv::kDisconnected);

    // every later order action is refused the same way, without another box
    EXPECT_EQ(s.host.text(R"(kivSell("KGHM", "", 5, 0))"), "");
    EXPECT_EQ(s.host.number("kivCancel(" + quoted(first) + ")"), err::kUnknownOrder);
    EXPECT_EQ(boxesShown(), 1u);
    EXPECT_EQ(requestsOf(*s.app, "<Order ").size(), 1u);
    EXPECT_TRUE(requestsOf(*s.app, "<OrdCxlReq ").empty());

    // the formula's next run starts a new panel, which gets the chart's name, and logs in again
    const std::size_t seenBefore = s.panel.lines().size();
    EXPECT_EQ(s.host.number("kivInit()"), 0);
    ASSERT_TRUE(waitUntil([&] { return s.panel.pid() > 0 && s.panel.pid() != firstPanel; }));
    ASSERT_TRUE(waitUntil([&] {
        const auto lines = s.panel.lines();
        return std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(seenBefore, lines.size())),
                         lines.end(), "NAME KGHM") != lines.end();
    }));
    ASSERT_TRUE(s.host.waitForLinkState(kiv::kLoggedIn));
    s.switchTradingOn("KGHM");

    const std::string second = s.host.text(R"(kivBuy("KGHM", "", 5, 150))");
    ASSERT_FALSE(second.empty()) << "kivGetError() = " << s.host.number("kivGetError()");
    EXPECT_TRUE(s.panel.waitForLine(ordReport("] BUY  KGHM Ilość=5 ID=" + second)));
    EXPECT_EQ(boxesShown(), 1u);
    // the book kept the first order and added the second, once each
    const auto file = orderFile();
    ASSERT_EQ(file.contents.orders.size(), 2u);
    EXPECT_EQ(file.contents.orders[0].ordId, first);
    EXPECT_EQ(file.contents.orders[1].ordId, second);
    EXPECT_EQ(s.host.faults(), 0);
}

}  // namespace
}  // namespace zelvo::scenario
