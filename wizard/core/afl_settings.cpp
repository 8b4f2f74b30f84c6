/*
 * Looks up a standard interval's seconds by list index and picks the declared interval by kind,
 * storing ticks negated so the sign tells ticks from seconds.
 */
#include "wizard/core/afl_settings.h"

namespace zelvo::wizard {

void resetSettings(AflSettings& settings) { settings = AflSettings{}; }

std::int32_t standardIntervalSeconds(int item) {
    if (item < 0 || item >= static_cast<int>(kStandardIntervals.size())) return 0;
    return kStandardIntervals[static_cast<std::size_t>(item)].seconds;
}

std::int32_t intervalValueFor(int kind, int standardItem, std::int32_t seconds, std::int32_t ticks) {
    switch (kind) {
    case 1: return standardIntervalSeconds(standardItem);
    case 2: return seconds;
    // Example: 100 ticks give -100.
    case 3: return -ticks;
    default: return 0;
    }
}

}  // namespace zelvo::wizard
