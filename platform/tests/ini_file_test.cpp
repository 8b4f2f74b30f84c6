/*
 * Tests IniFile. Reads are checked with LF and CR LF line ends: names match without regard to
 * case, values are trimmed unless quoted, and integers are a sign plus leading digits. Writes are
 * checked to change only their own line and keep the file's line ends. They also put new keys and
 * sections in place, and to place bare file names in the config folder. The tests then cover
 * values that hold line breaks or NULs, failed writes that leave no file, and writes that leave no
 * scratch files behind. slurp and put use binary streams, so CR bytes reach and leave the disk
 * unchanged.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

#include "testsupport/temp_dir.h"

namespace zelvo::platform {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Puts a CR before every LF. The sample has no CR of its own, so this gives clean CR LF line ends.
std::string withCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Covers a comment, a key before any section, padded keys and values, a quoted value, an empty
// value, malformed numbers, and a section header with blanks inside its brackets.
const std::string kSample =
    "; settings of the panel\n"
    "stray=before any section\n"
    "[DATA]\n"
    "Name = Some Value  \n"
    "  Spaced Key   =   x y  \n"
    "Quoted=\"  kept inside  \"\n"
    "Empty=\n"
    "; Commented=1\n"
    "Num1=42\n"
    "Num2=  -17\n"
    "Num3=+8\n"
    "Num4=12abc\n"
    "Num5=abc\n"
    "Num6=-\n"
    "Num7=4294967295\n"
    "\n"
    "[ Other ]\n"
    "Name=other\n";

// The same reading whatever the line ends of the file.
class IniReadTest : public ::testing::TestWithParam<bool> {
protected:
    // The parameter picks the line ends of the freshly written sample: false keeps LF, true gives
    // CR LF.
    void SetUp() override {
        path_ = zelvo::test::workDir() / "sample.ini";
        put(path_, GetParam() ? withCrLf(kSample) : kSample);
    }
    fs::path path_;
};

TEST_P(IniReadTest, StringsMatchWithoutCaseAndAreTrimmed) {
    IniFile ini(path_);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // Section and key both match without case. A commented line yields neither its bare key nor
    // the key with its semicolon. " Other " is found as "other".
    const Case cases[] = {
        {"DATA", "Name", "Some Value"},
        {"data", "NAME", "Some Value"},
        {"DaTa", "spaced key", "x y"},
        {"DATA", "Quoted", "  kept inside  "},
        {"DATA", "Empty", ""},
        {"DATA", "Missing", "<default>"},
        {"DATA", "Commented", "<default>"},
        {"DATA", "; Commented", "<default>"},
        {"Nowhere", "Name", "<default>"},
        {"other", "name", "other"},
        {"DATA", "stray", "<default>"},  // lines before the first section belong to none
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "<default>"), c.expected) << c.section << "/" << c.key;
}

TEST_P(IniReadTest, IntegersAreASignAndTheLeadingDigits) {
    IniFile ini(path_);
    struct Case {
        const char* key;
        int expected;
    };
    // Num4 stops at the first non-digit, giving 12. Num5 and Num6 have no digit and give 0, not
    // the default. Only an empty or missing value gives the default 5.
    const Case cases[] = {
        {"Num1", 42}, {"Num2", -17}, {"Num3", 8},   {"Num4", 12},  {"Num5", 0}, {"Num6", 0},
        {"Num7", -1},  // wraps like the 32-bit value it stands for
        {"Name", 0},   // present but no number
        {"Empty", 5},  // present but empty: the default
        {"Missing", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(ini.readInt("data", c.key, 5), c.expected) << c.key;
}

// Names the instances Lf and CrLf, so a failure shows which line ends were read.
INSTANTIATE_TEST_SUITE_P(LineEnds, IniReadTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CrLf" : "Lf"; });

TEST(IniFileTest, MissingFileGivesDefaults) {
    IniFile ini(zelvo::test::workDir() / "none.ini");
    EXPECT_EQ(ini.readString("DATA", "a", "dflt"), "dflt");
    EXPECT_EQ(ini.readInt("DATA", "a", -3), -3);
}

TEST(IniFileTest, AWriteChangesOnlyItsLineAndKeepsTheOrder) {
    const fs::path path = zelvo::test::workDir() / "keep.ini";
    const std::string before =
        "; top comment\n"
        "[First]\n"
        "a=1\n"
        "  B  = 2\n"
        "\n"
        "[Second]\n"
        "x=old\n"
        "[First]\n"
        "late=3\n";
    put(path, before);
    IniFile ini(path);

    const Outcome written = ini.writeString("first", "b", "changed");
    ASSERT_TRUE(written) << written.error;
    std::string expected = before;
    // 8 is the length of "  B  = 2". The key keeps its spelling and padding, while the new value
    // follows the equals sign with no blank.
    expected.replace(expected.find("  B  = 2"), 8, "  B  =changed");
    EXPECT_EQ(slurp(path), expected);

    // a new key goes after the last line of its (first) section, before the blank line
    ASSERT_TRUE(ini.writeString("FIRST", "NewKey", "n"));
    // find lands on the LF that ends the B line, and +1 inserts right after it, ahead of the blank
    // line.
    expected.insert(expected.find("\n\n[Second]") + 1, "NewKey=n\n");
    EXPECT_EQ(slurp(path), expected);

    // a key found in a later section of the same name is changed where it is
    ASSERT_TRUE(ini.writeInt("first", "LATE", -30));
    // 6 is the length of "late=3". Only that line changes, though it sits in a second [First]
    // block.
    expected.replace(expected.find("late=3"), 6, "late=-30");
    EXPECT_EQ(slurp(path), expected);

    // a new section goes at the end
    ASSERT_TRUE(ini.writeString("Third", "k", "v"));
    expected += "[Third]\nk=v\n";
    EXPECT_EQ(slurp(path), expected);

    EXPECT_EQ(ini.readString("First", "B", ""), "changed");
    EXPECT_EQ(ini.readInt("First", "late", 0), -30);
    EXPECT_EQ(ini.readString("Second", "x", ""), "old");
}

TEST(IniFileTest, AWriteKeepsCrLfLineEnds) {
    const fs::path path = zelvo::test::workDir() / "crlf.ini";
    put(path, "[DATA]\r\na=1\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.writeString("DATA", "a", "2"));
    ASSERT_TRUE(ini.writeString("DATA", "b", "3"));
    // The changed line and the appended key both end in CR LF, like the lines already there.
    EXPECT_EQ(slurp(path), "[DATA]\r\na=2\r\nb=3\r\n");
}

TEST(IniFileTest, BareNamesLiveInTheConfigFolder) {
    // A bare name resolves to the zelvo folder under the config folder. A name with any folder
    // part, even "./", is kept as given.
    const fs::path expected = zelvo::test::configDir() / "zelvo" / "zelvoAB64.ini";
    EXPECT_EQ(IniFile::resolve("zelvoAB64.ini"), expected);
    EXPECT_EQ(IniFile::resolve("./zelvoAB64.ini"), fs::path("./zelvoAB64.ini"));

    // The zelvo folder is made by the write, unlike a folder the caller names (see below).
    IniFile ini("zelvoAB64.ini");  // the folder does not exist yet
    const Outcome written = ini.writeString("DATA", "Sound", "alarm.wav");
    ASSERT_TRUE(written) << written.error;
    EXPECT_EQ(slurp(expected), "[DATA]\nSound=alarm.wav\n");
    EXPECT_EQ(IniFile("zelvoAB64.ini").readString("data", "sound", ""), "alarm.wav");
}

TEST(IniFileTest, IntegersRoundTrip) {
    IniFile ini(zelvo::test::workDir() / "ints.ini");
    // INT_MAX and INT_MIN check that the sign and every digit survive a write and a read.
    for (int v : {0, 1, -1, 123456, INT_MAX, INT_MIN}) {
        ASSERT_TRUE(ini.writeInt("N", "v", v));
        EXPECT_EQ(ini.readInt("N", "v", 99), v);
    }
}

TEST(IniFileTest, LineBreaksInAValueCannotAddKeys) {
    IniFile ini(zelvo::test::workDir() / "breaks.ini");
    // The line breaks are dropped from the value. The text after them stays inside "a" and never
    // becomes a header or a key "b".
    ASSERT_TRUE(ini.writeString("DATA", "a", "x\r\n[DATA]\nb=injected"));
    EXPECT_EQ(ini.readString("DATA", "b", "none"), "none");
    EXPECT_EQ(ini.readString("DATA", "a", ""), "x[DATA]b=injected");
}

// A file may hold what the writer never writes: a NUL, or a CR inside a line. It is read as the
// writer would write it, so a value read and written back reads the same.
TEST(IniFileTest, NulsAndLineBreaksInAFileNeverReachAValue) {
    const fs::path path = zelvo::test::workDir() / "nuls.ini";
    using namespace std::string_literals;
    // The s suffix keeps the embedded NULs in the string. "\0002" is the octal escape \000 (NUL)
    // followed by the digit 2.
    put(path, "[DATA]\r\nFilename=a.afl\0\r\nInner=a\0b\r\nEdges=\0 x \0\r\nLoneCr=a\rb\r\nNum=1\0002\r\n"s);
    IniFile ini(path);
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {{"Filename", "a.afl"}, {"Inner", "ab"}, {"Edges", "x"}, {"LoneCr", "ab"}, {"Num", "12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string read = ini.readString("DATA", c.key, "<default>");
        EXPECT_EQ(read, c.expected);
        // Writing the value back and reading it again must give the same text.
        ASSERT_TRUE(ini.writeString("DATA", c.key, read));
        EXPECT_EQ(ini.readString("DATA", c.key, "<default>"), read);
    }
    EXPECT_EQ(ini.readInt("DATA", "Num", 0), 12);
}

TEST(IniFileTest, WriteErrorsAreReportedAndLeaveNoFile) {
    // a regular file where the folder should be: fails for root as well
    const fs::path blocker = zelvo::test::workDir() / "blocker";
    put(blocker, "x");
    IniFile ini(blocker / "settings.ini");
    const Outcome blocked = ini.writeString("DATA", "a", "1");
    EXPECT_FALSE(blocked);
    // The error text names the path that blocked the write.
    EXPECT_NE(blocked.error.find("blocker"), std::string::npos) << blocked.error;
    EXPECT_FALSE(ini.writeInt("DATA", "a", 1));

    // a folder the caller named is not made for it
    IniFile missing(zelvo::test::workDir() / "no-such-folder" / "settings.ini");
    EXPECT_FALSE(missing.writeString("DATA", "a", "1"));
    // Neither the folder nor the file is created.
    EXPECT_FALSE(fs::exists(zelvo::test::workDir() / "no-such-folder"));

    // a success carries no text
    IniFile good(zelvo::test::workDir() / "good.ini");
    const Outcome written = good.writeString("DATA", "a", "1");
    EXPECT_TRUE(written);
    EXPECT_EQ(written.error, "");
}

TEST(IniFileTest, AWriteLeavesNoTemporaryFileBehind) {
    const fs::path dir = zelvo::test::workDir() / "clean";
    fs::create_directories(dir);
    IniFile ini(dir / "x.ini");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ini.writeInt("S", "k" + std::to_string(i), i));
    int files = 0;
    // After three writes, x.ini must be the only entry, so any scratch file a write uses is gone.
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename(), "x.ini");
        ++files;
    }
    EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace zelvo::platform
