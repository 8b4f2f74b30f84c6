/*
 * Turns the tradeapp-sim command line into ProgramOptions, stopping at the first argument it
 * cannot use and leaving a message in ParsedOptions::error. It also supplies the usage text and a
 * filter that masks quoted Password values before text is printed. parseProgramOptions walks the
 * arguments once. Options that take a value consume the next argument, and --price also takes
 * every following argument that does not start with "--". Each price goes through parsePrice,
 * which accepts only TICKER=PRICE with a non-empty ticker and a finite, positive number filling
 * the rest.
 */
#include "standins/tradeapp/program_options.h"

#include <charconv>
#include <cmath>

namespace zelvo::tradeapp {
namespace {

// Splits at the first '='. For example "ABC=12.5" stores 12.5 under "ABC", while "=5", "ABC=",
// "ABC=1x", "ABC=0", "ABC=-2" and "ABC=inf" all return false and leave the map untouched.
bool parsePrice(const std::string& item, std::map<std::string, double>& prices) {
    auto eq = item.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    double value = 0;
    const char* begin = item.data() + eq + 1;
    const char* end = item.data() + item.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // ptr != end rejects trailing text such as "12abc" or a second "=1". isfinite rejects the inf
    // and nan spellings that from_chars accepts. value <= 0 rejects zero and negatives.
    if (begin == end || ec != std::errc{} || ptr != end || !std::isfinite(value) || value <= 0) return false;
    // A repeated ticker overwrites the earlier price, so the last one given wins.
    prices[item.substr(0, eq)] = value;
    return true;
}

}  // namespace

ParsedOptions parseProgramOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    ProgramOptions& o = parsed.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advances i past the value so the loop does not read it again as an option. An option at
        // the very end yields nullptr with the error already set, and each caller returns at once.
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                parsed.error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--reports-before-answer") {
            o.reportsBeforeAnswer = true;
        } else if (arg == "--user") {
            const std::string* v = value("--user");
            if (!v) return parsed;
            o.user = *v;
        } else if (arg == "--password") {
            const std::string* v = value("--password");
            if (!v) return parsed;
            o.password = *v;
        } else if (arg == "--heartbeat") {
            const std::string* v = value("--heartbeat");
            if (!v) return parsed;
            unsigned ms = 0;
            // For an unsigned target, from_chars takes digits only. "250" gives 250, while "",
            // "-1", "250ms" or a number beyond the unsigned range ends parsing with an error.
            auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), ms);
            if (v->empty() || ec != std::errc{} || ptr != v->data() + v->size()) {
                parsed.error = "--heartbeat takes milliseconds, not '" + *v + "'";
                return parsed;
            }
            o.heartbeatMs = ms;
        } else if (arg == "--price") {
            const std::string* v = value("--price");
            if (!v) return parsed;
            if (!parsePrice(*v, o.prices)) {
                parsed.error = "--price takes TICKER=PRICE, not '" + *v + "'";
                return parsed;
            }
            // More TICKER=PRICE items may follow the one option.
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                // "--price A=1 B=2 --user u" records both prices and then stops at "--user". Any
                // following argument not starting with "--", "-h" included, is taken as a price
                // here and must parse as one.
                if (!parsePrice(args[i + 1], o.prices)) {
                    parsed.error = "--price takes TICKER=PRICE, not '" + args[i + 1] + "'";
                    return parsed;
                }
                ++i;
            }
        } else {
            // Also reached by any positional argument that no option consumed.
            parsed.error = "unknown argument '" + arg + "'";
            return parsed;
        }
    }
    return parsed;
}

const char* programUsage() {
    return "usage: tradeapp-sim [--user U] [--password P] [--price TICKER=PRICE ...] [--heartbeat MS]\n"
           "                    [--reports-before-answer]\n"
           "Stands in for the trading application: publishes its two FIXML ports in the registry\n"
           "store and serves them until SIGINT or SIGTERM, printing every message in and out.\n"
           "--reports-before-answer: a new order's execution reports are written on the notification\n"
           "port before its answer on the synchronous port.\n";
}

// Masks each value that follows "Password=" and starts with a quote: everything up to the next
// quote of the same kind becomes ***. For example Password="abc" turns into Password="***". An
// unquoted value is left as it is. A value without a closing quote is masked to the end of the
// text.
std::string hidePasswords(std::string text) {
    static const std::string key = "Password=";
    std::size_t at = 0;
    while ((at = text.find(key, at)) != std::string::npos) {
        std::size_t open = at + key.size();
        if (open >= text.size() || (text[open] != '"' && text[open] != '\'')) {
            at = open;
            continue;
        }
        std::size_t close = text.find(text[open], open + 1);
        if (close == std::string::npos) close = text.size();
        text.replace(open + 1, close - open - 1, "***");
        // open + 4 is just past the opening quote and the three stars, so the search resumes at
        // the closing quote, beyond the masked value.
        at = open + 4;
    }
    return text;
}

}  // namespace zelvo::tradeapp
