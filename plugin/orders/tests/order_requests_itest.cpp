// The four order requests against the trading application's stand-in (and, where an answer the
// stand-in never gives is needed, a scripted peer) over loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plugin/orders/order_requests.h"
#include "plugin/testing/fixml/session_parts.h"
#include "plugin/testing/fixml_peer.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/orders/order_parts.h"
#include "plugin/testing/sample_order.h"
#include "plugin/testing/standin_support.h"
#include "plugin/testing/work_folder.h"
#include "standins/tradeapp/simulator.h"

using namespace zelvo;
using test::contains;
using namespace std::chrono_literals;
using protocol::zelvoOrder;
namespace st = protocol::orderStatus;

namespace {

// This is the date the parts are set to; the order dates and file lines expected below contain it.
constexpr int kToday = 20261214;
// The account that newOrder uses by default.
constexpr const char* kShares = "00-22-000001";
// A logout request sent straight over the sync port. After it, the simulator answers an order with
// a business reject.
const std::string kLogout =
    test::kFixmlHead + R"(<UserReq UserReqID="901" UserReqTyp="2" Username="QXV" Password="WVZ"/></FIXML>)";


// The order parts logged in to a running stand-in; the book exists, "KGHM" is registered.
class OrderRequestsTest : public ::testing::Test {
protected:
    // The monitor is installed before start, so the login request is recorded too. It stores the
    // fixture clock tick of every incoming sync-port message; PacingSpacesThePacedRequests reads
    // these ticks. The status is set to logged in by hand so that the requests' login check
    // passes.
    void SetUp() override {
        // This callback runs on the simulator's thread, so it appends only while holding
        // ticksMutex.
        sim.config.monitor = [this](const tradeapp::WireMessage& m) {
            if (m.port == tradeapp::SimPort::Sync && m.incoming) {
                std::lock_guard lock(ticksMutex);
                requestTicks.push_back(f.clock.tickMs());
            }
        };
        ASSERT_TRUE(sim.start());
        parts().currentDate = kToday;
        parts().book.reset();
        ASSERT_TRUE(parts().securities.add("KGHM"));
        ASSERT_TRUE(test::logInDirectly(parts().transport));
        parts().statusKIV = kiv::kLoggedIn;
    }

    test::OrderParts& parts() { return f.parts; }
    OrderRequests& requests() { return f.parts.orderRequests; }

    // Builds an order through the book from the sample fields, with the given overrides, and does
    // not send it. orderTime 93000 is the time the KGHM record is expected to take later.
    zelvoOrder newOrder(double price, double stop = 0, int quantity = 100, int validUntil = 0,
                        const char* account = kShares, int side = 1) {
        return parts().book.newOrder(test::sampleFields()
                                          .account(account)
                                          .side(side)
                                          .quantity(quantity)
                                          .price(price)
                                          .stopPrice(stop)
                                          .orderTime(93000)
                                          .validUntil(validUntil));
    }
    // A placed order, as the book holds it.
    zelvoOrder placed(double price = 12.5, int quantity = 100) {
        // EXPECT rather than ASSERT: a failed placement is reported, but the caller still receives
        // the order.
        zelvoOrder o = newOrder(price, 0, quantity);
        EXPECT_EQ(requests().sendOrder(o), 0);
        return o;
    }
    // Returns the text of the last request the simulator received, or an empty string if there is
    // none.
    std::string lastRequest() const {
        const auto all = sim->requests();
        return all.empty() ? std::string() : all.back().text;
    }
    std::string orderFile() const { return test::readWholeFile(f.dir.path() / "orders_list.txt"); }
    // Returns a copy taken under the lock, so the caller can read it while the monitor keeps
    // appending.
    std::vector<std::uint32_t> ticks() {
        std::lock_guard lock(ticksMutex);
        return requestTicks;
    }

    test::PartsFixture<test::OrderParts> f{"orderreq"};
    // the simulator's monitor writes these from its own thread until the simulator stops: they
    // are declared before it, so they outlive it
    std::mutex ticksMutex;
    std::vector<std::uint32_t> requestTicks;
    // The simulator shares the fixture clock, so the recorded ticks and the pacing sleeps are
    // measured on the same clock.
    test::SimFixture sim{f.clock, 0, {}};
};

}  // namespace

