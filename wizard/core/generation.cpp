/*
 * Runs a whole generation. The source is coloured so the comment and string marks exist, and the
 * rename list is resolved from a fresh document holding the source and fed into the code blocks.
 * The remove list is adjusted, its calls are cut, and the text is coloured again before the notes
 * and the insertion point are computed. On success the sell and buy blocks go in at the insertion
 * point and the header at the top, and the result is coloured once more. Each step comes through
 * AnalysisSteps, so a test can swap it.
 */
#include "wizard/core/generation.h"

#include <algorithm>

#include "platform/ascii_text.h"
#include "wizard/core/call_search.h"
#include "wizard/core/colouring.h"
#include "wizard/core/insert_point.h"
#include "wizard/core/renames.h"
#include "wizard/core/string_list.h"
#include "wizard/core/wizard_lists.h"

namespace zelvo::wizard {

namespace {

constexpr std::string_view kPlotShapes = "PlotShapes";

// The source's own PlotShapes calls are cut exactly when the generator draws the signals itself.
void setPlotShapesRemoved(WizardLists& lists, bool removed) {
    auto& names = lists.buildRemoveList();
    const auto isPlotShapes = [](const std::string& n) { return platform::equalsIgnoreCase(n, kPlotShapes); };
    const bool present = std::any_of(names.begin(), names.end(), isPlotShapes);
    // Adding only when absent keeps duplicates out; removing drops every case-insensitive match.
    if (removed && !present) names.emplace_back(kPlotShapes);
    if (!removed) names.erase(std::remove_if(names.begin(), names.end(), isPlotShapes), names.end());
}

void noteCutCalls(const CallNotes& cut, NotesDocument& notes) {
    if (cut.empty()) return;
    notes.appendLine(
        "\r\nZ oryginalnego kodu usunięto wywołania następujących funkcji (liczba z prawej pokazuje liczbę wywołań)");
    for (const auto& e : cut.entries()) notes.appendLine(e.text + " x" + std::to_string(e.number));
    notes.appendLine("Funkcje te zostały usunięte z powodu wystąpienia potencjalnych kolizji z kodem dodanym przez edytor.");
}

// Warning functions anywhere in the formula, comments included.
void noteWarnings(const AflDocument& formula, WizardLists& lists, NotesDocument& notes) {
    // Clearing loses nothing: the notes from removeAllCalls were already written out by
    // noteCutCalls before this runs.
    auto& found = lists.callNotes();
    found.clear();
    for (const auto& name : lists.buildWarningList())
        if (formula.find(name, 0, formula.length(), true) >= 0) found.entry(name);
    if (found.empty()) return;
    notes.appendLine("\r\nW kodzie AFL wykryto następujące wywołania:");
    for (const auto& e : found.entries()) notes.appendLine(std::string(kNoteIndent) + e.text);
    notes.appendLine("Funkcje te mogą być potencjalnym źródłem błędnego działania kodu wynikowego.");
}

}  // namespace

const AnalysisSteps& fastAnalysis() {
    static constexpr AnalysisSteps steps{&colourEditor, &resolveRenames, &removeAllCalls, &findInsertPoint};
    return steps;
}

Generation generateFormula(std::string_view source, const AflSettings& settings, bool showChecked, std::string_view date,
                           WizardLists& lists, const AnalysisSteps& steps) {
    Generation g;
    // The generated text starts as the source behind an empty line.
    g.formula.setText("\r\n" + std::string(source));
    steps.colourEditor(g.formula, lists);
    lists.callNotes().clear();

    // Renames come from the source before any cut, so the blocks built next already use the
    // resolved names.
    steps.resolveRenames(AflDocument(std::string(source)), lists);
    g.blocks = makeBlocks(settings, date, lists.renameList());

    setPlotShapesRemoved(lists, settings.showSignals == 1);
    steps.removeAllCalls(g.formula, lists);
    // Cutting sets the text anew and clears its colours, so the comment and string marks the later
    // searches rely on are redone here.
    steps.colourEditor(g.formula, lists);
    g.sourceLines = listText(g.formula.text());
    noteCutCalls(lists.callNotes(), g.notes);
    noteWarnings(g.formula, lists, g.notes);

    g.insertPoint = steps.findInsertPoint(g.formula);
    // -1 means no Buy assignment was found, any other negative value no Sell; the formula keeps
    // the cut source.
    if (!g.succeeded()) {
        g.notes.appendLine(g.insertPoint == -1 ? "\r\nNie można odnaleźć definicji sygnału BUY!"
                                               : "\r\nNie można odnaleźć definicji sygnału SELL!");
        g.notes.appendLine("\r\nNie można wygenerować poprawnego kodu AFL.");
        return g;
    }
    g.notes.appendStyledLine("\r\nKod został wygenerowany.", FontStyle::bold, 10);
    g.notes.appendStyledLine("\r\nWynikowy AFL nie musi być optymalny z punktu widzenia obliczeniowego.", FontStyle::regular, 9);
    g.notes.appendStyledLine("\r\nUżytkownik powinien samodzielnie sprawdzić poprawność kodu!", FontStyle::bold, 10);

    // The buy section first, the sell section after it, both in front of the insertion point.
    std::string text = g.sourceLines;
    // The clamp keeps insert from throwing std::out_of_range when the point lies past the end of
    // the listed text.
    const std::size_t at = std::min(static_cast<std::size_t>(g.insertPoint), text.size());
    text.insert(at, g.blocks.sell);
    text.insert(at, g.blocks.buy);
    text.insert(0, g.blocks.header);
    g.sourceLines = listText(text);
    // The plot section is one more entry of the source lines.
    if (showChecked) g.sourceLines += g.blocks.plot + "\r\n";

    g.formula.setText(g.sourceLines);
    steps.colourEditor(g.formula, lists);
    return g;
}

}  // namespace zelvo::wizard
