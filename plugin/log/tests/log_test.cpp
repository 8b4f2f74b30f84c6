// The log file and the LOG lines for the panel.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/clock.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/log/log_fixture.h"
#include "plugin/testing/log/log_parts.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;
using test::readWholeFile;

using LogTest = test::LogFixture<test::LogParts>;

// The fixture clock reads 2026-01-05 09:03:07. write's default detail is an empty string, which
// still adds a blank, while nullopt adds none.
TEST_F(LogTest, PrefixAndDetailForms) {
    EXPECT_EQ(parts.log.prefix(), "[26-01-05 09:03:07] ");
    parts.log.setLevel(1);
    parts.log.write("absent", std::nullopt);
    parts.log.write("empty");
    parts.log.write("with", "detail");
    EXPECT_EQ(file(),
              "[26-01-05 09:03:07] absent\r\n"
              "[26-01-05 09:03:07] empty \r\n"
              "[26-01-05 09:03:07] with detail\r\n");
}

// Years outside 2000 to 2099 check the unpadded year field against snprintf: 1999 gives "-1" and
// 2126 gives "126".
TEST_F(LogTest, PrefixIsThePrintfFormOfTheLocalTime) {
    const platform::LocalTime times[] = {
        {2026, 12, 31, 23, 59, 59}, {2000, 1, 1, 0, 0, 0}, {2009, 10, 9, 10, 9, 8}, {2126, 2, 3, 4, 5, 6},
        {1999, 7, 1, 12, 0, 0},
    };
    for (const auto& t : times) {
        clock.setLocal(t);
        char expected[64];
        std::snprintf(expected, sizeof expected, "[%d-%02d-%02d %02d:%02d:%02d] ", t.year - 2000, t.month, t.day,
                      t.hour, t.minute, t.second);
        EXPECT_EQ(parts.log.prefix(), expected);
    }
}

// Each case uses a fresh folder, so the file holds only this entry. Level-2 entries never reach
// the file, and the panel gets lines only at log level 2 or more.
TEST_F(LogTest, LevelsAgainstLogLevel) {
    struct Case {
        int logLevel;
        int entryLevel;
        bool inFile;
        bool toPanel;
    } cases[] = {
        {0, 0, false, false}, {0, 1, false, false}, {0, 2, false, false},
        {1, 0, true, false},  {1, 1, true, false},  {1, 2, false, false},
        {2, 0, true, false},  {2, 1, true, true},   {2, 2, false, true},
        {3, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "logLevel " << c.logLevel << " entry " << c.entryLevel);
        test::TempDir d{"loglevels"};
        test::LogParts p{d.path(), &clock};
        p.log.setLevel(c.logLevel);
        p.log.write("tekst", "szczegół", c.entryLevel);
        const std::string text = readWholeFile(d.path() / "KivAmi.log");
        EXPECT_EQ(text.find("] tekst szczegół\r\n") != std::string::npos, c.inFile) << text;
        auto lines = p.panel.pendingCommands();
        if (c.toPanel) {
            ASSERT_EQ(lines.size(), 1u);
            // Two blanks follow the stamp: its own trailing blank and the separator that
            // logCommand adds.
            EXPECT_EQ(lines[0], "LOG [26-01-05 09:03:07]  tekst szczegółX");
            // every queued line is also written to the file as a level-0 entry
            EXPECT_NE(text.find("] LOG [26-01-05 09:03:07]  tekst szczegółX \r\n"), std::string::npos);
        } else {
            EXPECT_TRUE(lines.empty());
        }
        // At log level 0 the entry returns before any append, so the file is never created.
        if (c.logLevel <= 0) {
            EXPECT_FALSE(std::filesystem::exists(d.path() / "KivAmi.log"));
        }
    }
}

TEST_F(LogTest, UnwritableFileSuppressesLevelOneButNotLevelTwo) {
    // The folder does not exist, so the file cannot be opened and append reports 0 bytes written.
    // The level-1 entry's LOG line needs its bytes and is dropped; the level-2 one needs none.
    test::LogParts p{dir.path() / "missing-folder", &clock};
    p.log.write("user entry", "", loglevel::kUser);
    EXPECT_TRUE(p.panel.pendingCommands().empty());
    p.log.write("panel entry", "", loglevel::kPanelOnly);
    auto lines = p.panel.pendingCommands();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("panel entry"), std::string::npos);
}

