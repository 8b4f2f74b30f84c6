#pragma once
// The summary of the answers on the last page: headings, each followed by the values it holds,
// read from the generator's settings. Numbers a person reads are formatted by the caller, in the
// user's own way of writing them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wizard/core/afl_settings.h"

namespace zelvo::wizard {

struct SummaryNode {
    std::string text;
    bool heading = false;  // a heading; otherwise a value of the heading above it
};

// The value shown for an answer the settings do not know.
inline constexpr std::string_view kUnknownAnswer = "?";

// `standardInterval`: the text of the chosen standard-interval item. `formatDouble`: a money
// value, limit or price as the user writes numbers.
std::vector<SummaryNode> summaryNodes(const AflSettings& settings, std::string_view standardInterval,
                                      const std::function<std::string(double)>& formatDouble);

// Whether a value node shows an answer the settings do not know: a formula generated from them
// would carry "BŁĄD" in its order calls.
bool holdsUnknownAnswer(const std::vector<SummaryNode>& nodes);

}  // namespace zelvo::wizard
