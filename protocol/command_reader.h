#pragma once
// The panel's side of the command channel: reading UTF-16LE command lines from the byte stream
// and matching each line against the known command words.
#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::protocol {

// Cuts the UTF-16LE byte stream into lines. A line ends at U+000A (not part of it); empty lines
// are skipped; one U+0000 at the start of a line is dropped (every line but the first of a
// connection starts with the previous line's terminator). Lines come out as UTF-8.
class CommandLineReader {
public:
    // A line that grows past this many UTF-16 units without its LF is dropped whole.
    static constexpr std::size_t kDefaultMaxLineUnits = 64 * 1024;

    explicit CommandLineReader(std::size_t maxLineUnits = kDefaultMaxLineUnits);

    // Adds received bytes; a byte pair split over two reads is joined.
    void feed(std::string_view bytes);

    // The next complete line, oldest first, or nothing until more bytes arrive.
    std::optional<std::string> nextLine();

    // UTF-16 units thrown away with over-long lines since the last call (for the caller to log).
    std::size_t takeDroppedUnits();

private:
    void endLine();

    std::size_t maxLineUnits_;
    std::optional<unsigned char> oddByte_;
    std::u16string current_;
    bool discarding_ = false;
    std::size_t droppedUnits_ = 0;
    std::deque<std::string> lines_;
};

// The words the panel handles, in the order of its handler list.
enum class CommandWord {
    KIV,
    NAME,
    ORDM,
    ORDER,
    OK,
    ACC,
    TCK,
    SND,
    ACTIONS,
    ERR,
    LOG,
    ORD,
    CLR,
    TRADING,
    SECURITY,
    Unknown
};

inline constexpr std::array<std::string_view, 15> kCommandWords = {
    "KIV", "NAME", "ORDM",    "ORDER", "OK",  "ACC",     "TCK",     "SND",
    "ACTIONS", "ERR", "LOG", "ORD", "CLR", "TRADING", "SECURITY"};

// How a word's parameter text is cut into parameters.
enum class ParamDelimiter {
    Blank,    // at every blank, empty pieces dropped (ORDER keeps them: see matchCommandLine)
    CapitalX, // ORDM, ACTIONS, LOG, ORD: one text, trimmed, without a closing capital X
    CapitalQ  // ERR, CLR: the same with a closing capital Q
};

std::string_view commandWordText(CommandWord word);  // "" for Unknown
ParamDelimiter delimiterOf(CommandWord word);

struct CommandLine {
    CommandWord word = CommandWord::Unknown;
    std::string line;                 // the line as the reader gave it
    std::vector<std::string> params;  // P0, P1 ... (none for an unknown word)

    bool known() const { return word != CommandWord::Unknown; }
};

// Matches one line as the reader gave it (its one leading U+0000 already dropped there: a second
// one is part of the word, so such a line is unknown): the word is the text up to the first
// blank (the whole line without one),
// compared with the known words regardless of ASCII case; the parameters are the text after that
// blank, cut by the word's delimiter:
// - ORDER: at every single blank, empty pieces kept, after one trailing blank of the line is
//   removed; so an empty ordId2, instrumentId or ordType keeps the later fields in place;
// - other blank words: at every blank, empty pieces dropped;
// - X and Q words: the text trimmed (characters up to U+0020 at both ends), minus one closing
//   capital X (or Q) when it ends with one, trimmed again; no parameter when that is empty.
//   A capital X or Q inside the text stays.
CommandLine matchCommandLine(std::string_view line);

}  // namespace zelvo::protocol
