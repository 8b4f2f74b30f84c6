#pragma once
// The generator's golden pairs in data/: each source formula with the answers that generate its
// expected formula, given as the wizard's pages would hold them.
#include <string>
#include <string_view>
#include <vector>

#include "wizard/core/read_settings.h"
#include "wizard/tests/test_files.h"

namespace zelvo::wizard::test {

struct GoldenPair {
    std::string name;  // data/NAME.afl generates data/NAME.expected.afl
    Answers answers;
};

const std::vector<GoldenPair>& goldenPairs();

// The date the header carries in every golden output.
inline constexpr std::string_view kGoldenDate = "14.03.2026";

// data/NAME
std::string dataPath(std::string_view fileName);

}  // namespace zelvo::wizard::test
