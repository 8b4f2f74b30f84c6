// What the user does with the order box: the selection, the pop-up's three items, "Anuluj
// wszystkie" on a timer of the test's own, and the windows the menus show. Orders arrive as the
// ORDER lines the library writes, through the panel's dispatcher and handlers.
#include <gtest/gtest.h>

#include <QLocale>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "panel/core/command_dispatcher.h"
#include "panel/tests/panel_core_state.h"
#include "panel/core/log_memo.h"
#include "panel/core/order_box_actions.h"
#include "panel/core/panel_commands.h"
#include "panel/core/panel_settings.h"
#include "panel/core/panel_state.h"
#include "panel/core/sound_player.h"
#include "platform/clock.h"
#include "protocol/command_line.h"
#include "protocol/command_texts.h"
#include "protocol/panel_message.h"
#include "protocol/zelvo_order.h"

using namespace zelvo;
using namespace std::chrono_literals;
using protocol::zelvoOrder;
namespace msg = protocol::msg;

namespace {

// Work put off by the actions, run when the test moves the time on.
struct ManualTimer {
    std::chrono::milliseconds now{0};
    std::multimap<std::chrono::milliseconds, std::function<void()>> pending;

    void after(std::chrono::milliseconds delay, std::function<void()> work) {
        pending.emplace(now + delay, std::move(work));
    }
    void advance(std::chrono::milliseconds by) {
        const auto until = now + by;
        while (!pending.empty() && pending.begin()->first <= until) {
            auto next = pending.extract(pending.begin());
            now = next.key();
            next.mapped()();
        }
        now = until;
    }
};

struct Sent {
    std::chrono::milliseconds at;
    std::string message;
    friend bool operator==(const Sent&, const Sent&) = default;
};

struct OrderFields {
    const char* ordId = "100";
    int side = 1;
    int status = 1;
    int quantity = 10;
    int filled = 0;
};

std::string orderLine(const OrderFields& f) {
    zelvoOrder o;
    o.present = protocol::orderBit::newOrder | protocol::orderBit::ordId | protocol::orderBit::status |
                protocol::orderBit::filledFromAnswer;
    o.setText(protocol::orderBit::ordId, f.ordId);
    o.setText(protocol::orderBit::ticker, "KGHM");
    o.side = f.side;
    o.quantity = f.quantity;
    o.filled = f.filled;
    o.price = 120.5;
    o.status = f.status;
    o.orderDate = 20261214;
    o.orderTime = 93000;
    return protocol::orderCommandText(o);
}

// The panel's handlers with the order box's actions behind their selection hook.
struct Panel : panel::test::PanelCoreState {
    ManualTimer timer;
    std::vector<Sent> sent;
    panel::OrderBoxActions actions{
        state, [this](std::string_view message) { sent.push_back({timer.now, std::string(message)}); },
        [this](std::chrono::milliseconds delay, std::function<void()> work) { timer.after(delay, std::move(work)); }};
    panel::PanelCommands commands{memo, settings, state, hooks()};
    panel::CommandDispatcher dispatcher{commands.table(), [](std::string_view) {}};

    panel::CommandHooks hooks() {
        panel::CommandHooks h;
        h.followSelection = [this] { actions.followSelection(); };
        return h;
    }
    void send(std::string_view commandText) { dispatcher.feed(protocol::frameCommandLine(commandText)); }
    void order(const OrderFields& fields) { send(orderLine(fields)); }

    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const Sent& s : sent) texts.push_back(s.message);
        return texts;
    }
    // The item showing the order with this ID.
    int itemOf(std::string_view ordId) const {
        const auto& items = state.orderBox.items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (state.orders.at(items[i].order).ordId == ordId) return static_cast<int>(i);
        return -1;
    }
    const std::string& detailsValue(std::size_t row) const { return state.orderDetails.values()[row]; }
};

