/*
 * Turns the order file's text into an OrderFileLoad and back. parseOrderFile splits the text into
 * lines, reads the header, lets the first "Walory" line bound the order lines, hands each order
 * line to readOrderFileLine and then reads the ticker lines; loadOrderFile first reads the whole
 * file into memory. The formatters write header, order lines and ticker block, each line ending in
 * CR LF, and saveOrderFile hands that text to replaceFileAtomically.
 */
#include "protocol/order_file.h"

#include <fstream>

#include "platform/file_io.h"
#include "protocol/line_tokens.h"
#include "protocol/numbers.h"
#include "protocol/text_codec.h"

namespace zelvo::protocol {

namespace {

constexpr std::string_view kTickerBlockWord = "Walory";

// A final LF adds no empty line and one trailing CR is dropped: "a\r\nb\n" gives "a" and "b"; an
// empty text gives no line, which parseOrderFile reports as Empty.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        start = next;
    }
    return lines;
}

// The first `max` tokens of a line (runs of blanks separate them).
std::vector<std::string_view> tokens(std::string_view line, std::size_t max) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (out.size() < max) {
        const std::string_view token = nextToken(line, at);
        if (token.empty()) {
            break;
        }
        out.push_back(token);
    }
    return out;
}

int tokenInt(const std::vector<std::string_view>& t, std::size_t i) {
    return i < t.size() ? parseIntPrefix(t[i]) : 0;
}

bool isTickerBlockLine(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && isTokenSeparator(line[i])) {
        ++i;
    }
    line.remove_prefix(i);
    // Leading blanks are skipped and the word must end at a separator or the line's end: "  Walory
    // 3" matches, "Walory3" does not.
    return line.starts_with(kTickerBlockWord) &&
           (line.size() == kTickerBlockWord.size() || isTokenSeparator(line[kTickerBlockWord.size()]));
}

bool isTodays(const zelvoOrder& order, int today) {
    // tradeDate, when set, decides alone: an order placed today whose tradeDate is earlier is
    // dropped.
    if (order.has(orderBit::tradeDate)) {
        return order.tradeDate >= today;
    }
    return order.orderDate >= today;
}

void appendLineEnd(std::string& out) {
    out += "\r\n";
}

}  // namespace

int OrderFileLoad::loadedCount() const {
    // A truncated file still counts its kept orders; only a status other than Read, or complete
    // order lines with no ticker block after them, gives 0.
    if (status != OrderFileStatus::Read || tickerBlockMissing) {
        return 0;
    }
    return static_cast<int>(contents.orders.size());
}

OrderFileLoad parseOrderFile(std::string_view text, int today, OrderFileReader reader) {
    OrderFileLoad load;
    const std::vector<std::string_view> lines = splitLines(text);
    if (lines.empty()) {
        load.status = OrderFileStatus::Empty;
        return load;
    }

    const auto header = tokens(lines[0], 3);
    load.headerCount = tokenInt(header, 0);
    load.contents.date = tokenInt(header, 1);
    const bool ofToday = load.contents.date == today;
    load.status = ofToday ? OrderFileStatus::Read : OrderFileStatus::OtherDay;
    load.contents.countActions = ofToday ? tokenInt(header, 2) : 0;
    // The panel goes on with a file of another day, keeping today's orders with countActions 0;
    // the library takes nothing from it.
    if (!ofToday && reader == OrderFileReader::Library) {
        return load;
    }

    const std::size_t announced = load.headerCount > 0 ? static_cast<std::size_t>(load.headerCount) : 0;
    const std::span<const std::string_view> rest(lines.begin() + 1, lines.end());

    // Only the first "Walory" line bounds the order lines; a later one is read as a ticker line or
    // ignored.
    std::size_t block = rest.size();  // position of the "Walory" line, if any
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (isTickerBlockLine(rest[i])) {
            block = i;
            break;
        }
    }

    // With header count 3: a "Walory" line at index 4 reads 4 order lines and sets
    // headerCountMismatch; no "Walory" line and 2 lines reads both and sets truncated; exactly 3
    // lines sets tickerBlockMissing; 5 lines reads the first 3, ignores the rest and sets no flag.
    std::size_t orderLines = 0;
    if (block < rest.size()) {
        orderLines = block;
        load.headerCountMismatch = block != announced;
    } else if (rest.size() < announced) {
        orderLines = rest.size();
        load.truncated = true;
    } else {
        orderLines = announced;
        load.tickerBlockMissing = rest.size() == announced;
    }

    load.contents.orders.reserve(orderLines);
    const std::size_t ordTypeLimit =
        reader == OrderFileReader::Panel ? orderLimit::panelOrdType : orderLimit::ordType;
    for (std::size_t i = 0; i < orderLines; ++i) {
        // The panel hears of these orders by ORDER lines too, whose texts the channel's UTF-16
        // carried: its copy from the file holds the same texts, so both name one order alike.
        zelvoOrder order = reader == OrderFileReader::Panel
                                     ? readOrderFileLine(asChannelCarriesIt(rest[i]), ordTypeLimit)
                                     : readOrderFileLine(rest[i], ordTypeLimit);
        // Each order line read lands in exactly one place: kept when isTodays holds, else counted
        // in droppedOrders.
        if (isTodays(order, today)) {
            load.contents.orders.push_back(std::move(order));
        } else {
            ++load.droppedOrders;
        }
    }

    if (block < rest.size()) {
        const auto blockHeader = tokens(rest[block], 2);
        const int announcedTickers = tokenInt(blockHeader, 1);
        // The block header's second token announces the ticker lines; a missing or negative count
        // reads none, and a blank line still uses up one announced line.
        for (int k = 0; k < announcedTickers; ++k) {
            const std::size_t at = block + 1 + static_cast<std::size_t>(k);
            if (at >= rest.size()) {
                break;  // missing lines are skipped
            }
            // Fields past the sixth are ignored and missing ones read as 0; the ticker is cut to
            // orderLimit::ticker before it is kept.
            const auto t = tokens(rest[at], 6);
            if (t.empty()) {
                continue;
            }
            TickerEntry entry;
            entry.ticker = std::string(cutUtf8(t[0], orderLimit::ticker));
            entry.time = tokenInt(t, 1);
            entry.side = tokenInt(t, 2);
            entry.reverse = tokenInt(t, 3);
            entry.interval = tokenInt(t, 4);
            entry.date = tokenInt(t, 5);
            load.contents.tickers.push_back(std::move(entry));
        }
    }
    return load;
}

