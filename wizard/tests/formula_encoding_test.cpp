// The formula files' encodings: Windows-1250 byte by byte, the choice between it and UTF-8 when a
// source is read, and the bytes a text is written as.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "wizard/core/formula_encoding.h"
#include "wizard/core/windows1250.h"

namespace zelvo::wizard {
namespace {

// Bytes 0x80 to 0xFF of Windows-1250 as UTF-8, as the code page's published table gives them; the
// five bytes it leaves without a character stand for the C1 controls of their own value.
const char* const kUpperHalf[128] = {
    "\xE2\x82\xAC", "\xC2\x81", "\xE2\x80\x9A", "\xC2\x83", "\xE2\x80\x9E", "\xE2\x80\xA6", "\xE2\x80\xA0", "\xE2\x80\xA1",  // 0x80
    "\xC2\x88", "\xE2\x80\xB0", "\xC5\xA0", "\xE2\x80\xB9", "\xC5\x9A", "\xC5\xA4", "\xC5\xBD", "\xC5\xB9",  // 0x88
    "\xC2\x90", "\xE2\x80\x98", "\xE2\x80\x99", "\xE2\x80\x9C", "\xE2\x80\x9D", "\xE2\x80\xA2", "\xE2\x80\x93", "\xE2\x80\x94",  // 0x90
    "\xC2\x98", "\xE2\x84\xA2", "\xC5\xA1", "\xE2\x80\xBA", "\xC5\x9B", "\xC5\xA5", "\xC5\xBE", "\xC5\xBA",  // 0x98
    "\xC2\xA0", "\xCB\x87", "\xCB\x98", "\xC5\x81", "\xC2\xA4", "\xC4\x84", "\xC2\xA6", "\xC2\xA7",  // 0xA0
    "\xC2\xA8", "\xC2\xA9", "\xC5\x9E", "\xC2\xAB", "\xC2\xAC", "\xC2\xAD", "\xC2\xAE", "\xC5\xBB",  // 0xA8
    "\xC2\xB0", "\xC2\xB1", "\xCB\x9B", "\xC5\x82", "\xC2\xB4", "\xC2\xB5", "\xC2\xB6", "\xC2\xB7",  // 0xB0
    "\xC2\xB8", "\xC4\x85", "\xC5\x9F", "\xC2\xBB", "\xC4\xBD", "\xCB\x9D", "\xC4\xBE", "\xC5\xBC",  // 0xB8
    "\xC5\x94", "\xC3\x81", "\xC3\x82", "\xC4\x82", "\xC3\x84", "\xC4\xB9", "\xC4\x86", "\xC3\x87",  // 0xC0
    "\xC4\x8C", "\xC3\x89", "\xC4\x98", "\xC3\x8B", "\xC4\x9A", "\xC3\x8D", "\xC3\x8E", "\xC4\x8E",  // 0xC8
    "\xC4\x90", "\xC5\x83", "\xC5\x87", "\xC3\x93", "\xC3\x94", "\xC5\x90", "\xC3\x96", "\xC3\x97",  // 0xD0
    "\xC5\x98", "\xC5\xAE", "\xC3\x9A", "\xC5\xB0", "\xC3\x9C", "\xC3\x9D", "\xC5\xA2", "\xC3\x9F",  // 0xD8
    "\xC5\x95", "\xC3\xA1", "\xC3\xA2", "\xC4\x83", "\xC3\xA4", "\xC4\xBA", "\xC4\x87", "\xC3\xA7",  // 0xE0
    "\xC4\x8D", "\xC3\xA9", "\xC4\x99", "\xC3\xAB", "\xC4\x9B", "\xC3\xAD", "\xC3\xAE", "\xC4\x8F",  // 0xE8
    "\xC4\x91", "\xC5\x84", "\xC5\x88", "\xC3\xB3", "\xC3\xB4", "\xC5\x91", "\xC3\xB6", "\xC3\xB7",  // 0xF0
    "\xC5\x99", "\xC5\xAF", "\xC3\xBA", "\xC5\xB1", "\xC3\xBC", "\xC3\xBD", "\xC5\xA3", "\xCB\x99",  // 0xF8
};

TEST(Windows1250, EveryByteIsACharacterAndComesBackAsItself) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, static_cast<char>(b));
        const std::string expected = b < 0x80 ? byte : kUpperHalf[b - 0x80];
        EXPECT_EQ(windows1250ToUtf8(byte), expected);
        EXPECT_EQ(utf8ToWindows1250(expected), byte);
        EXPECT_EQ(windows1250Byte(windows1250Char(static_cast<unsigned char>(b))), static_cast<unsigned char>(b));
    }
}

