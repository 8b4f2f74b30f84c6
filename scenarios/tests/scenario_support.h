#pragma once
// What the end-to-end scenarios stand on: the real library loaded and called the way afl-host
// loads and calls it, the fake panel program that the library starts as its panel, and readers of
// what the panel received and what the library wrote. Each test runs in a process of its own, in
// its own working, config and runtime folders (testsupport), so the library's one module object
// and the registry store belong to that test alone.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/order_file.h"
#include "protocol/zelvo_order.h"
#include "standins/host/chart_context.h"
#include "standins/host/formula_thread.h"
#include "standins/host/function_table.h"
#include "standins/host/host_site.h"
#include "standins/host/line_output.h"
#include "standins/host/plugin_library.h"
#include "standins/tradeapp/simulator.h"
#include "testsupport/text.h"
#include "testsupport/wait.h"

namespace zelvo::scenario {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every wait of a scenario is bounded (kWaitLimit); a condition that needs longer is a failure.
using test::countOf;
using test::kWaitLimit;
using test::waitUntil;

// A file of the working folder as it stands (empty when missing).
std::string readWorkFile(const std::string& name);

// Ended: no such process any more, or one that only waits to be reaped.
bool processEnded(pid_t pid);

// Today's date YYYYMMDD from the local clock, as the library takes it.
int today();

// ---------------------------------------------------------------------------------------------
// The fake panel program in the working folder as "kivTarvisor64", with the argument file it
// reads when started without arguments, as the library starts its panel.

struct PanelOptions {
    // Sent after the greeting on every connection, in order (for example what the panel's
    // trading switch sends: <CM_TR_A TRADING=1/>).
    // Scenarios leave it empty and send their messages once the library has registered its
    // instruments (send()), so nothing depends on which comes first.
    std::vector<std::string> sendAfterConnect;
    // Order operations per 10 seconds (CM_ACTIONS): 20 gives 500 ms between order actions.
    int actions = 20;
    // The file the program polls for messages to send; each panel reads its file from the start.
    std::string commandsFile = "panel-commands.txt";
};

class Panel {
public:
    explicit Panel(PanelOptions options = {});

    // Rewrites the argument file; the next panel the library starts takes it.
    void configure(const PanelOptions& options);

    // The command lines every panel received so far, in order, without the acknowledgements.
    std::vector<std::string> lines() const;
    // The lines whose command word is `word` (followed by a blank or the end of the line).
    std::vector<std::string> lines(std::string_view word) const;
    // The acknowledgements ("OK") received so far.
    std::size_t acknowledgements() const;

    bool waitForLine(const std::function<bool(const std::string&)>& match,
                     std::chrono::milliseconds limit = kWaitLimit) const;
    bool waitForLine(std::string_view exact, std::chrono::milliseconds limit = kWaitLimit) const;
    // Waits until the lines with this word number at least `count`.
    bool waitForCount(std::string_view word, std::size_t count,
                      std::chrono::milliseconds limit = kWaitLimit) const;

    // Has the running panel send a message to the library (the program looks every 100 ms).
    void send(std::string_view message) const;

    // The process ID of the panel started last; 0 before the first one wrote it.
    pid_t pid() const;
    bool running() const;  // that process is alive

    // The ORDER lines for one order ID, read as the panel reads them.
    std::vector<protocol::zelvoOrder> orderReports(std::string_view ordId) const;

    fs::path recordFile() const;

private:
    PanelOptions options_;
};

// An ORDER command line read by position as the panel reads it; nothing for another line.
std::optional<protocol::zelvoOrder> orderOfLine(std::string_view line);

using LineMatch = std::function<bool(const std::string&)>;
// An ORDER line of the order with this ID for which `also` holds.
LineMatch orderLine(const std::string& ordId, std::function<bool(const protocol::zelvoOrder&)> also);
// An ORD line ("ORD [date time] ...") whose report ends with `report`.
LineMatch ordReport(const std::string& report);
// A line that starts with `prefix`.
LineMatch startingWith(const std::string& prefix);

// The text in double quotes, as a script writes a text argument.
std::string quoted(const std::string& text);

// ---------------------------------------------------------------------------------------------
// The library as afl-host loads it (dlopen, description, site interface, function table, Init),
// with afl-host's own site serving its host calls. The test's thread is formula thread 0; calls
// are written as in an afl-host script.

struct AflAnswer {
    bool isText = false;
    std::string text;   // a text result
    float number = 0;   // a number result
};

class FormulaHost {
public:
    explicit FormulaHost(const fs::path& library = {});
    ~FormulaHost();  // Release and unload
    FormulaHost(const FormulaHost&) = delete;
    FormulaHost& operator=(const FormulaHost&) = delete;

    // The chart of the calling formula thread (formula thread 0 unless inside onThread).
    void chart(const host::ChartContext& chart);

    // One call as a script writes it, e.g. kivBuy("KGHM", "", 10, 150); on the calling thread.
    AflAnswer call(std::string_view callText);
    float number(std::string_view callText);
    std::string text(std::string_view callText);

    // Runs `body` on a new formula thread `number` with its own chart and waits for it.
    void onThread(int number, const host::ChartContext& chart, const std::function<void()>& body);

    // Faults in the library's use of the host (afl-host's exit code 1).
    int faults() const { return site_.faults(); }
    std::vector<std::string> hostLines(host::Stream stream) const { return output_.lines(stream); }

    // Calls kivConnection(0) until the link state has every bit of `bits`.
    bool waitForLinkState(int bits, std::chrono::milliseconds limit = kWaitLimit);

private:
    host::MemoryLineOutput output_;
    host::HostSite site_;
    std::unique_ptr<host::PluginLibrary> library_;
    host::FunctionTable table_;
    host::FormulaThreadScope mainThread_{0};
};

// ---------------------------------------------------------------------------------------------
// The trading application stand-in in the test's process: both ports on loopback, published in
// this test's registry store. The shares account is "00-22-000001", the derivatives account
// "00-55-000001".

inline constexpr const char* kSharesAccount = "00-22-000001";
inline constexpr const char* kDerivativesAccount = "00-55-000001";

std::unique_ptr<tradeapp::TradeAppSimulator> startTradeApp(std::map<std::string, double> prices,
                                                           tradeapp::SimConfig config = {});

// The requests of one kind the application received ("<Order ", "<OrdCxlReq ", ...).
std::vector<std::string> requestsOf(const tradeapp::TradeAppSimulator& app, std::string_view element);

// The order file as the library would load it today.
protocol::OrderFileLoad orderFile();

// ---------------------------------------------------------------------------------------------
// The usual cast: the trading application with its prices, the panel program in the folder and
// the library loaded (in this order, and ended in the reverse order).

struct Scenario {
    explicit Scenario(std::map<std::string, double> prices = {{"KGHM", 155.0}}, PanelOptions options = {});

    Panel panel;
    std::unique_ptr<tradeapp::TradeAppSimulator> app;
    FormulaHost host;

    // The formula's first run on `chart`: kivInit answers 0, the panel (which kivInit started)
    // receives the chart's NAME line, the link state reaches "logged in" and the panel switches
    // trading on for every instrument. Throws with the reason when a step fails.
    void start(const host::ChartContext& chart);
    // The panel's trading switch: every instrument on (CM_TR_A TRADING=1); waits until the
    // ticker trades.
    void switchTradingOn(const std::string& ticker);
};

host::ChartContext chartOf(const std::string& ticker, int chartID = 1);

}  // namespace zelvo::scenario
