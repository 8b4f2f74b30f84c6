#pragma once
// Calls in the user's formula: cutting the calls of functions that would interfere with the
// generated code, and finding calls of the library's own functions.
#include <string_view>

#include "wizard/core/afl_document.h"

namespace zelvo::wizard {

class CallNotes;
class WizardLists;

// Cuts every call of `name` in code (outside comments and string literals): the name through the
// end of its statement (with the ';' and the blanks after it; brackets in string literals do not
// count). An occurrence counts as a call only when the first character after it that is neither
// whitespace nor inside a comment is '(' and the end of its statement can be found. Notes "   " + name with the number cut; returns that number. The text
// is set anew (its colours cleared) only when something was cut.
int removeCalls(AflDocument& doc, std::string_view name, CallNotes& notes);

// removeCalls for every name of the remove list, in list order; the total.
int removeAllCalls(AflDocument& doc, WizardLists& lists);

// Occurrences of the library's functions in code (the document must be coloured): one
// "   " + name line each in the found-calls list, by list order and then text order; their number.
int findPluginCalls(const AflDocument& doc, WizardLists& lists);

}  // namespace zelvo::wizard
