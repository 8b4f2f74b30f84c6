#pragma once
// Arguments and results of the AFL functions as the handlers see them: read safely from the
// host's records, with one checked conversion for every number.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "protocol/host_abi.h"

namespace zelvo {

class AflArgs {
public:
    AflArgs(const abi::AflValue* values, int count) : values_(values), count_(count) {}

    int count() const { return count_; }
    // The text at index i; empty for a missing argument, a null pointer or a number.
    std::string text(int i) const {
        if (i < 0 || i >= count_ || !values_) return {};
        const auto& v = values_[i];
        if (v.type != abi::kAflText || !v.value.text) return {};
        return v.value.text;
    }
    // The number at index i; 0 for a missing argument or a text.
    float number(int i) const {
        if (i < 0 || i >= count_ || !values_) return 0.0f;
        const auto& v = values_[i];
        return v.type == abi::kAflNumber ? v.value.number : 0.0f;
    }
    // The number truncated toward zero; nothing when it is NaN or outside the 32-bit range.
    std::optional<std::int32_t> integer(int i) const { return toInt32(number(i)); }

    static std::optional<std::int32_t> toInt32(double x) {
        if (!std::isfinite(x)) return std::nullopt;
        double t = std::trunc(x);
        if (t < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
            t > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
        return static_cast<std::int32_t>(t);
    }

private:
    const abi::AflValue* values_;
    int count_;
};

// A handler's answer: a number or a text (copied into host memory when handed over).
struct AflResult {
    std::variant<float, std::string> value;

    static AflResult number(double v) { return {static_cast<float>(v)}; }
    static AflResult text(std::string t) { return {std::move(t)}; }
    bool isText() const { return std::holds_alternative<std::string>(value); }
    float asNumber() const { return isText() ? 0.0f : std::get<float>(value); }
    const std::string& asText() const { return std::get<std::string>(value); }
};

}  // namespace zelvo
