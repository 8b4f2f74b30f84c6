// The command server out of descriptors: it stops asking for the waiting connections instead of
// being woken for them again and again, tells the log memo once, and takes them once one of its
// own connections closes or, failing that, after a short pause.
#include "panel/core/command_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "panel/tests/core_application.h"
#include "panel/tests/library_peer.h"
#include "platform/socket.h"
#include "platform/unique_fd.h"

namespace zelvo::panel {
namespace {

using namespace std::chrono_literals;
using test::handleUntil;

// The highest descriptor open now.
int highestDescriptor() {
    int highest = -1;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        highest = std::max(highest, std::stoi(entry.path().filename().string()));
    return highest;
}

// The process without a free descriptor for the scope's length: the soft limit lowered a little
// above the descriptors open now, and every one left taken by /dev/null. Freeing one of those
// frees exactly one. The limit is put back at the end. The test's own sockets count against the
// same limit.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(highestDescriptor() + 4);
        lowered_ = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
        for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0; fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
            taken_.emplace_back(fd);
        exhausted_ = errno == EMFILE;
    }
    ~NoFreeDescriptors() {
        taken_.clear();
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    bool holds() const { return lowered_ && exhausted_; }
    void freeOne() { taken_.pop_back(); }
    // A socket of this process closed and its descriptor taken again at once: only what the
    // other end frees in turn is free.
    void closeAndRetake(platform::TcpSocket& socket) {
        socket.close();
        taken_.emplace_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    }

private:
    rlimit saved_{};
    bool lowered_ = false;
    bool exhausted_ = false;
    std::vector<platform::UniqueFd> taken_;
};

class CommandServerOutOfDescriptors : public ::testing::Test {
protected:
    test::CoreApplication qt;
    std::vector<std::string> notes;
    int connects = 0;

    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizers' runtime checks an object's memory through a pipe of its own, which it
        // cannot open while no descriptor is free: every such check would fail, not the server.
        GTEST_SKIP() << "no free descriptor is left for the sanitizers' own checks";
#endif
    }

    std::unique_ptr<CommandServer> start(std::chrono::milliseconds retryPause) {
        CommandServer::Events events;
        events.connected = [this] { ++connects; };
        events.note = [this](const std::string& line) { notes.push_back(line); };
        auto server = std::make_unique<CommandServer>(CommandTable{}, std::move(events), nullptr, retryPause);
        EXPECT_TRUE(server->listen());
        return server;
    }
    std::size_t stallNotes() const {
        return static_cast<std::size_t>(std::count_if(notes.begin(), notes.end(), [](const std::string& line) {
            return line.rfind("Przyjmowanie połączeń wstrzymane", 0) == 0;
        }));
    }
};

TEST_F(CommandServerOutOfDescriptors, ItStopsAskingAndTakesTheWaitingOnesAsItsOwnClose) {
    // a pause no test outlasts: only the closes make it take the waiting connections
    auto server = start(24h);
    platform::TcpSocket first = platform::TcpSocket::connectLoopback(server->port());
    ASSERT_TRUE(first.valid());
    ASSERT_TRUE(handleUntil([&] { return connects == 1; }));
    // made now, connected when no descriptor is left: only the server's side is refused one
    platform::TcpSocket second = platform::TcpSocket::create();
    platform::TcpSocket third = platform::TcpSocket::create();
    {
        NoFreeDescriptors none;
        ASSERT_TRUE(none.holds());
        ASSERT_TRUE(second.connect(server->port()));
        ASSERT_TRUE(third.connect(server->port()));
        ASSERT_TRUE(handleUntil([&] { return server->listener().stalled(); }));
        EXPECT_EQ(stallNotes(), 1u);

        // the waiting connections no longer wake it: an event loop that spun would ask each time
        const std::size_t calls = server->listener().acceptCalls();
        for (int i = 0; i < 1000; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(server->listener().acceptCalls(), calls);
        EXPECT_EQ(connects, 1);

        // each close frees the descriptor the next waiting connection takes
        none.closeAndRetake(first);
        ASSERT_TRUE(handleUntil([&] { return connects == 2; }));
        EXPECT_TRUE(server->listener().stalled());  // the third still waits for a descriptor
        none.closeAndRetake(second);
        ASSERT_TRUE(handleUntil([&] { return connects == 3; }));
        EXPECT_EQ(stallNotes(), 1u);  // one shortage, told once
    }
}

TEST_F(CommandServerOutOfDescriptors, WhenNoneOfItsOwnClosesItTriesAgainAfterAPause) {
    auto server = start(10ms);
    platform::TcpSocket waiting = platform::TcpSocket::create();
    NoFreeDescriptors none;
    ASSERT_TRUE(none.holds());
    ASSERT_TRUE(waiting.connect(server->port()));
    ASSERT_TRUE(handleUntil([&] { return server->listener().stalled(); }));
    // a descriptor freed elsewhere in the process, which the server is not told of
    none.freeOne();
    ASSERT_TRUE(handleUntil([&] { return connects == 1; }));
    EXPECT_EQ(stallNotes(), 1u);
}

}  // namespace
}  // namespace zelvo::panel
