// The tradeapp-sim program as a process: options, registry values, serving, printing, and a
// clean end on SIGTERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/registry.h"
#include "protocol/tradeapp_registry.h"
#include "standins/tradeapp/tests/sim_client.h"
#include "testsupport/temp_dir.h"

// Passed to posix_spawn so the child runs with this process's environment.
extern char** environ;

namespace zelvo::tradeapp {
namespace {

using namespace test;

class SimProgram {
public:
    // Starts the built tradeapp-sim with the given options and sends its standard output to a file
    // truncated on each run. pid_ stays -1 when spawning fails.
    explicit SimProgram(std::vector<std::string> args) : output_(zelvo::test::workDir() / "tradeapp-sim.out") {
        const std::string program = zelvo::test::builtProgram("tradeapp-sim").string();
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~SimProgram() {
        // Kills and reaps a still-running program, so a failed assertion leaves no process behind.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    // Sends the signal (0: none) and returns the exit status (-1 when it did not end normally).
    int stopWith(int signal) {
        ::kill(pid_, signal);
        // With signal 0, kill sends nothing, and waitpid simply blocks until the program ends by
        // itself.
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Cleared so the destructor does not signal a pid that was already reaped.
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() const {
        std::ifstream in(output_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path output_;
    pid_t pid_ = -1;
};

// The port the program published, once it has (bounded wait).
std::uint16_t publishedPort(const char* value) {
    // Polls up to 1000 times, 10 ms apart, for about ten seconds. 0 means the value never
    // appeared.
    platform::Registry registry;
    for (int i = 0; i < 1000; ++i) {
        if (auto text = registry.getString(protocol::kTradeAppSettingsKey, value)) return static_cast<std::uint16_t>(std::stoi(*text));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

TEST(SimProgram, ServesWithItsOptionsPrintsTrafficAndStopsOnSignal) {
    for (int signal : {SIGTERM, SIGINT}) {
        // The store is removed so the ports read below are the ones this run publishes, not ones
        // left by the previous signal's run.
        std::filesystem::remove(platform::Registry::defaultStorePath());
        SimProgram program({"--user", "tester", "--password", "sekret", "--price", "KGHM=120.5", "--heartbeat", "30"});
        ASSERT_TRUE(program.started());
        const std::uint16_t sync = publishedPort(protocol::kTradeAppSyncPortValue);
        const std::uint16_t notify = publishedPort(protocol::kTradeAppAsyncPortValue);
        ASSERT_NE(sync, 0);
        ASSERT_NE(notify, 0);

        // Logins with other credentials and with the configured ones must get different UserStat
        // values.
        EXPECT_EQ(attributeOf(exchangeOnce(sync, loginRequest(0, "1", "QXV", "WVZ")).value_or(""), "UserRsp", "UserStat"),
                  "3");
        EXPECT_EQ(attributeOf(exchangeOnce(sync, loginRequest(1, "1", "tester", "sekret")).value_or(""), "UserRsp",
                              "UserStat"),
                  "1");
        // After the configured login, the notification port is expected to push a statement and
        // then, with the 30 ms heartbeat, a heartbeat.
        NotificationReader reader(notify);
        EXPECT_TRUE(reader.next("<Statement ").has_value());
        EXPECT_TRUE(reader.next("Heart").has_value());
        // A market buy of 1 is answered with Stat 0 on the sync port. Its fill arrives on the
        // notification port at the configured 120.5.
        auto order = exchangeOnce(sync, orderRequest(2, "00-22-000001", 1, "KGHM", 1, "1"));
        EXPECT_EQ(attributeOf(order.value_or(""), "ExecRpt", "Stat"), "0");
        auto fill = reader.next("ExecTyp=\"F\"");
        EXPECT_EQ(attributeOf(fill.value_or(""), "ExecRpt", "LastPx"), "120.5000");

        // Both SIGTERM and SIGINT must end the program with status 0 and close the notification
        // connection. The output must show traffic both ways, a masked password and the stop
        // message.
        EXPECT_EQ(program.stopWith(signal), 0);
        EXPECT_TRUE(reader.waitClosed());
        const std::string out = program.output();
        EXPECT_NE(out.find("sync   << <FIXML"), std::string::npos) << out;
        EXPECT_NE(out.find("sync   >> <FIXML"), std::string::npos);
        EXPECT_NE(out.find("notify >> <FIXML v=\"5.0\" r=\"20080317\" s=\"20080314\"><Heartbeat/></FIXML>"),
                  std::string::npos);
        EXPECT_NE(out.find("Password=\"***\""), std::string::npos);
        EXPECT_EQ(out.find("sekret"), std::string::npos) << "the password was printed";
        EXPECT_NE(out.find("tradeapp-sim: stopped"), std::string::npos);
        // Only the registry values stay behind.
        EXPECT_EQ(platform::Registry().getString(protocol::kTradeAppSettingsKey, protocol::kTradeAppSyncPortValue),
                  std::to_string(sync));
    }
}

TEST(SimProgram, RefusesABadCommandLine) {
    SimProgram program({"--price", "KGHM"});
    ASSERT_TRUE(program.started());
    // The program ends by itself (signal 0 only waits for it).
    EXPECT_EQ(program.stopWith(0), 2);
}

}  // namespace
}  // namespace zelvo::tradeapp