TEST(OrderBoxActions, OneCancellableRuleDrivesAnulujItsClickAndCancelAll) {
    struct Case {
        OrderFields order;
        bool cancellable;
    };
    const Case cases[] = {
        {{.status = 1}, true},
        {{.status = 4, .quantity = 10, .filled = 4}, true},
        {{.status = 128}, true},
        {{.status = 2, .quantity = 10, .filled = 4}, true},
        {{.status = 2, .quantity = 10, .filled = 10}, false},
        // rejected with nothing filled: the quantity differs from the filled one, yet nothing to cancel
        {{.status = 16, .quantity = 10, .filled = 0}, false},
        {{.status = 8, .quantity = 10, .filled = 0}, false},
        {{.status = 32}, false},
        {{.status = 64}, false},
        {{.status = 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << c.order.status << " filled " << c.order.filled);
        Panel p;
        EXPECT_TRUE(p.actions.cancelEnabled());  // enabled at start
        p.order(c.order);
        EXPECT_EQ(p.actions.cancelEnabled(), c.cancellable);

        p.actions.menuOpened();
        EXPECT_EQ(p.actions.cancelEnabled(), c.cancellable);
        p.actions.cancelOrder();
        p.actions.menuClosed();
        p.actions.cancelAllOrders();
        p.timer.advance(1s);
        const std::vector<std::string> expected =
            c.cancellable ? std::vector<std::string>{msg::cancel("100"), msg::cancel("100")} : std::vector<std::string>{};
        EXPECT_EQ(p.messages(), expected);
    }
}

TEST(OrderBoxActions, CancelAllSendsInListOrderOneEvery125MsAndIsOffUntilTheRunEnds) {
    Panel p;
    p.order({.ordId = "A", .status = 1});
    p.order({.ordId = "B", .status = 64});
    p.order({.ordId = "C", .status = 4});
    p.order({.ordId = "D", .status = 2, .quantity = 10, .filled = 3});
    int told = 0;
    p.actions.setListener([&] { ++told; });

    p.actions.cancelAllOrders();
    EXPECT_FALSE(p.actions.cancelAllEnabled());
    // an order that arrives during the run is not in it: the IDs were taken at the click
    p.order({.ordId = "E", .status = 1});
    p.actions.cancelAllOrders();  // the item is off: nothing more
    p.timer.advance(374ms);
    EXPECT_FALSE(p.actions.cancelAllEnabled());
    p.timer.advance(1ms);
    EXPECT_TRUE(p.actions.cancelAllEnabled());
    EXPECT_EQ(p.sent, (std::vector<Sent>{{0ms, msg::cancel("A")}, {125ms, msg::cancel("C")},
                                         {250ms, msg::cancel("D")}}));
    EXPECT_EQ(told, 2);

    // nothing to cancel: no message, and the item never goes off
    Panel none;
    none.order({.ordId = "X", .status = 8});
    none.actions.cancelAllOrders();
    EXPECT_TRUE(none.actions.cancelAllEnabled());
    EXPECT_TRUE(none.timer.pending.empty());
    EXPECT_TRUE(none.sent.empty());
}

TEST(OrderBoxActions, ThePopUpActsOnTheOrderItOpenedOverWhateverAnOrderLineSelectsMeanwhile) {
    Panel p;
    p.order({.ordId = "B", .status = 1});
    p.order({.ordId = "A", .status = 2, .quantity = 5, .filled = 5});
    // the user picks B, below A, and opens the menu over it
    p.actions.pick(p.itemOf("B"));
    EXPECT_TRUE(p.actions.cancelEnabled());
    p.actions.menuOpened();

    // a report of A selects the top item while the menu is open
    p.order({.ordId = "A", .status = 2, .quantity = 5, .filled = 5});
    EXPECT_EQ(p.state.orderBox.selected(), p.itemOf("A"));
    // "Anuluj" still follows B, which can be cancelled; A cannot
    EXPECT_TRUE(p.actions.cancelEnabled());

    p.actions.menuClosed();
    p.actions.cancelOrder();
    p.actions.refreshOrderState();
    p.actions.showOrderDetails();
    EXPECT_EQ(p.messages(), (std::vector<std::string>{msg::cancel("B"), msg::askState("B")}));
    EXPECT_TRUE(p.state.orderDetails.visible());
    EXPECT_EQ(p.detailsValue(1), "B");
    // once the menu is gone "Anuluj" follows the selection again: A
    EXPECT_FALSE(p.actions.cancelEnabled());
}

TEST(OrderBoxActions, AnOrderFinishedWhileTheMenuIsOpenIsNotCancelled) {
    Panel p;
    p.order({.ordId = "B", .status = 1});
    p.actions.menuOpened();
    p.order({.ordId = "B", .status = 2, .quantity = 10, .filled = 10});
    EXPECT_FALSE(p.actions.cancelEnabled());
    p.actions.cancelOrder();
    EXPECT_TRUE(p.sent.empty());
}

TEST(OrderBoxActions, TheDetailsFollowTheSelectionOnlyWhileTheyShow) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Panel p;
    p.order({.ordId = "A", .status = 1});
    EXPECT_FALSE(p.state.orderDetails.visible());
    EXPECT_EQ(p.detailsValue(1), "");  // hidden: not filled

    p.actions.menuOpened();
    p.actions.showOrderDetails();
    EXPECT_EQ(p.detailsValue(1), "A");
    p.order({.ordId = "B", .status = 4});
    EXPECT_EQ(p.detailsValue(1), "B");
    EXPECT_EQ(p.state.orderDetails.shownOrder, 1u);

    // the change of day reads the orders again: the details' order is gone, nothing selected
    p.send(protocol::cmd::clr());
    EXPECT_FALSE(p.state.orderDetails.shownOrder);
    // "Informacje" without a selection: the labels, and the values shown before
    p.actions.menuOpened();
    p.actions.showOrderDetails();
    EXPECT_TRUE(p.state.orderDetails.visible());
    EXPECT_EQ(p.detailsValue(1), "B");
    EXPECT_EQ(p.state.orderDetails.labels()[0], "Nazwa papieru");
    // and nothing to cancel or refresh
    p.actions.cancelOrder();
    p.actions.refreshOrderState();
    EXPECT_TRUE(p.sent.empty());
}

TEST(OrderBoxActions, TheMenusShowTheOrderReportsAndTheManualOrderWindow) {
    Panel p;
    p.send(protocol::cmd::ord(20261214, 93000, "BUY  KGHM Ilość=10 ID=1"));
    p.state.information.hide();  // shown by the report's AutoInfo; the menu shows it again
    p.actions.showOrderReports();
    EXPECT_TRUE(p.state.information.visible());
    ASSERT_EQ(p.state.information.lines().size(), 1u);
    EXPECT_EQ(p.state.information.lines()[0], "[20261214 093000] BUY  KGHM Ilość=10 ID=1");

    EXPECT_FALSE(p.state.manualOrder.visible());
    p.actions.showManualOrder();
    EXPECT_TRUE(p.state.manualOrder.visible());
}

}  // namespace
