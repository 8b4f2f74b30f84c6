#pragma once
// What the wizard knows beside its answers: which pages are complete, whether the answers or a
// generated formula are still unsaved, the loaded source, and the project record.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "wizard/core/formula_encoding.h"

namespace zelvo::wizard {

// The six pages of the wizard, numbered as the page flags are.
inline constexpr int kStartPage = 0;
inline constexpr int kSummaryPage = 5;

struct ProjectData {
    std::string aflFile;      // the source formula's path
    std::string projectFile;  // empty while the project has never been saved or opened
    std::int32_t build = 0;   // kept as read, 0 for a new project
};

struct WizardState {
    // Entries 0 to 5 are the pages' complete flags (nonzero: complete); 6 to 9 are never used.
    using PageFlags = std::array<std::int32_t, 10>;
    PageFlags pageComplete{};
    int projectModified = 0;   // an answer changed since the last save, open, refusal or generation
    int generatedUnsaved = 0;  // a generated formula was neither saved nor exported
    int autoSaved = 0;         // the project was saved by itself after the last generation
    int sourceAccepted = 0;    // the last checked source was accepted
    // The loaded source; absent until the first load or open, afterwards only cleared.
    std::optional<std::string> sourceLines;
    // What the source was read as: what is generated from it is written in it too.
    TextEncoding sourceEncoding = TextEncoding::windows1250;
    std::string programFolder;  // the current folder when the window was first shown
    ProjectData projectData;

    // Empties both paths and the build number and clears every page's flag.
    void resetProject();
    // Closing asks about saving only once a source exists and an answer or a generated formula
    // is unsaved.
    bool closingAsks() const;
};

}  // namespace zelvo::wizard
