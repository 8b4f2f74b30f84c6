// The panel link over real loopback sockets against the fake panel: in this process for the
// wire details, and as the started program for the whole start-up.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/registry.h"
#include "plugin/log/log_batch.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/panel/panel_parts.h"
#include "plugin/testing/standin_support.h"
#include "protocol/command_reply.h"
#include "protocol/panel_registry.h"
#include "standins/fakepanel/fake_panel.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;
using test::countOf;
using test::readWholeFile;
using test::waitUntil;
using namespace std::chrono_literals;

namespace {

constexpr auto kLimit = 20s;  // bound of every wait; reached only when something is broken

std::vector<std::string> without(const std::vector<std::string>& lines, const std::string& drop) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l != drop) out.push_back(l);
    return out;
}


// Records the messages the receiver hands over.
struct Handled {
    std::mutex mutex;
    std::vector<std::string> messages;
    PanelLink::MessageHandler handler() {
        return [this](std::string_view m) {
            std::lock_guard lock(mutex);
            messages.emplace_back(m);
        };
    }
    std::vector<std::string> get() {
        std::lock_guard lock(mutex);
        return messages;
    }
};

// The panel link and a fake panel in this process; the link connected directly (no receiver).
class PanelWireTest : public ::testing::Test {
protected:
    test::TempDir dir{"panelwire"};
    platform::ManualClock clock{1000};
    standins::FakePanel panel{test::withoutConnectMessages()};
    Handled handled;
    // last: its threads end before what they use goes away
    test::PanelParts parts{dir.path(), &clock};

    void connect() {
        ASSERT_TRUE(panel.start());
        parts.panel.setMessageHandler(handled.handler());
        ASSERT_EQ(parts.panel.readPanelPort(), 1);
        ASSERT_EQ(parts.panel.connectPanel(), 0);
        ASSERT_TRUE(panel.waitForConnection(1, kLimit));
    }
};

}  // namespace

TEST_F(PanelWireTest, SndLineArrivesAsItsSixteenBytes) {
    connect();
    parts.panel.sendSnd(2, "");
    ASSERT_TRUE(panel.waitForLines(1, kLimit));
    EXPECT_EQ(panel.lineTexts(), std::vector<std::string>{"SND 2"});
    const std::string expected("S\0N\0D\0 \0" "2\0 \0\n\0\0\0", 16);
    EXPECT_EQ(panel.receivedBytes(1), expected);
    ASSERT_TRUE(waitUntil([&] { return parts.panel.pendingCommands().empty(); }));
}

TEST_F(PanelWireTest, LinesQueuedBeforeTheConnectArriveInOrder) {
    const std::vector<std::string> queued = {"ACTIONS 0", "NAME KGHM", "KIV 2", "TCK",
                                             "LOG [26-01-05 09:03:07]  Start X"};
    for (const auto& line : queued) parts.panel.queueCommand(line);
    connect();
    for (int i = 0; i < 50; ++i) parts.panel.queueCommand("SND " + std::to_string(i));
    ASSERT_TRUE(panel.waitForLines(queued.size() + 50, kLimit));
    std::vector<std::string> expected = queued;
    for (int i = 0; i < 50; ++i) expected.push_back("SND " + std::to_string(i));
    EXPECT_EQ(panel.lineTexts(), expected);
    ASSERT_TRUE(waitUntil([&] { return parts.panel.pendingCommands().empty(); }));
}

TEST_F(PanelWireTest, LongLineGoesWhole) {
    connect();
    const std::string text = "ERR " + std::string(3000, 'a') + "Q";
    parts.panel.queueCommand(text);
    ASSERT_TRUE(panel.waitForLines(1, kLimit));
    EXPECT_EQ(panel.lineTexts(), std::vector<std::string>{text});
}

