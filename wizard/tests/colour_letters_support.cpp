/*
 * Turns a coloured AflDocument into strings a test can compare in one assertion: both functions
 * walk positions 0 to length() and give exactly one character for each position.
 */
#include "wizard/tests/colour_letters.h"

#include <cctype>

namespace zelvo::wizard::test {

std::string colourLetters(const AflDocument& doc) {
    std::string letters;
    for (int p = 0; p < doc.length(); ++p) {
        char c = '?';
        switch (doc.colourAt(p)) {
            case colour::black: c = 'k'; break;
            case colour::green: c = 'g'; break;
            case colour::maroon: c = 'm'; break;
            case colour::blue: c = 'b'; break;
            case colour::red: c = 'r'; break;
            case colour::olive: c = 'o'; break;
            default: break;
        }
        // A bold position only changes the letter's case, so an unknown colour stays '?' even when
        // bold, because toupper leaves '?' as it is.
        letters += isBold(doc.styleAt(p)) ? static_cast<char>(std::toupper(c)) : c;
    }
    return letters;
}

std::string styleDigits(const AflDocument& doc) {
    std::string digits;
    // The style's integer value is added to '0', so regular gives '0' and bold with italic gives
    // '3'.
    for (int p = 0; p < doc.length(); ++p) digits += static_cast<char>('0' + static_cast<int>(doc.styleAt(p)));
    return digits;
}

}  // namespace zelvo::wizard::test
