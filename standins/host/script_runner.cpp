/*
 * Executes a parsed script. The thread-0 block runs to its end on the caller first; then each
 * further block gets a std::jthread of its own, and all of them run together until their scope
 * joins them. Each block runs its steps in order inside a FormulaThreadScope for its thread
 * number. A call prints its answer through the host site, @chart replaces that thread's chart, and
 * @sleep waits on the clock. A failing @wait records a WaitFailure under failuresMutex_ and sets
 * stopped_, which every block checks before each step.
 */
#include "standins/host/script_runner.h"

#include <algorithm>
#include <thread>

#include "standins/host/formula_thread.h"
#include "standins/host/function_table.h"

namespace zelvo::host {

std::vector<WaitFailure> ScriptRunner::run(const Script& script) {
    if (script.threads.empty()) return {};
    runBlock(script.threads.front());
    {
        std::vector<std::jthread> threads;
        threads.reserve(script.threads.size() - 1);
        for (std::size_t i = 1; i < script.threads.size(); ++i) {
            // The block is captured by reference; the script outlives these threads because they
            // are joined at the end of this scope, before run returns.
            threads.emplace_back([this, &block = script.threads[i]] { runBlock(block); });
        }
        // jthread joins each one here
    }
    // The lock is taken although all threads have finished, so every read of failures_ goes
    // through the same mutex.
    std::lock_guard lock(failuresMutex_);
    return failures_;
}

void ScriptRunner::runBlock(const ThreadBlock& block) {
    FormulaThreadScope scope(block.number);
    for (const auto& step : block.steps) {
        if (stopped_.load()) return;
        if (const auto* call = std::get_if<CallStep>(&step.action)) {
            const std::string shown = answer(*call);
            site_.say(Stream::Out, call->written + " = " + shown);
        } else if (const auto* wait = std::get_if<WaitStep>(&step.action)) {
            runWait(*wait, step.line);
        } else if (const auto* chart = std::get_if<ChartStep>(&step.action)) {
            // The whole chart is replaced, and it is replaced only on this thread's scope, never
            // on another thread's.
            scope.thread().chart = chart->chart;
        } else if (const auto* sleep = std::get_if<SleepStep>(&step.action)) {
            clock_.sleepMs(static_cast<std::uint32_t>(sleep->milliseconds));
        }
    }
}

std::string ScriptRunner::answer(const CallStep& call) {
    std::vector<abi::AflValue> args = buildArguments(*call.entry, call.args);
    abi::AflValue result = call.entry->handler(static_cast<int>(args.size()), args.data());
    return site_.takeResult(result, call.entry->name);
}

void ScriptRunner::runWait(const WaitStep& wait, int line) {
    const auto bound = static_cast<std::uint32_t>(wait.withinMs);
    const std::uint32_t began = clock_.tickMs();
    for (;;) {
        const std::string shown = answer(wait.call);
        if (wait.condition.metBy(shown)) {
            site_.say(Stream::Out, wait.call.written + " = " + shown);
            return;
        }
        // the tick wraps; the difference does not
        const std::uint32_t waited = clock_.tickMs() - began;
        if (waited >= bound) {
            site_.say(Stream::Out, wait.call.written + " = " + shown);
            {
                std::lock_guard lock(failuresMutex_);
                failures_.push_back({line, "@wait: " + wait.call.written + " answered " + shown + ", not " +
                                               wait.condition.written + ", within " +
                                               std::to_string(wait.withinMs) + " ms"});
            }
            stopped_.store(true);
            return;
        }
        // This is checked only after the bound, so a wait that just timed out records its own
        // failure even if another thread already stopped the script.
        if (stopped_.load()) return;  // another thread's wait failed: the script ends
        // The sleep never passes the bound: with 30 ms left it sleeps 30 ms, not 50. A bound of 0
        // fails right after the first unmet answer.
        clock_.sleepMs(std::min(kWaitPollMs, bound - waited));
    }
}

}  // namespace zelvo::host