// A successful sendOrder fills in o.ordId from the answer and keeps localId. The book holds the
// order as accepted with an ordId2, and one action is counted. The panel gets one ORDER line and
// SND 1, and the order file lists the ID.
TEST_F(OrderRequestsTest, NewOrderJoinsTheBookWithItsTickerAndFile) {
    zelvoOrder o = newOrder(12.5);
    const int localId = o.localId;
    ASSERT_EQ(requests().sendOrder(o), 0);
    EXPECT_EQ(parts().lastError.get(), 0);
    ASSERT_FALSE(o.ordId.empty());
    EXPECT_EQ(o.localId, localId);

    const auto stored = parts().book.find(o.ordId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, st::accepted);
    EXPECT_FALSE(stored->ordId2.empty());
    EXPECT_EQ(parts().book.countActions(), 1);
    EXPECT_EQ(f.commands("ORDER").size(), 1u);
    EXPECT_EQ(f.commands("SND"), std::vector<std::string>{"SND 1"});
    EXPECT_TRUE(contains(orderFile(), o.ordId));

    // The ticker record takes the time, side and date of the order just sent.
    const auto kghm = parts().securities.find("KGHM");
    ASSERT_TRUE(kghm);
    EXPECT_EQ(kghm->time, 93000);
    EXPECT_EQ(kghm->side, 1);
    EXPECT_EQ(kghm->date, kToday);

    const auto there = sim->market().order(o.ordId);
    ASSERT_TRUE(there);
    EXPECT_EQ(there->terms.ordType, "L");
    // A nonzero price makes the order a limit order ("L"). The price of 12.5 reaches the simulator
    // as 125000, which is 12.5 × 10000.
    EXPECT_EQ(there->terms.price, 125000);
    EXPECT_EQ(there->clientId, localId);
}

// A validUntil of 93000 goes out as ExpireTm "09:30:00" in a new order but as "9:30:00" in a
// replace. The test pins both forms.
TEST_F(OrderRequestsTest, ExpiryTimesOnTheWire) {
    zelvoOrder o = newOrder(12.5, 0, 100, 93000);
    ASSERT_EQ(requests().sendOrder(o), 0);
    EXPECT_TRUE(contains(lastRequest(), R"(TmInForce="t" ExpireTm="09:30:00")")) << lastRequest();

    // The ModifyFields are, in order: quantity, side, price, stop, date, time and validUntil, as
    // the later cases read them back.
    ModifyFields change{100, 1, 12.5, 0, kToday, 94000, 93000};
    ASSERT_EQ(requests().sendModify(*parts().book.find(o.ordId), change), 0);
    EXPECT_TRUE(contains(lastRequest(), R"(TmInForce="t" ExpireTm="9:30:00")")) << lastRequest();

    // next fixing goes out as a new order sends it, and the stand-in takes it
    ASSERT_TRUE(test::waitUntil([&] { return sim->market().order(o.ordId)->state == tradeapp::OrderState::New; }));
    // A validUntil of -1 sends TmInForce "f" and no ExpireTm.
    change.validUntil = -1;
    ASSERT_EQ(requests().sendModify(*parts().book.find(o.ordId), change), 0);
    EXPECT_TRUE(contains(lastRequest(), R"(TmInForce="f" OrdTyp="L")")) << lastRequest();
    EXPECT_FALSE(contains(lastRequest(), "ExpireTm"));
}

// An account containing <, & and > has to be escaped in the XML attribute. The application rejects
// the order, yet sendOrder returns 0: the order is stored with status rejected, an ERR line is
// logged and SND 16 is sent.
TEST_F(OrderRequestsTest, RejectedOrderIsStoredAndLogged) {
    zelvoOrder o = newOrder(12.5, 0, 100, 0, "99-<&>-1");
    ASSERT_EQ(requests().sendOrder(o), 0);
    // the account reached the application whole, escaped on the wire
    EXPECT_TRUE(contains(lastRequest(), R"(Acct="99-&lt;&amp;&gt;-1")")) << lastRequest();
    const auto stored = parts().book.find(o.ordId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, st::rejected);
    EXPECT_TRUE(contains(f.logText(), "ERR KGHM BUY  100 Nieznany rachunek")) << f.logText();
    EXPECT_EQ(f.commands("SND"), std::vector<std::string>{"SND 16"});
}

