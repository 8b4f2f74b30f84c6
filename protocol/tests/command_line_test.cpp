/*
 * Tests the command-line wire format: text is sanitized, converted to UTF-16LE and framed with its
 * line end, and the same bytes must come out of the fast ASCII path, the general conversion and
 * the catalogue builders. They also cover UTF-8/UTF-16 conversion with replacement characters,
 * byte-limited UTF-8 cutting that never leaves half a character, and FramedCommandLines reporting
 * how many queued lines a partial write delivered in full.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/command_line.h"
#include "protocol/command_texts.h"
#include "protocol/text_codec.h"

using namespace zelvo::protocol;

namespace {

// The unsigned char cast makes bytes above 0x7F compare as 128..255 rather than as negative
// numbers.
std::vector<int> bytesOf(const std::string& s) {
    std::vector<int> out;
    for (const char c : s) {
        out.push_back(static_cast<unsigned char>(c));
    }
    return out;
}

}  // namespace

TEST(CommandLineFraming, SndTwoIsExactlySixteenBytes) {
    const std::vector<int> expected = {0x53, 0x00, 0x4E, 0x00, 0x44, 0x00, 0x20, 0x00,
                                       0x32, 0x00, 0x20, 0x00, 0x0A, 0x00, 0x00, 0x00};
    EXPECT_EQ(bytesOf(frameCommandLine("SND 2")), expected);
    // The catalogue builder must frame exactly the same bytes as the literal text.
    EXPECT_EQ(bytesOf(frameCommandLine(cmd::snd(2))), expected);
}

TEST(CommandLineFraming, PolishLettersBecomeTheirUtf16Units) {
    // "ł" U+0142, "ó" U+00F3, "ż" U+017C
    const std::string bytes = frameCommandLine("ERR łóż");
    const std::vector<int> all = bytesOf(bytes);
    // Skips the 8 bytes of "ERR ": four ASCII characters of two bytes each.
    const std::vector<int> tail(all.begin() + 8, all.end());
    const std::vector<int> expected = {0x42, 0x01, 0xF3, 0x00, 0x7C, 0x01, 0x20, 0x00, 0x0A, 0x00, 0x00, 0x00};
    EXPECT_EQ(tail, expected);
}

TEST(CommandLineFraming, LineBreaksAndNulInsideTheTextCannotEndTheLine) {
    // The length 7 is given explicitly so the embedded NUL stays in the string; each of \r, \n and
    // \0 becomes one blank.
    EXPECT_EQ(sanitizeCommandText(std::string("a\rb\nc\0d", 7)), "a b c d");
    EXPECT_EQ(frameCommandLine("ERR x\ny"), frameCommandLine("ERR x y"));
    EXPECT_EQ(frameCommandLine(std::string("ERR x\0y", 7)), frameCommandLine("ERR x y"));
}

TEST(TextCodec, RoundTripsEveryPlane) {
    // The last character lies outside the Basic Multilingual Plane, so it checks that a surrogate
    // pair is built and read back.
    const std::string text = "Zażółć gęślą jaźń € 𝄞";
    const std::u16string units = utf8ToUtf16(text);
    EXPECT_EQ(units, u"Zażółć gęślą jaźń € 𝄞");
    EXPECT_EQ(utf16ToUtf8(units), text);
}

TEST(TextCodec, InvalidInputGivesReplacementWithoutLosingNeighbours) {
    EXPECT_EQ(utf8ToUtf16("a\xC5" "b"), u"a\uFFFDb");  // lead byte without its continuation
    EXPECT_EQ(utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong form
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

TEST(TextCodec, CutDropsAtMostTheOneCharacterTheLimitWouldSplit) {
    const std::string stray25 = "K" + std::string(25, '\xAD');
    const std::string afterE = "AB\xC3\xA9" + std::string(20, '\x80');
    struct Case {
        std::string text;
        std::size_t limit;
        std::string expected;
    } cases[] = {
        {"abcdef", 4, "abcd"},
        {"abc", 4, "abc"},
        {"ół", 3, "ó"},  // four bytes: a limit of 3 keeps only "ó"
        {"aół", 2, "a"},
        {"a€", 3, "a"},
        {"a\xF0\x9D\x84\x9E", 4, "a"},  // a four-byte character cut after its third byte
        // stray continuation bytes are kept up to the limit, not taken for one long character
        {stray25, 20, stray25.substr(0, 20)},
        {afterE, 11, afterE.substr(0, 11)},
        {"a\xC3\xA9\x80\x80", 3, "a\xC3\xA9"},
        {"a\xC3\xA9\x80\x80", 4, "a\xC3\xA9\x80"},
    };
    // Limits are in bytes. Each case either keeps the whole prefix or drops only the one character
    // the limit would split.
    for (const auto& c : cases) {
        EXPECT_EQ(cutUtf8(c.text, c.limit), c.expected) << "limit " << c.limit;
    }
}

TEST(CommandTexts, CatalogueFormats) {
    EXPECT_EQ(cmd::kiv(37), "KIV 37");
    EXPECT_EQ(cmd::name("KGHM"), "NAME KGHM");
    EXPECT_EQ(cmd::actions(12), "ACTIONS 12");
    // Amounts are written with two decimals, so -0.004 rounds to "-0.00" and keeps its sign.
    EXPECT_EQ(cmd::acc("00-22", 1234.5, -0.004, 2), "ACC 00-22 CASH=1234.50 FREE=-0.00 TYPE=2");
    EXPECT_EQ(cmd::tckStart(), "TCK");
    EXPECT_EQ(cmd::tck("PKO", 100, 0), "TCK PKO 100");
    EXPECT_EQ(cmd::tck("PKO", 100, 20), "TCK PKO 100 (20)");
    EXPECT_EQ(cmd::ordm("123"), "ORDM 123");
    EXPECT_EQ(cmd::ordmError(), "ORDM ERROR");
    // The log text gains a closing X, just as clr below ends in Q.
    EXPECT_EQ(cmd::log("[26-12-14 09:00:00]", "tekst", "szczegół"), "LOG [26-12-14 09:00:00] tekst szczegółX");
    EXPECT_EQ(cmd::clr(), "CLR Wyczyszczono stan zleceń - zmiana dat!Q");
    EXPECT_EQ(cmd::trading("ABC", -1), "TRADING ABC -1 ");
    EXPECT_EQ(cmd::security("ABC", 31), "SECURITY ABC 31 ");
    EXPECT_EQ(cmd::ord(20261214, 93005, "CANCEL ID=7"), "ORD [20261214 093005] CANCEL ID=7");
    // The date is padded with blanks to eight places, while the time is zero-padded to six: 5
    // becomes 000005.
    EXPECT_EQ(cmd::ord(1214, 5, "x"), "ORD [    1214 000005] x");
    EXPECT_EQ(cmd::ok(), "OK");
}

TEST(CommandTexts, PeerTextsLoseLineBreaks) {
    EXPECT_EQ(cmd::err("Odrzucono\r\nzlecenie"), "ERR Odrzucono  zlecenie");
    EXPECT_EQ(cmd::log("p", "a\nb", "c\rd"), "LOG p a b c dX");
}

// Lines of plain ASCII are framed without the general conversion: the same bytes as through it,
// for every ASCII character, and appended lines are the lines framed one by one.
TEST(CommandLineFraming, AsciiLinesAreTheBytesOfTheGeneralConversion) {
    // Covers every ASCII code, control characters and NUL included. The reference path sanitizes,
    // converts, and then appends a blank, a line feed and a NUL unit.
    for (int c = 0; c < 0x80; ++c) {
        const std::string text = std::string("TCK a") + static_cast<char>(c) + "b";
        std::string general;
        appendUtf16LE(general, utf8ToUtf16(sanitizeCommandText(text)));
        appendUtf16LE(general, std::u16string_view(u" \n\0", 3));
        EXPECT_EQ(frameCommandLine(text), general) << c;
    }
    std::string appended;
    // An empty text is included, so even an empty line must frame like the others.
    for (const char* text : {"SND 2", "ERR łóż", "", "KIV 4"}) appendCommandLine(appended, text);
    EXPECT_EQ(appended, frameCommandLine("SND 2") + frameCommandLine("ERR łóż") + frameCommandLine("") +
                            frameCommandLine("KIV 4"));
}

// A write cut off after some bytes delivered the lines whose every byte went: none before the
// first line's last byte, each one from its last byte on.
TEST(CommandLineFraming, AWriteCutOffDeliversTheLinesWhoseEveryByteWent) {
    FramedCommandLines framed;
    for (const char* text : {"SND 2", "KIV 4", "ERR łóż"}) framed.add(text);
    const std::size_t first = frameCommandLine("SND 2").size();
    const std::size_t second = first + frameCommandLine("KIV 4").size();
    const std::size_t all = framed.bytes().size();
    EXPECT_EQ(framed.count(), 3u);
    EXPECT_EQ(all, second + frameCommandLine("ERR łóż").size());
    const std::vector<std::pair<std::size_t, std::size_t>> cases = {
        {0, 0}, {1, 0}, {first - 1, 0}, {first, 1}, {first + 1, 1}, {second - 1, 1}, {second, 2}, {all - 1, 2}, {all, 3}};
    // wholeWithin counts only lines whose last byte is among the first sent bytes, so one byte
    // short of a line end still counts the previous total.
    for (const auto& [sent, whole] : cases) EXPECT_EQ(framed.wholeWithin(sent), whole) << sent;
    framed.clear();
    EXPECT_EQ(framed.count(), 0u);
    EXPECT_TRUE(framed.bytes().empty());
}
