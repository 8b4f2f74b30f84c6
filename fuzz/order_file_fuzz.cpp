// The order file as the panel and the library read it: any text gives a reading, what is
// written of a reading reads back the same, and the library's start (load into the book, then
// save) changes nothing when it is run again on what it wrote.
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_plugin.h"
#include "protocol/order_file.h"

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
    checkLibraryStart(text);
    return 0;
}
