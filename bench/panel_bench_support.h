#pragma once
// What the benchmarks of the real panel share: a private folder for its files, the library's
// side of its connection (replies counted as they arrive), event handling until a condition holds,
// and the ORDER reports the library writes.
#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "protocol/zelvo_order.h"
#include "testsupport/temp_dir.h"

namespace zelvo::bench {

// A private folder that is the configuration, runtime and working folder of the panel.
class PanelFolder : public test::TempDir {
public:
    PanelFolder() : TempDir("zelvo-panel-bench") {
        ::setenv("XDG_CONFIG_HOME", path().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", path().c_str(), 1);
        std::filesystem::current_path(path());
    }
};

// Replies (UTF-16LE lines ending in CR LF) counted as they arrive; the panel's messages are skipped.
class ReplyCounter {
public:
    void take(const QByteArray& bytes) {
        static constexpr std::string_view kLineEnd("\r\0\n\0", 4);
        const std::string text = carry_ + bytes.toStdString();
        for (std::size_t at = text.find(kLineEnd); at != std::string::npos; at = text.find(kLineEnd, at + 4))
            ++count_;
        // a line end cut between two reads
        carry_ = text.size() > 3 ? text.substr(text.size() - 3) : text;
    }
    std::size_t count() const { return count_; }

private:
    std::string carry_;
    std::size_t count_ = 0;
};

// Handles the application's events until `done` holds; false after a minute without it.
inline bool pumpUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The library's report of one order of a day of `orders`, in its `round`-th state (0 accepted,
// 1 partly filled, 2 modified, 3 executed).
inline protocol::zelvoOrder orderReport(int order, int round) {
    static constexpr int kStatuses[] = {1, 4, 128, 2};
    protocol::zelvoOrder o;
    o.present = protocol::orderBit::newOrder | protocol::orderBit::ordId | protocol::orderBit::ordId2 |
                protocol::orderBit::status | protocol::orderBit::instrumentId | protocol::orderBit::ordType |
                protocol::orderBit::filledFromAnswer;
    o.setText(protocol::orderBit::ordId, std::to_string(1000000 + order));
    o.setText(protocol::orderBit::ordId2, "B" + std::to_string(order));
    o.setText(protocol::orderBit::ticker, "TICK" + std::to_string(order % 40));
    o.setText(protocol::orderBit::instrumentId, "PL000000" + std::to_string(order % 40));
    o.setText(protocol::orderBit::ordType, "L");
    o.side = 1 + order % 2;
    o.quantity = 100;
    o.filled = round * 25;
    o.price = 120.5 + order % 17;
    o.stopPrice = order % 5 == 0 ? 119.25 : 0;
    o.status = kStatuses[round % 4];
    o.orderDate = 20261214;
    o.orderTime = 90000 + order;
    o.validUntil = order % 3 == 0 ? 153000 : 0;
    return o;
}

}  // namespace zelvo::bench
