#include "wizard/core/project_file.h"

#include "platform/ini_file.h"

namespace zelvo::wizard {
namespace {

constexpr char kSourceKey[] = "Filename";
constexpr char kBuildKey[] = "Build";

std::string pageKey(int page) { return "panel" + std::to_string(page); }

}  // namespace

bool isProjectFile(const platform::IniFile& file, std::string_view section) {
    return file.readString(section, kProjectIdKey, "") == kProjectId;
}

bool writeProjectHeader(platform::IniFile& file, std::string_view section, const ProjectData& project) {
    return file.writeString(section, kProjectIdKey, kProjectId) &&
           file.writeString(section, kSourceKey, project.aflFile) && file.writeInt(section, kBuildKey, project.build);
}

void readProjectHeader(const platform::IniFile& file, std::string_view section, ProjectData& project) {
    project.aflFile = file.readString(section, kSourceKey, "");
    project.build = file.readInt(section, kBuildKey, 0);
}

bool writePageFlags(platform::IniFile& file, std::string_view section, const WizardState::PageFlags& flags) {
    for (int page = kStartPage; page <= kSummaryPage; ++page)
        if (!file.writeInt(section, pageKey(page), flags[static_cast<std::size_t>(page)])) return false;
    return true;
}

void readPageFlags(const platform::IniFile& file, std::string_view section, WizardState::PageFlags& flags) {
    for (int page = kStartPage; page <= kSummaryPage; ++page)
        flags[static_cast<std::size_t>(page)] = file.readInt(section, pageKey(page), 0);
}

}  // namespace zelvo::wizard
