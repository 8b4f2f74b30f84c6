#pragma once
// The panel's colours as 0xRRGGBB: buy green; sell, invalid input and weakened protections red;
// finished or foreign items grey; a disabled edit silver.
#include <cstdint>

namespace zelvo::panel {

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kGreen = 0x008000;
inline constexpr std::uint32_t kGrey = 0x808080;
inline constexpr std::uint32_t kSilver = 0xC0C0C0;

}  // namespace zelvo::panel