// Logging out first makes the simulator answer with a business reject. The result is kNoOrderId,
// nothing in the book, no action counted, no ORDER line and no order file at all.
TEST_F(OrderRequestsTest, BusinessRejectDropsTheOrder) {
    ASSERT_TRUE(parts().transport.syncExchange(kLogout));
    zelvoOrder o = newOrder(12.5);
    EXPECT_EQ(requests().sendOrder(o), err::kNoOrderId);
    EXPECT_EQ(parts().lastError.get(), err::kNoOrderId);
    EXPECT_EQ(parts().book.count(), 0u);
    EXPECT_EQ(parts().book.countActions(), 0);
    EXPECT_TRUE(f.commands("ORDER").empty());
    EXPECT_TRUE(contains(f.logText(), "Niepoprawna informacja zwrotna o zleceniu"));
    EXPECT_FALSE(std::filesystem::exists(f.dir.path() / "orders_list.txt"));
}

// A limit of -3, a modify price of -0.5 and a modify stop of -1 are all refused before sending:
// the simulator's request count and the stored order stay as they were.
TEST_F(OrderRequestsTest, PricesThatCannotBeSentAreRefused) {
    const zelvoOrder before = placed();
    const std::size_t sent = sim->requestCount();
    zelvoOrder bad = newOrder(-3);
    EXPECT_EQ(requests().sendOrder(bad), err::kBadParameter);
    EXPECT_EQ(parts().lastError.get(), err::kBadParameter);
    EXPECT_EQ(requests().sendModify(before, ModifyFields{100, 1, -0.5, 0, kToday, 0, 0}), err::kBadParameter);
    EXPECT_EQ(requests().sendModify(before, ModifyFields{100, 1, 12.5, -1, kToday, 0, 0}), err::kBadParameter);
    EXPECT_EQ(sim->requestCount(), sent);
    EXPECT_EQ(parts().book.count(), 1u);
    EXPECT_EQ(parts().book.find(before.ordId), before);

    // a limit of -2 is a market order, kept as 0
    zelvoOrder market = newOrder(-2);
    ASSERT_EQ(requests().sendOrder(market), 0);
    EXPECT_TRUE(contains(lastRequest(), R"(OrdTyp="1" Ccy="PLN")")) << lastRequest();
    EXPECT_EQ(parts().book.find(market.ordId)->price, 0);
}

// A cancel sets the stored status to cancelPending, counts a second action and sends SND 32. The
// request ID it carries is two above the order's localId. The order file's first line is pinned as
// it stands after the cancel.
TEST_F(OrderRequestsTest, CancelMergesAndCounts) {
    const zelvoOrder o = placed();
    ASSERT_EQ(requests().sendCancel(parts().book.find(o.ordId)), 0);
    EXPECT_TRUE(contains(lastRequest(), "<OrdCxlReq ID=\"" + std::to_string(o.localId + 2) + "\" OrdID2=\"" + o.ordId2));
    EXPECT_EQ(parts().book.find(o.ordId)->status, st::cancelPending);
    EXPECT_EQ(parts().book.countActions(), 2);
    EXPECT_EQ(f.commands("SND").back(), "SND 32");
    EXPECT_EQ(orderFile().rfind("1 20261214 2\r\n", 0), 0u) << orderFile();
}

// Every refusal here happens before a request goes out. A missing order gives kUnknownOrder and is
// logged. A status without kLoggedIn gives kNotLoggedIn. A status question about a missing order
// also gives kUnknownOrder. The request count and the action count stay unchanged.
TEST_F(OrderRequestsTest, CancelChecksComeBeforeAnythingIsSent) {
    const zelvoOrder o = placed();
    const std::size_t sent = sim->requestCount();
    EXPECT_EQ(requests().sendCancel(std::nullopt), err::kUnknownOrder);
    EXPECT_EQ(parts().lastError.get(), err::kUnknownOrder);
    EXPECT_TRUE(contains(f.logText(), "Nie można odnaleźć zlecenia"));
    parts().statusKIV = kiv::kConnected | kiv::kDisconnected;
    EXPECT_EQ(requests().sendCancel(parts().book.find(o.ordId)), err::kNotLoggedIn);
    EXPECT_EQ(requests().sendStatusRequest(std::nullopt), err::kUnknownOrder);
    EXPECT_EQ(sim->requestCount(), sent);
    EXPECT_EQ(parts().book.countActions(), 1);
}

