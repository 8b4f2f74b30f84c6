#pragma once
// The title and the hint shown beside each of the wizard's six steps.
#include <array>
#include <string>

namespace zelvo::wizard {

inline constexpr int kStepCount = 6;

struct StepTexts {
    std::array<std::string, kStepCount> titles;
    std::array<std::string, kStepCount> hints;
};

// Every title and hint, as the user reads them (their line breaks are CR LF).
StepTexts fillStepTexts();

}  // namespace zelvo::wizard