TEST_F(PanelWireTest, MessagesCutAtNulEachHandledOnceAndAcknowledged) {
    connect();
    const std::string actions = "<CM_ACTIONS CNT=8/>";
    const std::string setup = "<CM_SETUP LOG=2 TIMEOUT=0/>";
    const std::string trading = "<CM_TR_A TRADING=1/>";
    // two messages in one receive, a reply of the panel between them (no effect)
    std::string both = actions + '\0' + protocol::frameReply("200") + setup + '\0';
    parts.panel.handleReceived(both);
    EXPECT_EQ(handled.get(), (std::vector<std::string>{actions, setup}));
    ASSERT_TRUE(panel.waitForLines(2, kLimit));
    EXPECT_EQ(panel.lineTexts(), (std::vector<std::string>{"OK", "OK"}));

    // one message over two receives: handled once its NUL has come
    parts.panel.handleReceived(trading.substr(0, 9));
    EXPECT_EQ(handled.get().size(), 2u);
    parts.panel.handleReceived(trading.substr(9) + '\0' + "<CM_KIV");
    EXPECT_EQ(handled.get(), (std::vector<std::string>{actions, setup, trading}));
    ASSERT_TRUE(panel.waitForLines(3, kLimit));
    EXPECT_EQ(panel.lineTexts(), (std::vector<std::string>{"OK", "OK", "OK"}));
    parts.panel.handleReceived(std::string("/>") + '\0');
    EXPECT_EQ(handled.get().back(), "<CM_KIV/>");
    ASSERT_TRUE(panel.waitForLines(4, kLimit));
}

TEST_F(PanelWireTest, EndlessPieceWithoutNulIsDroppedAndTheNextMessageStillHandled) {
    connect();
    // far more than any message, never meeting its NUL until the end
    const std::string flood(200 * 1024, 'x');
    for (std::size_t at = 0; at < flood.size(); at += 1000)
        parts.panel.handleReceived(std::string_view(flood).substr(at, 1000));
    parts.panel.handleReceived(std::string("<CM_TAIL/>") + '\0');  // ends the dropped piece
    parts.panel.handleReceived(std::string("<CM_KIV/>") + '\0');
    EXPECT_EQ(handled.get(), std::vector<std::string>{"<CM_KIV/>"});
    EXPECT_NE(readWholeFile(dir.path() / "KivAmi.log").find("Odrzucono zbyt długi komunikat Interfejsu"),
              std::string::npos);
}

