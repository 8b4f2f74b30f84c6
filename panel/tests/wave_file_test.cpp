/*
 * Checks that isCompleteWaveFile accepts only a RIFF/WAVE file whose data chunk lies wholly inside
 * the file, and that it rejects damaged, foreign, empty, missing and directory paths.
 */
#include <gtest/gtest.h>

#include <string>

#include "panel/core/wave_file.h"
#include "panel/tests/wave_bytes.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;
using namespace zelvo::panel::test;

namespace {

TEST(WaveFile, OnlyAFileWhoseSoundDataEndsInsideItCounts) {
    const std::string tone = toneWave();
    struct Case {
        const char* name;
        std::string bytes;
        bool complete;
    };
    // toneWave is 1644 bytes. Taking 40 of them keeps the 12-byte RIFF header, the 24-byte fmt
    // chunk and the "data" id, and stops before the length. Dropping the last byte leaves 1599 of
    // the declared 1600 data bytes. "not a WAVE" keeps the length but replaces the form type.
    const Case cases[] = {
        {"tone", tone, true},
        {"odd chunk before the data", riffWave({formatChunk(), riffChunk("LIST", "abcde"), toneDataChunk(10)}), true},
        {"data cut short", tone.substr(0, tone.size() - 1), false},
        {"header only", tone.substr(0, 40), false},
        {"no data chunk", riffWave({formatChunk()}), false},
        {"text", "not a sound", false},
        {"not a WAVE", "RIFF" + tone.substr(4, 4) + "AVI " + tone.substr(12), false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same file, so each verdict depends only on the bytes of that
        // case.
        const auto path = test::workDir() / "sound.wav";
        writeBytes(path, c.bytes);
        EXPECT_EQ(panel::isCompleteWaveFile(path.string()), c.complete) << c.name;
    }
    // A path that does not exist and a path that is a directory must both be reported as
    // incomplete rather than fail.
    EXPECT_FALSE(panel::isCompleteWaveFile((test::workDir() / "missing.wav").string()));
    EXPECT_FALSE(panel::isCompleteWaveFile(test::workDir().string()));
}

}  // namespace
