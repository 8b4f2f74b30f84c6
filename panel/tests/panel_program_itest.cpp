// The built kivTarvisor64 as the library starts it: copied into the working folder, started there
// without arguments (offscreen), it publishes its port, serves the library's side and ends with
// status 0 once that connection closes, and its output holds none of the offscreen platform's
// notes about the window manager it lacks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "panel/tests/library_peer.h"
#include "testsupport/temp_dir.h"

extern char** environ;

using namespace zelvo;
using panel::test::LibraryPeer;
using panel::test::PeerItem;
namespace fs = std::filesystem;

namespace {

// The panel program as our child, so its exit status can be read; killed if a test leaves it.
// Its standard error goes to a file of the test's folder.
class PanelProcess {
public:
    PanelProcess() {
        const fs::path program = test::workDir() / "kivTarvisor64";
        fs::copy_file(test::builtProgram("kivTarvisor64"), program, fs::copy_options::overwrite_existing);
        char name[] = "./kivTarvisor64";
        char* argv[] = {name, nullptr};
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (::posix_spawn(&pid_, name, &actions, nullptr, argv, environ) != 0) pid_ = -1;
        ::posix_spawn_file_actions_destroy(&actions);
    }
    static fs::path errors() { return test::processRoot() / "panel-stderr.txt"; }
    ~PanelProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }

    // The exit status once the program ended within the bound; nothing otherwise.
    std::optional<int> waitExit(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            // a child's end wakes no one here: look again shortly
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
};

TEST(PanelProgram, StartedWithoutArgumentsItServesTheLibraryAndEndsWithItsConnection) {
    PanelProcess panel;
    ASSERT_TRUE(panel.started());
    LibraryPeer peer;
    ASSERT_TRUE(peer.connect());
    ASSERT_TRUE(peer.waitForItems(3));
    const std::vector<PeerItem> first = peer.received();
    EXPECT_EQ(first[0].text, "<CM_ACTIONS CNT=8/>");
    EXPECT_EQ(first[1].text, "<CM_SETUP LOG=1 TIMEOUT=0/>");
    EXPECT_EQ(first[2].kind, PeerItem::Kind::Reply);
    EXPECT_EQ(first[2].text, "200 Welcome");

    for (const char* line : {"KIV 4", "NAME KGHM", "LOG [26-12-14 09:00:00] sesja FIXML aktywnaX", "Brak listy walorów!"})
        ASSERT_TRUE(peer.send(line));
    // a second U+0000 after the last line's terminator: no command, echoed as it came
    ASSERT_TRUE(peer.sendBytes(std::string("\0\0K\0I\0V\0 \0" "6\0 \0\n\0\0\0", 18)));
    // the greeting, the two acknowledgements and the five lines
    ASSERT_TRUE(peer.waitForReplies(8));
    const auto replies = peer.replies();
    EXPECT_EQ(std::count(replies.begin(), replies.end(), "200"), 5);
    EXPECT_EQ(std::count(replies.begin(), replies.end(), "200 Brak listy walorów! "), 1);
    EXPECT_EQ(std::count(replies.begin(), replies.end(), std::string("200 \0KIV 6 ", 11)), 1);

    peer.close();
    EXPECT_EQ(panel.waitExit(panel::test::kPeerWait), 0);
    std::ifstream errors(PanelProcess::errors());
    const std::string written{std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written.find("This plugin does not support"), std::string::npos) << written;
}

}  // namespace
