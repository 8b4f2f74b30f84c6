// The FIXML transport over loopback: against a small framed peer where the bytes themselves
// matter (framing, lengths, peers that break off mid-frame), and against tradeapp-sim for slow
// and missing answers, the notification reader and its stops.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/clock.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "plugin/testing/fixml/session_parts.h"
#include "plugin/testing/fixml_peer.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/standin_support.h"
#include "protocol/tradeapp_registry.h"
#include "standins/tradeapp/simulator.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;
using test::waitUntil;
using test::framed;
using test::lengthBytes;
using namespace std::chrono_literals;

namespace {

// Pairs a FixmlPeer with session parts on a manual clock. The tests control each byte the peer
// answers with and read what the transport logged and sent to the panel.
class TransportTest : public ::testing::Test {
protected:
    test::TempDir dir{"fixml-transport"};
    platform::ManualClock clock;
    test::FixmlPeer peer;
    test::SessionParts parts{dir.path(), &clock};
    FixmlTransport& transport = parts.transport;

    std::string log() { return test::readWholeFile(dir.path() / "KivAmi.log"); }
    bool logHas(const std::string& s) { return log().find(s) != std::string::npos; }
    std::vector<std::string> kivLines() { return test::withPrefix(parts.panel.pendingCommands(), "KIV "); }

    // startReader takes the held lock as an argument, so the session mutex stays locked for the
    // whole start and is released when this helper returns.
    int startReader() {
        SessionLock held(parts.sessionMutex);
        return transport.startReader(held);
    }
};

// A request of 100 characters is framed as a length of 101 followed by the text and a NUL. The NUL
// byte is counted in that length. The peer's default answer echoes the length it received.
TEST_F(TransportTest, RequestGoesOutAsLengthPlusOneWithItsNul) {
    peer.publish();
    ASSERT_EQ(transport.readSyncPort(), PortState::Usable);
    const std::string request(100, 'r');
    SyncAnswer answer = transport.syncExchange(request);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer.text, "<FIXML><Answer len=\"101\"/></FIXML>");
    EXPECT_EQ(parts.lastError.get(), 0);
    auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], lengthBytes(101) + request + std::string(1, '\0'));
}

// The length is read low byte first. The header 0x10 0x00 0x00 0x01 would be 2^24+16 over all four
// bytes. With the top byte dropped it is 16, exactly the body's length, so the whole body is read
// and nothing more.
TEST_F(TransportTest, SyncAnswerLengthTakesOnlyTheThreeLowBytes) {
    peer.publish();
    transport.readSyncPort();
    const std::string body = "0123456789abcdef";
    peer.setHandler([&](const std::string&) { return std::string("\x10\x00\x00\x01", 4) + body; });
    SyncAnswer answer = transport.syncExchange("<x/>");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer.text, body);
}

// The answer's frame holds 9 bytes, but the text stops at the NUL after "<a/>".
TEST_F(TransportTest, AnswerIsReadUpToItsFirstNul) {
    peer.publish();
    transport.readSyncPort();
    peer.setHandler([](const std::string&) { return framed(std::string("<a/>\0<b/>", 9)); });
    SyncAnswer answer = transport.syncExchange("<x/>");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer.text, "<a/>");
}

