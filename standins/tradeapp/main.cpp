// tradeapp-sim: the stand-in trading application as a program. It serves until SIGINT or
// SIGTERM, which it takes with sigwait on a blocked set (no handler runs in its threads).
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <pthread.h>
#include <string>
#include <vector>

#include "standins/tradeapp/program_options.h"
#include "standins/tradeapp/simulator.h"

using namespace zelvo::tradeapp;

// Bad options print the error and the usage on stderr and exit with code 2. The help option prints
// the usage and exits with 0 before anything starts.
int main(int argc, char** argv) {
    ParsedOptions parsed = parseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "tradeapp-sim: " << parsed.error << '\n' << programUsage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << programUsage();
        return 0;
    }

    // Block the stop signals before any thread starts, so every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // This lock is shared by the monitor and the status lines printed below, so lines written by
    // different threads never interleave on stdout.
    std::mutex outputMutex;
    SimConfig config;
    // Options that were not given keep the SimConfig defaults. Prices and reportsBeforeAnswer are
    // always copied.
    if (parsed.options.user) config.user = *parsed.options.user;
    if (parsed.options.password) config.password = *parsed.options.password;
    if (parsed.options.heartbeatMs) config.heartbeatMs = *parsed.options.heartbeatMs;
    config.prices = parsed.options.prices;
    config.reportsBeforeAnswer = parsed.options.reportsBeforeAnswer;
    // The whole line is built before the lock is taken, so the lock covers only the write and the
    // flush. Raw bytes are shown only as a count, and text is shown with passwords hidden.
    config.monitor = [&outputMutex](const WireMessage& m) {
        std::string line = m.port == SimPort::Sync ? "sync   " : "notify ";
        line += m.incoming ? "<< " : ">> ";
        if (m.raw) {
            line += "(" + std::to_string(m.text.size()) + " raw bytes)";
        } else {
            line += hidePasswords(std::string(m.text));
        }
        line += '\n';
        std::lock_guard lock(outputMutex);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    };

    // If the simulator cannot start, the program prints its last error and exits with code 1.
    TradeAppSimulator simulator(std::move(config));
    if (!simulator.start()) {
        std::cerr << "tradeapp-sim: " << simulator.lastError() << '\n';
        return 1;
    }
    {
        std::lock_guard lock(outputMutex);
        std::printf("tradeapp-sim: synchronous port %u, notification port %u\n",
                    static_cast<unsigned>(simulator.syncPort()), static_cast<unsigned>(simulator.notificationPort()));
        std::fflush(stdout);
    }

    int signal = 0;
    // The main thread sleeps here until SIGINT or SIGTERM arrives. Because the signals are
    // blocked, sigwait takes them instead of the default action ending the process.
    sigwait(&stopSignals, &signal);
    simulator.stop();
    std::lock_guard lock(outputMutex);
    std::printf("tradeapp-sim: stopped (signal %d)\n", signal);
    std::fflush(stdout);
    return 0;
}
