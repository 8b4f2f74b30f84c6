// The trading application's messages as the library dispatches them (execution reports,
// statements, session and link reports, business rejects), over a book of today's orders.
#include <string>
#include <vector>

#include "fuzz/fuzz_plugin.h"
#include "fuzz/fuzz_support.h"
#include "plugin/fixml/exec_report.h"

using namespace zelvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // an answer counts as valid only when it names the trading application's order
    const ExecRptReading reading = readExecRpt(text);
    if (reading.order && reading.order->answerValid) {
        const protocol::zelvoOrder& order = *reading.order;
        FUZZ_CHECK((order.has(protocol::orderBit::ordId) && !order.ordId.empty()) ||
                   (order.has(protocol::orderBit::ordId2) && !order.ordId2.empty()));
    }

    auto& under = fuzz::PluginUnderFuzz::instance();
    under.reset();
    Plugin& plugin = under.plugin();
    plugin.session.dispatchFixml(text);

    // whatever came, the book holds what its file gives back; only an order the report moved to
    // an earlier trade date is no longer today's, and a load leaves it out
    FUZZ_CHECK(plugin.book.save() == static_cast<int>(plugin.book.count()));
    std::vector<protocol::zelvoOrder> held = plugin.book.snapshot();
    std::erase_if(held, [](const protocol::zelvoOrder& order) {
        return order.has(protocol::orderBit::tradeDate) && order.tradeDate < fuzz::PluginUnderFuzz::kToday;
    });
    plugin.book.createAndLoad();
    std::vector<protocol::zelvoOrder> reloaded = plugin.book.snapshot();
    for (auto* orders : {&held, &reloaded})
        for (auto& order : *orders) order.answerValid = false;  // never in the file
    FUZZ_CHECK(held == reloaded);
    return 0;
}