// Only a switch value of exactly "0" switches the sync port off. A missing switch and "00" both
// leave it usable, and the port read from the settings equals the peer's in every case.
TEST_F(TransportTest, PortsAndSwitchesFromTheSettings) {
    using namespace protocol;
    struct Case {
        const char* name;
        const char* syncSwitch;
        PortState expected;
    } cases[] = {
        {"switch on", "1", PortState::Usable},
        {"switch off", "0", PortState::SwitchedOff},
        {"switch missing", nullptr, PortState::Usable},
        {"switch 00 is not 0", "00", PortState::Usable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first argument is the sync switch and the second the async switch. nullptr leaves
        // the sync switch out of the settings.
        peer.publish(c.syncSwitch, "1");
        EXPECT_EQ(transport.readSyncPort(), c.expected);
        EXPECT_EQ(transport.syncPort(), peer.syncPort());
    }
    EXPECT_TRUE(logHas("Port synchroniczny " + std::to_string(peer.syncPort())));
    EXPECT_EQ(transport.readAsyncPort(), PortState::Usable);
    EXPECT_TRUE(logHas("Port asynchroniczny " + std::to_string(peer.asyncPort())));

    // a port value that cannot be read gives port 0, logged as such
    platform::Registry().setString(kTradeAppSettingsKey, kTradeAppSyncPortValue, "abc");
    EXPECT_EQ(transport.readSyncPort(), PortState::Usable);
    EXPECT_EQ(transport.syncPort(), 0);
    EXPECT_TRUE(logHas("Port synchroniczny Błąd czytania"));
    EXPECT_TRUE(logHas("Port synchroniczny 0"));
}

TEST_F(TransportTest, MissingSettingsKeyGivesMinusSevenAndTheProfileEntry) {
    EXPECT_EQ(transport.readSyncPort(), PortState::KeyMissing);
    EXPECT_EQ(parts.lastError.get(), err::kPorts);
    EXPECT_EQ(platform::IniFile("kiv.log").readString("AMI", "reg0", ""), "????");

    // Cleared, so that the kPorts checked next can only have been set by connectAsync.
    parts.lastError.clear();
    platform::TcpSocket socket;
    EXPECT_EQ(transport.connectAsync(socket), err::kPorts);
    EXPECT_EQ(parts.lastError.get(), err::kPorts);
    EXPECT_EQ(startReader(), err::kPorts);
    EXPECT_TRUE(logHas("ASYNC CONNECTION FAILED 1"));
}

// With the async switch off, starting the reader fails with kAsyncComm. That clears initialised,
// sends "KIV 2" and leaves exit code 1. stopFlag must be false afterwards, or the next login's
// threads would start already told to stop.
TEST_F(TransportTest, AsyncSwitchedOffFailsBothAttempts) {
    peer.publish("1", "0");
    parts.initialised = true;
    EXPECT_EQ(startReader(), err::kAsyncComm);
    EXPECT_EQ(parts.lastError.get(), err::kAsyncComm);
    EXPECT_TRUE(logHas("ASYNC CONNECTION FAILED 1"));
    EXPECT_FALSE(parts.initialised);
    EXPECT_FALSE(transport.readerRunning());
    EXPECT_EQ(transport.readerExitCode(), 1);
    ASSERT_FALSE(kivLines().empty());
    EXPECT_EQ(kivLines().back(), "KIV 2");
    EXPECT_FALSE(transport.stopFlag);  // the next login starts from clean flags
}

// Answers cut off by the peer closing, in two places. Inside the 4-byte length the failure is
// logged as 1. Inside the text (50 announced, 9 sent) it is logged as 2. Either way a logged-in
// state drops to disconnected.
TEST_F(TransportTest, PeerThatClosesFailsTheExchange) {
    peer.publish();
    transport.readSyncPort();
    struct Case {
        const char* name;
        std::string answer;
        const char* logText;
    } cases[] = {
        {"closes inside the length", std::string("\x10\x00", 2), "Błąd odczytu komunikatu synchronicznego 1"},
        {"closes inside the text", lengthBytes(50) + "only part", "Błąd odczytu komunikatu synchronicznego 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        peer.setHandler([&](const std::string&) { return c.answer; });
        parts.statusKIV = kiv::kLoggedIn;
        EXPECT_FALSE(transport.syncExchange("<x/>"));
        EXPECT_TRUE(logHas(c.logText));
        EXPECT_EQ(parts.statusKIV, kiv::kDisconnected);
    }
}

// With no settings the port is 0, so there is nothing to connect to. The exchange fails, the open
// error is logged and "KIV 2" is sent.
TEST_F(TransportTest, NoPeerOnThePortFailsTheConnect) {
    transport.readSyncPort();  // no settings: port 0
    SyncAnswer answer = transport.syncExchange("<x/>");
    EXPECT_FALSE(answer);
    EXPECT_TRUE(logHas("Błąd otwierania kanału synchronicznego"));
    EXPECT_EQ(kivLines().back(), "KIV 2");
}

// rude accepts each connection and closes it without reading. Each request is 4 << 20 = 4194304
// bytes, so the transport keeps writing after the peer has closed. All three exchanges must fail
// and return instead of ending the process.
TEST_F(TransportTest, SendToAPeerThatHungUpNeverRaisesSigpipe) {
    // a peer that takes each connection and hangs up without reading
    platform::TcpListener rude = platform::TcpListener::listenLoopback();
    std::atomic<bool> done{false};
    std::thread hangUp([&] {
        while (!done) {
            // acceptFor waits at most 50 before returning, so the loop sees done soon after it is
            // set and join does not hang.
            platform::TcpSocket s = rude.acceptFor(50);
            s.close();
        }
    });
    peer.publish();
    // The sync port value is overwritten after publish, so readSyncPort picks up rude's port while
    // the other settings stay in place.
    platform::Registry().setString(protocol::kTradeAppSettingsKey, protocol::kTradeAppSyncPortValue,
                                   std::to_string(rude.port()));
    transport.readSyncPort();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(transport.syncExchange(std::string(4 << 20, 'x')));
    done = true;
    hangUp.join();
    EXPECT_EQ(kivLines().back(), "KIV 2");  // and the process is still alive
}

// Six threads make five exchanges each, 30 in all. The handler sleeps 5 ms per request to widen
// the window for overlap. substr(4, size-5) drops the 4-byte length and the trailing NUL, so each
// answer is the request's own text. maxInService of 1 shows the peer never served two requests at
// once.
TEST_F(TransportTest, ExchangesOfManyThreadsNeverOverlap) {
    peer.publish();
    transport.readSyncPort();
    peer.setHandler([](const std::string& r) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return framed(r.substr(4, r.size() - 5));  // the request's own text back
    });
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i) {
                const std::string request = "<R t=\"" + std::to_string(t) + "\" i=\"" + std::to_string(i) + "\"/>";
                SyncAnswer a = transport.syncExchange(request);
                if (!a || *a.text != request) ++wrong;
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(peer.requests().size(), 30u);
    EXPECT_EQ(peer.maxInService(), 1);
}

// ---- against tradeapp-sim ----

class TransportSimTest : public ::testing::Test {
protected:
    // The simulator is started in SetUp, and the sync port is read only after it is up, so the
    // settings the simulator publishes exist when readSyncPort runs.
    test::TempDir dir{"fixml-transport-sim"};
    platform::ManualClock clock;
    tradeapp::TradeAppSimulator sim{test::quietSim()};
    test::SessionParts parts{dir.path(), &clock};
    FixmlTransport& transport = parts.transport;

    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.lastError();
        transport.readSyncPort();
    }
    std::string log() { return test::readWholeFile(dir.path() / "KivAmi.log"); }
    bool logHas(const std::string& s) { return log().find(s) != std::string::npos; }
    std::vector<std::string> kivLines() { return test::withPrefix(parts.panel.pendingCommands(), "KIV "); }
    // A reader connected to the simulator's notification port and blocked in its receive.
    void startConnectedReader() {
        // The wait is for one connection beyond those already counted, so a connection made
        // earlier cannot satisfy it.
        const std::size_t before = sim.notificationConnections();
        SessionLock held(parts.sessionMutex);
        ASSERT_EQ(transport.startReader(held), 0);
        ASSERT_TRUE(sim.waitForNotificationConnection(before + 1, 2s));
    }
};

