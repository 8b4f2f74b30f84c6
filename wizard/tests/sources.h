#pragma once
// Source formulas the tests load, and the notes a refused source is shown with.
#include <string>
#include <vector>

namespace zelvo::wizard::test {

// Accepted: defines Buy and Sell, calls nothing of the library.
inline constexpr char kPlainSource[] = "// Średnie\r\nBuy = Cross(C, MA(C, 5));\r\nSell = Cross(MA(C, 5), C);\r\n";

// The notes of a refusal around the lines between its heading and its closing lines.
inline std::vector<std::string> refusalNotes(std::vector<std::string> middle) {
    std::vector<std::string> notes = {"", "W oryginalnum kodzie AFL znaleziono wywołania następujących funkcji plugina:"};
    notes.insert(notes.end(), middle.begin(), middle.end());
    notes.insert(notes.end(), {"", "Należy usunąć wszelkie odwołania do funkcji plugina", "",
                               "Skrypt AFL nie może być redagowany za pomocą tego edytora!"});
    return notes;
}

}  // namespace zelvo::wizard::test
