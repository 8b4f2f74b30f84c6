#pragma once
// Where the generated buy and sell sections go: after the user's last Buy and Sell assignments in
// code (outside comments and string literals), out of the brace block or user routine (function or
// procedure) that holds them.
#include <string>
#include <string_view>
#include <vector>

#include "wizard/core/afl_document.h"

namespace zelvo::wizard {

// An outermost brace block and the first whole-word occurrence of the examined word in it.
struct BraceBlock {
    int wordPos = 0;
    int openPos = 0;
    int closePos = 0;
};

// A user routine, a function or a procedure: its name and its body's braces.
struct UserFunction {
    std::string name;
    int openPos = 0;
    int closePos = 0;
    int assignsWord = 0;  // the body assigns the word being examined
};

// The outermost brace blocks from `from` on whose first occurrence of `word` that is no part of a
// string literal lies outside comments.
std::vector<BraceBlock> findBraceBlocks(const AflDocument& doc, std::string_view word, int from);

// Every "function" and "procedure" keyword in code, in text order, with the name before its '('
// and its body; the search ends at a keyword with no '(' after it.
std::vector<UserFunction> findUserFunctions(const AflDocument& doc);

// The position of the last assignment of `word` in code, or -1; marks the functions
// whose body holds a plain assignment of it.
int lastAssignment(const AflDocument& doc, std::string_view word, std::vector<UserFunction>& functions);

// The name of the first function whose body opens at `position`; empty when none.
std::string functionAt(const std::vector<UserFunction>& functions, int position);

// The ';' ending the last call of the function in code, or its closing bracket; -1.
int lastCallEnd(const AflDocument& doc, std::string_view name);

// The position in front of which the generated sections go; -1 without a Buy assignment, -2
// without a Sell assignment. The document must be coloured.
int findInsertPoint(const AflDocument& doc);

}  // namespace zelvo::wizard
