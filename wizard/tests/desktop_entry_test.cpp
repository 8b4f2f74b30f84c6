// The wizard's menu entry: whatever the program's folder holds, the entry, read as the desktop
// entry rules read it, starts exactly that program in exactly that folder; a folder no entry can
// name is refused and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/temp_dir.h"
#include "wizard/tests/test_files.h"
#include "wizard/core/desktop_entry.h"

namespace zelvo::wizard {
namespace {

namespace fs = std::filesystem;

// The reading side, written from the rules rather than from the writer: a string value's escapes
// first, then the Exec line split into arguments, quotes and backslashes taken away, "%%" a '%'.
std::string unescapeString(const std::string& value) {
    // Reads a desktop-entry string value: a backslash followed by s, n, t, r or a backslash
    // becomes a blank, newline, tab, carriage return or backslash. Any other escape fails the
    // test.
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash as the value's last character has nothing after it to escape, so it is
        // copied unchanged.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        switch (next) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: ADD_FAILURE() << "no such escape: \\" << next; break;
        }
    }
    return out;
}

// Splits the Exec value on blanks. A quoted argument runs to the next quote not preceded by a
// backslash; unquoted arguments may hold none of the four reserved characters.
std::vector<std::string> execArguments(const std::string& exec) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (i < exec.size()) {
        if (exec[i] == ' ') {
            ++i;
            continue;
        }
        std::string arg;
        if (exec[i] == '"') {
            for (++i; i < exec.size() && exec[i] != '"'; ++i) {
                if (exec[i] == '\\') {
                    // The backslash is dropped and the character after it is kept, so an escaped
                    // quote does not end the argument; a backslash at the very end adds nothing.
                    ++i;
                    const char escaped = i < exec.size() ? exec[i] : '\0';
                    EXPECT_TRUE(escaped == '"' || escaped == '`' || escaped == '$' || escaped == '\\')
                        << "a backslash before " << escaped;
                }
                if (i < exec.size()) arg += exec[i];
            }
            // Running out of text without a closing quote fails; the ++i steps past the closing
            // quote.
            EXPECT_LT(i, exec.size()) << "an unclosed quote";
            ++i;
        } else {
            for (; i < exec.size() && exec[i] != ' '; ++i) {
                const char c = exec[i];
                EXPECT_TRUE(c != '"' && c != '`' && c != '$' && c != '\\') << "a reserved " << c << " unquoted";
                arg += c;
            }
        }
        // Each percent sign must be doubled. "100%%" expands to "100%", while a single % is a
        // field code and fails. The k - 1 index keeps a lone trailing % from reading past the end.
        std::string expanded;
        for (std::size_t k = 0; k < arg.size(); ++k) {
            if (arg[k] == '%') {
                EXPECT_TRUE(k + 1 < arg.size() && arg[k + 1] == '%') << "a field code in " << arg;
                ++k;
            }
            expanded += arg[k < arg.size() ? k : k - 1];
        }
        args.push_back(expanded);
    }
    return args;
}

// lines keeps every line in order; values maps the text before a line's first '=' to the rest, so
// a later line with the same key overwrites an earlier one.
struct Entry {
    std::vector<std::string> lines;
    std::map<std::string, std::string> values;
};

Entry readEntry(const fs::path& file) {
    Entry entry;
    std::string line;
    for (std::istringstream lines(test::readFile(file)); std::getline(lines, line);) {
        entry.lines.push_back(line);
        if (const auto eq = line.find('='); eq != std::string::npos) entry.values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return entry;
}

const fs::path kEntry = "zelvoABKreator.desktop";

TEST(DesktopEntry, StartsTheProgramInItsFolderWhateverTheFolderHolds) {
    // Asserting this path keeps every entry written by these tests inside the test data folder.
    ASSERT_EQ(applicationsFolder(), zelvo::test::dataDir() / "applications");
    const struct {
        const char* what;
        std::string folder;
    } cases[] = {
        {"plain", "/opt/zelvo/bin"},
        {"a blank", "/home/jan/moje programy"},
        {"a percent sign", "/home/jan/zysk 100%/%f"},
        {"a double quote", "/home/jan/\"cytat\""},
        {"a dollar and a backtick", "/home/jan/$HOME/`id`"},
        {"a backslash", "/home/jan/a\\b\\\\"},
        {"Polish letters", "/home/jan/Pulpit/Żółw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each folder is joined with the same program name. The entry must give exactly that path
        // as Exec's only argument and the folder as Path.
        const fs::path program = fs::path(c.folder) / "zelvoABKreator";
        std::string error;
        ASSERT_TRUE(addStartMenuEntry(program, error)) << error;
        const Entry entry = readEntry(applicationsFolder() / kEntry);
        // There are six lines: the group header and one line for each of the five keys checked
        // below.
        ASSERT_EQ(entry.lines.size(), 6u);
        EXPECT_EQ(entry.lines[0], "[Desktop Entry]");
        EXPECT_EQ(entry.values.at("Type"), "Application");
        EXPECT_EQ(entry.values.at("Name"), "zelvoABKreator");
        EXPECT_EQ(entry.values.at("Terminal"), "false");
        // each press replaced the entry of the case before
        EXPECT_EQ(execArguments(unescapeString(entry.values.at("Exec"))), std::vector<std::string>{program.string()});
        EXPECT_EQ(unescapeString(entry.values.at("Path")), c.folder);
    }
    // Counting the folder's entries after all seven cases shows that no case left a file under
    // another name.
    EXPECT_EQ(std::distance(fs::directory_iterator(applicationsFolder()), fs::directory_iterator()), 1);
}

TEST(DesktopEntry, AFolderWithAControlCharacterIsRefusedAndNothingIsWritten) {
    std::string error;
    // A valid entry is written first as the baseline that each refused folder must leave
    // untouched.
    ASSERT_TRUE(addStartMenuEntry("/opt/zelvo/bin/zelvoABKreator", error)) << error;
    const Entry before = readEntry(applicationsFolder() / kEntry);
    // Newline, carriage return, tab and DEL are each refused, with an error naming a control
    // character.
    for (const std::string folder : {"/opt/zel\nvo", "/opt/zel\rvo", "/opt/zel\tvo", "/opt/zel\x7fvo"}) {
        // The error is cleared so that the find below checks this call's message alone.
        error.clear();
        EXPECT_FALSE(addStartMenuEntry(fs::path(folder) / "zelvoABKreator", error));
        EXPECT_NE(error.find("control character"), std::string::npos) << error;
        EXPECT_EQ(readEntry(applicationsFolder() / kEntry).lines, before.lines);
    }
}

TEST(DesktopEntry, TheApplicationsFolderIsMadeWhenMissingAndAFileInItsPlaceIsReported) {
    // With the folder gone, the call must create it and write the entry into it.
    fs::remove_all(applicationsFolder());
    std::string error;
    ASSERT_TRUE(addStartMenuEntry("/opt/zelvo/bin/zelvoABKreator", error)) << error;
    EXPECT_TRUE(fs::is_regular_file(applicationsFolder() / kEntry));

    fs::remove_all(applicationsFolder());
    // A regular file now sits where the folder belongs, so the call must fail and fill the error.
    std::ofstream(applicationsFolder()) << "no folder";
    EXPECT_FALSE(addStartMenuEntry("/opt/zelvo/bin/zelvoABKreator", error));
    EXPECT_FALSE(error.empty());
    // The file is removed so that the folder's path is free again.
    fs::remove(applicationsFolder());
}

}  // namespace
}  // namespace zelvo::wizard
