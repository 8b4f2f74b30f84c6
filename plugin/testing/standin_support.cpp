#include "plugin/testing/standin_support.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "plugin/testing/fixml_test_util.h"
#include "testsupport/temp_dir.h"

namespace zelvo::test {

tradeapp::SimConfig quietSim(std::uint32_t reportDelayMs) {
    tradeapp::SimConfig c;
    c.heartbeatMs = 0;
    c.reportDelayMs = reportDelayMs;
    return c;
}

SimFixture::SimFixture(platform::Clock& clock, std::uint32_t reportDelayMs, std::map<std::string, double> prices)
    : config(quietSim(reportDelayMs)) {
    config.clock = &clock;
    config.prices = std::move(prices);
}

::testing::AssertionResult SimFixture::start() {
    sim_ = std::make_unique<tradeapp::TradeAppSimulator>(config);
    if (sim_->start()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << sim_->lastError();
}

std::vector<std::string> syncRequestsWithoutStatusQuestions(const tradeapp::TradeAppSimulator& sim,
                                                            std::size_t from) {
    std::vector<std::string> texts;
    for (const auto& r : sim.requests()) {
        // A status question is a UserReq with UserReqTyp 4; both substrings may occur anywhere in
        // the text.
        const bool statusQuestion = r.text.find("<UserReq ") != std::string::npos &&
                                    r.text.find("UserReqTyp=\"4\"") != std::string::npos;
        if (r.port == tradeapp::SimPort::Sync && r.index >= from && !statusQuestion) texts.push_back(r.text);
    }
    return texts;
}

standins::FakePanelOptions withoutConnectMessages() {
    standins::FakePanelOptions options;
    options.connectMessages = false;
    return options;
}

void installFakePanel(const std::filesystem::path& dir, const std::string& moreArgs) {
    // create_symlink throws if the link already exists, so each folder takes the fake panel only
    // once.
    std::filesystem::create_symlink(builtProgram("fake-panel"), dir / "kivTarvisor64");
    std::ofstream(dir / "fake-panel.args")
        << "--record\nrecord.txt\n--pid-file\npanel.pid\n--give-up-after\n60\n" << moreArgs;
}

std::vector<std::string> recordedTexts(const std::filesystem::path& dir) {
    std::vector<std::string> texts;
    std::istringstream in(readWholeFile(dir / "record.txt"));
    std::string line;
    while (std::getline(in, line)) texts.push_back(line.substr(line.find('\t') + 1));
    return texts;
}

}  // namespace zelvo::test
