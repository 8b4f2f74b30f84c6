#pragma once
// Runs a bound script: thread 0's lines on the calling thread, then every @thread block on a
// formula thread of its own, all at once, joined before run() returns.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "standins/host/host_site.h"
#include "standins/host/script.h"

namespace zelvo::host {

// A @wait whose condition was not met within its bound.
struct WaitFailure {
    int line = 0;        // the @wait's line in the script
    std::string reason;  // what the call answered last, and the condition it did not meet
};

class ScriptRunner {
public:
    // How long a @wait lets pass between two calls (less when its bound comes first).
    static constexpr std::uint32_t kWaitPollMs = 50;

    ScriptRunner(HostSite& site, platform::Clock& clock) : site_(site), clock_(clock) {}

    // Every call of `script` must be bound (bindScript). One output line per call:
    // "<call as written> = <result>", behind "[N] " on thread N > 0; a @wait prints that line
    // once, for the answer that met its condition or for the last one when none did. A failed
    // @wait stops the script: no further line starts on any thread, and a @wait of another
    // thread gives up at its next look. Returns the failures, none when every @wait was met.
    std::vector<WaitFailure> run(const Script& script);

private:
    void runBlock(const ThreadBlock& block);
    // Calls the function once; the answer as the host shows it (its text memory given back).
    std::string answer(const CallStep& call);
    void runWait(const WaitStep& wait, int line);

    HostSite& site_;
    platform::Clock& clock_;
    std::atomic<bool> stopped_{false};
    std::mutex failuresMutex_;
    std::vector<WaitFailure> failures_;
};

}  // namespace zelvo::host
