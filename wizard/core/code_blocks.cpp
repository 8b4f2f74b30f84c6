/*
 * Builds the generated AFL pieces from the settings, then gives each text CR LF line breaks and
 * applies the rename list, so generated identifiers take their resolved values.
 */
#include "wizard/core/code_blocks.h"

#include "wizard/core/renames.h"
#include "wizard/core/string_list.h"
#include "wizard/core/wizard_lists.h"

namespace zelvo::wizard {

CodeBlocks makeBlocks(const AflSettings& settings, std::string_view date, const std::vector<RenamePair>& renames) {
    CodeBlocks blocks;
    blocks.header = makeHeader(settings, date);
    blocks.variables = makeVariables(settings);
    blocks.buy = makeBuy(settings);
    blocks.sell = makeSell(settings);
    blocks.plot = makePlot(settings);
    blocks.header += blocks.variables;
    // The variables block is not in this loop, so only its copy inside the header is renamed.
    for (std::string* text : {&blocks.header, &blocks.buy, &blocks.sell, &blocks.plot}) {
        *text = listText(*text);
        for (const auto& pair : renames) replaceWord(*text, pair.name, pair.value);
    }
    return blocks;
}

}  // namespace zelvo::wizard
