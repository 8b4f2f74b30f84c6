// The keys of a project that are not answers, and the charting host's folder as its registry
// entry gives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ini_file.h"
#include "platform/registry.h"
#include "testsupport/temp_dir.h"
#include "wizard/core/host_folder.h"
#include "wizard/core/project_file.h"
#include "wizard/tests/test_files.h"

namespace zelvo::wizard {
namespace {

namespace fs = std::filesystem;

TEST(ProjectFile, HeaderAndPageFlagsAreWrittenInTheirOrderAndReadBack) {
    // Header keys come first, then the answers, then the page flags.
    const fs::path path = zelvo::test::workDir() / "strategia.afp";
    platform::IniFile file(path);
    ProjectData project{"/home/jan/formuły/średnie.afl", "", -7};
    // Only the first six flags are written as panel0 to panel5; the 9s at the end never reach the
    // file.
    WizardState::PageFlags flags{1, 1, 0, 1, 0, 0, 9, 9, 9, 9};
    ASSERT_TRUE(writeProjectHeader(file, kProjectSection, project));
    // the answers' keys come between, in the order they are written
    ASSERT_TRUE(file.writeString(kProjectSection, "leAFL", "x"));
    ASSERT_TRUE(writePageFlags(file, kProjectSection, flags));
    EXPECT_EQ(test::readFile(path),
              "[DATA]\nEdytorAFL=Projekt\nFilename=/home/jan/formuły/średnie.afl\nBuild=-7\nleAFL=x\n"
              "panel0=1\npanel1=1\npanel2=0\npanel3=1\npanel4=0\npanel5=0\n");

    // The project file's path is not written, so reading it back leaves projectFile empty.
    ProjectData read;
    readProjectHeader(file, kProjectSection, read);
    EXPECT_EQ(read.aflFile, project.aflFile);
    EXPECT_EQ(read.build, -7);
    EXPECT_TRUE(read.projectFile.empty());
    WizardState::PageFlags back{};
    // Filling `back` with 5 shows what reading leaves alone: the six flags come from the file, and
    // the last four keep their 5.
    back.fill(5);
    readPageFlags(file, kProjectSection, back);
    EXPECT_EQ(back, (WizardState::PageFlags{1, 1, 0, 1, 0, 0, 5, 5, 5, 5}));
}

TEST(ProjectFile, ASecondSaveOverwritesItsKeysInPlaceAndKeepsEveryOther) {
    const fs::path path = zelvo::test::workDir() / "stary.afp";
    // This file has CRLF line ends, a foreign key before Filename and a second section.
    std::ofstream(path, std::ios::binary) << "[DATA]\r\nwlasny=1\r\nFilename=a.afl\r\n[INNE]\r\nx=2\r\n";
    platform::IniFile file(path);
    ASSERT_TRUE(writeProjectHeader(file, kProjectSection, ProjectData{"b.afl", "", 3}));
    // Filename is rewritten where it stood. The two new keys go after the last key of DATA and
    // before [INNE]. wlasny, [INNE] and the CRLF endings stay as they were.
    EXPECT_EQ(test::readFile(path), "[DATA]\r\nwlasny=1\r\nFilename=b.afl\r\nEdytorAFL=Projekt\r\nBuild=3\r\n[INNE]\r\nx=2\r\n");
}

TEST(ProjectFile, OnlyTheExactIdentifierMakesAProject) {
    // The value must equal Projekt exactly, with no other case and no suffix. Section and key
    // names match in any case, and spaces around the value are ignored.
    const struct {
        const char* content;
        bool project;
    } cases[] = {
        {"[DATA]\nEdytorAFL=Projekt\n", true},
        {"[data]\nedytorafl = Projekt \n", true},  // keys and sections as INI files match them
        {"[DATA]\nEdytorAFL=projekt\n", false},
        {"[DATA]\nEdytorAFL=Projekt2\n", false},
        {"[INNE]\nEdytorAFL=Projekt\n", false},
        {"", false},
        {"Buy = C > O;\n", false},
    };
    const fs::path path = zelvo::test::workDir() / "plik.afp";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        std::ofstream(path, std::ios::binary) << c.content;
        EXPECT_EQ(isProjectFile(platform::IniFile(path), kProjectSection), c.project);
    }
    // A file that does not exist is no project either.
    EXPECT_FALSE(isProjectFile(platform::IniFile(zelvo::test::workDir() / "brak.afp"), kProjectSection));
}

// One write fails because its folder is missing, the other because a directory stands at the path.
// Both return an Outcome that tests false and carries a non-empty reason.
TEST(ProjectFile, AWriteThatFailsIsReportedWithItsReason) {
    WizardState::PageFlags flags{};
    platform::IniFile missingFolder(zelvo::test::workDir() / "brak" / "projekt.afp");
    const platform::Outcome missing = writeProjectHeader(missingFolder, kProjectSection, ProjectData{});
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error.empty());
    EXPECT_FALSE(writePageFlags(missingFolder, kProjectSection, flags));

    const fs::path folder = zelvo::test::workDir() / "katalog.afp";
    fs::create_directory(folder);
    platform::IniFile folderInPlace(folder);
    const platform::Outcome inPlace = writeProjectHeader(folderInPlace, kProjectSection, ProjectData{});
    EXPECT_FALSE(inPlace);
    EXPECT_FALSE(inPlace.error.empty());
    // The directory in the way is left as it was, not replaced by a file.
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST(HostFolder, TheHostsOwnEntryOrNothing) {
    platform::Registry registry;
    // With no entry the folder is empty, and hostFormulasFolder then yields only the suffix
    // "/Formulas/Custom".
    EXPECT_EQ(readHostFolder(registry), "");
    EXPECT_EQ(hostFormulasFolder(readHostFolder(registry)), "/Formulas/Custom");
    ASSERT_TRUE(registry.createKey(kHostKey));
    // Creating the key without its value still reads as no folder.
    EXPECT_EQ(readHostFolder(registry), "");
    // no limit of the old 260-byte buffer: a longer folder is a folder all the same
    const std::string longFolder = "/home/jan/" + std::string(300, 'x') + "/AmiBroker";
    for (const std::string& folder : {std::string("/opt/AmiBroker"), std::string("/home/jan/Mój Broker"), longFolder}) {
        // The value is written through a lowercase spelling of the key and value names, and
        // readHostFolder still returns it.
        ASSERT_TRUE(registry.setString("hkcu\\software\\tjp\\broker\\defaults", "lastgoodpath", folder));
        EXPECT_EQ(readHostFolder(registry), folder);
        EXPECT_EQ(hostFormulasFolder(readHostFolder(registry)), folder + "/Formulas/Custom");
    }
    // Deleting the value takes the folder back to empty.
    ASSERT_TRUE(registry.deleteValue(kHostKey, kHostFolderValue));
    EXPECT_EQ(readHostFolder(registry), "");
}

}  // namespace
}  // namespace zelvo::wizard
