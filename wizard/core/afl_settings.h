#pragma once
// The wizard's answers as the generator reads them: one record, filled from the window's
// controls each time the summary is rebuilt, and the data that turns interval answers into the
// declared interval.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelvo::wizard {

// Field order and reset values are those the project files and the summary rely on.
struct AflSettings {
    std::int32_t tickerMode = 0;    // 0 the chart's ticker, otherwise `tickerText`
    std::string tickerText;         // empty with mode 0
    std::int32_t accountMode = 0;   // 0 the account chosen for the ticker, otherwise `accountText`
    std::string accountText;        // empty with mode 0
    std::int32_t signalBar = 0;     // 0 signal in the current candle, 1 in the previous one
    std::int32_t showSignals = 0;   // draw the generated signals
    std::int32_t refreshOn = 1;     // emit a timed refresh
    std::int32_t refreshSeconds = 1;
    std::int32_t reverseOnly = 0;   // only alternating orders
    std::int32_t oneOrderPerBar = 0;
    std::int32_t intervalKind = 0;  // 0 chart's, 1 standard, 2 seconds, 3 ticks
    std::int32_t intervalValue = 0; // seconds, or minus the tick count
    std::int32_t positionMode = 0;  // 0 target size / sell everything, 1 left to the user's code
    std::int32_t positionKind = 0;  // 0 shares, 1 money
    std::int32_t positionCount = 0;
    double positionValue = 0.0;
    std::int32_t orderKind = 0;     // 0 PKC, 1 fixed limit, 2 limit as a % deviation
    double limitValue = 0.0;        // the fixed limit (kind 1) or the deviation in percent
    std::int32_t referenceKind = 0; // 0 previous close, 1 last trade, 2 `otherPrice`
    double otherPrice = 0.0;
    std::int32_t activationMode = 0;  // 0 none, 1 in percent, 2 in zł/pkt
    double activationValue = 0.0;
    std::int32_t withComments = 0;
    std::int32_t pegOrders = 0;
};

// Every field back to its reset value.
void resetSettings(AflSettings& settings);

// The items of the standard-interval list and their seconds.
struct StandardInterval {
    std::string_view text;
    std::int32_t seconds;
};
inline constexpr std::array<StandardInterval, 8> kStandardIntervals{{
    {"1 Dzień", 86400},
    {"1 Godzina", 3600},
    {"15 minut", 900},
    {"5 minut", 300},
    {"1 minuta", 60},
    {"15 sekund", 15},
    {"5 sekund", 5},
    {"1 sekunda", 1},
}};

// The seconds of a standard-interval item; 0 for no item or an unknown one.
std::int32_t standardIntervalSeconds(int item);

// The declared interval by kind: 0 none, 1 the standard item's seconds, 2 the seconds given, 3
// minus the ticks given; any other kind 0.
std::int32_t intervalValueFor(int kind, int standardItem, std::int32_t seconds, std::int32_t ticks);

}  // namespace zelvo::wizard
