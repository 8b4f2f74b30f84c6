#pragma once
// Character classes and the case-insensitive search every colouring and analysis step shares.
// Texts are UTF-8 bytes; every word searched for is ASCII, so ASCII case folding is enough.
#include <cstddef>
#include <string>
#include <string_view>

namespace zelvo::wizard {

// Letters, digits, '_' and every byte of a multi-byte UTF-8 character: a Polish letter glued to a
// name keeps it from being a whole word, as the 8-bit code page did.
constexpr bool isWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u >= 0x80;
}

// What the C library's isspace accepts in the "C" locale.
constexpr bool isAflSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Does `word` stand at `pos` of `text`, without regard to ASCII case?
bool matchesAt(std::string_view text, std::size_t pos, std::string_view word);

// Is the match of `length` characters at `pos` a whole word: the characters before and after it,
// where they exist, are no word characters.
bool isWholeWordAt(std::string_view text, std::size_t pos, std::size_t length);

// The first case-insensitive match of `word` that starts at or after `from` and lies before `end`
// (clipped to the text), optionally whole words only; -1 when there is none. An empty word is
// never found.
int findText(std::string_view text, std::string_view word, std::size_t from, std::size_t end,
             bool wholeWord);

// The same over the rest of the text.
inline int findText(std::string_view text, std::string_view word, std::size_t from, bool wholeWord) {
    return findText(text, word, from, text.size(), wholeWord);
}

// Calls run(begin, end) for every maximal run of word characters, in order.
template <typename F>
void forEachWordRun(std::string_view text, F&& run) {
    for (std::size_t i = 0; i < text.size();) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < text.size() && isWordChar(text[i])) ++i;
        run(begin, i);
    }
}

// Is `word` all word characters (and not empty): its whole-word occurrences are then exactly the
// maximal word runs equal to it.
bool isPlainWord(std::string_view word);

std::string asciiLowered(std::string_view text);

}  // namespace zelvo::wizard
