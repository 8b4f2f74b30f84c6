/*
 * Holds the harnesses' single plugin and the order file that every input starts from.
 * makeOrderFile formats four fixed orders once, at construction. reset writes that text back into
 * the work folder, removes the log and client-filter files, puts the link, mode and panel state
 * back and reloads the book from the file. instance makes the object on first use.
 */
#include "fuzz/fuzz_plugin.h"

#include <system_error>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "protocol/order_file.h"

namespace zelvo::fuzz {
namespace {

std::string makeOrderFile() {
    using namespace protocol;
    struct Fixture {
        const char* ticker;
        const char* ordId;
        const char* ordId2;  // empty: none yet
        int status;
        const char* ordType;
    };
    const Fixture fixtures[] = {
        {"KGHM", "1001", "B1001", orderStatus::accepted, "L"},
        {"PKOBP", "1002", "", orderStatus::active, "L"},
        {"FW20M26", "1003", "B1003", orderStatus::executed, "1"},
        {"CDR", "1004", "B1004", orderStatus::accepted, "E"},
    };
    std::vector<zelvoOrder> orders;
    std::vector<TickerEntry> tickers;
    int localId = 0;
    for (const Fixture& f : fixtures) {
        NewOrderFields fields;
        fields.ticker = f.ticker;
        fields.account = "00-22-123456";
        // The side is worked out before localId grows. localId runs 0, 2, 4, 6 here, so the sides
        // are 1, 2, 1, 2, and the ids passed on are 2, 4, 6, 8.
        fields.side = localId % 4 == 0 ? 1 : 2;
        fields.quantity = 10;
        fields.price = 12.5f;
        fields.orderDate = PluginUnderFuzz::kToday;
        fields.orderTime = 90000;
        zelvoOrder order = makeNewOrder(fields, localId += 2, PluginUnderFuzz::kToday);
        order.setText(orderBit::ordId, f.ordId);
        // The PKOBP fixture has an empty ordId2, so no OrdID2 is set on that order.
        if (*f.ordId2) order.setText(orderBit::ordId2, f.ordId2);
        order.setText(orderBit::ordType, f.ordType);
        order.status = f.status;
        // status is assigned directly, so its presence bit is added by hand.
        order.present |= orderBit::status;
        orders.push_back(order);
        tickers.push_back({f.ticker, 90000, fields.side, 0, 60, PluginUnderFuzz::kToday});
    }
    return formatOrderFile(PluginUnderFuzz::kToday, 7, orders, tickers);
}

}  // namespace

PluginUnderFuzz& PluginUnderFuzz::instance() {
    static PluginUnderFuzz under;
    return under;
}

PluginUnderFuzz::PluginUnderFuzz()
    : clock_(1000, {2026, 12, 14, 9, 0, 0}),
      plugin_(PluginConfig{scratchDir() / "work", &clock_}),
      orderFile_(makeOrderFile()) {
    // Members are built before this body runs, so the work folder is made only after plugin_
    // already has its path.
    std::filesystem::create_directories(scratchDir() / "work");
}

void PluginUnderFuzz::reset() {
    std::error_code ec;
    std::filesystem::remove(workFile(Log::kFileName), ec);
    std::filesystem::remove(workFile(ClientFilters::kFileName), ec);
    // The file is rewritten on every reset, so changes made by an earlier input do not carry over;
    // the book loads from it at the end of reset.
    writeFile(workFile(std::string(protocol::kOrderFileName)), orderFile_);

    plugin_.panel.discardQueue();
    plugin_.statusKIV.store(kiv::kConnected | kiv::kLoggedIn);
    plugin_.tradingMode.store(0);
    plugin_.testFlags.store(0);
    plugin_.currentDate.store(kToday);
    plugin_.log.setLevel(2);
    plugin_.accounts.release();
    plugin_.session.clientFilters.clear();
    plugin_.session.clientFilters.add("ClOrdID=\"7\"");
    plugin_.book.createAndLoad();
}

}  // namespace zelvo::fuzz
