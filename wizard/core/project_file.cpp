/*
 * Reads and writes the project keys that are not answers, all in one INI section: the identifier
 * test, a header of identifier, source path and build number, and one decimal flag per page under
 * "panel" plus the page number. The writers chain through platform::Outcome, so the first failed
 * write ends the sequence and its outcome is what the caller gets. The readers fall back to an
 * empty text or 0 for a missing key and report nothing.
 */
#include "wizard/core/project_file.h"

#include "platform/ini_file.h"

namespace zelvo::wizard {
namespace {

constexpr char kSourceKey[] = "Filename";
constexpr char kBuildKey[] = "Build";

// The page number follows the prefix in decimal with no padding, so page 3 gives "panel3".
std::string pageKey(int page) { return "panel" + std::to_string(page); }

}  // namespace

bool isProjectFile(const platform::IniFile& file, std::string_view section) {
    // A missing key reads back as the empty default, which does not equal kProjectId, so such a
    // file counts as no project.
    return file.readString(section, kProjectIdKey, "") == kProjectId;
}

platform::Outcome writeProjectHeader(platform::IniFile& file, std::string_view section,
                                     const ProjectData& project) {
    platform::Outcome written = file.writeString(section, kProjectIdKey, kProjectId);
    // Each later write runs only while the ones before it succeeded, so the outcome of the first
    // failure is returned unchanged.
    if (written) written = file.writeString(section, kSourceKey, project.aflFile);
    if (written) written = file.writeInt(section, kBuildKey, project.build);
    return written;
}

void readProjectHeader(const platform::IniFile& file, std::string_view section, ProjectData& project) {
    project.aflFile = file.readString(section, kSourceKey, "");
    project.build = file.readInt(section, kBuildKey, 0);
}

platform::Outcome writePageFlags(platform::IniFile& file, std::string_view section,
                                 const WizardState::PageFlags& flags) {
    // The flags are indexed by the page number itself, so `flags` must hold an entry for every
    // page up to kSummaryPage.
    for (int page = kStartPage; page <= kSummaryPage; ++page) {
        platform::Outcome written = file.writeInt(section, pageKey(page), flags[static_cast<std::size_t>(page)]);
        if (!written) return written;
    }
    // The loop only ends here when no write failed.
    return {};
}

void readPageFlags(const platform::IniFile& file, std::string_view section, WizardState::PageFlags& flags) {
    for (int page = kStartPage; page <= kSummaryPage; ++page)
        flags[static_cast<std::size_t>(page)] = file.readInt(section, pageKey(page), 0);
}

}  // namespace zelvo::wizard
