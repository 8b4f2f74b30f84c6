#include "standins/host/script_runner.h"

#include <thread>
#include <vector>

#include "standins/host/formula_thread.h"
#include "standins/host/function_table.h"

namespace zelvo::host {

void ScriptRunner::run(const Script& script) {
    if (script.threads.empty()) return;
    runBlock(script.threads.front());
    std::vector<std::jthread> threads;
    threads.reserve(script.threads.size() - 1);
    for (std::size_t i = 1; i < script.threads.size(); ++i) {
        threads.emplace_back([this, &block = script.threads[i]] { runBlock(block); });
    }
    // jthread joins each one here
}

void ScriptRunner::runBlock(const ThreadBlock& block) {
    FormulaThreadScope scope(block.number);
    for (const auto& step : block.steps) {
        if (const auto* call = std::get_if<CallStep>(&step.action)) {
            runCall(*call);
        } else if (const auto* chart = std::get_if<ChartStep>(&step.action)) {
            scope.thread().chart = chart->chart;
        } else if (const auto* sleep = std::get_if<SleepStep>(&step.action)) {
            clock_.sleepMs(static_cast<std::uint32_t>(sleep->milliseconds));
        }
    }
}

void ScriptRunner::runCall(const CallStep& call) {
    std::vector<abi::AflValue> args = buildArguments(*call.entry, call.args);
    abi::AflValue result = call.entry->handler(static_cast<int>(args.size()), args.data());
    std::string shown = site_.takeResult(result, call.entry->name);
    site_.say(Stream::Out, call.written + " = " + shown);
}

}  // namespace zelvo::host