// A last price of 12.0 is below the buy limit of 12.5, so the simulator fills the order. The wait
// for Filled makes sure the status answer reports the execution.
TEST_F(OrderRequestsTest, StatusRequestMergesAndIsNotPaced) {
    const zelvoOrder o = placed();
    ASSERT_TRUE(test::waitUntil([&] { return sim->market().order(o.ordId) && sim->market().order(o.ordId)->active; }));
    sim->market().setPrice("KGHM", 12.0);  // the buy fills at once
    ASSERT_TRUE(test::waitUntil([&] { return sim->market().order(o.ordId)->state == tradeapp::OrderState::Filled; }));

    const std::uint64_t slept = f.clock.totalSleptMs();
    zelvoOrder answered;
    ASSERT_EQ(requests().sendStatusRequest(parts().book.find(o.ordId), &answered), 0);
    // An unchanged sleep total shows that the status question did not wait for the pacing
    // interval.
    EXPECT_EQ(f.clock.totalSleptMs(), slept);
    EXPECT_TRUE(contains(lastRequest(), "<OrdStatReq StatReqID=\"" + std::to_string(o.localId + 2) + "\" OrdID=\"" + o.ordId));
    EXPECT_EQ(answered.status, st::executed);
    EXPECT_EQ(answered.filled, 100);
    EXPECT_EQ(parts().book.find(o.ordId)->status, st::executed);
    // a status question is no order operation
    EXPECT_EQ(parts().book.countActions(), 1);
}

// An accepted modify takes the new quantity and validUntil and sets the status to modifyPending.
// The answer equals the stored order, the ticker record takes time 94500, a second action is
// counted and the file shows the quantity 50.
TEST_F(OrderRequestsTest, ModificationChangesTheOrderOnlyWhenAccepted) {
    const zelvoOrder o = placed(12.5, 100);
    ASSERT_TRUE(test::waitUntil([&] { return sim->market().order(o.ordId) && sim->market().order(o.ordId)->active; }));

    zelvoOrder answered;
    ASSERT_EQ(requests().sendModify(o, ModifyFields{50, 1, 12.0, 0, kToday, 94500, 153000}, &answered), 0);
    auto stored = parts().book.find(o.ordId);
    EXPECT_EQ(stored->quantity, 50);
    // the answer reports the price still in force while the replace is pending
    EXPECT_EQ(stored->price, 12.5);
    EXPECT_EQ(stored->validUntil, 153000);
    EXPECT_TRUE(stored->has(protocol::orderBit::validUntil));
    EXPECT_EQ(stored->status, st::modifyPending);
    EXPECT_EQ(answered, *stored);
    EXPECT_EQ(parts().securities.find("KGHM")->time, 94500);
    EXPECT_EQ(parts().book.countActions(), 2);
    EXPECT_TRUE(contains(orderFile(), " 50 ")) << orderFile();
    const std::string fileAfterAccepted = orderFile();

    // unanswered: nothing of it reaches the book or the file
    sim->faults().dropNextAnswer("OrdCxlRplcReq");
    EXPECT_EQ(requests().sendModify(*stored, ModifyFields{40, 1, 11.0, 0, kToday, 95000, 0}), err::kLogout);
    EXPECT_EQ(parts().book.find(o.ordId)->quantity, 50);
    EXPECT_EQ(orderFile(), fileAfterAccepted);

    // refused by the application: the report's status comes in, the values stay those accepted
    ASSERT_TRUE(test::waitUntil([&] { return sim->market().order(o.ordId)->state == tradeapp::OrderState::New; }));
    // 11.5 is below the limit of 12.0, so the order fills. The next modify then gets a refusal
    // report and returns kNoOrderId. The book takes that report's status and price, keeps quantity
    // 50, and the file never shows 30.
    sim->market().setPrice("KGHM", 11.5);  // fills the order: a final order cannot change
    ASSERT_TRUE(test::waitUntil([&] { return sim->market().order(o.ordId)->state == tradeapp::OrderState::Filled; }));
    EXPECT_EQ(requests().sendModify(*parts().book.find(o.ordId), ModifyFields{30, 1, 10.0, 0, kToday, 95500, 0}),
              err::kNoOrderId);
    stored = parts().book.find(o.ordId);
    EXPECT_EQ(stored->quantity, 50);
    EXPECT_EQ(stored->price, 12.0);  // as the refusal reports it: the replaced order's
    EXPECT_EQ(stored->status, st::executed);
    EXPECT_TRUE(contains(f.logText(), "Niepoprawna odpowiedź o modyfikacji zlecenia"));
    EXPECT_FALSE(contains(orderFile(), " 30 "));

    // answered by a business reject (an order the application does not know)
    zelvoOrder unknown = *stored;
    unknown.ordId = "NOSUCH";
    EXPECT_EQ(requests().sendModify(unknown, ModifyFields{20, 1, 10.0, 0, kToday, 95500, 0}), err::kNoOrderId);
    EXPECT_EQ(parts().book.find(o.ordId)->quantity, 50);
}