// A status question (UserReqTyp 4) with UserReqID 1, sent as is by the exchange tests below.
const std::string kStatusQuestion =
    "<FIXML v=\"5.0\" r=\"20080317\" s=\"20080314\"><UserReq UserReqID=\"1\" UserReqTyp=\"4\" "
    "Username=\"QXV\" Password=\"WVZ\"/></FIXML>";

// A 400 ms delay against a time-out of 100 fails the read, logged as 1. noSocket stays false
// because the connection itself was made. With syncTimeout 0 the transport waits however long it
// takes. The answer holds UserStat 2 because no login was made.
TEST_F(TransportSimTest, SlowAnswerFailsAgainstTheTimeOutAndWaitsWithoutOne) {
    transport.syncTimeout = 100;
    sim.faults().delayNextAnswer(400ms);
    SyncAnswer answer = transport.syncExchange(kStatusQuestion);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(answer.noSocket);
    EXPECT_TRUE(logHas("Błąd odczytu komunikatu synchronicznego 1"));
    ASSERT_FALSE(kivLines().empty());
    EXPECT_EQ(kivLines().back(), "KIV 2");

    // without a time-out a late answer is awaited
    transport.syncTimeout = 0;
    sim.faults().delayNextAnswer(150ms);
    answer = transport.syncExchange(kStatusQuestion);
    ASSERT_TRUE(answer);
    EXPECT_NE(answer.text->find("UserStat=\"2\""), std::string::npos) << *answer.text;
}

