#pragma once
// The keys of a project file that are not answers: the identifier that tells a project from any
// other INI file, the source's path, the build number and the pages' complete flags. The answers
// themselves are the controls' keys, written between the build number and the page flags.
#include <string>
#include <string_view>

#include "platform/outcome.h"
#include "wizard/core/wizard_state.h"

namespace zelvo::platform {
class IniFile;
}

namespace zelvo::wizard {

// Every key of a project lies in this one section.
inline constexpr char kProjectSection[] = "DATA";
inline constexpr char kProjectIdKey[] = "EdytorAFL";
inline constexpr char kProjectId[] = "Projekt";
// The order kind's own key, read once more when the PEG box stored with it offers other kinds.
inline constexpr char kOrderKindKey[] = "rgOrders";

// The identifier is there, exactly (case counts).
bool isProjectFile(const platform::IniFile& file, std::string_view section);

// "EdytorAFL", "Filename" and "Build", in this order. Stops at the first write that failed and
// says why.
platform::Outcome writeProjectHeader(platform::IniFile& file, std::string_view section, const ProjectData& project);
// "Filename" into aflFile and "Build" into build (empty and 0 when missing).
void readProjectHeader(const platform::IniFile& file, std::string_view section, ProjectData& project);

// "panel0" to "panel5": the flags of pages 0 to 5 in decimal. Stops at the first failed write.
platform::Outcome writePageFlags(platform::IniFile& file, std::string_view section, const WizardState::PageFlags& flags);
// The six flags back (0 for a missing key); the entries after them are left alone.
void readPageFlags(const platform::IniFile& file, std::string_view section, WizardState::PageFlags& flags);

}  // namespace zelvo::wizard
