/*
 * Exercises Registry as a file-backed store of typed values under backslash-separated keys. Values
 * are written through one object and checked through a fresh one or through the file itself, so a
 * pass proves what the file holds rather than what an object remembers. The checks cover where the
 * store lives and its mode, exact round trips of texts that look like the file's own syntax, and
 * matching without regard to case. They also cover separate value types, implicit parent keys,
 * reporting an unwritable store and recovery from damaged lines. The last two tests run writers
 * side by side, as processes and as threads, and require that no write is lost.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/tests/fork_support.h"
#include "testsupport/temp_dir.h"

namespace zelvo::platform {
namespace {

using test::forkChild;
using test::waitChild;

constexpr std::string_view kKey = "HKCU\\Software\\ZelvoAPI\\Settings";

TEST(RegistryTest, StoreLivesInTheConfigFolderWithOwnerOnlyMode) {
    // The default path is the configuration folder with zelvo/registry appended, and a
    // default-built object uses exactly that path.
    EXPECT_EQ(Registry::defaultStorePath(), zelvo::test::configDir() / "zelvo" / "registry");
    Registry reg;
    EXPECT_EQ(reg.storeFile(), Registry::defaultStorePath());
    // The first write is what creates the file, so the mode is checked only after it.
    const Outcome written = reg.setDword(kKey, "ready", 0);
    ASSERT_TRUE(written) << written.error;

    struct stat st{};
    ASSERT_EQ(::stat(reg.storeFile().c_str(), &st), 0);
    // Masking with 0777 drops the file-type bits, so only the permissions are compared: read and
    // write for the owner, nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(RegistryTest, ValuesRoundTripThroughTheFile) {
    // Both ends of the 32-bit range and the top signed value, so no sign or width is lost in the
    // stored form.
    const std::vector<std::uint32_t> dwords = {0u, 1u, 51234u, 0x7fffffffu, 0xffffffffu};
    // Each text is built to trip a naive line format: empty, blanks at the ends, embedded LF and
    // CRLF, multibyte UTF-8, percent signs and backslashes, a leading '#', a bracketed key
    // look-alike, an embedded NUL (hence the explicit length 10) and DEL, whose literal is split
    // so "de" is not read as more hex digits of \x7f.
    const std::vector<std::string> texts = {
        "",
        "plain",
        "  blanks around and  inside  ",
        "line one\nline two\r\nline three\n",
        "zażółć gęślą jaźń – 日本語 – 😀",
        "100% = [sure] %41 \\ trailing backslash\\",
        "# not a comment",
        "[HKCU\\Fake]",
        std::string("nul\0inside", 10),
        "tab\tand\x7f" "del",
    };
    {
        // The writer lives in its own block so it is gone before the reader is built.
        Registry writer;
        for (std::size_t i = 0; i < dwords.size(); ++i)
            ASSERT_TRUE(writer.setDword(kKey, "d" + std::to_string(i), dwords[i]));
        for (std::size_t i = 0; i < texts.size(); ++i)
            ASSERT_TRUE(writer.setString(kKey, "s" + std::to_string(i), texts[i]));
        // odd value names survive too, also one that begins like a comment line
        ASSERT_TRUE(writer.setString(kKey, "name = with [brackets]\n", "odd name"));
        ASSERT_TRUE(writer.setDword(kKey, "#count", 7));
        ASSERT_TRUE(writer.setString(kKey, "#note", "kept"));
        ASSERT_TRUE(writer.setString(kKey, "after", "a later write keeps them"));
    }
    Registry reader;  // a fresh object reads only what is in the file
    for (std::size_t i = 0; i < dwords.size(); ++i)
        EXPECT_EQ(reader.getDword(kKey, "d" + std::to_string(i)), dwords[i]) << i;
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(reader.getString(kKey, "s" + std::to_string(i)), texts[i]) << i;
    // The name holds '=', brackets and a trailing newline, all characters the file's own line
    // syntax uses.
    EXPECT_EQ(reader.getString(kKey, "name = with [brackets]\n"), "odd name");
    EXPECT_EQ(reader.getDword(kKey, "#count"), 7u);
    EXPECT_EQ(reader.getString(kKey, "#note"), "kept");
}

TEST(RegistryTest, KeysAndValueNamesMatchWithoutRegardToCase) {
    Registry reg;
    ASSERT_TRUE(reg.setDword("HKCU\\Software\\ZelvoAPI\\Settings", "Port", 1111));
    // Every key component and the value name differ in case from the write, and the value is still
    // found.
    EXPECT_EQ(reg.getDword("hkcu\\SOFTWARE\\zelvoapi\\settings", "PORT"), 1111u);

    // a change through another spelling replaces the value, it does not add a second one
    ASSERT_TRUE(reg.setDword("HKCU\\SOFTWARE\\ZELVOAPI\\SETTINGS", "port", 2222));
    EXPECT_EQ(reg.getDword(kKey, "Port"), 2222u);
    ASSERT_TRUE(reg.deleteValue("hkcu\\software\\zelvoapi\\settings", "pOrT"));
    EXPECT_EQ(reg.getDword(kKey, "Port"), std::nullopt);
    EXPECT_FALSE(reg.deleteValue(kKey, "Port"));  // nothing left to delete
}

// One name holds one value: storing a string over a dword replaces it, and each getter answers
// only for its own type.
TEST(RegistryTest, ValueTypesAreKeptApart) {
    Registry reg;
    ASSERT_TRUE(reg.setDword(kKey, "v", 7));
    // A dword is not handed out as its decimal text.
    EXPECT_EQ(reg.getString(kKey, "v"), std::nullopt);
    ASSERT_TRUE(reg.setString(kKey, "v", "7"));
    EXPECT_EQ(reg.getDword(kKey, "v"), std::nullopt);
    EXPECT_EQ(reg.getString(kKey, "v"), "7");
}

TEST(RegistryTest, KeysExistOnceCreatedAndAsParentsOfStoredKeys) {
    Registry reg;
    EXPECT_FALSE(reg.keyExists(kKey));  // no store yet
    EXPECT_EQ(reg.getDword(kKey, "ready"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(reg.storeFile()));  // a read writes nothing

    // Creating a nested key makes each of its ancestors exist as well.
    ASSERT_TRUE(reg.createKey("HKCU\\Software\\Vendor\\KIV3\\7\\Settings"));
    EXPECT_TRUE(reg.keyExists("hkcu\\software\\vendor\\kiv3\\7\\settings"));
    EXPECT_TRUE(reg.keyExists("HKCU\\Software\\Vendor"));
    // Parents match only at whole components: "Vend" is a prefix of "Vendor" but not a key.
    EXPECT_FALSE(reg.keyExists("HKCU\\Software\\Vend"));
    // A child of a created key does not exist until it is created itself.
    EXPECT_FALSE(reg.keyExists("HKCU\\Software\\Vendor\\KIV3\\7\\Settings\\Deeper"));
    // Creating the Vendor branch does not create kKey, although both share the HKCU\Software
    // prefix.
    EXPECT_FALSE(reg.keyExists(kKey));

    ASSERT_TRUE(reg.setString(kKey, "x", "y"));  // a value makes its key
    EXPECT_TRUE(reg.keyExists(kKey));
}

TEST(RegistryTest, AStoreThatCannotBeWrittenIsReported) {
    // a regular file where the folder should be: no permissions involved, so it fails as root too
    std::filesystem::path blocker = zelvo::test::workDir() / "blocker";
    std::ofstream(blocker) << "x";
    // The explicit path replaces the default store for this object.
    Registry reg(blocker / "registry");
    const Outcome blocked = reg.setDword(kKey, "Port", 1);
    EXPECT_FALSE(blocked);
    // A failed write carries a text saying why.
    EXPECT_FALSE(blocked.error.empty());
    EXPECT_FALSE(reg.createKey(kKey));
    // A store that cannot exist reads as no value, not as an error.
    EXPECT_EQ(reg.getDword(kKey, "Port"), std::nullopt);
}

TEST(RegistryTest, DamagedLinesCostOnlyThemselves) {
    Registry reg;
    ASSERT_TRUE(reg.setDword(kKey, "Port", 5));
    {
        std::ofstream out(reg.storeFile(), std::ios::app);
        // Appended by hand: a line without '=', a dword with a stray letter, an unknown type tag,
        // an unclosed section header and a value after it; the last two lines reopen kKey's
        // section with a good value.
        out << "garbage without equals\nbad=dword:12x\nbad2=unknown:1\n[unclosed\nlost=sz:x\n";
        out << "[" << kKey << "]\nready=dword:1\n";
    }
    // The value written before the junk and the one written after it both read back, while the
    // malformed dword stays absent.
    EXPECT_EQ(reg.getDword(kKey, "Port"), 5u);
    EXPECT_EQ(reg.getDword(kKey, "ready"), 1u);
    EXPECT_EQ(reg.getDword(kKey, "bad"), std::nullopt);
    // A write made on top of the damaged file must keep the good values.
    ASSERT_TRUE(reg.setDword(kKey, "other", 9));
    EXPECT_EQ(reg.getDword(kKey, "Port"), 5u);
    EXPECT_EQ(reg.getDword(kKey, "ready"), 1u);
}

// Two processes change the store at once while a third reads it: no change is lost, and the
// reader never sees a value vanish (which a torn or half-written file would show).
TEST(RegistryTest, ConcurrentProcessesLoseNoChangeAndReadersSeeWholeFiles) {
    // Values per writer, so each writer makes 120 separate writes that the reader can scan while
    // they happen.
    constexpr int kCount = 120;
    // Builds the child body for one prefix; exit code 1 tells that a write failed.
    auto writer = [&](char prefix) {
        return [prefix] {
            Registry reg;
            for (int i = 0; i < kCount; ++i)
                if (!reg.setDword(kKey, std::string(1, prefix) + std::to_string(i), std::uint32_t(i)))
                    return 1;
            return 0;
        };
    };
    // The pipe tells the reader the writers are done: the parent closes its write end after both
    // writers exit, and poll then reports a hangup on the read end.
    int stop[2];
    ASSERT_EQ(::pipe(stop), 0);
    // The reader closes its inherited write end first, because the hangup comes only once every
    // process holding one has closed it or exited, the writers included.
    pid_t reader = forkChild([&] {
        ::close(stop[1]);
        Registry reg;
        int rounds = 0;
        for (;;) {
            pollfd p{stop[0], POLLIN, 0};
            // A zero time-out makes poll a check, not a wait; a hangup counts as ready even though
            // only POLLIN was asked for, so the result turns positive.
            bool last = ::poll(&p, 1, 0) > 0;  // writers done: one more round, then leave
            for (char prefix : {'a', 'b'}) {
                // the writers go upwards: once a value is seen, every lower one must be there
                bool seen = false;
                // Writers go from 0 upwards, so on a downward scan a present index means all lower
                // ones must be present: seeing a7 and then missing a3 exits with 3.
                for (int i = kCount - 1; i >= 0; --i) {
                    bool present = reg.getDword(kKey, std::string(1, prefix) + std::to_string(i)).has_value();
                    if (seen && !present) return 3;
                    seen = seen || present;
                }
            }
            ++rounds;
            // The round that saw the signal still checks everything; 4 means no round ran before
            // the writers finished, so nothing was checked while they wrote.
            if (last) return rounds > 1 ? 0 : 4;
        }
    });
    ::close(stop[0]);
    pid_t a = forkChild(writer('a'));
    pid_t b = forkChild(writer('b'));
    // Both writers are waited for before the pipe is closed, so the reader's final round sees
    // every write.
    EXPECT_EQ(waitChild(a), 0);
    EXPECT_EQ(waitChild(b), 0);
    ::close(stop[1]);
    EXPECT_EQ(waitChild(reader), 0);

    // A fresh object confirms all 240 values, none lost between the two processes.
    Registry reg;
    for (char prefix : {'a', 'b'})
        for (int i = 0; i < kCount; ++i)
            EXPECT_EQ(reg.getDword(kKey, std::string(1, prefix) + std::to_string(i)), std::uint32_t(i))
                << prefix << i;
}

// Threads of one process, each with its own object, are kept apart as well as processes are.
TEST(RegistryTest, ConcurrentThreadsLoseNoChange) {
    // Three threads, each with its own Registry, write 60 strings apiece under the same key.
    constexpr int kCount = 60;
    std::vector<std::thread> threads;
    for (char prefix : {'p', 'q', 'r'})
        threads.emplace_back([prefix] {
            Registry reg;
            for (int i = 0; i < kCount; ++i)
                reg.setString(kKey, std::string(1, prefix) + std::to_string(i), std::to_string(i));
        });
    // Joining first ensures every write has finished before anything is checked.
    for (auto& t : threads) t.join();
    // All 180 values must read back; a lost write shows as a missing name.
    Registry reg;
    for (char prefix : {'p', 'q', 'r'})
        for (int i = 0; i < kCount; ++i)
            EXPECT_EQ(reg.getString(kKey, std::string(1, prefix) + std::to_string(i)), std::to_string(i))
                << prefix << i;
}

}  // namespace
}  // namespace zelvo::platform