TEST(Windows1250, CharactersWithoutAByteAreRefused) {
    // Cyrillic, the replacement character, a character beyond the first plane, C1 controls the code
    // page gives a character of its own, and bytes that are no UTF-8
    for (const char* text : {"\xD0\xAF", "\xEF\xBF\xBD", "\xF0\x9F\x98\x80", "\xC2\x80", "\xC2\x9F", "\xC5", "a\x80" "b"})
        EXPECT_EQ(utf8ToWindows1250(text), std::nullopt) << text;
    EXPECT_EQ(utf8ToWindows1250("\xC5\x81\xC3\x93" "D\xC5\xB9"), "\xA3\xD3" "D\x8F");  // ŁÓDŹ
}

TEST(FormulaEncoding, ASourceIsUtf8OnlyWhenItPlainlyIs) {
    struct Case {
        const char* what;
        std::string bytes;
        TextEncoding encoding;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"Polish comments in Windows-1250", "// komentarz \xB9 \xB3\xF3\r\n", TextEncoding::windows1250,
         "// komentarz \xC4\x85 \xC5\x82\xC3\xB3\r\n"},
        {"ASCII alone", "Buy = 1;\r\n", TextEncoding::windows1250, "Buy = 1;\r\n"},
        {"valid UTF-8 with a Polish letter", "// \xC4\x85\r\n", TextEncoding::utf8, "// \xC4\x85\r\n"},
        {"a byte order mark before ASCII", "\xEF\xBB\xBF" "Buy = 1;", TextEncoding::utf8WithBom, "Buy = 1;"},
        {"a byte order mark alone", "\xEF\xBB\xBF", TextEncoding::utf8WithBom, ""},
        {"UTF-8 letters beside a byte that is no UTF-8", "\xC4\x85 \xB9", TextEncoding::windows1250,
         "\xC3\x84\xE2\x80\xA6 \xC4\x85"},
        {"a byte order mark before bytes that are no UTF-8", "\xEF\xBB\xBF\xB9", TextEncoding::windows1250,
         "\xC4\x8F\xC2\xBB\xC5\xBC\xC4\x85"},
        {"the empty file", "", TextEncoding::windows1250, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SourceText source = decodeSource(c.bytes);
        EXPECT_EQ(source.encoding, c.encoding);
        EXPECT_EQ(source.text, c.text);
        // written back in its own encoding, the text is the file again
        EXPECT_EQ(encodeText(source.text, source.encoding), c.bytes);
    }
}

TEST(FormulaEncoding, WritesEveryCharacterInTheSourcesEncodingOrNothing) {
    const std::string text = "// Formu\xC5\x82" "a \xE2\x82\xAC\r\n";  // "Formuła €"
    EXPECT_EQ(encodeText(text, TextEncoding::windows1250), "// Formu\xB3" "a \x80\r\n");
    EXPECT_EQ(encodeText(text, TextEncoding::utf8), text);
    EXPECT_EQ(encodeText(text, TextEncoding::utf8WithBom), "\xEF\xBB\xBF" + text);
    const std::string cyrillic = "t = \"\xD0\xAF\";";
    EXPECT_EQ(encodeText(cyrillic, TextEncoding::windows1250), std::nullopt);
    EXPECT_FALSE(fitsEncoding(cyrillic, TextEncoding::windows1250));
    EXPECT_TRUE(fitsEncoding(cyrillic, TextEncoding::utf8));
    EXPECT_TRUE(fitsEncoding("\xC5\x81\xC3\x93" "D\xC5\xB9", TextEncoding::windows1250));
}

}  // namespace
}  // namespace zelvo::wizard
