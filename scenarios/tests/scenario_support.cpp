/*
 * Helpers that drive end-to-end scenarios through files in the test's working folder and through
 * the loaded library. Panel talks to the fake panel program only by files: it writes an argument
 * file before the library starts the program, reads the record and pid files the program writes,
 * and appends to the commands file the program polls. Because of this, every check rereads a file
 * inside a bounded waitUntil. FormulaHost runs each call as a one-line script, bound against the
 * library's function table, and turns the result into an AflAnswer. Scenario builds panel, app and
 * host in member order, and start() brings them to trading.
 */
#include "scenarios/tests/scenario_support.h"

#include <signal.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "plugin/plugin.h"
#include "protocol/command_reader.h"
#include "standins/host/script.h"
#include "testsupport/temp_dir.h"

namespace zelvo::scenario {

// A file that cannot be opened gives an empty string, because inserting an unopened buffer
// extracts nothing and only sets failbit on the local stream.
std::string readWorkFile(const std::string& name) {
    std::ifstream in(test::workDir() / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
int today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Both names are relative to the working folder, so the program started there writes exactly the
// files that pid() and lines() read.
constexpr const char* kRecordFile = "panel-record.txt";
constexpr const char* kPidFile = "panel.pid";

// Matches "NAME" and "NAME KGHM" for the word NAME, but not "NAMES x".
bool startsWithWord(std::string_view line, std::string_view word) {
    return line.substr(0, word.size()) == word && (line.size() == word.size() || line[word.size()] == ' ');
}

}  // namespace

// The state letter sits two characters after the last ')', and rfind is used because the command
// name in parentheses may itself hold ')' or blanks. A stat file that cannot be read or is cut
// short counts as ended. Z and X are the zombie and dead states.
bool processEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    const auto close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z' ||
           text[close + 2] == 'X';
}

// create_symlink fails when the path already exists, so any earlier link is removed first.
Panel::Panel(PanelOptions options) : options_(std::move(options)) {
    const fs::path program = test::workDir() / "kivTarvisor64";
    fs::remove(program);
    fs::create_symlink(test::builtProgram("fake-panel"), program);
    configure(options_);
}

// The file is truncated, so only the latest options are kept, with one argument per line.
void Panel::configure(const PanelOptions& options) {
    options_ = options;
    std::ofstream args(test::workDir() / "fake-panel.args", std::ios::binary | std::ios::trunc);
    args << "--record\n" << kRecordFile << "\n--pid-file\n" << kPidFile << "\n--commands\n"
         << options_.commandsFile << "\n--actions\n" << options_.actions
         // a panel that nobody connects to does not outlive the test for long
         << "\n--give-up-after\n60\n";
    // The flag is repeated once per message, keeping their order.
    for (const auto& message : options_.sendAfterConnect) args << "--send-after-connect\n" << message << "\n";
}

fs::path Panel::recordFile() const { return test::workDir() / kRecordFile; }

// Record lines are "<ms>\t<text>". Lines from every panel started in this folder accumulate,
// because the program appends to the file.
std::vector<std::string> Panel::lines() const {
    std::vector<std::string> texts;
    std::istringstream in(readWorkFile(kRecordFile));
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;  // a line still being written
        std::string text = line.substr(tab + 1);
        if (text != "OK") texts.push_back(std::move(text));
    }
    return texts;
}

std::vector<std::string> Panel::lines(std::string_view word) const {
    std::vector<std::string> texts;
    for (auto& line : lines())
        if (startsWithWord(line, word)) texts.push_back(std::move(line));
    return texts;
}

// Counts raw "\tOK\n" occurrences, so an acknowledgement whose line has no newline yet is not
// counted.
std::size_t Panel::acknowledgements() const {
    const std::string record = readWorkFile(kRecordFile);
    return countOf(record, "\tOK\n");
}

// Each poll rereads the whole record, so a line received before this call also satisfies the wait.
bool Panel::waitForLine(const std::function<bool(const std::string&)>& match, std::chrono::milliseconds limit) const {
    return waitUntil(
        [&] {
            for (const auto& line : lines())
                if (match(line)) return true;
            return false;
        },
        limit);
}

