#pragma once
// The wizard's main job: the user's formula and the answers in, a formula that trades through the
// library out, with the notes the user is shown. The window shows the result; nothing here needs
// a widget.
#include <string>
#include <string_view>

#include "wizard/core/afl_document.h"
#include "wizard/core/afl_settings.h"
#include "wizard/core/code_blocks.h"
#include "wizard/core/notes_document.h"

namespace zelvo::wizard {

class WizardLists;

// The colouring and analysis a generation runs. The product runs the fast versions; a test runs
// the step-by-step ones through the same pipeline to compare.
struct AnalysisSteps {
    void (*colourEditor)(AflDocument&, WizardLists&);
    void (*resolveRenames)(const AflDocument&, WizardLists&);
    int (*removeAllCalls)(AflDocument&, WizardLists&);
    int (*findInsertPoint)(const AflDocument&);
};
const AnalysisSteps& fastAnalysis();

struct Generation {
    // Where the buy and sell sections went in; -1 no Buy assignment, -2 no Sell assignment.
    int insertPoint = -1;
    bool succeeded() const { return insertPoint >= 0; }
    // The generated formula, coloured; after a failure the source with the cut calls.
    AflDocument formula;
    // The text of the wizard's source lines after the run.
    std::string sourceLines;
    NotesDocument notes;
    CodeBlocks blocks;
};

// `source`: the text of the source editor. `showChecked`: whether the "show signals" box is
// checked at the click (the plot section goes in by it, not by the settings). `date`: today's date
// as the user writes it. Uses and updates the rename, remove and warning lists and the call notes.
Generation generateFormula(std::string_view source, const AflSettings& settings, bool showChecked, std::string_view date,
                           WizardLists& lists, const AnalysisSteps& steps = fastAnalysis());

}  // namespace zelvo::wizard
