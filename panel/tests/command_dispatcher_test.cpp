#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "panel/core/command_dispatcher.h"
#include "panel/core/log_memo.h"
#include "panel/core/panel_commands.h"
#include "panel/core/panel_settings.h"
#include "panel/tests/library_peer.h"
#include "platform/clock.h"
#include "protocol/command_line.h"
#include "protocol/text_codec.h"

using namespace zelvo;
using protocol::CommandWord;

namespace {

// One reply's bytes as text; they end in CR LF.
std::string replyText(std::string_view bytes) {
    EXPECT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string_view("\r\0\n\0", 4));
    return panel::test::replyText(bytes.substr(0, bytes.size() - 4));
}

// The panel's own handler list, each handler also noted as it runs, and one word's handler
// replaced by one that throws when asked to.
struct Dispatch {
    panel::PanelSettings settings;
    panel::LogMemo memo{settings};
    platform::ManualClock clock;
    panel::RecordingSoundPlayer sounds;
    panel::PanelState state{clock, sounds};
    panel::PanelCommands commands{memo, settings, state};
    std::vector<std::string> events;  // "handler WORD P0|P1" and "reply TEXT", in order
    CommandWord throwing = CommandWord::Unknown;
    panel::CommandDispatcher dispatcher{table(), [this](std::string_view bytes) {
                                            events.push_back("reply " + replyText(bytes));
                                        }};

    panel::CommandTable table() {
        panel::CommandTable items = commands.table();
        for (auto& item : items) {
            if (!item.handler) continue;
            item.handler = [this, word = item.word, real = item.handler](const protocol::CommandLine& c) {
                std::string text = "handler " + std::string(protocol::commandWordText(word));
                for (std::size_t i = 0; i < c.params.size(); ++i) text += (i ? "|" : " ") + c.params[i];
                events.push_back(text);
                if (word == throwing) throw std::runtime_error("handler failed");
                real(c);
            };
        }
        return items;
    }
};

TEST(CommandDispatcher, EachFramedLineRunsItsHandlerThenGetsItsReply) {
    struct Case {
        const char* line;                 // the command text the library queues
        std::vector<std::string> events;  // what the panel does with it, in order
    };
    const Case cases[] = {
        // the first line of a connection has no U+0000 before it; every later one has
        {"KIV 4", {"handler KIV 4", "reply 200"}},
        {"kiv 6", {"handler KIV 6", "reply 200"}},
        {"FOO 1", {"reply 200 FOO 1 "}},
        {"OK", {"reply 200"}},
        {"TCK", {"handler TCK", "reply 200"}},
        {"LOG [26-12-14 09:00:00] FIXML Xml sent detailX",
         {"handler LOG [26-12-14 09:00:00] FIXML Xml sent detail", "reply 200"}},
        {"ERR Plugin OFF-LINE!Q", {"handler ERR Plugin OFF-LINE!", "reply 200"}},
        {"ORDER 11 22 KGHM PLKGHM000017 1 10 0 150.0000 0.0000 1 20261214 93000 17855 0 L",
         {"handler ORDER 11|22|KGHM|PLKGHM000017|1|10|0|150.0000|0.0000|1|20261214|93000|17855|0|L",
          "reply 200"}},
    };
    Dispatch d;
    std::string stream;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        stream += protocol::frameCommandLine(c.line);
        expected.insert(expected.end(), c.events.begin(), c.events.end());
    }
    d.dispatcher.feed(stream);
    EXPECT_EQ(d.events, expected);
    // ERR and LOG texts and the ORDER line's parameters are in the memo, newest on top
    ASSERT_EQ(d.memo.lines().size(), 3u);
    EXPECT_EQ(d.memo.lines()[0], "11 22 KGHM PLKGHM000017 1 10 0 150.0000 0.0000 1 20261214 93000 17855 0 L ");
    EXPECT_EQ(d.memo.lines()[1], "Plugin OFF-LINE!");
    EXPECT_EQ(d.memo.lines()[2], "[26-12-14 09:00:00] FIXML Xml sent detail");
}

// The one U+0000 dropped is the previous line's terminator: a line with a second one before its
// word is no command, whatever follows, and is echoed with that U+0000.
TEST(CommandDispatcher, ASecondLeadingTerminatorMakesTheLineUnknown) {
    using namespace std::literals;
    Dispatch d;
    std::string stream;
    protocol::appendUtf16LE(stream, u"\0\0KIV 6 \n\0"sv);  // the first line of the connection
    stream += protocol::frameCommandLine("KIV 4");
    protocol::appendUtf16LE(stream, u"\0KIV 6 \n\0"sv);  // after the terminator of KIV 4
    stream += protocol::frameCommandLine("KIV 2");
    d.dispatcher.feed(stream);
    EXPECT_EQ(d.events, (std::vector<std::string>{"reply 200 \0KIV 6 "s, "handler KIV 4", "reply 200",
                                                  "reply 200 \0KIV 6 "s, "handler KIV 2", "reply 200"}));
}

