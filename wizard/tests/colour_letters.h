#pragma once
// A document's colours written as one letter per character, so a test states a whole colour map
// in one string: k black, g green, m maroon, b blue, r red, o olive (capital when bold), ? other.
#include <string>

#include "wizard/core/afl_document.h"

namespace zelvo::wizard::test {

std::string colourLetters(const AflDocument& doc);

// The font style of every character as one digit (0 regular, 1 bold, 2 italic, 3 both).
std::string styleDigits(const AflDocument& doc);

}  // namespace zelvo::wizard::test
