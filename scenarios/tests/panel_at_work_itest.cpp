// The control panel at work, as the user sees it: the real library started by its formula starts
// panel-driver (the panel's own windows with a scripted user) as kivTarvisor64; every wait is on
// what the panel's view report shows or on what the trading application received.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "examples/report/panel_view.h"
#include "scenarios/tests/scenario_support.h"
#include "testsupport/temp_dir.h"

namespace zelvo::scenario {
namespace {

using Fields = std::vector<std::string>;

constexpr char kView[] = "panel-view.txt";
constexpr char kCommands[] = "panel-actions.txt";
constexpr char kAllOn[] = "mode Włączony dla wszystkich walorów";

// panel-driver in the working folder as the library's panel, its user told to switch trading on
// for every instrument once the chart's instrument is registered.
class DrivenPanel {
public:
    explicit DrivenPanel(const std::string& ticker) {
        const fs::path program = test::workDir() / "kivTarvisor64";
        fs::remove(program);
        fs::create_symlink(test::builtProgram("panel-driver"), program);
        std::ofstream args(test::workDir() / "panel-driver.args", std::ios::binary | std::ios::trunc);
        args << "--view\n" << kView << "\n--commands\n" << kCommands << "\n--pid-file\npanel.pid\n--pictures\n.\n"
             << "--give-up-after\n60\n--do\nrows " << ticker << "\n--do\n" << kAllOn << "\n";
    }

    // One more action of the scripted user (the panel looks every 100 ms).
    void act(const std::string& action) const {
        std::ofstream(test::workDir() / kCommands, std::ios::binary | std::ios::app) << action << '\n';
    }

    std::vector<Fields> view(std::string_view kind) const { return demo::viewLines(readWorkFile(kView), kind); }
    bool waitForView(std::string_view kind, const std::function<bool(const std::vector<Fields>&)>& holds) const {
        return waitUntil([&] { return holds(view(kind)); });
    }
    // Waits until a line of that kind has these first fields ("*" stands for any).
    bool waitForLine(std::string_view kind, const Fields& first) const {
        const auto same = [](const std::string& want, const std::string& field) { return want == "*" || want == field; };
        return waitForView(kind, [&](const std::vector<Fields>& lines) {
            for (const Fields& f : lines) {
                if (f.size() >= first.size() && std::equal(first.begin(), first.end(), f.begin(), same)) return true;
            }
            return false;
        });
    }

    pid_t pid() const {
        const std::string text = readWorkFile("panel.pid");
        return text.empty() ? 0 : static_cast<pid_t>(std::stoi(text));
    }
};

class PanelAtWork : public ::testing::Test {
protected:
    // The trading application, the panel in the folder and the library; the formula's start on
    // a KGHM chart, and the panel's user switching trading on once it shows the KGHM row.
    void SetUp() override {
        app = startTradeApp({{"KGHM", 155.0}});
        host = std::make_unique<FormulaHost>();
        host->chart(chartOf("KGHM"));
        ASSERT_EQ(host->number("kivInit()"), 0);
        ASSERT_TRUE(panel.waitForLine("action", {kAllOn, "done"})) << readWorkFile(kView);
        ASSERT_TRUE(waitUntil([&] { return host->number("kivMode(\"KGHM\")") == 2; }));
    }
    void TearDown() override {
        host.reset();
        app.reset();
    }

    DrivenPanel panel{"KGHM"};
    std::unique_ptr<tradeapp::TradeAppSimulator> app;
    std::unique_ptr<FormulaHost> host;
};

TEST_F(PanelAtWork, OneOrdersRoadAsThePanelShowsIt) {
    EXPECT_TRUE(panel.waitForLine("instrument", {"KGHM", "*", "ticked", "bold", "-", "black"}))
        << readWorkFile(kView);
    EXPECT_TRUE(panel.waitForLine("caption", {"KIV: ONLINE"})) << readWorkFile(kView);
    EXPECT_TRUE(panel.waitForLine("mode", {"Włączony dla wszystkich walorów"}));
    EXPECT_TRUE(panel.waitForLine("account", {kSharesAccount, "Akcje", "100000.00"})) << readWorkFile(kView);
    EXPECT_TRUE(panel.waitForLine("account", {kDerivativesAccount, "Derywaty", "50000.00"})) << readWorkFile(kView);

    ASSERT_EQ(host->text(R"(kivBuy("KGHM", "", 10, 150))"), "1000001");
    ASSERT_TRUE(panel.waitForLine("order", {"KGHM BUY  10 150 ", "0", "bold", "black"})) << readWorkFile(kView);
    EXPECT_EQ(host->number(R"(kivCancel("1000001"))"), 0);
    ASSERT_TRUE(panel.waitForLine("order", {"KGHM BUY  10 150 ", "1", "bold", "grey"})) << readWorkFile(kView);
    // the alert window never showed on the way
    EXPECT_TRUE(panel.waitForLine("alert", {"hidden"}));
}

TEST_F(PanelAtWork, AManualOrderFromThePanelsWindowThenACancelFromThePopUp) {
    panel.act("buy KGHM 10 150");
    ASSERT_TRUE(waitUntil([&] { return requestsOf(*app, "<Order ").size() == 1; }));
    EXPECT_TRUE(panel.waitForLine("manual", {"Zlecenie przyjęte", "green"})) << readWorkFile(kView);
    ASSERT_TRUE(panel.waitForView("order", [](const std::vector<Fields>& items) {
        return !items.empty() && items[0][0] == "KGHM BUY  10 150 ";
    })) << readWorkFile(kView);

    // the user picks the order in the box, opens its pop-up and clicks "Anuluj"
    const auto placed = app->market().order("1000001");
    ASSERT_TRUE(placed);
    panel.act("cancel 1000001");
    ASSERT_TRUE(waitUntil([&] { return requestsOf(*app, "<OrdCxlReq ").size() == 1; }));
    EXPECT_NE(requestsOf(*app, "<OrdCxlReq ")[0].find("OrdID2=" + quoted(placed->ordId2)), std::string::npos);
    EXPECT_TRUE(panel.waitForLine("order", {"KGHM BUY  10 150 ", "1", "bold", "grey"})) << readWorkFile(kView);
    EXPECT_TRUE(panel.waitForLine("action", {"cancel 1000001", "done"}));
}

TEST_F(PanelAtWork, ThePanelEndsWithTheLibraryAndLeavesItsPictures) {
    ASSERT_TRUE(panel.waitForLine("account", {kSharesAccount}));
    const pid_t pid = panel.pid();
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(processEnded(pid));
    host.reset();  // released: the connection closes
    ASSERT_TRUE(waitUntil([&] { return processEnded(pid); }));
    for (const char* picture : {"panel-main.png", "panel-accounts.png"}) {
        QImage image;
        EXPECT_TRUE(image.load(QString::fromStdString((test::workDir() / picture).string()))) << picture;
        EXPECT_FALSE(image.isNull()) << picture;
    }
}

}  // namespace
}  // namespace zelvo::scenario