TEST(CommandDispatcher, LinesAreHandledOnceWhateverTheCutsOfTheStream) {
    const std::string stream = protocol::frameCommandLine("LOG pierwszaX") +
                               protocol::frameCommandLine("SND 2") + protocol::frameCommandLine("LOG drugaX");
    const std::vector<std::string> expected = {"handler LOG pierwsza", "reply 200", "handler SND 2",
                                               "reply 200", "handler LOG druga", "reply 200"};
    // every cut, an odd byte count included, and the whole stream byte by byte
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        Dispatch d;
        d.dispatcher.feed(stream.substr(0, cut));
        d.dispatcher.feed(stream.substr(cut));
        EXPECT_EQ(d.events, expected) << "cut at " << cut;
    }
    Dispatch d;
    for (char byte : stream) d.dispatcher.feed(std::string_view(&byte, 1));
    EXPECT_EQ(d.events, expected);
    EXPECT_EQ(d.memo.lines(), (std::deque<std::string>{"druga", "pierwsza"}));
}

TEST(CommandDispatcher, AFailingHandlerIsAnswered500AndTheNextLineIsServed) {
    Dispatch d;
    d.throwing = CommandWord::NAME;
    d.dispatcher.feed(protocol::frameCommandLine("NAME KGHM") + protocol::frameCommandLine("LOG dalejX"));
    EXPECT_EQ(d.events, (std::vector<std::string>{"handler NAME KGHM", "reply 500 Unknown Internal Error",
                                                  "handler LOG dalej", "reply 200"}));
}

TEST(CommandDispatcher, AnOverLongLineIsDroppedReportedAndTheNextOneServed) {
    std::size_t droppedUnits = 0;
    std::vector<std::string> replies;
    panel::CommandDispatcher dispatcher(
        {{CommandWord::OK, {}}}, [&](std::string_view bytes) { replies.push_back(replyText(bytes)); },
        [&](std::size_t units) { droppedUnits += units; });
    const std::string huge(protocol::CommandLineReader::kDefaultMaxLineUnits + 10, 'A');
    dispatcher.feed(protocol::frameCommandLine("LOG " + huge + "X") + protocol::frameCommandLine("OK"));
    EXPECT_GT(droppedUnits, protocol::CommandLineReader::kDefaultMaxLineUnits);
    EXPECT_EQ(replies, (std::vector<std::string>{"200"}));
}

TEST(CommandDispatcher, AWordOutsideTheTableIsAnsweredWithItsLine) {
    std::vector<std::string> replies;
    panel::CommandDispatcher dispatcher({{CommandWord::OK, {}}},
                                        [&](std::string_view bytes) { replies.push_back(replyText(bytes)); });
    dispatcher.feed(protocol::frameCommandLine("OK") + protocol::frameCommandLine("KIV 4"));
    EXPECT_EQ(replies, (std::vector<std::string>{"200", "200 KIV 4 "}));
}

TEST(PanelCommands, TheTableHoldsTheFifteenWordsInMatchingOrderAndOnlyOkHasNoHandler) {
    panel::PanelSettings settings;
    panel::LogMemo memo{settings};
    platform::ManualClock clock;
    panel::RecordingSoundPlayer sounds;
    panel::PanelState state{clock, sounds};
    panel::PanelCommands commands{memo, settings, state};
    const panel::CommandTable table = commands.table();
    ASSERT_EQ(table.size(), protocol::kCommandWords.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(protocol::commandWordText(table[i].word), protocol::kCommandWords[i]);
        EXPECT_EQ(static_cast<bool>(table[i].handler), table[i].word != CommandWord::OK) << i;
    }
    // ERR and LOG without a text log nothing
    commands.ERRCommand(protocol::matchCommandLine("ERR"));
    commands.ERRCommand(protocol::matchCommandLine("ERR  Q "));
    commands.LOGCommand(protocol::matchCommandLine("LOG"));
    commands.LOGCommand(protocol::matchCommandLine("LOG X"));
    EXPECT_TRUE(memo.lines().empty());
}

TEST(LogMemo, KeepsMaxLogsLinesNewestFirstAndDropsOnlyOneLinePerEntry) {
    panel::PanelSettings settings;
    settings.maxLogLines = 3;
    panel::LogMemo memo{settings};
    std::vector<bool> drops;
    memo.setListener([&](bool dropped, const std::string&) { drops.push_back(dropped); });
    for (const char* line : {"1", "2", "3", "4"}) memo.addLog(line);
    EXPECT_EQ(memo.lines(), (std::deque<std::string>{"4", "3", "2"}));
    EXPECT_EQ(drops, (std::vector<bool>{false, false, false, true}));

    // lowered from 5 to 3 with five lines: each entry still drops one line only
    settings.maxLogLines = 5;
    memo.addLog("5");
    memo.addLog("6");
    EXPECT_EQ(memo.lines().size(), 5u);
    settings.maxLogLines = 3;
    memo.addLog("7");
    EXPECT_EQ(memo.lines(), (std::deque<std::string>{"7", "6", "5", "4", "3"}));

    // an entry is one line
    memo.addLog("a\r\nb");
    EXPECT_EQ(memo.lines().front(), "a  b");
}

}  // namespace
