// The order file as the panel and the library read it: any text gives a reading, what is
// written of a reading reads back the same, the panel lists every order the library reports of
// it, the library finds every order the panel lists by the ID the panel holds for it, and the
// library's start (load into the book, then save) changes nothing when it is run again on what
// it wrote.
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_plugin.h"
#include "protocol/command_line.h"
#include "protocol/command_reader.h"
#include "protocol/order_file.h"
#include "protocol/order_list.h"

using namespace zelvo;
using namespace zelvo::protocol;

namespace {

constexpr int kToday = fuzz::PluginUnderFuzz::kToday;

void checkReading(std::string_view text, OrderFileReader reader) {
    const OrderFileLoad load = parseOrderFile(text, kToday, reader);
    FUZZ_CHECK(load.loadedCount() >= 0);
    FUZZ_CHECK(static_cast<std::size_t>(load.loadedCount()) <= load.contents.orders.size());
    // a ticker is kept only as a whole character, never as nothing
    for (const TickerEntry& entry : load.contents.tickers) FUZZ_CHECK(!entry.ticker.empty());
    if (load.status == OrderFileStatus::Empty || load.status == OrderFileStatus::Missing) return;
    if (load.status == OrderFileStatus::OtherDay && reader == OrderFileReader::Library) {
        FUZZ_CHECK(load.contents.orders.empty() && load.contents.tickers.empty());
        return;
    }
    const std::string written = formatOrderFile(load.contents);
    const OrderFileLoad again = parseOrderFile(written, kToday, reader);
    FUZZ_CHECK(again.status == load.status);
    FUZZ_CHECK(!again.truncated && !again.tickerBlockMissing && !again.headerCountMismatch);
    FUZZ_CHECK(formatOrderFile(again.contents) == written);
}

// The record the panel makes of an order's ORDER line, sent through the channel.
zelvoOrder heardByThePanel(const zelvoOrder& order) {
    CommandLineReader reader;
    reader.feed(frameCommandLine(orderCommandText(order)));
    const std::optional<std::string> line = reader.nextLine();
    FUZZ_CHECK(line.has_value());
    const OrderCommandFill heard = fillFromOrderCommand(matchCommandLine(*line).params);
    FUZZ_CHECK(heard.ok);
    return heard.order;
}

// Every order the library reports at its start, by an ORDER line through the channel, is one
// the panel's reading of the same file lists already (when it has an ID to be found by).
void checkPanelKnowsWhatTheLibraryReports(std::string_view text) {
    const OrderFileLoad library = parseOrderFile(text, kToday, OrderFileReader::Library);
    if (library.contents.orders.empty()) return;
    orderList panel;
    for (zelvoOrder& order : parseOrderFile(text, kToday, OrderFileReader::Panel).contents.orders)
        panel.Add(std::move(order));
    for (const zelvoOrder& order : library.contents.orders) {
        const zelvoOrder heard = heardByThePanel(order);
        if (heard.ordId.empty() && heard.ordId2.empty()) continue;
        FUZZ_CHECK(panel.positionOfID(heard.ordId) || panel.positionOfID2(heard.ordId2));
    }
}

// The library finds every order the panel lists by the ID the panel holds for it, and only it:
// an order of the book by the ID its ORDER line left with the panel, unless an order with
// another ID left the panel the same name (then none is found). A row of the panel's own reading
// of the file finds, if anything, an order the panel holds under that name.
void checkLibraryFindsWhatThePanelNames(std::string_view text) {
    auto& under = fuzz::PluginUnderFuzz::instance();
    under.reset();
    OrderBook& book = under.plugin().book;
    fuzz::writeFile(under.workFile(std::string(kOrderFileName)), text);
    book.createAndLoad();
    const std::vector<zelvoOrder> stored = book.snapshot();
    std::vector<zelvoOrder> heard;
    for (const zelvoOrder& order : stored) heard.push_back(heardByThePanel(order));

    for (std::size_t i = 0; i < stored.size(); ++i) {
        const std::string& name = heard[i].ordId;
        if (name.empty()) continue;
        bool twin = false;
        for (std::size_t j = 0; j < stored.size(); ++j)
            twin = twin || (heard[j].ordId == name && stored[j].ordId != stored[i].ordId);
        const OrderBook::PanelNamedOrder named = book.findNamedByPanel(name);
        FUZZ_CHECK(named.several == twin);
        FUZZ_CHECK(named.order.has_value() == !twin);
        if (named.order) FUZZ_CHECK(named.order->ordId == stored[i].ordId);
    }
    for (const zelvoOrder& row : parseOrderFile(text, kToday, OrderFileReader::Panel).contents.orders) {
        if (row.ordId.empty()) continue;
        const OrderBook::PanelNamedOrder named = book.findNamedByPanel(row.ordId);
        if (!named.order) continue;
        const zelvoOrder found = heardByThePanel(*named.order);
        FUZZ_CHECK(found.ordId == row.ordId || found.ordId2 == row.ordId);
    }
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The start path's load and the save after it, twice: the second round writes what the first did.
void checkLibraryStart(std::string_view text) {
    auto& under = fuzz::PluginUnderFuzz::instance();
    under.reset();
    Plugin& plugin = under.plugin();
    const auto file = under.workFile(std::string(kOrderFileName));
    fuzz::writeFile(file, text);
    plugin.book.createAndLoad();
    plugin.book.save();
    const std::string first = readFile(file);
    plugin.book.createAndLoad();
    plugin.book.save();
    FUZZ_CHECK(readFile(file) == first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkReading(text, OrderFileReader::Library);
    checkReading(text, OrderFileReader::Panel);
    checkPanelKnowsWhatTheLibraryReports(text);
    checkLibraryFindsWhatThePanelNames(text);
    checkLibraryStart(text);
    return 0;
}
