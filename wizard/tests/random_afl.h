#pragma once
// Random texts made of AFL's troublesome tokens (comment and string delimiters, escapes, brackets,
// calls to cut, Buy and Sell assignments, user routines, every kind of line break), for comparing
// the product's analysis with the step-by-step oracle.
#include <random>
#include <string>

namespace zelvo::wizard::test {

// The seeds of the random runs: a thousand texts each.
inline constexpr unsigned kRandomSeeds[] = {20260314u, 7u, 4242u};
inline constexpr int kRandomTextsPerSeed = 1000;

// One text of 1 to 40 tokens.
std::string randomAflText(std::mt19937& random);

}  // namespace zelvo::wizard::test