bool Panel::waitForLine(std::string_view exact, std::chrono::milliseconds limit) const {
    return waitForLine([exact](const std::string& line) { return line == exact; }, limit);
}

bool Panel::waitForCount(std::string_view word, std::size_t count, std::chrono::milliseconds limit) const {
    return waitUntil([&] { return lines(word).size() >= count; }, limit);
}

// Appends and never truncates. Since a panel reads its file from the start, a panel started later
// also sends the messages appended earlier.
void Panel::send(std::string_view message) const {
    std::ofstream out(test::workDir() / options_.commandsFile, std::ios::binary | std::ios::app);
    out << message << '\n';
}

// from_chars stops at the trailing newline. An empty or non-numeric file leaves value at 0.
pid_t Panel::pid() const {
    const std::string text = readWorkFile(kPidFile);
    pid_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Signal 0 only checks that the process exists. The p > 0 test matters because kill(0, 0) would
// address the whole process group. A zombie still passes here, unlike processEnded.
bool Panel::running() const {
    const pid_t p = pid();
    return p > 0 && ::kill(p, 0) == 0;
}

std::optional<protocol::zelvoOrder> orderOfLine(std::string_view line) {
    protocol::CommandLine matched = protocol::matchCommandLine(line);
    if (matched.word != protocol::CommandWord::ORDER) return std::nullopt;
    protocol::OrderCommandFill fill = protocol::fillFromOrderCommand(matched.params);
    if (!fill.ok) return std::nullopt;
    return fill.order;
}

// ordId and also are captured by value so the matcher outlives its arguments. also runs only for
// an ORDER line with that ID and must hold a callable.
LineMatch orderLine(const std::string& ordId, std::function<bool(const protocol::zelvoOrder&)> also) {
    return [ordId, also = std::move(also)](const std::string& line) {
        auto order = orderOfLine(line);
        return order && order->ordId == ordId && also(*order);
    };
}

// The text between "ORD [" and the report is not checked.
LineMatch ordReport(const std::string& report) {
    return [report](const std::string& line) { return line.starts_with("ORD [") && line.ends_with(report); };
}

LineMatch startingWith(const std::string& prefix) {
    return [prefix](const std::string& line) { return line.starts_with(prefix); };
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Repeated reports of one order all appear, in record order.
std::vector<protocol::zelvoOrder> Panel::orderReports(std::string_view ordId) const {
    std::vector<protocol::zelvoOrder> reports;
    for (const auto& line : lines("ORDER")) {
        auto order = orderOfLine(line);
        if (order && order->ordId == ordId) reports.push_back(*order);
    }
    return reports;
}

// ---------------------------------------------------------------------------------------------

FormulaHost::FormulaHost(const fs::path& library) : site_(output_, platform::systemClock()) {
    // An empty path selects the built library of the project.
    library_ = std::make_unique<host::PluginLibrary>(library.empty() ? test::builtProgram("zelvoAB64.so")
                                                                     : library);
    // The function table is taken once, before init, and every later call() binds against it.
    library_->describe();
    library_->setSiteInterface(site_.siteInterface());
    table_ = library_->functionTable();
    library_->init();
}

// Release runs while the library object still exists; reset then unloads it.
FormulaHost::~FormulaHost() {
    library_->release();
    library_.reset();
}

void FormulaHost::chart(const host::ChartContext& chart) {
    host::FormulaThread* thread = host::currentFormulaThread();
    // Throws when the calling thread has no formula thread scope.
    if (!thread) throw std::logic_error("chart() outside a formula thread");
    thread->chart = chart;
}

AflAnswer FormulaHost::call(std::string_view callText) {
    std::string line(callText);
    // The parser takes the call as a script statement, so a missing ';' is added.
    if (line.find(';') == std::string::npos) line += ';';
    host::Script script = host::parseScript(line);
    host::bindScript(script, table_);
    // at() throws for a script without a thread or step, and std::get throws when the first step
    // is not a call.
    const auto& step = script.threads.at(0).steps.at(0);
    const auto& call = std::get<host::CallStep>(step.action);
    std::vector<abi::AflValue> args = host::buildArguments(*call.entry, call.args);
    abi::AflValue result = call.entry->handler(static_cast<int>(args.size()), args.data());
    AflAnswer answer;
    // The text is copied here, before takeResult below gives the result's text memory back.
    if (result.type == abi::kAflText) {
        answer.isText = true;
        answer.text = result.value.text ? result.value.text : "";
    } else {
        answer.number = result.value.number;
    }
    // as afl-host does: the result is shown and its text memory given back to the host
    site_.say(host::Stream::Out, call.written + " = " + site_.takeResult(result, call.entry->name));
    return answer;
}

float FormulaHost::number(std::string_view callText) {
    AflAnswer answer = call(callText);
    if (answer.isText) throw std::runtime_error(std::string(callText) + " answered a text");
    return answer.number;
}

std::string FormulaHost::text(std::string_view callText) {
    AflAnswer answer = call(callText);
    if (!answer.isText) throw std::runtime_error(std::string(callText) + " answered a number");
    return answer.text;
}

// The lambda captures by reference, which holds because join() runs before returning. An exception
// from body is carried back and rethrown on the caller's thread.
void FormulaHost::onThread(int number, const host::ChartContext& chart, const std::function<void()>& body) {
    std::exception_ptr failure;
    std::thread thread([&] {
        host::FormulaThreadScope scope(number);
        scope.thread().chart = chart;
        try {
            body();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    thread.join();
    if (failure) std::rethrow_exception(failure);
}

bool FormulaHost::waitForLinkState(int bits, std::chrono::milliseconds limit) {
    return waitUntil(
        [&] {
            const int state = static_cast<int>(number("kivConnection(0)"));
            // Every requested bit must be set: with bits 5, a state of 7 passes and 4 does not.
            return (state & bits) == bits;
        },
        limit);
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<tradeapp::TradeAppSimulator> startTradeApp(std::map<std::string, double> prices,
                                                           tradeapp::SimConfig config) {
    // The given prices replace any in config.
    config.prices = std::move(prices);
    auto app = std::make_unique<tradeapp::TradeAppSimulator>(std::move(config));
    if (!app->start()) throw std::runtime_error("tradeapp-sim did not start: " + app->lastError());
    return app;
}

std::vector<std::string> requestsOf(const tradeapp::TradeAppSimulator& app, std::string_view element) {
    std::vector<std::string> texts;
    for (const auto& request : app.requests())
        if (request.text.find(element) != std::string::npos) texts.push_back(request.text);
    return texts;
}

protocol::OrderFileLoad orderFile() {
    return protocol::loadOrderFile(test::workDir() / protocol::kOrderFileName, today());
}

// ---------------------------------------------------------------------------------------------

Scenario::Scenario(std::map<std::string, double> prices, PanelOptions options)
    : panel(std::move(options)), app(startTradeApp(std::move(prices))) {}

void Scenario::start(const host::ChartContext& chart) {
    host.chart(chart);
    const float init = host.number("kivInit()");
    if (init != 0) throw std::runtime_error("kivInit() answered " + std::to_string(init));
    // The panel is started by kivInit, so its NAME line is awaited only after kivInit answered 0.
    if (!panel.waitForLine("NAME " + chart.ticker))
        throw std::runtime_error("the panel never received NAME " + chart.ticker);
    if (!host.waitForLinkState(kiv::kLoggedIn)) throw std::runtime_error("the link never reached logged in");
    switchTradingOn(chart.ticker);
}

void Scenario::switchTradingOn(const std::string& ticker) {
    panel.send("<CM_TR_A TRADING=1/>");
    const std::string mode = "kivMode(\"" + ticker + "\")";
    // Tests see 2 while trading and 3 in test mode; both have the 2 bit that this wait checks.
    if (!waitUntil([&] { return (static_cast<int>(host.number(mode)) & 2) != 0; }))
        throw std::runtime_error(ticker + " never started trading");
}

host::ChartContext chartOf(const std::string& ticker, int chartID) {
    host::ChartContext chart;
    chart.ticker = ticker;
    // Fields not set here keep the defaults of ChartContext.
    chart.interval = 60;
    chart.chartID = chartID;
    return chart;
}

}  // namespace zelvo::scenario
