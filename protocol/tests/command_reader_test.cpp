/*
 * Tests the receiving side of command lines. CommandLineReader turns UTF-16LE bytes into lines,
 * joins bytes split anywhere, skips empty lines, drops one leading terminator and discards
 * over-long lines with a count. matchCommandLine recognizes the command word regardless of case
 * and splits parameters by delimiter, keeping empty ORDER fields in place, trimming LOG, ERR and
 * CLR texts and dropping their closing capital letter. Replies are 200 for known words and the
 * echoed line for unknown ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/command_line.h"
#include "protocol/command_reader.h"
#include "protocol/command_reply.h"
#include "protocol/command_texts.h"
#include "protocol/text_codec.h"
#include "protocol/zelvo_order.h"

using namespace zelvo::protocol;
using namespace std::literals;

namespace {

// Drains the reader until nextLine answers nothing.
std::vector<std::string> readAll(CommandLineReader& reader) {
    std::vector<std::string> lines;
    while (auto line = reader.nextLine()) {
        lines.push_back(*line);
    }
    return lines;
}

// Writes raw UTF-16 units with no framing, so a test can place terminators and line feeds where
// the framing never would.
std::string utf16(std::u16string_view units) {
    std::string bytes;
    appendUtf16LE(bytes, units);
    return bytes;
}

using Params = std::vector<std::string>;

}  // namespace

TEST(CommandLineReader, ReadsFramedLinesAndDropsTheLeadingTerminator) {
    CommandLineReader reader;
    // The first line of a connection has no U+0000 before it; every later one does.
    reader.feed(frameCommandLine("KIV 4") + frameCommandLine("NAME KGHM") + frameCommandLine("TCK"));
    // Each line keeps the blank that the framing puts before the line feed.
    EXPECT_EQ(readAll(reader), (std::vector<std::string>{"KIV 4 ", "NAME KGHM ", "TCK "}));
}

TEST(CommandLineReader, JoinsBytesSplitAnywhereAndSkipsEmptyLines) {
    // a line that holds only the previous line's terminator is empty too
    const std::string stream = utf16(u"\n\nKIV 4 \n\0\n\n"sv) + frameCommandLine("ERR żółwQ");
    // Every cut from 0 to the full size is tried, including cuts that fall inside a two-byte unit.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        CommandLineReader reader;
        reader.feed(std::string_view(stream).substr(0, cut));
        reader.feed(std::string_view(stream).substr(cut));
        EXPECT_EQ(readAll(reader), (std::vector<std::string>{"KIV 4 ", "ERR żółwQ "})) << "cut at " << cut;
    }
}

// Exactly one U+0000 goes: the one the framing puts before every line but the first. A line
// with two is no command and is echoed, at the start of a connection as after a line.
TEST(CommandLineReader, OnlyOneLeadingTerminatorIsDropped) {
    CommandLineReader reader;
    reader.feed(utf16(u"\0\0KIV 4 \n\0KIV 5 \n\0\0\0KIV 6 \nKIV 7 \n"sv));
    const std::vector<std::string> lines = readAll(reader);
    ASSERT_EQ(lines, (std::vector<std::string>{"\0KIV 4 "s, "KIV 5 ", "\0\0KIV 6 "s, "KIV 7 "}));
    std::vector<std::string> replies;
    for (const std::string& line : lines) replies.push_back(replyTextFor(matchCommandLine(line)));
    // Lines left with stray terminators match no word and are echoed after "200 ", terminators
    // included.
    EXPECT_EQ(replies, (std::vector<std::string>{"200 \0KIV 4 "s, "200", "200 \0\0KIV 6 "s, "200"}));
}

TEST(CommandLineReader, LineWithoutEndWaitsForMoreBytes) {
    CommandLineReader reader;
    reader.feed(utf16(u"SND 2"));
    // Without a line feed there is no line yet, however many bytes are pending.
    EXPECT_FALSE(reader.nextLine());
    reader.feed(utf16(u" \n"));
    EXPECT_EQ(reader.nextLine(), "SND 2 ");
}

TEST(CommandLineReader, DropsAnOverlongLineWholeAndGoesOn) {
    // With a limit of 8 units, "LOG 0123456789abcdef" (20 units) and "ghij " (5 units) are dropped
    // together: 25 units, not counting the line feed. The line after it is still read.
    CommandLineReader reader(8);
    reader.feed(utf16(u"LOG 0123456789abcdef"));
    reader.feed(utf16(u"ghij \n\0KIV 2 \n"sv));
    EXPECT_EQ(readAll(reader), (std::vector<std::string>{"KIV 2 "}));
    EXPECT_EQ(reader.takeDroppedUnits(), 25u);
    EXPECT_EQ(reader.takeDroppedUnits(), 0u);
}

TEST(CommandMatcher, EveryWordInHandlerOrderRegardlessOfCase) {
    // The test relies on the enum values following kCommandWords index for index.
    ASSERT_EQ(kCommandWords.size(), 15u);
    for (std::size_t i = 0; i < kCommandWords.size(); ++i) {
        const auto word = static_cast<CommandWord>(i);
        EXPECT_EQ(commandWordText(word), kCommandWords[i]);
        std::string lower(kCommandWords[i]);
        for (char& c : lower) {
            // Subtracting 'A' and adding 'a' maps each capital letter to its lower-case form.
            c = static_cast<char>(c - 'A' + 'a');
        }
        EXPECT_EQ(matchCommandLine(std::string(kCommandWords[i]) + " 1 ").word, word);
        EXPECT_EQ(matchCommandLine(lower + " 1 ").word, word);
    }
    EXPECT_EQ(matchCommandLine("Actions 5 ").word, CommandWord::ACTIONS);
}

TEST(CommandMatcher, ParametersByDelimiter) {
    struct Case {
        const char* line;
        CommandWord word;
        Params params;
    };
    const std::vector<Case> cases = {
        {"KIV 37 ", CommandWord::KIV, {"37"}},
        {"NAME  KGHM ", CommandWord::NAME, {"KGHM"}},
        {"ACC 00-22 CASH=10.00 FREE=5.00 TYPE=2 ", CommandWord::ACC, {"00-22", "CASH=10.00", "FREE=5.00", "TYPE=2"}},
        {"TCK PKO 100 (20) ", CommandWord::TCK, {"PKO", "100", "(20)"}},
        {"TCK ", CommandWord::TCK, {}},
        {"TCK", CommandWord::TCK, {}},
        {"OK ", CommandWord::OK, {}},
        {"TRADING ABC -1  ", CommandWord::TRADING, {"ABC", "-1"}},
        {"SECURITY ABC 31  ", CommandWord::SECURITY, {"ABC", "31"}},
        {"SND 2 ", CommandWord::SND, {"2"}},
        {"ACTIONS 12 ", CommandWord::ACTIONS, {"12"}},
        {"ORDM ERROR ", CommandWord::ORDM, {"ERROR"}},
        {"ORDM 4711 ", CommandWord::ORDM, {"4711"}},
        // A closing capital letter goes, the text around it is trimmed.
        {"LOG [26-12-14 09:00:00] Połączono KIV X ", CommandWord::LOG, {"[26-12-14 09:00:00] Połączono KIV"}},
        {"LOG   tekstX ", CommandWord::LOG, {"tekst"}},
        // A capital letter inside the text stays: the whole text reaches the handler.
        {"LOG XTB eXtra XX ", CommandWord::LOG, {"XTB eXtra X"}},
        {"ORD [20261214 093000] BUY  XTB Ilość=5 ID=12 ", CommandWord::ORD,
         {"[20261214 093000] BUY  XTB Ilość=5 ID=12"}},
        {"ERR Plugin nie zalogowany!Q ", CommandWord::ERR, {"Plugin nie zalogowany!"}},
        {"ERR Quota exceeded ", CommandWord::ERR, {"Quota exceeded"}},
        {"CLR Wyczyszczono stan zleceń - zmiana dat!Q ", CommandWord::CLR, {"Wyczyszczono stan zleceń - zmiana dat!"}},
        {"ERR Q ", CommandWord::ERR, {}},
        {"LOG ", CommandWord::LOG, {}},
    };
    for (const Case& c : cases) {
        const CommandLine line = matchCommandLine(c.line);
        // line.line must keep the raw text, blanks and closing letter included.
        EXPECT_EQ(line.word, c.word) << c.line;
        EXPECT_EQ(line.params, c.params) << c.line;
        EXPECT_EQ(line.line, c.line);
    }
}

// Unlike NAME, where a double blank collapses, ORDER keeps each empty field in place, so later
// fields stay at fixed indexes.
TEST(CommandMatcher, OrderKeepsEmptyFieldsInPlace) {
    // Full line: 15 parameters.
    const std::string full = "ORDER 11 22 KGHM PL01 1 10 0 123.4500 0.0000 1 20261214 93000 24537 0 E ";
    const CommandLine a = matchCommandLine(full);
    ASSERT_EQ(a.params.size(), 15u);
    EXPECT_EQ(a.params[14], "E");

    // Empty ordId2, instrumentId and ordType: still 15, later fields where they belong.
    const std::string gaps = "ORDER 11  KGHM  1 10 0 123.4500 0.0000 1 20261214 93000 24537 0  ";
    const CommandLine b = matchCommandLine(gaps);
    ASSERT_EQ(b.params.size(), 15u);
    EXPECT_EQ(b.params[0], "11");
    EXPECT_EQ(b.params[1], "");
    EXPECT_EQ(b.params[2], "KGHM");
    EXPECT_EQ(b.params[3], "");
    EXPECT_EQ(b.params[4], "1");
    EXPECT_EQ(b.params[12], "24537");
    EXPECT_EQ(b.params[14], "");
}

TEST(CommandMatcher, OrderLineTravelsThroughFramingWithEmptyFields) {
    zelvoOrder order;
    // The exact present mask must survive the round trip unchanged.
    order.present = 0x5BD9 | orderBit::ordId | orderBit::status;
    order.ordId = "1001";
    order.ticker = "PKO";
    order.side = 2;
    order.quantity = 7;
    order.price = 45.5;
    order.status = 1;
    order.orderDate = 20261214;
    order.orderTime = 91500;
    // Both an empty and a filled ordType are tried, since an empty last field is the easiest one
    // to lose.
    for (const std::string ordType : {"", "G"}) {
        order.ordType = ordType;
        CommandLineReader reader;
        reader.feed(frameCommandLine("KIV 4") + frameCommandLine(orderCommandText(order)));
        // The first line read is the KIV 4 line, which is skipped.
        ASSERT_TRUE(reader.nextLine());
        const auto text = reader.nextLine();
        ASSERT_TRUE(text);
        const CommandLine line = matchCommandLine(*text);
        ASSERT_EQ(line.word, CommandWord::ORDER);
        ASSERT_EQ(line.params.size(), 15u);
        const OrderCommandFill fill = fillFromOrderCommand(line.params);
        ASSERT_TRUE(fill.ok);
        EXPECT_EQ(fill.order.ordId, "1001");
        EXPECT_EQ(fill.order.ordId2, "");
        EXPECT_EQ(fill.order.ticker, "PKO");
        EXPECT_EQ(fill.order.side, 2);
        EXPECT_EQ(fill.order.quantity, 7);
        EXPECT_EQ(fill.order.price, 45.5);
        EXPECT_EQ(fill.order.status, 1);
        EXPECT_EQ(fill.order.orderTime, 91500);
        EXPECT_EQ(fill.order.present, order.present);
        EXPECT_EQ(fill.order.ordType, ordType);
    }
}

TEST(CommandReplies, HandledWordsGet200UnknownOnesTheLine) {
    EXPECT_EQ(replyTextFor(matchCommandLine("OK ")), "200");
    EXPECT_EQ(replyTextFor(matchCommandLine("snd 2 ")), "200");
    EXPECT_EQ(replyTextFor(matchCommandLine("Brak listy walorów! ")), "200 Brak listy walorów! ");
    // ORDERS is not the word ORDER, so the line is echoed, here without a trailing blank.
    EXPECT_EQ(replyTextFor(matchCommandLine("ORDERS 1")), "200 ORDERS 1");
    EXPECT_EQ(greetingText(), "200 Welcome");
    EXPECT_EQ(exceptionReplyText(), "500 Unknown Internal Error");
    std::string expected;
    // A reply is framed as UTF-16LE with CR LF and, unlike a command line, no NUL.
    appendUtf16LE(expected, u"200\r\n");
    EXPECT_EQ(frameReply("200"), expected);
}

TEST(CommandReplies, UnknownWordHasNoParameters) {
    const CommandLine line = matchCommandLine("Brak listy walorów! ");
    // An unknown word yields no parameters at all, not the split words of the line.
    EXPECT_FALSE(line.known());
    EXPECT_TRUE(line.params.empty());
}
