// The fake panel as a peer sees it: what it publishes, what it sends on a connection, how it
// answers lines, and the program's arguments, record file, message file and end.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/process.h"
#include "platform/registry.h"
#include "platform/socket.h"
#include "standins/fakepanel/fake_panel.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

using namespace zelvo;
using namespace std::chrono_literals;
using test::waitUntil;

namespace {

// The bound for every wait on the panel's state; socket reads are bounded separately by their
// 20000 ms receive timeout.
constexpr auto kLimit = 20s;

// UTF-16LE of an ASCII text.
std::string wide(std::string_view ascii) {
    // A zero byte after each byte is UTF-16LE only below 0x80, which is why the ó below is spliced
    // in by hand as F3 00.
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// A command line as the library frames it: text, blank, LF, U+0000.
std::string commandLine(std::string_view text) { return wide(std::string(text) + " \n") + std::string(2, '\0'); }

// A failed or timed-out read gives an empty string, so a short reply shows up as a mismatch in
// EXPECT_EQ.
std::string readExact(platform::TcpSocket& socket, std::size_t size) {
    std::string bytes(size, '\0');
    if (!socket.recvExact(bytes.data(), size)) return {};
    return bytes;
}

// A missing file reads as empty, so the polls on the record file simply keep waiting.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The connect messages of the default options (8, 2, 0) are single-byte text with NULs, unlike the
// UTF-16LE greeting.
const std::string kConnectMessages =
    std::string("<CM_ACTIONS CNT=8/>") + '\0' + "<CM_SETUP LOG=2 TIMEOUT=0/>" + '\0';
const std::string kGreeting = wide("200 Welcome\r\n");

}  // namespace

// The registry is read right after start returns, so both values must already be written by then,
// Port before ready.
TEST(FakePanelTest, PublishesPortThenReady) {
    standins::FakePanel panel;
    ASSERT_TRUE(panel.start());
    platform::Registry registry;
    EXPECT_EQ(registry.getDword("HKCU\\Software\\ZelvoAPI\\Settings", "Port"), panel.port());
    EXPECT_EQ(registry.getDword("HKCU\\Software\\ZelvoAPI\\Settings", "ready"), 1u);
}

TEST(FakePanelTest, ConnectMessagesGreetingAndReplies) {
    standins::FakePanelOptions options;
    options.sendAfterConnect = {"<CM_TR_A TRADING=1/>"};
    standins::FakePanel panel(options);
    ASSERT_TRUE(panel.start());
    auto socket = platform::TcpSocket::connectLoopback(panel.port());
    ASSERT_TRUE(socket.valid());
    ASSERT_TRUE(socket.setRecvTimeoutMs(20000));
    const std::string after = std::string("<CM_TR_A TRADING=1/>") + '\0';
    // One read covers the order: connect messages, greeting, then the after-connect message.
    EXPECT_EQ(readExact(socket, kConnectMessages.size() + kGreeting.size() + after.size()),
              kConnectMessages + kGreeting + after);

    // the first line has no U+0000 before it; words match regardless of case
    const std::string lines = wide("KIV 5 \n") + std::string(2, '\0') + commandLine("snd 2") +
                              wide("Brak listy walor") +
                              std::string("\xF3\0", 2) + wide("w! \n") + std::string(2, '\0') + commandLine("OK");
    // Four lines in one write: "snd" gets a bare "200" despite its case, while the Polish text is
    // not a word the panel handles and is echoed as "200 " plus the line with its trailing blank
    // kept before CR LF.
    ASSERT_TRUE(socket.sendAll(lines.data(), lines.size()));
    const std::string replies = wide("200\r\n200\r\n") + wide("200 Brak listy walor") +
                                std::string("\xF3\0", 2) + wide("w! \r\n200\r\n");
    EXPECT_EQ(readExact(socket, replies.size()), replies);
    // The recorded texts lose their framing, and the ó that arrived as F3 00 comes back as UTF-8.
    ASSERT_TRUE(panel.waitForLines(4, kLimit));
    EXPECT_EQ(panel.lineTexts(),
              (std::vector<std::string>{"KIV 5", "snd 2", "Brak listy walorów!", "OK"}));
    // Connections are numbered from 1.
    EXPECT_EQ(panel.lines()[0].connection, 1);
}

// Each connection tracks the names it has received on its own, so the second pass shows the
// messages are sent again on a new connection.
TEST(FakePanelTest, SendsOnceTheNamesHaveArrivedOnEachConnection) {
    standins::FakePanelOptions options;
    options.connectMessages = false;
    options.sendAfterNames = {{{"KGHM", "FW20M26"}, "<CM_TR_A TRADING=1/>"}, {{"PKOBP"}, "<CM_KIV/>"}};
    standins::FakePanel panel(options);
    ASSERT_TRUE(panel.start());
    const std::string reply = wide("200\r\n");
    const std::string trading = std::string("<CM_TR_A TRADING=1/>") + '\0';
    for (int connection = 1; connection <= 2; ++connection) {
        SCOPED_TRACE(connection);
        auto socket = platform::TcpSocket::connectLoopback(panel.port());
        ASSERT_TRUE(socket.valid());
        ASSERT_TRUE(socket.setRecvTimeoutMs(20000));
        // With connect messages off, the greeting is the first thing sent.
        ASSERT_EQ(readExact(socket, kGreeting.size()), kGreeting);
        // one of the two, a name of another word and a name with more after it: nothing yet
        const std::string first = commandLine("NAME KGHM") + commandLine("LOG NAME FW20M26") +
                                  commandLine("NAME FW20M2");
        ASSERT_TRUE(socket.sendAll(first.data(), first.size()));
        ASSERT_EQ(readExact(socket, 3 * reply.size()), reply + reply + reply);
        // the second one: its reply, then the message; a name again sends nothing more
        const std::string second = commandLine("NAME FW20M26") + commandLine("NAME KGHM");
        ASSERT_TRUE(socket.sendAll(second.data(), second.size()));
        // FW20M26 completes the first set: its reply, then the message; the repeated NAME KGHM
        // gets only a reply because the message goes once.
        EXPECT_EQ(readExact(socket, reply.size() + trading.size() + reply.size()), reply + trading + reply);
        const std::string third = commandLine("NAME PKOBP");
        ASSERT_TRUE(socket.sendAll(third.data(), third.size()));
        // PKOBP alone completes the second set; 10 bytes are the 9 characters of <CM_KIV/> and its
        // NUL.
        EXPECT_EQ(readExact(socket, reply.size() + 10), reply + "<CM_KIV/>" + '\0');
    }
}

TEST(FakePanelTest, MessagesGoToTheLatestConnectionWhichEndsThePanel) {
    standins::FakePanelOptions options;
    options.connectMessages = false;
    standins::FakePanel panel(options);
    ASSERT_TRUE(panel.start());
    auto first = platform::TcpSocket::connectLoopback(panel.port());
    // Waiting for each count before the next connect fixes which socket is connection 2, the one
    // accepted last.
    ASSERT_TRUE(panel.waitForConnection(1, kLimit));
    auto second = platform::TcpSocket::connectLoopback(panel.port());
    ASSERT_TRUE(panel.waitForConnection(2, kLimit));
    ASSERT_TRUE(second.setRecvTimeoutMs(20000));
    // Reading the greeting first leaves the next 10 bytes to be the message alone.
    ASSERT_EQ(readExact(second, kGreeting.size()), kGreeting);
    ASSERT_TRUE(panel.sendMessage("<CM_KIV/>"));
    EXPECT_EQ(readExact(second, 10), std::string("<CM_KIV/>") + '\0');

    first.close();  // an older connection's end leaves the panel running
    const std::string line = commandLine("NAME X");
    ASSERT_TRUE(second.sendAll(line.data(), line.size()));
    // The line being recorded shows the panel still serves the second connection after the first
    // closed.
    ASSERT_TRUE(panel.waitForLines(1, kLimit));
    EXPECT_FALSE(panel.finished());
    second.close();
    // Closing the connection accepted last is what finishes the panel.
    EXPECT_TRUE(panel.waitUntilFinished(kLimit));
}

TEST(FakePanelProgramTest, ArgumentsFromItsFolderRecordMessagesAndEnd) {
    test::TempDir dir{"fakepanelprog"};
    // One argument per line; ",KGHM," yields the single ticker KGHM because empty pieces are
    // dropped.
    std::ofstream(dir.path() / "fake-panel.args")
        << "--record\nrecord.txt\n--no-connect-messages\n--send-after-connect\n"
           "<CM_TR_A TRADING=1/>\n--commands\ncommands.txt\n--give-up-after\n60\n"
           "--send-after-names\n,KGHM,\n<CM_TR_A TRADING=0/>\n";
    // An empty command file makes the first polls send nothing and keeps the read offset at 0.
    std::ofstream(dir.path() / "commands.txt").close();
    const auto program = dir.path() / "kivTarvisor64";
    // Under that name and started without arguments in dir, the program reads fake-panel.args from
    // its working folder.
    std::filesystem::create_symlink(test::builtProgram("fake-panel"), program);
    platform::Registry registry;
    // Resetting ready to 0 makes the wait below see this program's publish, not a value left in
    // the store.
    registry.setDword("HKCU\\Software\\ZelvoAPI\\Settings", "ready", 0);
    ASSERT_TRUE(platform::spawnDetached(program, {}, dir.path()).ok);

    ASSERT_TRUE(waitUntil(
        [&] { return registry.getDword("HKCU\\Software\\ZelvoAPI\\Settings", "ready") == 1u; }));
    const auto port = registry.getDword("HKCU\\Software\\ZelvoAPI\\Settings", "Port");
    // Port is read only after ready is 1, since the panel writes Port first.
    ASSERT_TRUE(port);
    auto socket = platform::TcpSocket::connectLoopback(static_cast<std::uint16_t>(*port));
    ASSERT_TRUE(socket.valid());
    ASSERT_TRUE(socket.setRecvTimeoutMs(20000));
    const std::string after = std::string("<CM_TR_A TRADING=1/>") + '\0';
    // No connect messages: the greeting, then the after-connect message.
    EXPECT_EQ(readExact(socket, kGreeting.size() + after.size()), kGreeting + after);

    const std::string lines = commandLine("ACTIONS 0") + commandLine("NAME KGHM");
    ASSERT_TRUE(socket.sendAll(lines.data(), lines.size()));
    // Both lines are answered, and the NAME KGHM reply completes the ticker list, so the message
    // follows it.
    const std::string replies = wide("200\r\n200\r\n") + "<CM_TR_A TRADING=0/>" + '\0';
    EXPECT_EQ(readExact(socket, replies.size()), replies);
    // Each record line is flushed when read, so the file fills while the program runs.
    ASSERT_TRUE(waitUntil([&] {
        return readFile(dir.path() / "record.txt").find("NAME KGHM\n") != std::string::npos;
    }));
    // "<ms>\t<text>" per line
    std::istringstream record(readFile(dir.path() / "record.txt"));
    std::string ms, text;
    // The first record line splits at the tab into milliseconds in plain digits and the text.
    ASSERT_TRUE(std::getline(record, ms, '\t') && std::getline(record, text));
    EXPECT_EQ(text, "ACTIONS 0");
    EXPECT_FALSE(ms.empty());
    EXPECT_EQ(ms.find_first_not_of("0123456789"), std::string::npos);

    // a message written to the command file is sent once its line is complete
    std::ofstream(dir.path() / "commands.txt", std::ios::app) << "<CM_KIV/>\n";
    EXPECT_EQ(readExact(socket, 10), std::string("<CM_KIV/>") + '\0');

    // the library's side closes: the program ends, and its port with it
    socket.close();
    // The program ends once the connection accepted last closes, so a connect to its port then
    // fails.
    EXPECT_TRUE(waitUntil([&] {
        return !platform::TcpSocket::connectLoopback(static_cast<std::uint16_t>(*port)).valid();
    }));
}
