#pragma once
// The pieces of AFL the generator wraps around the user's formula: a header with the one-time
// start of the library, the generator's variables, the buy and sell sections and the optional
// plot section. The generated text is the program's output format, so every template is kept
// byte for byte (UTF-8, CR LF), its wording included.
#include <string>
#include <string_view>
#include <vector>

#include "wizard/core/afl_settings.h"

namespace zelvo::wizard {

struct RenamePair;

struct CodeBlocks {
    std::string header;  // after makeBlocks: header and variables
    std::string variables;
    std::string buy;
    std::string sell;
    std::string plot;
};

// `date` is today's date as the user writes it (the window formats it).
std::string makeHeader(const AflSettings& settings, std::string_view date);
std::string makeVariables(const AflSettings& settings);
// The limit argument of the order calls, or the definition of getLimit when the limit is
// computed (the text then contains "function").
std::string makeGetLimit(const AflSettings& settings);
// The activation argument, or the definition of getLimAkt.
std::string makeGetLimAkt(const AflSettings& settings);
std::string makeBuy(const AflSettings& settings);
std::string makeSell(const AflSettings& settings);
std::string makePlot(const AflSettings& settings);

// Builds every block, joins the variables to the header, and in the header, buy, sell and plot
// texts replaces each generated name by its value, in list order (also when the value is the
// name, which gives the names the list's letter case). The texts come back with CR LF line
// breaks and one line break at the end.
CodeBlocks makeBlocks(const AflSettings& settings, std::string_view date, const std::vector<RenamePair>& renames);

}  // namespace zelvo::wizard