// Lines queued from several threads at once, one by one and in batches, reach the panel whole,
// each thread's in its order and a batch's next to each other; the log shows every line as sent,
// in the order the panel got them.
TEST_F(PanelWireTest, LinesFromSeveralThreadsGoWholeInOrderAndAreLoggedAsSent) {
    connect();
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    std::vector<std::vector<std::string>> queued(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t, &queued] {
            for (int i = 0; i < kLines; ++i) {
                const std::string id = std::to_string(t) + "-" + std::to_string(i);
                if (i % 3 == 0) {
                    LogBatch batch(parts.log, parts.panel);
                    for (const char* half : {"a", "b"}) {
                        batch.queueCommand("TCK " + id + half);
                        queued[t].push_back("TCK " + id + half);
                    }
                } else {
                    queued[t].push_back("NAME " + id + std::string((i % 7) * 300, 'x'));
                    parts.panel.queueCommand(queued[t].back());
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::size_t total = 0;
    for (const auto& lines : queued) total += lines.size();
    ASSERT_TRUE(panel.waitForLines(total, kLimit));
    ASSERT_TRUE(waitUntil([&] { return parts.panel.pendingCommands().empty(); }));
    const auto lines = panel.lineTexts();
    ASSERT_EQ(lines.size(), total);
    for (int t = 0; t < kThreads; ++t) {
        const std::string head = std::to_string(t) + "-";
        std::vector<std::string> got;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (lines[k].find(" " + head) == std::string::npos) continue;
            got.push_back(lines[k]);
            if (lines[k].rfind("TCK ", 0) == 0 && lines[k].back() == 'a') {
                ASSERT_LT(k + 1, lines.size());
                EXPECT_EQ(lines[k + 1], lines[k].substr(0, lines[k].size() - 1) + "b");
            }
        }
        EXPECT_EQ(got, queued[t]) << "thread " << t;
    }
    // a sent line's entry: the text, the blank and line end it is sent with (a blank in the log),
    // and the blank before the empty detail
    std::vector<std::string> logged;
    const std::string log = readWholeFile(dir.path() / "KivAmi.log");
    for (std::size_t at = 0; at < log.size();) {
        const std::size_t end = log.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string entry = log.substr(at, end - at);
        at = end + 2;
        if (entry.size() < 3 || entry.compare(entry.size() - 3, 3, "   ") != 0) continue;
        const std::size_t text = entry.find("] ") + 2;
        logged.push_back(entry.substr(text, entry.size() - 3 - text));
    }
    EXPECT_EQ(logged, lines);
}

// A fake panel that publishes and is connected by the receiver thread.
class PanelReceiverTest : public ::testing::Test {
protected:
    test::TempDir dir{"panelrecv"};
    platform::ManualClock clock{1000};
    Handled handled;
    std::mutex boxMutex;
    std::vector<std::pair<std::string, std::string>> boxes;
    // last: its threads end before what they use goes away
    test::PanelParts parts{dir.path(), &clock};
    std::string log() { return readWholeFile(dir.path() / "KivAmi.log"); }
};

TEST_F(PanelReceiverTest, ConnectMessagesAndRepliesThroughTheReceiver) {
    standins::FakePanelOptions options;
    options.sendAfterConnect = {"<CM_TR_A TRADING=1/>"};
    standins::FakePanel panel(options);
    parts.panel.queueCommand("ACTIONS 3");
    parts.panel.setMessageHandler(handled.handler());
    ASSERT_TRUE(panel.start());
    ASSERT_TRUE(parts.panel.startReceiver());
    ASSERT_TRUE(waitUntil([&] { return handled.get().size() == 3; }));
    EXPECT_EQ(handled.get(), (std::vector<std::string>{"<CM_ACTIONS CNT=8/>",
                                                      "<CM_SETUP LOG=2 TIMEOUT=0/>",
                                                      "<CM_TR_A TRADING=1/>"}));
    ASSERT_TRUE(waitUntil([&] {
        return countOf(panel.lineTexts(), "OK") == 3 && panel.lineTexts().size() == 4;
    }));
    EXPECT_EQ(without(panel.lineTexts(), "OK"), std::vector<std::string>{"ACTIONS 3"});
    // a message the panel sends later
    ASSERT_TRUE(panel.sendMessage("<CM_KIV/>"));
    ASSERT_TRUE(waitUntil([&] { return countOf(panel.lineTexts(), "OK") == 4; }));
    EXPECT_EQ(handled.get().back(), "<CM_KIV/>");
    EXPECT_TRUE(parts.panel.panelConnected());
    EXPECT_TRUE(parts.panel.senderRunning());
    EXPECT_EQ(parts.panel.probePanel(), 0);
}

TEST_F(PanelReceiverTest, PortWithoutReadyIsNeverConnected) {
    // Something listens at the port the store names, but no panel said "ready": after the whole
    // wait nothing may be sent there.
    standins::FakePanelOptions options;
    options.publish = false;
    standins::FakePanel foreign(options);
    ASSERT_TRUE(foreign.start());
    platform::Registry registry;
    registry.setDword(protocol::kPanelSettingsKey, "ready", 0);
    registry.setDword(protocol::kPanelSettingsKey, "Port", foreign.port());
    parts.panel.queueCommand("NAME KGHM");
    ASSERT_TRUE(parts.panel.startReceiver());
    ASSERT_TRUE(waitUntil([&] { return log().find("Interfejs nie zgłosił gotowości") != std::string::npos; }));
    EXPECT_EQ(foreign.connectionCount(), 0);
    EXPECT_FALSE(parts.panel.panelConnected());
    EXPECT_EQ(parts.panel.panelPort(), foreign.port());
    // the handle stays, so the start path starts no other panel
    EXPECT_TRUE(parts.panel.receiverRunning());
    EXPECT_EQ(parts.panel.pendingCommands(), std::vector<std::string>{"NAME KGHM"});
}

TEST_F(PanelReceiverTest, PanelGoneProbeStopsOrdersAndShowsTheBoxOnce) {
    parts.setMessageBoxHandler([&](std::string_view c, std::string_view t) {
        std::lock_guard lock(boxMutex);
        boxes.emplace_back(std::string(c), std::string(t));
    });
    standins::FakePanel panel;
    ASSERT_TRUE(panel.start());
    ASSERT_TRUE(parts.panel.startReceiver());
    ASSERT_TRUE(waitUntil([&] { return countOf(panel.lineTexts(), "OK") == 2; }));
    ASSERT_EQ(parts.panel.probePanel(), 0);

    panel.closeConnection();  // the panel ends
    ASSERT_TRUE(waitUntil([&] { return !parts.panel.socketOpen(); }));
    ASSERT_TRUE(waitUntil([&] { return !parts.panel.receiverRunning(); }));
    EXPECT_NE(log().find("SERVER RECEIVING FAILED 2"), std::string::npos);

    EXPECT_EQ(parts.panel.probePanel(), err::kPanelComm);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "BŁĄD");
    EXPECT_EQ(boxes[0].second,
              "Brak połączenia z Interfejsem!\r\n\r\nSkładanie zleceń wyłączone.\r\n\r\n"
              "Uruchom ponownie Amibroker.");
    EXPECT_FALSE(parts.panel.senderRunning());
    EXPECT_FALSE(parts.panel.receiverRunning());

    // later order actions fail without a box; lines wait for the next panel
    EXPECT_EQ(parts.panel.probePanel(), err::kPanelComm);
    EXPECT_EQ(boxes.size(), 1u);
    parts.panel.queueCommand("NAME KGHM");
    auto pending = parts.panel.pendingCommands();
    // the link state a session's logout queues at a failed probe is left aside
    std::erase_if(pending, [](const std::string& t) { return t.rfind("KIV ", 0) == 0; });
    EXPECT_EQ(pending, std::vector<std::string>{"NAME KGHM"});
}

TEST_F(PanelReceiverTest, StalledPanelNeverHoldsUpQueueingThreads) {
    // A panel that accepts but never reads: the sender fills the socket buffers and blocks in
    // its send. Queueing lines from other threads must still return at once.
    platform::TcpListener listener = platform::TcpListener::listenLoopback(0);
    ASSERT_TRUE(listener.valid());
    platform::Registry registry;
    registry.setDword(protocol::kPanelSettingsKey, "Port", listener.port());
    registry.setDword(protocol::kPanelSettingsKey, "ready", 1);
    ASSERT_EQ(parts.panel.readPanelPort(), 1);
    ASSERT_EQ(parts.panel.connectPanel(), 0);
    parts.log.setLevel(0);  // the lines are large: keep them out of the log file
    platform::TcpSocket peer = listener.acceptFor(20000);
    ASSERT_TRUE(peer.valid());
    const std::string big(60000, 'x');
    // far more than the loopback socket buffers hold
    for (int i = 0; i < 500; ++i) parts.panel.queueCommand("LOG " + big + "X");
    ASSERT_TRUE(waitUntil([&] { return parts.panel.pendingCommands().size() < 500; }));
    std::atomic<bool> done{false};
    std::thread formula([&] {
        for (int i = 0; i < 100; ++i) parts.panel.queueCommand("NAME T" + std::to_string(i));
        done = true;
    });
    EXPECT_TRUE(waitUntil([&] { return done.load(); }));
    formula.join();
    EXPECT_GT(parts.panel.pendingCommands().size(), 100u);
    // and the stop wakes the blocked sender
    parts.panel.killPanelThreads();
    EXPECT_FALSE(parts.panel.senderRunning());
}

// A panel that reads the start of a long run of lines and closes while the sender is in the
// middle of a write: the sender stops; the lines it could not hand over whole stay queued, in
// order and behind every line the panel read; the next panel gets exactly them, whole.
TEST_F(PanelReceiverTest, AWriteCutOffByThePanelLeavesTheRestQueuedForTheNextPanel) {
    // ASCII lines only: every character is its byte and a 0
    const auto wholeLines = [](const std::string& bytes) {
        std::vector<std::string> out;
        std::string text;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            if (bytes[i] != '\0') {
                text += bytes[i];
                continue;
            }
            out.push_back(text.substr(0, text.size() - 2));  // without the blank and LF
            text.clear();
        }
        return out;
    };
    // a panel whose socket takes little at a time, so the sender is held inside its writes
    const auto listen = [] {
        platform::TcpListener listener = platform::TcpListener::listenLoopback(0);
        const int small = 4096;
        ::setsockopt(listener.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        platform::Registry registry;
        registry.setDword(protocol::kPanelSettingsKey, "Port", listener.port());
        registry.setDword(protocol::kPanelSettingsKey, "ready", 1);
        return listener;
    };
    platform::TcpListener first = listen();
    ASSERT_TRUE(first.valid());
    ASSERT_EQ(parts.panel.readPanelPort(), 1);
    ASSERT_EQ(parts.panel.connectPanel(), 0);
    parts.log.setLevel(0);  // many long lines: keep them out of the log file
    platform::TcpSocket peer = first.acceptFor(20000);
    ASSERT_TRUE(peer.valid());
    ASSERT_TRUE(peer.setRecvTimeoutMs(20000));

    // far more than the socket buffers hold, in many writes
    std::vector<std::string> all;
    for (int i = 0; i < 3000; ++i) all.push_back("TCK " + std::to_string(i) + " " + std::string(500, 'x'));
    {
        LogBatch batch(parts.log, parts.panel);
        for (const auto& line : all) batch.queueCommand(line);
    }
    std::string bytes;
    char buffer[8192];
    while (bytes.size() < 20000) {
        const auto got = peer.recvSome(buffer, sizeof buffer);
        ASSERT_TRUE(got.ok && got.size > 0);
        bytes.append(buffer, static_cast<std::size_t>(got.size));
    }
    peer.close();  // with bytes unread: the connection is reset
    ASSERT_TRUE(waitUntil([&] { return !parts.panel.senderRunning(); }, kLimit));

    const auto read = wholeLines(bytes);
    const auto pending = parts.panel.pendingCommands();
    ASSERT_FALSE(read.empty());
    ASSERT_FALSE(pending.empty());
    EXPECT_EQ(read, std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(read.size())));
    const auto from = std::find(all.begin(), all.end(), pending.front());
    ASSERT_NE(from, all.end());
    EXPECT_GE(from - all.begin(), static_cast<std::ptrdiff_t>(read.size())) << "a line the panel read is queued again";
    EXPECT_EQ(pending, std::vector<std::string>(from, all.end()));

    // the next panel: the lines still queued, each once and whole
    platform::TcpListener second = listen();
    ASSERT_TRUE(second.valid());
    ASSERT_EQ(parts.panel.readPanelPort(), 1);
    ASSERT_EQ(parts.panel.connectPanel(), 0);
    parts.log.setLevel(0);
    platform::TcpSocket next = second.acceptFor(20000);
    ASSERT_TRUE(next.valid());
    ASSERT_TRUE(next.setRecvTimeoutMs(20000));
    bytes.clear();
    std::size_t ends = 0;  // line ends (a 0 unit) read so far
    for (std::size_t unit = 0; ends < pending.size();) {
        const auto got = next.recvSome(buffer, sizeof buffer);
        ASSERT_TRUE(got.ok && got.size > 0);
        bytes.append(buffer, static_cast<std::size_t>(got.size));
        for (; unit + 1 < bytes.size(); unit += 2)
            if (bytes[unit] == '\0' && bytes[unit + 1] == '\0') ++ends;
    }
    EXPECT_EQ(wholeLines(bytes), pending);
    ASSERT_TRUE(waitUntil([&] { return parts.panel.pendingCommands().empty(); }, kLimit));
}