// ticks() holds one entry for the login, one for each of the three orders and one for the status
// question. Successive orders are 1251 ms apart on the fixture clock. The status question has the
// same tick as the third order, because it is not paced.
TEST_F(OrderRequestsTest, PacingSpacesThePacedRequests) {
    placed();
    placed();
    const zelvoOrder third = placed();
    requests().sendStatusRequest(parts().book.find(third.ordId));
    auto t = ticks();
    ASSERT_EQ(t.size(), 5u);  // the login, three orders, the status question
    EXPECT_EQ(t[2] - t[1], 1251u);
    EXPECT_EQ(t[3] - t[2], 1251u);
    EXPECT_EQ(t[4], t[3]);

    // With the interval set to 500, the cancel comes 501 ms after the previous request.
    parts().panel.setActionInterval(500);
    requests().sendCancel(parts().book.find(third.ordId));
    t = ticks();
    EXPECT_EQ(t[5] - t[4], 501u);

    // an interval that has already passed costs no wait
    f.clock.advanceMs(600);
    const std::uint64_t slept = f.clock.totalSleptMs();
    placed();
    EXPECT_EQ(f.clock.totalSleptMs(), slept);
}

// This test logs in through the session so that the reader and the guard run. A dropped answer to
// the order gives kLogout, a log line and SND 11. It stops both the reader and the guard, leaves
// the book empty and sets the status to exactly kDisconnected.
TEST_F(OrderRequestsTest, NoAnswerStopsTheSession) {
    parts().log.setLevel(2);
    ASSERT_EQ(parts().session.login(), 0);
    ASSERT_TRUE(parts().transport.readerRunning());
    // the statement, market state and link report that follow the login have come in
    constexpr int kAfterLogin = kiv::kLoggedIn | kiv::kOnline | kiv::kGoodLink;
    // The test waits until all three flags are set, so no late notification arriving after the
    // login can change the status being checked.
    ASSERT_TRUE(test::waitUntil([&] { return (parts().statusKIV.load() & kAfterLogin) == kAfterLogin; }));
    sim->faults().dropNextAnswer("<Order ");
    zelvoOrder o = newOrder(12.5);
    EXPECT_EQ(requests().sendOrder(o), err::kLogout);
    EXPECT_EQ(parts().lastError.get(), err::kLogout);
    EXPECT_TRUE(contains(f.logText(), "Brak odpowiedzi na zlecenie"));
    EXPECT_EQ(f.commands("SND").back(), "SND 11");
    EXPECT_FALSE(parts().transport.readerRunning());
    EXPECT_FALSE(parts().transport.guardRunning());
    EXPECT_EQ(parts().book.count(), 0u);
    // the session stays down, the library stays initialised
    EXPECT_EQ(parts().statusKIV.load(), kiv::kDisconnected);
}

// A dropped answer to a status question also gives kLogout and SND 11. The stored order keeps
// status accepted, because there is no answer to merge.
TEST_F(OrderRequestsTest, NoAnswerToAStatusQuestion) {
    const zelvoOrder o = placed();
    sim->faults().dropNextAnswer("OrdStatReq");
    EXPECT_EQ(requests().sendStatusRequest(parts().book.find(o.ordId)), err::kLogout);
    EXPECT_TRUE(contains(f.logText(), "Brak odpowiedzi na status zlecenia"));
    EXPECT_EQ(f.commands("SND").back(), "SND 11");
    EXPECT_EQ(parts().book.find(o.ordId)->status, st::accepted);
}

// A peer whose answers the test holds back, for what the stand-in never does.
class ScriptedPeerTest : public ::testing::Test {
protected:
    // publish() comes before the sync port is read, so readSyncPort finds the peer and reports the
    // port as Usable.
    void SetUp() override {
        peer.publish();
        parts().currentDate = kToday;
        parts().book.reset();
        ASSERT_EQ(parts().transport.readSyncPort(), PortState::Usable);
        parts().statusKIV = kiv::kLoggedIn;
    }
    test::OrderParts& parts() { return f.parts; }
    zelvoOrder newOrder() {
        return parts().book.newOrder(test::sampleFields().quantity(10).orderTime(0));
    }
    test::PartsFixture<test::OrderParts> f{"orderpeer"};
    test::FixmlPeer peer;
};

