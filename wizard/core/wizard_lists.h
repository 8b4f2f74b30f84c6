#pragma once
// The one owner of the wizard's name lists: the keyword table and the lists derived from it, the
// generated identifiers and their current names, and the notes of the last search. Whoever owns
// this object (the main window, a test) releases them all with it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wizard/core/call_notes.h"

namespace zelvo::wizard {

// A generated identifier: its name in the templates and the name it gets in the formula.
struct RenamePair {
    std::string name;
    std::string value;
};

class WizardLists {
public:
    // Makes the keyword table and the list of functions to cut, as the main window does at start.
    WizardLists();

    const std::vector<std::string>& keywordTable() const { return keywordTable_; }

    // Functions whose calls are cut from the source; the pipeline adds and drops "PlotShapes".
    std::vector<std::string>& buildRemoveList();
    // The library's functions: a formula calling any of them cannot be wrapped again.
    const std::vector<std::string>& buildPluginList();
    // Functions only reported after a generation.
    const std::vector<std::string>& buildWarningList();
    // Makes the list when missing; `fill` puts back the 19 pairs name=name.
    std::vector<RenamePair>& buildRenameList(bool fill);
    const std::vector<RenamePair>& renameList() const { return renameList_; }

    CallNotes& callNotes() { return callNotes_; }
    std::vector<std::string>& foundCalls() { return foundCalls_; }

private:
    std::vector<std::string> keywordTable_;
    std::vector<std::string> removeList_;
    std::optional<std::vector<std::string>> pluginList_;
    std::optional<std::vector<std::string>> warningList_;
    std::vector<RenamePair> renameList_;
    CallNotes callNotes_;
    std::vector<std::string> foundCalls_;
};

}  // namespace zelvo::wizard
