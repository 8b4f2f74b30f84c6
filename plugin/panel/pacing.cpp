#include "plugin/panel/pacing.h"

#include <algorithm>

namespace zelvo {

void ActionPacer::pace(platform::Clock& clock) {
    std::uint32_t now = clock.tickMs();
    if (paced_.load()) {
        // unsigned difference: a wrap of the tick counter does not matter
        const double elapsed = static_cast<double>(static_cast<std::uint32_t>(now - lastTick_.load()));
        const double interval = interval_.load();
        if (elapsed <= interval) {
            // an absurd interval must not overflow the conversion
            const double wait = std::min(interval - elapsed, 4294967294.0);
            clock.sleepMs(static_cast<std::uint32_t>(wait) + 1);
            now = clock.tickMs();
        }
    }
    lastTick_.store(now);
    paced_.store(true);
}

}  // namespace zelvo
