// The log and the panel link's queue together: entries and lines queued from several threads, one
// by one and in batches, reach the log file whole and in the order the panel gets the lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "plugin/log/log_batch.h"
#include "plugin/testing/log/log_fixture.h"
#include "plugin/testing/panel/panel_parts.h"

using namespace zelvo;
using LogTest = test::LogFixture<test::PanelParts>;

TEST_F(LogTest, BatchesAndSingleEntriesFromSeveralThreadsStayWholeAndInQueueOrder) {
    parts.log.setLevel(1);
    constexpr int kThreads = 6;
    constexpr int kRounds = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            const std::string body(150, char('a' + t));
            for (int i = 0; i < kRounds; ++i) {
                if (i % 2 == 0) {
                    parts.panel.queueCommand(body + " " + std::to_string(i));
                    continue;
                }
                LogBatch batch(parts.log, parts.panel);
                for (int k = 0; k < 5; ++k) {
                    batch.write(body, "entry");
                    batch.queueCommand(body + " " + std::to_string(i) + "." + std::to_string(k));
                }
            }
        });
    for (auto& th : threads) th.join();

    std::istringstream in(file());
    std::string line;
    std::vector<std::string> queuedEntries;
    std::size_t entries = 0;
    while (std::getline(in, line)) {
        ++entries;
        ASSERT_GE(line.size(), 20u + 150u + 2u) << line;
        ASSERT_EQ(line.back(), '\r') << line;
        const std::string text = line.substr(20, line.size() - 21);
        EXPECT_EQ(text.substr(0, 150), std::string(150, text[0])) << line;
        if (text.substr(150) == " entry") continue;
        ASSERT_EQ(text.back(), ' ') << line;  // a queued line's entry: an empty detail
        queuedEntries.push_back(text.substr(0, text.size() - 1));
    }
    const int perThread = kRounds / 2 + (kRounds / 2) * 5;
    EXPECT_EQ(entries, static_cast<std::size_t>(kThreads * (perThread + (kRounds / 2) * 5)));
    // the log shows the queued lines in the order the panel gets them
    EXPECT_EQ(queuedEntries, parts.panel.pendingCommands());
}