OrderFileLoad loadOrderFile(const std::filesystem::path& path, int today, OrderFileReader reader) {
    // Opened at the end so tellg gives the size; a file that cannot be opened or measured answers
    // a default load, whose status is Missing.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return OrderFileLoad{};
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return OrderFileLoad{};
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(text.data(), size);
    // The string is shrunk to what was actually read; only a hard stream error, not a short read,
    // discards it.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        return OrderFileLoad{};
    }
    return parseOrderFile(text, today, reader);
}

namespace {

void appendHeader(std::string& out, std::size_t orderCount, int date, int countActions) {
    appendInt(out, static_cast<std::int64_t>(orderCount));
    out += ' ';
    appendInt(out, date);
    out += ' ';
    appendInt(out, countActions);
    appendLineEnd(out);
}

// Tickers are counted first because the reader takes exactly the announced number of lines after
// "Walory": three tickers, one of them empty, give "Walory 2" and two lines.
void appendTickerBlock(std::string& out, std::span<const TickerEntry> tickers) {
    std::size_t writable = 0;
    for (const TickerEntry& entry : tickers) {
        writable += isOrderToken(entry.ticker) ? 1 : 0;
    }
    out += kTickerBlockWord;
    out += ' ';
    appendInt(out, static_cast<std::int64_t>(writable));
    appendLineEnd(out);
    for (const TickerEntry& entry : tickers) {
        if (!isOrderToken(entry.ticker)) {
            continue;
        }
        out += cutUtf8(entry.ticker, orderLimit::ticker);
        for (const int value : {entry.time, entry.side, entry.reverse, entry.interval, entry.date}) {
            out += ' ';
            appendInt(out, value);
        }
        appendLineEnd(out);
    }
}

}  // namespace

std::string formatOrderFile(int date, int countActions, std::span<const zelvoOrder> orders,
                            std::span<const TickerEntry> tickers) {
    std::string out;
    out.reserve(64 + orders.size() * 128 + tickers.size() * 48);
    appendHeader(out, orders.size(), date, countActions);
    for (const zelvoOrder& order : orders) {
        appendOrderFileLine(out, order);
        appendLineEnd(out);
    }
    appendTickerBlock(out, tickers);
    return out;
}

std::string formatOrderFile(int date, int countActions, std::size_t orderCount, std::string_view orderLines,
                            std::span<const TickerEntry> tickers) {
    std::string out;
    out.reserve(64 + orderLines.size() + tickers.size() * 48);
    // orderCount is written as given; if it differs from the lines in orderLines, the reader still
    // reads them all up to "Walory" and sets headerCountMismatch.
    appendHeader(out, orderCount, date, countActions);
    out += orderLines;
    appendTickerBlock(out, tickers);
    return out;
}

std::string formatOrderFile(const OrderFileContents& contents) {
    return formatOrderFile(contents.date, contents.countActions, contents.orders, contents.tickers);
}

OrderFileSave saveOrderFile(const std::filesystem::path& path, int date, int countActions,
                            std::span<const zelvoOrder> orders, std::span<const TickerEntry> tickers) {
    OrderFileSave save;
    const platform::Outcome written =
        platform::replaceFileAtomically(path, formatOrderFile(date, countActions, orders, tickers), std::nullopt);
    // On failure ok stays false and ordersWritten stays 0; the message carries the path and the
    // platform's reason.
    if (!written) {
        save.error = "Nie można zapisać pliku " + path.string() + " (" + written.error + ")";
        return save;
    }
    save.ok = true;
    // Counts every order passed in, including any a later load would drop as of an earlier day.
    save.ordersWritten = static_cast<int>(orders.size());
    return save;
}

OrderFileSave saveOrderFile(const std::filesystem::path& path, const OrderFileContents& contents) {
    return saveOrderFile(path, contents.date, contents.countActions, contents.orders, contents.tickers);
}

std::string loadedOrdersText(int count) {
    std::string text = "Wczytano ";
    appendInt(text, count);
    // 0 and negative counts fall to the last branch, and every count of 5 or more takes the other
    // plural, so 22 reads "aktualnych zleceń".
    if (count == 1) {
        text += " aktualne zlecenie";
    } else if (count >= 5) {
        text += " aktualnych zleceń";
    } else {
        text += " aktualne zlecenia";
    }
    return text;
}

}  // namespace zelvo::protocol
