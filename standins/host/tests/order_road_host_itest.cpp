// The whole road of a formula's orders with the real programs: afl-host loads the library and
// runs a script, the library starts the fake panel from its working folder and logs in to the
// trading application's stand-in. Once the panel has the chart's ticker it switches automated
// trading on; the script waits for that, places a limit buy, modifies it, cancels it and places
// a market sell that fills. The script's answers, the stand-in's orders, the order file and the lines the
// panel received show each step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "protocol/order_file.h"
#include "standins/host/tests/host_process_support.h"
#include "standins/tradeapp/simulator.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace zelvo::host {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zelvo::test::waitUntil;
using ::testing::Contains;
using ::testing::ElementsAre;

constexpr const char* kFuture = "FW20H26";       // a derivatives ticker: no holding needed to sell
constexpr const char* kDerivatives = "00-55-000001";

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The command texts the panel recorded, in order, without its acknowledgements.
std::vector<std::string> panelLines(const fs::path& record) {
    std::vector<std::string> texts;
    std::istringstream in(readText(record));
    for (std::string line; std::getline(in, line);) {
        const std::string text = line.substr(line.find('\t') + 1);
        if (text != "OK") texts.push_back(text);
    }
    return texts;
}

// The ORDER lines of the order `id` with the status `status`.
bool hasOrderLine(const std::vector<std::string>& lines, const std::string& id, int status) {
    // ORDER ordId ordId2 ticker instrumentId side quantity filled price stopPrice status ...
    for (const auto& line : lines) {
        if (line.rfind("ORDER " + id + " ", 0) != 0) continue;
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;) f.push_back(w);
        if (f.size() > 10 && f[10] == std::to_string(status)) return true;
    }
    return false;
}

