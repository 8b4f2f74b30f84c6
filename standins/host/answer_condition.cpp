#include "standins/host/answer_condition.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "standins/host/value_format.h"

namespace zelvo::host {

bool AnswerCondition::metBy(std::string_view shown) const {
    const bool shownIsText = !shown.empty() && shown.front() == '"';
    if (value.isText) {
        if (!shownIsText) return false;
        const bool same = shown == quoteText(value.text);
        return op == Op::Equal ? same : op == Op::NotEqual && !same;
    }
    if (shownIsText) return false;
    // the host shows the float it got in a form that reads back to the same float
    double parsed = 0;
    const char* end = shown.data() + shown.size();
    auto [ptr, ec] = std::from_chars(shown.data(), end, parsed);
    if (shown.empty() || ec != std::errc() || ptr != end) return false;
    const float answer = static_cast<float>(parsed);
    switch (op) {
    case Op::Equal: return answer == value.number;
    case Op::NotEqual: return answer != value.number;
    case Op::Greater: return answer > value.number;
    case Op::GreaterEqual: return answer >= value.number;
    case Op::Less: return answer < value.number;
    case Op::LessEqual: return answer <= value.number;
    case Op::AnyBit:
        // bits of a whole number only: a fraction or a value out of range has none to test
        if (std::trunc(answer) != answer || std::fabs(answer) > 9.0e15f) return false;
        return (static_cast<std::int64_t>(answer) & static_cast<std::int64_t>(value.number)) != 0;
    }
    return false;
}

}  // namespace zelvo::host