// An answer carrying only OrdID2 is enough: the order takes "B77" and can be found by it. An
// answer with neither OrdID nor OrdID2 gives kNoOrderId and adds nothing, so the book still holds
// one order.
TEST_F(ScriptedPeerTest, AnswerWithOnlyTheSecondIdIsValid) {
    peer.setHandler([](const std::string&) {
        return test::framed(R"(<FIXML v="5.0" r="20080317" s="20080314"><ExecRpt OrdID2="B77" Stat="0"/></FIXML>)");
    });
    zelvoOrder o = newOrder();
    ASSERT_EQ(parts().orderRequests.sendOrder(o), 0);
    EXPECT_EQ(o.ordId2, "B77");
    EXPECT_TRUE(parts().book.findByID2("B77"));

    peer.setHandler([](const std::string&) {
        return test::framed(R"(<FIXML v="5.0" r="20080317" s="20080314"><ExecRpt ID="4" Stat="0"/></FIXML>)");
    });
    zelvoOrder noId = newOrder();
    EXPECT_EQ(parts().orderRequests.sendOrder(noId), err::kNoOrderId);
    EXPECT_EQ(parts().book.count(), 1u);
}

// Of several threads that order at once exactly one goes ahead; the others are refused at once,
// and only while that one's exchange is under way.
TEST_F(ScriptedPeerTest, OneRequestAtATime) {
    // Every handler call blocks on this shared future until release is set, which keeps the first
    // exchange open while the other threads try their requests.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> served{0};
    peer.setHandler([&](const std::string&) {
        ++served;
        released.wait();
        return test::framed(R"(<FIXML v="5.0" r="20080317" s="20080314"><ExecRpt OrdID="A1" OrdID2="B1" Stat="0"/></FIXML>)");
    });

    constexpr int kThreads = 6;
    // The barrier releases all six threads at the same time, after each has built its own order.
    std::barrier start(kThreads);
    std::vector<std::future<int>> results;
    for (int i = 0; i < kThreads; ++i) {
        results.push_back(std::async(std::launch::async, [&] {
            zelvoOrder o = newOrder();
            start.arrive_and_wait();
            return parts().orderRequests.sendOrder(o);
        }));
    }
    // Exactly one request has reached the peer and is now blocked in the handler.
    ASSERT_TRUE(test::waitUntil([&] { return served.load() == 1; }));
    // the others have been refused while the first still waits for its answer
    int refused = 0;
    // The test polls until five futures are ready. Those threads returned while the first request
    // was still blocked, so they were refused without waiting for it.
    ASSERT_TRUE(test::waitUntil([&] {
        refused = 0;
        for (int i = 0; i < kThreads; ++i)
            if (results[i].wait_for(0s) == std::future_status::ready) ++refused;
        return refused == kThreads - 1;
    }));
    EXPECT_TRUE(parts().orderRequests.busy());
    EXPECT_TRUE(parts().syncBusy.held());
    zelvoOrder other = newOrder();
    // While the exchange is open, a status question and a cancel are refused with kSyncBusy too.
    // value_or(other) gives an order to pass if the book does not yet have "A1".
    EXPECT_EQ(parts().orderRequests.sendStatusRequest(parts().book.find("A1").value_or(other)), err::kSyncBusy);
    EXPECT_EQ(parts().orderRequests.sendCancel(other), err::kSyncBusy);

    // Setting the promise wakes the blocked handler, and the first request can finish.
    release.set_value();
    int placedCount = 0;
    int busyCount = 0;
    for (auto& r : results) {
        const int code = r.get();
        placedCount += code == 0;
        busyCount += code == err::kSyncBusy;
    }
    EXPECT_EQ(placedCount, 1);
    EXPECT_EQ(busyCount, kThreads - 1);
    // The handler ran only once, so the refused requests never reached the peer.
    EXPECT_EQ(served.load(), 1);
    EXPECT_FALSE(parts().orderRequests.busy());
    // once the exchange has ended the next request goes ahead
    zelvoOrder next = newOrder();
    // Once the first exchange has ended, busy() is false and a new order goes ahead.
    EXPECT_EQ(parts().orderRequests.sendOrder(next), 0);
}
