/*
 * Reads the panel's command stream: feed pairs bytes into UTF-16 units and builds the current line
 * until LF, and endLine queues that line as UTF-8 for nextLine to hand out in order. A line that
 * passes the unit limit is dropped, and its units are counted for takeDroppedUnits.
 * matchCommandLine then takes one such line, finds its word among kCommandWords regardless of case
 * and splits the rest by that word's delimiter rule.
 */
#include "protocol/command_reader.h"

#include "protocol/text_codec.h"

namespace zelvo::protocol {

CommandLineReader::CommandLineReader(std::size_t maxLineUnits) : maxLineUnits_(maxLineUnits) {}

void CommandLineReader::feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        unsigned char low = 0;
        // A low byte left over from the previous feed pairs with the first byte of this one.
        if (oddByte_) {
            low = *oddByte_;
            oddByte_.reset();
        } else {
            low = static_cast<unsigned char>(bytes[i++]);
            // Feeding the bytes 41 00 42 yields the unit A and keeps 42 for the next feed.
            if (i == bytes.size()) {
                oddByte_ = low;
                break;
            }
        }
        const auto high = static_cast<unsigned char>(bytes[i++]);
        const auto unit = static_cast<char16_t>(low | (high << 8));
        // LF is checked before discarding, so it also ends an over-long line and the next line
        // starts fresh.
        if (unit == u'\n') {
            endLine();
        } else if (discarding_) {
            ++droppedUnits_;
        } else {
            current_.push_back(unit);
            // Past the limit, the whole line so far (this unit included) is counted as dropped,
            // and later units are only counted until LF.
            if (current_.size() > maxLineUnits_) {
                droppedUnits_ += current_.size();
                current_.clear();
                discarding_ = true;
            }
        }
    }
}

void CommandLineReader::endLine() {
    // The dropped line's units were already cleared and counted, so nothing is queued.
    if (discarding_) {
        discarding_ = false;
        return;
    }
    std::u16string_view units = current_;
    if (!units.empty() && units.front() == u'\0') {
        units.remove_prefix(1);
    }
    // a line of nothing but the previous line's terminator is as empty as one of nothing
    if (!units.empty()) {
        lines_.push_back(utf16ToUtf8(units));
    }
    current_.clear();
}

std::optional<std::string> CommandLineReader::nextLine() {
    if (lines_.empty()) {
        return std::nullopt;
    }
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

std::size_t CommandLineReader::takeDroppedUnits() {
    const std::size_t dropped = droppedUnits_;
    droppedUnits_ = 0;
    return dropped;
}

// Relies on the enum order matching kCommandWords; Unknown lies past the array and gives an empty
// view.
std::string_view commandWordText(CommandWord word) {
    const auto index = static_cast<std::size_t>(word);
    return index < kCommandWords.size() ? kCommandWords[index] : std::string_view{};
}

ParamDelimiter delimiterOf(CommandWord word) {
    switch (word) {
    case CommandWord::ORDM:
    case CommandWord::ACTIONS:
    case CommandWord::LOG:
    case CommandWord::ORD:
        return ParamDelimiter::CapitalX;
    case CommandWord::ERR:
    case CommandWord::CLR:
        return ParamDelimiter::CapitalQ;
    default:
        return ParamDelimiter::Blank;
    }
}

namespace {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'a' && x <= 'z') {
            x = static_cast<char>(x - 'a' + 'A');
        }
        if (y >= 'a' && y <= 'z') {
            y = static_cast<char>(y - 'a' + 'A');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

std::string_view trimControl(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) {
        text.remove_suffix(1);
    }
    return text;
}

// Cuts at each single blank: "a  b" gives a and b without keepEmpty, and a, an empty piece and b
// with it; an empty text gives one empty piece or none.
std::vector<std::string> splitAtBlanks(std::string_view text, bool keepEmpty) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = text.find(' ', start);
        const std::string_view piece =
            text.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
        if (keepEmpty || !piece.empty()) {
            pieces.emplace_back(piece);
        }
        if (blank == std::string_view::npos) {
            break;
        }
        start = blank + 1;
    }
    return pieces;
}

// "5  LMT " loses its last blank and gives 5, an empty piece and LMT.
std::vector<std::string> splitOrderFields(std::string_view text) {
    if (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);  // the blank the framing puts before LF is no field
    }
    if (text.empty()) {
        return {};
    }
    return splitAtBlanks(text, true);
}

// " done X " trims to "done X", loses the X and trims again to "done"; a text of only X gives no
// parameter.
std::vector<std::string> closingLetterText(std::string_view text, char letter) {
    text = trimControl(text);
    if (!text.empty() && text.back() == letter) {
        text.remove_suffix(1);
        text = trimControl(text);
    }
    if (text.empty()) {
        return {};
    }
    return {std::string(text)};
}

}  // namespace

CommandLine matchCommandLine(std::string_view line) {
    CommandLine result;
    result.line = std::string(line);

    // Without a blank, wordText is the whole line and the parameter text is empty.
    const std::size_t blank = line.find(' ');
    const std::string_view wordText = line.substr(0, blank);
    const std::string_view paramText =
        blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);

    // The index of the first match that ignores case becomes the word, so "order" matches ORDER.
    for (std::size_t i = 0; i < kCommandWords.size(); ++i) {
        if (equalsIgnoringAsciiCase(wordText, kCommandWords[i])) {
            result.word = static_cast<CommandWord>(i);
            break;
        }
    }
    switch (result.word) {
    case CommandWord::Unknown:
        break;
    case CommandWord::ORDER:
        result.params = splitOrderFields(paramText);
        break;
    default:
        switch (delimiterOf(result.word)) {
        case ParamDelimiter::Blank:
            result.params = splitAtBlanks(paramText, false);
            break;
        case ParamDelimiter::CapitalX:
            result.params = closingLetterText(paramText, 'X');
            break;
        case ParamDelimiter::CapitalQ:
            result.params = closingLetterText(paramText, 'Q');
            break;
        }
        break;
    }
    return result;
}

}  // namespace zelvo::protocol