TEST_F(LogTest, PeerTextsCannotForgeLines) {
    parts.log.write("a\r\nLOG fake", "b\nc", loglevel::kUser);
    const std::string text = file();
    // CR and LF are removed from the text and the detail, so the entry and the LOG line's own echo
    // are the only two lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);  // the entry and its queued LOG line
    for (const auto& line : parts.panel.pendingCommands()) EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST_F(LogTest, LongLogLineIsCutOnACharacterBoundary) {
    std::string longText;
    // This gives 1200 bytes of text, beyond kLogLineLimit, so the LOG line must be cut.
    for (int i = 0; i < 600; ++i) longText += "ą";  // two bytes each
    parts.log.write(longText, "", loglevel::kPanelOnly);
    auto lines = parts.panel.pendingCommands();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LE(lines[0].size(), Log::kLogLineLimit);
    EXPECT_EQ(lines[0].back(), 'X');
    const std::string body = lines[0].substr(0, lines[0].size() - 1);
    EXPECT_EQ(cutUtf8(body, body.size()), body);
    // A last byte of the form 11xxxxxx would start a multi-byte character left without its
    // continuation bytes.
    EXPECT_NE(static_cast<unsigned char>(body.back()) & 0xC0, 0xC0) << "ends inside a character";
}

TEST_F(LogTest, ConcurrentEntriesNeverInterleave) {
    // Level 1 keeps these entries out of the panel, so only file lines are counted.
    parts.log.setLevel(1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            const std::string text(200, char('a' + t));
            for (int i = 0; i < 200; ++i) parts.log.write(text);
        });
    for (auto& th : threads) th.join();
    std::istringstream in(file());
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        ++count;
        // getline removes the LF and leaves the CR. The blank comes from the default empty detail.
        ASSERT_EQ(line.size(), 20u + 200u + 1u + 1u) << line;  // prefix, text, blank, CR
        const char c = line[20];
        // Each line holds one thread's letter throughout, so no two appends were mixed.
        EXPECT_EQ(line.substr(20, 200), std::string(200, c));
    }
    EXPECT_EQ(count, 8 * 200);
}

TEST_F(LogTest, AMovedOrReplacedLogFileSendsTheNextEntryToTheFileAtThePath) {
    struct Case {
        const char* name;
        void (*change)(const std::filesystem::path& log);
        std::string atPath;    // what the file at the path holds before the next entry
        std::string movedTo;   // what the moved-away file holds afterwards ("": none is kept)
    } cases[] = {
        {"moved as the panel does each week",
         [](const std::filesystem::path& log) { std::filesystem::rename(log, log.parent_path() / "KivAmi_kopia.log"); },
         "", "[26-01-05 09:03:07] first \r\n"},
        {"deleted", [](const std::filesystem::path& log) { std::filesystem::remove(log); }, "", ""},
        {"replaced by another file",
         [](const std::filesystem::path& log) {
             std::ofstream(log.parent_path() / "other", std::ios::binary) << "other\r\n";
             std::filesystem::rename(log.parent_path() / "other", log);
         },
         "other\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir d{"logmove"};
        test::LogParts p{d.path(), &clock};
        const auto log = d.path() / "KivAmi.log";
        // The first entry opens the file and keeps its descriptor; the next append compares that
        // file's device and inode with the path.
        p.log.write("first");
        c.change(log);
        p.log.write("second");
        // The second entry finds the path naming another file or none, reopens it, and lands after
        // any content already there.
        EXPECT_EQ(readWholeFile(log), c.atPath + "[26-01-05 09:03:07] second \r\n");
        // Only the rename keeps a moved file, and that file must still hold only the first entry.
        if (!c.movedTo.empty()) {
            EXPECT_EQ(readWholeFile(d.path() / "KivAmi_kopia.log"), c.movedTo);
        }
    }
}

