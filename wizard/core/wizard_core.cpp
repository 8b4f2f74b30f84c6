#include "wizard/core/wizard_core.h"

#include <algorithm>

#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "wizard/core/colouring.h"
#include "wizard/core/formula_encoding.h"
#include "wizard/core/generation.h"
#include "wizard/core/project_file.h"
#include "wizard/core/read_settings.h"
#include "wizard/core/source_check.h"
#include "wizard/core/string_list.h"

namespace zelvo::wizard {

namespace {

// The effects of two steps run one after the other, as the window would have shown them in turn.
void append(AnswerUpdate& into, const AnswerUpdate& later) {
    RuleEffects& r = into.rules;
    r.changed = r.changed || later.rules.changed;
    if (later.rules.next) r.next = later.rules.next;
    r.hideTabsFrom = std::min(r.hideTabsFrom, later.rules.hideTabsFrom);
    if (later.rules.focus != Focus::none) r.focus = later.rules.focus;
    r.orderKindsRebuilt = r.orderKindsRebuilt || later.rules.orderKindsRebuilt;
    into.generationDropped = into.generationDropped || later.generationDropped;
}

// The source a project names, in the encoding it is written in, split and joined at its line
// ends; none with `error` set when it cannot be read.
std::optional<SourceText> readSource(const std::string& path, std::string& error) {
    std::string bytes;
    const platform::Outcome read = platform::readWholeFile(path, bytes);
    if (!read) {
        error = read.error;
        return std::nullopt;
    }
    SourceText source = decodeSource(bytes);
    source.text = joinLines(splitLines(source.text));
    return source;
}

// The item's text in the standard-interval list; empty for no item.
std::string standardIntervalText(int item) {
    if (item < 0 || item >= static_cast<int>(kStandardIntervals.size())) return {};
    return std::string(kStandardIntervals[static_cast<std::size_t>(item)].text);
}

}  // namespace

WizardCore::WizardCore() {
    // every page starts incomplete; the keyword lists came with lists_, its remove list built
    state_.pageComplete.fill(0);
    lists_.buildRemoveList();
}

AnswerUpdate WizardCore::apply(RuleOutcome outcome) {
    answers_ = std::move(outcome.pages.answers);
    state_.pageComplete = outcome.pages.complete;
    AnswerUpdate update{outcome.effects, false};
    if (update.rules.changed) update.generationDropped = markModified();
    return update;
}

AnswerUpdate WizardCore::choose(ChoiceAnswer Answers::*question, int item) {
    return apply(wizard::choose(pages(), question, item));
}

AnswerUpdate WizardCore::tick(BoxAnswer Answers::*question, CheckState state) {
    return apply(wizard::tick(pages(), question, state));
}

AnswerUpdate WizardCore::type(TextAnswer Answers::*question, std::string text) {
    return apply(wizard::type(pages(), question, std::move(text)));
}

AnswerUpdate WizardCore::typeNumber(NumberAnswer Answers::*question, std::string text, std::optional<double> value) {
    return apply(wizard::typeNumber(pages(), question, std::move(text), value));
}

AnswerUpdate WizardCore::setCount(CountAnswer Answers::*question, std::int32_t value) {
    return apply(wizard::setCount(pages(), question, value));
}

AnswerUpdate WizardCore::pressActivationBox() { return apply(wizard::pressActivationBox(pages())); }

AnswerUpdate WizardCore::showOrdersPage() { return apply(wizard::showOrdersPage(pages())); }

AnswerUpdate WizardCore::resetAnswers() { return apply(wizard::resetAnswers(pages())); }

bool WizardCore::markModified() {
    const bool first = state_.projectModified == 0;
    if (first) generated_.setText(std::string());
    state_.projectModified = 1;
    return first;
}

AnswerUpdate WizardCore::newProject() {
    lists_.buildRenameList(true);
    if (state_.sourceLines) state_.sourceLines->clear();
    clearDocuments();
    state_.resetProject();
    resetSettings(settings_);
    AnswerUpdate update = resetAnswers();
    state_.projectModified = 0;
    state_.generatedUnsaved = 0;
    return update;
}

void WizardCore::clearDocuments() {
    source_.setText(std::string());
    generated_.setText(std::string());
}

bool WizardCore::showAndCheckSource(const std::string& text) {
    source_.setText(text);
    colourEditor(source_, lists_);
    if (checkSource(source_, lists_)) {
        state_.sourceAccepted = 1;
        return true;
    }
    // the refused source stays on screen, but nothing of it remains in the project
    if (state_.sourceLines) state_.sourceLines->clear();
    state_.resetProject();
    state_.sourceAccepted = 0;
    state_.projectModified = 0;
    return false;
}

SourceLoad WizardCore::loadSource(const std::string& path) {
    SourceLoad load;
    state_.sourceLines.emplace();
    clearDocuments();

    // the file's text in the encoding it is written in, split at its line ends
    std::string bytes;
    const bool read = platform::readWholeFile(path, bytes).ok;
    const SourceText source = decodeSource(bytes);
    const std::vector<std::string> lines = read ? splitLines(source.text) : std::vector<std::string>();
    if (lines.empty()) return load;
    *state_.sourceLines = joinLines(lines);
    state_.sourceEncoding = source.encoding;
    state_.projectData.aflFile = path;
    if (!showAndCheckSource(*state_.sourceLines)) {
        load.outcome = SourceLoad::Outcome::refused;
        load.notes = lists_.foundCalls();
        return load;
    }
    load.outcome = SourceLoad::Outcome::accepted;
    load.answers.generationDropped = markModified();
    append(load.answers, apply(recheckNames(pages())));
    lists_.buildRenameList(true);
    return load;
}

ProjectOpen WizardCore::openProject(const std::string& path, const std::function<Answers()>& readStoredAnswers) {
    ProjectOpen open;
    const platform::IniFile file(path);
    const std::string_view section = kProjectSection;
    // a file of another kind changes nothing: the answers and the project's file stay as they
    // were, so a later save cannot write the reset answers over the project
    if (!isProjectFile(file, section)) return open;

    lists_.buildRenameList(true);
    generated_.setText(std::string());
    open.answers = resetAnswers();
    state_.projectData.projectFile = path;
    readProjectHeader(file, section, state_.projectData);
    const Answers storedAnswers = readStoredAnswers();
    append(open.answers, apply(putStoredAnswers(pages(), storedAnswers, file.readInt(section, kOrderKindKey, 0))));
    readPageFlags(file, section, state_.pageComplete);

    state_.sourceLines.emplace();
    SourceText source;
    if (!state_.projectData.aflFile.empty()) {
        std::optional<SourceText> read = readSource(state_.projectData.aflFile, open.error);
        if (!read) {
            // the record and the answers stay loaded
            open.outcome = ProjectOpen::Outcome::sourceUnread;
            return open;
        }
        source = std::move(*read);
    }
    *state_.sourceLines = std::move(source.text);
    state_.sourceEncoding = source.encoding;
    if (!showAndCheckSource(*state_.sourceLines)) {
        open.outcome = ProjectOpen::Outcome::refused;
        open.notes = lists_.foundCalls();
        return open;
    }

    // the answers were put in before the source was read: a name may not fit its encoding; then
    // the rules of the pages stored as complete tell which pages the answers really complete
    const WizardState::PageFlags storedFlags = state_.pageComplete;
    append(open.answers, apply(recheckNames(pages())));
    append(open.answers, apply(rerunCompletePages(pages(), storedFlags)));
    // the last page complete with every page before it: a page is reached only through them
    int last = kStartPage;
    while (last < kSummaryPage && state_.pageComplete[last] != 0 && state_.pageComplete[last + 1] != 0) ++last;
    open.lastPage = last;
    state_.projectModified = 0;
    state_.generatedUnsaved = 0;
    open.outcome = ProjectOpen::Outcome::opened;
    return open;
}

platform::Outcome WizardCore::saveProject(const std::string& path,
                                          const std::function<platform::Outcome()>& writeAnswers) {
    platform::IniFile file(path);
    const std::string_view section = kProjectSection;
    platform::Outcome written = writeProjectHeader(file, section, state_.projectData);
    if (written) written = writeAnswers();
    if (written) written = writePageFlags(file, section, state_.pageComplete);
    if (written) state_.projectData.projectFile = path;
    return written;
}

SummaryShown WizardCore::summarize(const std::function<std::string(double)>& formatNumber) {
    settings_ = readSettings(answers_);
    SummaryShown summary;
    summary.nodes = summaryNodes(settings_, standardIntervalText(answers_.standardInterval.value), formatNumber);
    bool pagesComplete = true;
    for (int page = kStartPage; page < kSummaryPage; ++page)
        pagesComplete = pagesComplete && state_.pageComplete[page] != 0;
    // an unknown answer would reach the formula's order calls as "BŁĄD"
    summary.generationOpen = pagesComplete && !holdsUnknownAnswer(summary.nodes);
    return summary;
}

GenerationShown WizardCore::generate(std::string_view date) {
    // the plot section goes in by the box as it is checked now, not by the settings
    Generation g = generateFormula(source_.text(), settings_, answers_.showSignals.checked(), date, lists_);
    generated_ = std::move(g.formula);
    state_.sourceLines = std::move(g.sourceLines);
    GenerationShown shown{g.succeeded(), std::move(g.notes)};
    if (!shown.succeeded) return shown;
    state_.projectModified = 0;
    state_.generatedUnsaved = 1;
    state_.autoSaved = 0;
    return shown;
}

platform::Outcome WizardCore::writeGeneratedFormula(const std::string& path) {
    // the generator's own text, never the editor's: no colour, CR LF as generated, in the encoding
    // the source was read in; written beside the target and renamed over it, so the host never
    // finds half a formula
    const std::optional<std::string> bytes = encodeText(generated_.text(), state_.sourceEncoding);
    // the names typed are checked against the encoding, so this stays a last guard
    if (!bytes) return platform::Outcome::failure(std::string(kUnwritableCharacters));
    platform::Outcome written = platform::replaceFileAtomically(path, *bytes, std::nullopt);
    if (written) state_.generatedUnsaved = 0;
    return written;
}

}  // namespace zelvo::wizard
