#pragma once
// A condition on an AFL function's answer, as a script's @wait and the demo's expectations write
// it: "== 2", "!= 0", "> 0", ">= 15", "< 3", "<= 100", "== \"1000001\"", or "& 16" (a bit of 16 is
// set). It is checked against the answer as the host shows it (value_format.h), so the host that
// waits and the report that reads the host's lines afterwards judge an answer alike.
#include <string>
#include <string_view>

#include "standins/host/literal.h"

namespace zelvo::host {

struct AnswerCondition {
    enum class Op { Equal, NotEqual, Greater, GreaterEqual, Less, LessEqual, AnyBit };
    Op op = Op::Equal;
    Literal value;        // a text only with == and !=; a whole number above 0 with &
    std::string written;  // as the script wrote it, e.g. "== 2"

    // `shown`: a number in plain digits or a quoted text, as afl-host prints answers. A number
    // never meets a text's condition, nor a text a number's.
    bool metBy(std::string_view shown) const;
};

}  // namespace zelvo::host