TEST(OrderRoadThroughHost, LimitBuyModifiedCancelledThenAMarketSellThatFills) {
    const fs::path work = zelvo::test::workDir();
    fs::create_symlink(zelvo::test::builtProgram("fake-panel"), work / "kivTarvisor64");
    // Once kivInit has registered the chart's ticker (its NAME line reached the panel), the
    // panel switches automated trading on for every instrument.
    std::ofstream(work / "fake-panel.args") << "--record\nrecord.txt\n--commands\ncommands.txt\n"
                                               "--give-up-after\n60\n--actions\n20\n"
                                               "--send-after-names\n" << kFuture << "\n<CM_TR_A TRADING=1/>\n";
    std::ofstream(work / "ListaDerywatow.txt") << "FW\n";

    tradeapp::SimConfig config;
    config.heartbeatMs = 0;
    config.reportDelayMs = 20;
    config.prices = {{kFuture, 2500.0}};
    tradeapp::TradeAppSimulator sim(config);
    ASSERT_TRUE(sim.start()) << sim.lastError();

    const int today = platform::systemClock().localNow().dateNumber();
    const std::string chart = std::string("@chart ") + kFuture + " interval=60 date=" + std::to_string(today);
    const std::string mode = std::string("kivMode(\"") + kFuture + "\")";
    const std::string script = chart + " time=093000\n"
                               "kivInit();\n"
                               "@wait " + mode + " == 2 within 20000\n"
                               "@wait kivFreeDeposit(\"" + kDerivatives + "\") > 0 within 20000\n"
                               "kivBuy(\"\", \"\", 2, 2400);\n" +
                               chart + " time=094500\n"
                               "kivModify(\"1000001\", 2, 3, 2410);\n"
                               "kivCancel(\"1000001\");\n" +
                               chart + " time=100000\n"
                               "kivSell(\"\", \"\", 1, 0);\n"
                               "@wait kivGetStat(\"1000002\") == 2 within 20000\n"
                               // the library drops what it has not sent the panel when it is
                               // released: the test switches trading off once the panel has it all
                               "@wait " + mode + " == 0 within 20000\n";
    std::ofstream(work / "road.afl") << script;

    const std::string stamp = "ORD [" + std::to_string(today) + " ";
    const std::vector<std::string> reports = {
        stamp + "093000] BUY  FW20H26 Ilość=2 ID=1000001",
        stamp + "094500] MOD  FW20H26 Ilość=3 ID=1000001",
        stamp + "094500] CANCEL ID=1000001",
        stamp + "100000] SELL FW20H26 Ilość=1 ID=1000002",
    };
    const auto ordLines = [](const std::vector<std::string>& lines) {
        std::vector<std::string> ords;
        for (const auto& line : lines)
            if (line.rfind("ORD ", 0) == 0) ords.push_back(line);
        return ords;
    };

    auto run = std::async(std::launch::async, [] {
        return test::runProgram(zelvo::test::builtProgram("afl-host"),
                                {"--plugin", zelvo::test::builtProgram("zelvoAB64.so").string(), "road.afl"});
    });
    // Every line looked at below, in whatever order the answers and the reports came: the lines
    // of one may still be on their way when those of another arrived.
    const bool reported = waitUntil(
        [&] {
            const auto lines = panelLines(work / "record.txt");
            const auto has = [&](const char* line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
            return hasOrderLine(lines, "1000002", protocol::orderStatus::executed) &&
                   hasOrderLine(lines, "1000001", protocol::orderStatus::cancelled) && has("SND 2") && has("SND 8") &&
                   has("ACTIONS 4") && ordLines(lines).size() >= reports.size();
        },
        20s);
    std::ofstream(work / "commands.txt", std::ios::app) << "<CM_TR_A TRADING=0/>\n";
    const test::ProcessResult r = run.get();
    sim.stop();
    ASSERT_TRUE(reported) << readText(work / "record.txt");

    // the script's answers: the IDs the stand-in gave
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.outLines(), ElementsAre("kivInit() = 0", R"(kivMode("FW20H26") = 2)",
                                          R"(kivFreeDeposit("00-55-000001") = 50000)",
                                          R"(kivBuy("", "", 2, 2400) = "1000001")",
                                          R"(kivModify("1000001", 2, 3, 2410) = "1000001")",
                                          R"(kivCancel("1000001") = 0)", R"(kivSell("", "", 1, 0) = "1000002")",
                                          R"(kivGetStat("1000002") = 2)", R"(kivMode("FW20H26") = 0)"))
        << r.err;

    // the stand-in: the buy was changed as a buy and cancelled, the sell filled
    const auto buy = sim.market().order("1000001");
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->terms.account, kDerivatives);
    EXPECT_EQ(buy->terms.side, 1);
    EXPECT_EQ(buy->terms.quantity, 3);
    EXPECT_EQ(buy->state, tradeapp::OrderState::Cancelled);
    const auto sell = sim.market().order("1000002");
    ASSERT_TRUE(sell);
    EXPECT_EQ(sell->terms.ordType, "1");
    EXPECT_EQ(sell->state, tradeapp::OrderState::Filled);

    // the order file: both orders as the book last held them, four operations today
    const auto file = protocol::loadOrderFile(work / "orders_list.txt", today);
    ASSERT_EQ(file.status, protocol::OrderFileStatus::Read);
    EXPECT_EQ(file.contents.countActions, 4);
    ASSERT_EQ(file.contents.orders.size(), 2u);
    EXPECT_EQ(file.contents.orders[0].ordId, "1000001");
    EXPECT_EQ(file.contents.orders[0].quantity, 3);
    EXPECT_EQ(file.contents.orders[0].price, 2410.0);
    EXPECT_EQ(file.contents.orders[0].status, protocol::orderStatus::cancelled);
    EXPECT_EQ(file.contents.orders[1].ordId, "1000002");
    EXPECT_EQ(file.contents.orders[1].status, protocol::orderStatus::executed);
    EXPECT_EQ(file.contents.orders[1].filled, 1);

    // the panel: the report of each step, the orders' states and their sounds
    const auto lines = panelLines(work / "record.txt");
    EXPECT_EQ(ordLines(lines), reports);
    EXPECT_TRUE(hasOrderLine(lines, "1000001", protocol::orderStatus::accepted));
    EXPECT_TRUE(hasOrderLine(lines, "1000001", protocol::orderStatus::cancelled));
    EXPECT_TRUE(hasOrderLine(lines, "1000002", protocol::orderStatus::executed));
    EXPECT_THAT(lines, Contains("SND 8"));
    EXPECT_THAT(lines, Contains("SND 2"));
    EXPECT_THAT(lines, Contains("ACTIONS 4"));
    EXPECT_THAT(lines, ::testing::Not(Contains("SND 1024")));
}

}  // namespace
}  // namespace zelvo::host
