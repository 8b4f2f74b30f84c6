#pragma once
// Prices and money of the simulated application as exact integers: ten-thousandths of a unit
// (prices go out with four decimals, money with two). Text in and out is locale-independent.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::tradeapp {

using Amount = std::int64_t;
inline constexpr Amount kAmountScale = 10000;

// Bounds that keep every quantity × price and every account sum far inside 64 bits.
inline constexpr Amount kMaxPrice = 1'000'000 * kAmountScale;
inline constexpr std::int64_t kMaxQuantity = 100'000'000;
inline constexpr Amount kMaxCash = 1'000'000'000'000 * kAmountScale;

// "12.5", "12", "-3.25", "1e2"; empty, junk, or a value beyond ±10^12 give nothing.
std::optional<Amount> parseAmount(std::string_view text);
// A decimal integer (optional sign), nothing else.
std::optional<std::int64_t> parseInteger(std::string_view text);

// `decimals` is 4 or 2 (rounded half away from zero).
std::string formatAmount(Amount value, int decimals = 4);

// quantity × price, the value of a fill.
inline Amount amountTimes(std::int64_t quantity, Amount price) { return quantity * price; }

}  // namespace zelvo::tradeapp