// The simulator closes without answering, logged as read error 1, and a logged-in state drops to
// disconnected.
TEST_F(TransportSimTest, PeerThatClosesBeforeAnsweringFailsTheExchange) {
    sim.faults().dropNextAnswer();
    parts.statusKIV = kiv::kLoggedIn;
    EXPECT_FALSE(transport.syncExchange(kStatusQuestion));
    EXPECT_TRUE(logHas("Błąd odczytu komunikatu synchronicznego 1"));
    EXPECT_EQ(parts.statusKIV, kiv::kDisconnected);
    EXPECT_TRUE(transport.syncExchange(kStatusQuestion)) << "the next exchange is a new connection";
}

// startReader raises heartbeatFlag. The heartbeat element is recognised and clears the flag
// without being dispatched, so its UserStat 2 changes nothing. Only the ApplMsgRpt sends a line:
// 34 is 0x22, the good-link bit 0x20 over the state 2.
TEST_F(TransportSimTest, HeartbeatIsNotDispatchedAndClearsTheFlag) {
    startConnectedReader();
    ASSERT_TRUE(transport.heartbeatFlag);
    // dispatched, the first would drop the link and the second sets the good-link bit
    sim.market().pushNotification("<FIXML><xHeartBeatx UserStat=\"2\"/></FIXML>");
    sim.market().pushNotification("<FIXML><ApplMsgRpt Txt=\"100\"/></FIXML>");
    ASSERT_TRUE(waitUntil([&] { return !kivLines().empty(); }));
    EXPECT_FALSE(transport.heartbeatFlag);
    EXPECT_EQ(kivLines(), std::vector<std::string>{"KIV 34"});
}

TEST_F(TransportSimTest, NotificationLengthTakesAllFourBytesAndIsCapped) {
    startConnectedReader();
    parts.initialised = true;
    // 2^24 + 16 announced: more than the reader accepts, so the read fails before allocating
    sim.faults().pushRawBytes(std::string("\x10\x00\x00\x01", 4) + "0123456789abcdef");
    ASSERT_TRUE(waitUntil([&] { return !transport.readerRunning(); }));
    EXPECT_EQ(transport.readerExitCode(), 1);
    EXPECT_TRUE(logHas("ASYNC RECEIVING FAILED 3"));
    EXPECT_FALSE(parts.initialised);
    EXPECT_EQ(kivLines().back(), "KIV 2");
}

// The peer's close counts as a failure. The reader exits with 1, logs receive error 2, clears
// initialised and sends "KIV 2".
TEST_F(TransportSimTest, PeerClosingTheNotificationsStopsTheSession) {
    startConnectedReader();
    parts.initialised = true;
    sim.faults().closeNotificationConnection();
    ASSERT_TRUE(waitUntil([&] { return !transport.readerRunning(); }));
    EXPECT_EQ(transport.readerExitCode(), 1);
    EXPECT_TRUE(logHas("ASYNC RECEIVING FAILED 2"));
    EXPECT_FALSE(parts.initialised);
    EXPECT_EQ(kivLines().back(), "KIV 2");
    // the ended reader is joined by the next stop, which finds nothing left to wait for
    transport.stopThreads();
    EXPECT_FALSE(transport.stopFlag);
}

// Each case starts a fresh reader blocked in its receive. A stop, with or without closing the
// sockets first, ends it with exit code 0. initialised, the state and the KIV lines stay as they
// were, and stopFlag is reset so the next case's reader can start.
TEST_F(TransportSimTest, StopWhileTheReaderIsBlockedIsNoFailure) {
    struct Case {
        const char* name;
        bool closeSocketsFirst;
    } cases[] = {{"stop", false}, {"close the sockets, then stop", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startConnectedReader();
        parts.initialised = true;
        parts.statusKIV = kiv::kLoggedIn;
        const auto kivBefore = kivLines().size();
        if (c.closeSocketsFirst) transport.closeSockets();
        transport.stopThreads();  // returns once the reader has been woken and joined
        EXPECT_FALSE(transport.readerRunning());
        EXPECT_EQ(transport.readerExitCode(), 0);
        EXPECT_TRUE(parts.initialised);
        EXPECT_EQ(parts.statusKIV, kiv::kLoggedIn);
        EXPECT_EQ(kivLines().size(), kivBefore);
        EXPECT_FALSE(logHas("ASYNC RECEIVING FAILED"));
        EXPECT_FALSE(transport.stopFlag);
    }
    // stopSession differs from stopThreads in that it also clears initialised.
    transport.stopSession();
    EXPECT_FALSE(parts.initialised);
}

}  // namespace
