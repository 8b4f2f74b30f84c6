// The wizard's reading and analysis of a source formula of any bytes: the text written back in the
// encoding it was read in gives the file's bytes again, and the check of the source and the whole
// generation (colouring, cutting calls, the insertion point) agree with the step-by-step oracle.
#include <string>

#include "fuzz/fuzz_support.h"
#include "wizard/core/colouring.h"
#include "wizard/core/formula_encoding.h"
#include "wizard/core/generation.h"
#include "wizard/core/source_check.h"
#include "wizard/core/string_list.h"
#include "wizard/core/wizard_lists.h"
#include "wizard/tests/literal_analysis.h"

using namespace zelvo::wizard;

namespace {

const AnalysisSteps kOracle{&literal::colourEditor, &literal::resolveRenames, &literal::removeAllCalls,
                            &literal::findInsertPoint};

bool sameLook(const AflDocument& a, const AflDocument& b) {
    if (a.text() != b.text() || a.colours() != b.colours()) return false;
    for (int p = 0; p < a.length(); ++p)
        if (a.styleAt(p) != b.styleAt(p)) return false;
    return true;
}

// The regions the cuts keep are what the colouring shows: comments green, strings marked.
bool regionsAreColoured(const AflDocument& coloured) {
    const TextRegions regions = findRegions(coloured.text());
    for (int p = 0; p < coloured.length(); ++p) {
        const auto at = static_cast<std::size_t>(p);
        if (regions.insideComment(at) != (coloured.colourAt(p) == colour::green)) return false;
        if (regions.insideString(at) != coloured.insideString(p)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zelvo::fuzz::FuzzInput input(data, size);
    const std::uint8_t options = input.byte();
    const std::string_view bytes = input.rest();

    const SourceText source = decodeSource(bytes);
    FUZZ_CHECK(encodeText(source.text, source.encoding) == std::string(bytes));
    // the source's lines, as the window keeps them
    const std::string lines = joinLines(splitLines(source.text));

    // the check of a loaded source
    WizardLists ourLists, oracleLists;
    AflDocument ours(lines), oracle(lines);
    colourEditor(ours, ourLists);
    literal::colourEditor(oracle, oracleLists);
    FUZZ_CHECK(sameLook(ours, oracle));
    FUZZ_CHECK(regionsAreColoured(ours));
    const bool accepted = checkSource(ours, ourLists);
    FUZZ_CHECK(accepted == (literal::findPluginCalls(oracle, oracleLists) == 0));

    // the generation, with answers that change what is cut and what is written
    AflSettings settings;
    settings.showSignals = options & 1;
    settings.withComments = (options >> 1) & 1;
    settings.orderKind = (options >> 2) & 1 ? 2 : 0;
    const bool showChecked = ((options >> 3) & 1) != 0;
    WizardLists productLists, stepLists;
    const Generation product = generateFormula(lines, settings, showChecked, "d", productLists);
    const Generation steps = generateFormula(lines, settings, showChecked, "d", stepLists, kOracle);
    FUZZ_CHECK(product.insertPoint == steps.insertPoint);
    FUZZ_CHECK(sameLook(product.formula, steps.formula));
    FUZZ_CHECK(product.sourceLines == steps.sourceLines);
    FUZZ_CHECK(product.notes.text() == steps.notes.text());
    FUZZ_CHECK(product.insertPoint >= -2 && product.insertPoint <= static_cast<int>(product.sourceLines.size()));
    FUZZ_CHECK(regionsAreColoured(product.formula));
    // nothing the generator adds needs another encoding than the source's
    FUZZ_CHECK(fitsEncoding(product.formula.text(), source.encoding));
    return 0;
}
