#pragma once
// A value as a script writes it: a text in double quotes or a number.
#include <string>

namespace zelvo::host {

struct Literal {
    bool isText = false;
    std::string text;   // a text's value, escapes resolved
    float number = 0;   // a number's value
};

}  // namespace zelvo::host
