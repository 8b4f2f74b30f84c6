// Texts that may go into a string literal of the generated formula, and the step texts as the
// user reads them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "wizard/core/source_check.h"
#include "wizard/core/step_texts.h"

namespace zelvo::wizard {
namespace {

TEST(StringLiteralText, RefusesWhatWouldEndOrBreakTheLiteral) {
    for (const char* ok : {"", "KGHM", "00-22-123456", "CD PROJEKT", "ŻABKA", "a'b", "50%"})
        EXPECT_TRUE(fitsStringLiteral(ok)) << ok;
    for (const char* bad : {"KG\"HM", "KGHM\\", "a\tb", "a\rb", "a\nb", "\x7f", "x\"); kivBuy(\"y"})
        EXPECT_FALSE(fitsStringLiteral(bad)) << bad;
    EXPECT_FALSE(fitsStringLiteral(std::string("a\0b", 3)));
}

// FNV-1a: any change of a single byte of a hint changes it.
std::uint64_t fingerprint(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

TEST(StepTexts, TitlesAndHintsAsTheUserReadsThem) {
    const StepTexts t = fillStepTexts();
    const char* titles[] = {"Krok 1/6 - Wczytaj swój AFL", "Krok 2/6 - Ustawienia ogólne", "Krok 3/6 - Zabezpieczenia",
                            "Krok 4/6 - Pozycje",          "Krok 5/6 - Zlecenia",          "Krok 6/6 - Podsumowanie"};
    // lengths in bytes and fingerprints of the hints as written, typos included
    const std::size_t lengths[] = {340, 1012, 457, 733, 444, 347};
    const std::uint64_t prints[] = {0x8ea34e8f684daa4cull, 0x6c73de5222cfa8d4ull, 0xdda831fe85561251ull,
                                    0x9c6b51ac6c5b232eull, 0xb377646d1cd051faull, 0xfb416c5d4dfdecb0ull};
    for (int i = 0; i < kStepCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.titles[i], titles[i]);
        EXPECT_EQ(t.hints[i].size(), lengths[i]);
        EXPECT_EQ(fingerprint(t.hints[i]), prints[i]) << std::hex << fingerprint(t.hints[i]);
    }
    EXPECT_NE(t.hints[1].find("ręcznie zdefniowany"), std::string::npos);
    EXPECT_NE(t.hints[1].find("co deklarowny okres"), std::string::npos);
    EXPECT_NE(t.hints[5].find("\"Wygenerowny kod AFL\"."), std::string::npos);
    EXPECT_EQ(t.hints[4].substr(t.hints[4].size() - 4), "\r\n\r\n");
}

}  // namespace
}  // namespace zelvo::wizard
