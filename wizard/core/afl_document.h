#pragma once
// The text model of the wizard's editors (the source, the generated formula): UTF-8 text whose
// line breaks are all CR LF, with a text colour and a font style per character. Positions are
// 0-based byte offsets (a line break counts as two characters); the colouring marks comments
// green and string literals as strings, and every search of the analysis reads those marks.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvo::wizard {

using Rgb = std::uint32_t;  // 0xRRGGBB

namespace colour {
inline constexpr Rgb black = 0x000000;
inline constexpr Rgb green = 0x008000;  // comments
inline constexpr Rgb maroon = 0x800000;
inline constexpr Rgb blue = 0x0000FF;
inline constexpr Rgb red = 0xFF0000;
inline constexpr Rgb olive = 0x808000;
}  // namespace colour

enum class FontStyle : std::uint8_t { regular = 0, bold = 1, italic = 2, boldItalic = 3 };

constexpr bool isBold(FontStyle s) { return (static_cast<unsigned>(s) & 1u) != 0; }
constexpr bool isItalic(FontStyle s) { return (static_cast<unsigned>(s) & 2u) != 0; }

class AflDocument {
public:
    AflDocument() = default;
    explicit AflDocument(std::string text) { setText(std::move(text)); }

    // Replaces the text (a lone CR or LF becomes CR LF) and clears every colour, style and mark.
    void setText(std::string text);

    const std::string& text() const { return text_; }
    int length() const { return static_cast<int>(text_.size()); }
    // Lines as a string list counts them.
    int lineCount() const;

    // The editor's find: the first case-insensitive match starting at or after `from` that lies
    // within `length` characters from there (clipped to the text), or -1.
    int find(std::string_view word, int from, int length, bool wholeWord) const;

    // Black for any position outside the text.
    Rgb colourAt(int position) const;
    FontStyle styleAt(int position) const;
    // Sets colour and style of the characters in [position, position + length), clipped to the text.
    void setRangeStyle(int position, int length, Rgb colour, FontStyle style);

    const std::vector<Rgb>& colours() const { return colours_; }

    // String literals keep their mark when names in them are coloured over their colour.
    void markString(int position, int length);
    // false for any position outside the text.
    bool insideString(int position) const;

private:
    // [first, last) of the characters of the range that lie in the text.
    std::pair<long long, long long> clipped(int position, int length) const;

    std::string text_;
    std::vector<Rgb> colours_;
    std::vector<FontStyle> styles_;
    std::vector<char> inString_;
};

}  // namespace zelvo::wizard
