#pragma once
// The colouring and analysis written step by step as the searches on the editor they describe:
// slow (a search of the whole text per keyword, the text set anew and its comments recoloured
// after every cut), and the oracle the product's versions must agree with.
#include <string>
#include <string_view>
#include <vector>

#include "wizard/core/afl_document.h"
#include "wizard/core/insert_point.h"

namespace zelvo::wizard {
class CallNotes;
class WizardLists;
}  // namespace zelvo::wizard

namespace zelvo::wizard::literal {

// Comments green and italic, string literals maroon and marked, found by searching on from each one.
void colourCommentsAndStrings(AflDocument& doc);
void colourWord(AflDocument& doc, std::string_view word, Rgb colour, FontStyle style);
void colourEditor(AflDocument& doc, WizardLists& lists);

// Brackets in the string literals of `strings` (when given) do not count.
int statementEnd(const std::string& text, int startIndex, char open, const AflDocument* strings = nullptr);
int removeCalls(AflDocument& doc, const std::string& name, CallNotes& notes);
int removeAllCalls(AflDocument& doc, WizardLists& lists);
int findPluginCalls(const AflDocument& doc, WizardLists& lists);
void resolveRenames(const AflDocument& source, WizardLists& lists);

int lastOutside(const AflDocument& doc, const std::string& word);
int firstCharOutside(const AflDocument& doc, int from, int to, char c);
int matchingBracket(const AflDocument& doc, int from, int to, char open);
std::vector<BraceBlock> findBraceBlocks(const AflDocument& doc, const std::string& word, int from);
std::vector<UserFunction> findUserFunctions(const AflDocument& doc);
int lastAssignment(const AflDocument& doc, const std::string& word, std::vector<UserFunction>& functions);
int lastCallEnd(const AflDocument& doc, const std::string& name);
int findInsertPoint(const AflDocument& doc);

}  // namespace zelvo::wizard::literal
