#pragma once
// The wizard without its window: the answers and the pages' flags, the loaded source, the
// generated formula, the project record and the name lists, and the steps that change them
// (an answer, a new project, loading a source, opening and saving a project, the summary and the
// generation). Each step answers what the window must show; the window shows it and asks the
// user, nothing more.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/outcome.h"
#include "wizard/core/afl_document.h"
#include "wizard/core/afl_settings.h"
#include "wizard/core/answers.h"
#include "wizard/core/notes_document.h"
#include "wizard/core/page_rules.h"
#include "wizard/core/summary.h"
#include "wizard/core/wizard_lists.h"
#include "wizard/core/wizard_state.h"

namespace zelvo::wizard {

// What the window shows anew after the answers changed.
struct AnswerUpdate {
    RuleEffects rules;
    // the project became modified just now: the generated formula is dropped and can be generated
    // again, but not saved
    bool generationDropped = false;
};

struct SourceLoad {
    enum class Outcome {
        unread,    // nothing could be read: the path turns red
        refused,   // the source calls the library: shown, with the notes that say where
        accepted,  // shown, and the wizard leads on from it
    };
    Outcome outcome = Outcome::unread;
    // a refusal's notes, line by line
    std::vector<std::string> notes;
    // an accepted source: the project modified, the names checked against its encoding
    AnswerUpdate answers;
};

struct ProjectOpen {
    enum class Outcome {
        notAProject,   // nothing changed
        sourceUnread,  // the record and the answers are loaded; `error` says why the source is not
        refused,       // the source calls the library (as when loaded on page 0)
        opened,
    };
    Outcome outcome = Outcome::notAProject;
    std::string error;
    std::vector<std::string> notes;  // a refusal's notes
    AnswerUpdate answers;
    // opened: the last page the answers complete together with every page before it
    int lastPage = kStartPage;
};

struct SummaryShown {
    std::vector<SummaryNode> nodes;
    // every page before the summary complete and no answer unknown
    bool generationOpen = false;
};

struct GenerationShown {
    bool succeeded = false;
    NotesDocument notes;
};

class WizardCore {
public:
    WizardCore();

    const WizardState& state() const { return state_; }
    const Answers& answers() const { return answers_; }
    const AflSettings& settings() const { return settings_; }
    // The source and the generated formula, as the generator reads and writes them.
    const AflDocument& source() const { return source_; }
    const AflDocument& generated() const { return generated_; }

    // The user's answers (see page_rules.h).
    AnswerUpdate choose(ChoiceAnswer Answers::*question, int item);
    AnswerUpdate tick(BoxAnswer Answers::*question, CheckState state);
    AnswerUpdate type(TextAnswer Answers::*question, std::string text);
    AnswerUpdate typeNumber(NumberAnswer Answers::*question, std::string text, std::optional<double> value);
    AnswerUpdate setCount(CountAnswer Answers::*question, std::int32_t value);
    AnswerUpdate pressActivationBox();
    AnswerUpdate showOrdersPage();
    AnswerUpdate resetAnswers();

    // An answer or a source changed the project; true when it was not modified before, so the
    // generated formula no longer matches the answers and is dropped.
    bool markModified();
    // The project was written to its file, or is as its file holds it.
    void markSaved() { state_.projectModified = 0; }
    // Next or a tab left `page`, complete or not.
    void setPageComplete(int page, bool complete) { state_.pageComplete[page] = complete ? 1 : 0; }
    void setProgramFolder(std::string folder) { state_.programFolder = std::move(folder); }

    // No source, no generated formula, every answer reset, nothing changed.
    AnswerUpdate newProject();

    // A source file is chosen: nothing is loaded or generated until it is read.
    void clearDocuments();
    // Reads the source at `path` in its encoding, colours it and checks it. Not to be called with
    // an empty path.
    SourceLoad loadSource(const std::string& path);

    // Opens the project at `path`: checks its identifier, resets the answers, puts in the stored
    // answers `readStoredAnswers` gives (the answers' own keys of the file), reads the page flags
    // and the source, and runs the rules of the pages stored as complete.
    ProjectOpen openProject(const std::string& path, const std::function<Answers()>& readStoredAnswers);
    // Writes the project's own keys around the answers `writeAnswers` writes; the project keeps
    // `path` as its file only when every write succeeded. The first failure ends the save.
    platform::Outcome saveProject(const std::string& path, const std::function<platform::Outcome()>& writeAnswers);

    // The summary of the answers as the generator will read them; numbers as `formatNumber` writes
    // them for the user.
    SummaryShown summarize(const std::function<std::string(double)>& formatNumber);
    // Generates the trading formula from the source and the settings of the last summary. `date`:
    // today as the user writes dates.
    GenerationShown generate(std::string_view date);
    // Writes the generated formula to `path` in the source's encoding, replacing the file whole.
    platform::Outcome writeGeneratedFormula(const std::string& path);
    // The project saved by itself after the formula: once per generation.
    void markAutoSaved() { state_.autoSaved = 1; }

private:
    AnswerUpdate apply(RuleOutcome outcome);
    PageState pages() const { return {answers_, state_.pageComplete, state_.sourceEncoding}; }
    // Shows `text` as the source, coloured, and checks it; a refusal drops it from the project.
    bool showAndCheckSource(const std::string& text);

    WizardState state_;
    Answers answers_;
    AflSettings settings_;
    WizardLists lists_;
    AflDocument source_;
    AflDocument generated_;
};

}  // namespace zelvo::wizard
