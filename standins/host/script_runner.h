#pragma once
// Runs a bound script: thread 0's lines on the calling thread, then every @thread block on a
// formula thread of its own, all at once, joined before run() returns.
#include "platform/clock.h"
#include "standins/host/host_site.h"
#include "standins/host/script.h"

namespace zelvo::host {

class ScriptRunner {
public:
    ScriptRunner(HostSite& site, platform::Clock& clock) : site_(site), clock_(clock) {}

    // Every call of `script` must be bound (bindScript). One output line per call:
    // "<call as written> = <result>", behind "[N] " on thread N > 0.
    void run(const Script& script);

private:
    void runBlock(const ThreadBlock& block);
    void runCall(const CallStep& call);

    HostSite& site_;
    platform::Clock& clock_;
};

}  // namespace zelvo::host
