/*
 * Summarises a saved order file. It reads the date from the file's header and parses the file as
 * of that date. It then prints a totals line and one fixed-width row per order, with side,
 * quantity, ticker, price form, filled amount, state and account.
 */
#include "examples/report/order_file_summary.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "examples/report/answer_words.h"
#include "protocol/order_file.h"

namespace zelvo::demo {
namespace {

// The date in the file's header, so the file is read as of its own day.
int headerDate(std::string_view text) {
    // The date is the digits right after the first blank. With no blank, or no digits there, the
    // date is 0.
    const auto firstBlank = text.find(' ');
    if (firstBlank == std::string_view::npos) return 0;
    int date = 0;
    const char* begin = text.data() + firstBlank + 1;
    std::from_chars(begin, text.data() + text.size(), date);
    return date;
}

std::string priceWords(const protocol::zelvoOrder& o) {
    // The price form is chosen in this order: ordType E or G is PEG whatever its prices; then a
    // positive price, e.g. 150 gives "limit 150.00"; then a price of exactly -1; then a positive
    // stop price; otherwise market.
    if (o.ordType == "E" || o.ordType == "G") return "PEG";
    char text[64];
    if (o.price > 0) {
        std::snprintf(text, sizeof text, "limit %.2f", o.price);
        return text;
    }
    if (o.price == -1) return "PCR";
    if (o.stopPrice > 0) {
        std::snprintf(text, sizeof text, "stop %.2f", o.stopPrice);
        return text;
    }
    return "market";
}

}  // namespace

void writeOrderFileSummary(std::string_view fileText, std::ostream& out) {
    if (fileText.empty()) {
        out << "  (no order file)\n";
        return;
    }
    const int date = headerDate(fileText);
    const protocol::OrderFileLoad load = protocol::parseOrderFile(fileText, date);
    const auto& c = load.contents;
    out << "  Saved on " << date << ", " << c.orders.size() << " order(s), " << c.countActions
        << " order operation(s) today\n";
    for (const auto& o : c.orders) {
        char line[256];
        std::snprintf(line, sizeof line, "  %-11s %-4s %6d %-10s %-14s filled %6d  %-15s %s", o.ordId.c_str(),
                      o.side == 1 ? "BUY" : "SELL", o.quantity, o.ticker.c_str(), priceWords(o).c_str(), o.filled,
                      orderStatusName(o.status).c_str(), o.account.c_str());
        out << line << '\n';
    }
}

}  // namespace zelvo::demo
