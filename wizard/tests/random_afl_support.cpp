#include "wizard/tests/random_afl.h"

#include <vector>

namespace zelvo::wizard::test {

std::string randomAflText(std::mt19937& random) {
    static const std::vector<std::string> tokens = {
        "Buy", "Sell", "=", "==", ";", "(", ")", "{", "}", "[", "]", "//", "/*", "*/", "/", "*", "\"",
        "function", "f", "cena", "x", "if", "ApplyStop", "PlotShapes", "GetBacktesterObject", "kivBuy", "MA",
        "\r\n", "\r\n", "\n", "\r", " ", " ", "  ", "\t", "1", "\xC4\x85", "#include", "cena_plug",
        // whole calls and pieces of them, so that cuts happen often
        "ApplyStop(1);\r\n", "ApplyStop(", "PlotShapes(a/", ")*", "(\"//\")", "/*a*/", "Buy = 1;", "Sell = 0;",
        // string literals and their escapes, and the other kind of user routine
        "\\", "\"a\"", "\"Buy = 1;\"", "\"}\"", "procedure",
    };
    std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
    std::uniform_int_distribution<int> length(1, 40);
    std::string text;
    const int n = length(random);
    for (int k = 0; k < n; ++k) text += tokens[pick(random)];
    return text;
}

}  // namespace zelvo::wizard::test
