/*
 * Turns panel-driver's argument list and scripted action lines into Options and Actions.
 * parseOptions walks the arguments in order, and each option takes the next argument as its value.
 * Values of --do go through parseAction and are appended to the action list in that order. Numbers
 * must be whole decimal text. Failures leave a message in `error` and return an empty optional.
 * argumentLines splits an arguments file into the argument list that parseOptions takes.
 */
#include "examples/panel-driver/driver_options.h"

#include <charconv>
#include <sstream>

namespace zelvo::driver {

namespace {

// The whole text must be consumed, so "10x" fails, and so do an empty string, a leading '+' and a
// value beyond int, which std::from_chars reports as out of range.
bool toInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end;
}

// Splits on any whitespace; runs of whitespace yield no empty words.
std::vector<std::string> words(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// Empty pieces are skipped, so "A,,B," gives {A, B} and "," gives nothing. Traced on
// "KGHM,FW20M26": the comma at 4 yields "KGHM", then the end at 12 yields "FW20M26", and start 13
// ends the loop.
std::vector<std::string> commaList(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

}  // namespace

std::optional<Action> parseAction(std::string_view line, std::string& error) {
    const std::vector<std::string> w = words(line);
    Action action;
    action.text = std::string(line);
    if (w.empty()) {
        error = "an empty action";
        return std::nullopt;
    }
    const std::string& verb = w[0];
    // Each verb needs an exact count of words: rows 2, buy and sell 4, cancel 2, and mode at least
    // 2. Any other count falls through to the error at the end.
    if (verb == "rows" && w.size() == 2) {
        action.kind = Action::Kind::Rows;
        action.tickers = commaList(w[1]);
        // A list made only of commas gives no tickers and falls through to the error.
        if (!action.tickers.empty()) return action;
    } else if (verb == "mode" && w.size() >= 2) {
        action.kind = Action::Kind::Mode;
        // The verb is the line's first word, so its first occurrence is the verb itself. The rest
        // of the line is kept with its inner spacing. For example, "mode  Włączony dla wszystkich
        // " yields "Włączony dla wszystkich".
        const std::size_t start = line.find_first_not_of(" \t", line.find(verb) + verb.size());
        action.word = std::string(line.substr(start));
        while (!action.word.empty() && (action.word.back() == ' ' || action.word.back() == '\t')) action.word.pop_back();
        return action;
    } else if ((verb == "buy" || verb == "sell") && w.size() == 4) {
        action.kind = verb == "buy" ? Action::Kind::Buy : Action::Kind::Sell;
        action.tickers = {w[1]};
        // The limit is kept as typed and is not checked.
        action.limit = w[3];
        // The quantity must be a positive whole number, so "0", "-3" or "10szt" make the whole
        // action an error.
        if (toInt(w[2], action.quantity) && action.quantity > 0) return action;
    } else if (verb == "cancel" && w.size() == 2) {
        action.kind = Action::Kind::Cancel;
        action.word = w[1];
        return action;
    }
    error = "not an action: " + std::string(line);
    return std::nullopt;
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // On success, the lambda moves i onto the value, so the loop does not read the value as an
        // option. An option given last has no value and is an error.
        const auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        const std::string* v = nullptr;
        if (a == "--view" || a == "--pictures" || a == "--pid-file" || a == "--commands" || a == "--do" ||
            a == "--give-up-after" || a == "--action-seconds") {
            v = value();
            if (v == nullptr) return std::nullopt;
        } else {
            error = "unknown argument " + a;
            return std::nullopt;
        }
        // A repeated option overwrites the earlier value, except --do, which appends another
        // action.
        if (a == "--view") {
            options.view = *v;
        } else if (a == "--pictures") {
            options.pictures = *v;
        } else if (a == "--pid-file") {
            options.pidFile = *v;
        } else if (a == "--commands") {
            options.commands = *v;
        } else if (a == "--do") {
            std::optional<Action> action = parseAction(*v, error);
            if (!action) return std::nullopt;
            options.actions.push_back(std::move(*action));
        } else {
            // Only the two number options reach this branch. Zero is accepted, and a negative or
            // non-numeric value is an error.
            int& target = a == "--give-up-after" ? options.giveUpAfterSeconds : options.actionSeconds;
            if (!toInt(*v, target) || target < 0) {
                error = a + " needs a whole number of seconds";
                return std::nullopt;
            }
        }
    }
    return options;
}

// A final line without a newline is still taken, and one CR before each LF is removed. Lines are
// kept whole, spaces included, so "--do" followed by "mode Włączony dla wszystkich" on the next
// line gives two arguments.
std::vector<std::string> argumentLines(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::string line(content.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace zelvo::driver
