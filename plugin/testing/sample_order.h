#pragma once
// Order records for the library's tests: a test names only the fields its assertions read.
#include <cstdint>
#include <string>

#include "protocol/zelvo_order.h"

namespace zelvo::test {

// Builds a zelvoOrder; every setter stores its field and sets the field's bit in `present`.
class OrderBuilder {
public:
    OrderBuilder& localId(int v) { return set(protocol::orderBit::localId, o_.localId, v); }
    OrderBuilder& ordId(const std::string& v) { return set(protocol::orderBit::ordId, o_.ordId, v); }
    OrderBuilder& ordId2(const std::string& v) { return set(protocol::orderBit::ordId2, o_.ordId2, v); }
    OrderBuilder& account(const std::string& v) { return set(protocol::orderBit::account, o_.account, v); }
    OrderBuilder& ticker(const std::string& v) { return set(protocol::orderBit::ticker, o_.ticker, v); }
    OrderBuilder& instrumentId(const std::string& v) { return set(protocol::orderBit::instrumentId, o_.instrumentId, v); }
    OrderBuilder& ordType(const std::string& v) { return set(protocol::orderBit::ordType, o_.ordType, v); }
    OrderBuilder& side(int v) { return set(protocol::orderBit::side, o_.side, v); }
    OrderBuilder& price(double v) { return set(protocol::orderBit::price, o_.price, v); }
    OrderBuilder& stopPrice(double v) { return set(protocol::orderBit::stopPrice, o_.stopPrice, v); }
    OrderBuilder& quantity(int v) { return set(protocol::orderBit::quantity, o_.quantity, v); }
    OrderBuilder& status(int v) { return set(protocol::orderBit::status, o_.status, v); }
    OrderBuilder& filled(int v) { return set(protocol::orderBit::filledFromAnswer, o_.filled, v); }
    OrderBuilder& orderDate(int v) { return set(protocol::orderBit::orderDate, o_.orderDate, v); }
    OrderBuilder& orderTime(int v) { return set(protocol::orderBit::orderTime, o_.orderTime, v); }
    OrderBuilder& tradeDate(int v) { return set(protocol::orderBit::tradeDate, o_.tradeDate, v); }
    OrderBuilder& validUntil(int v) { return set(protocol::orderBit::validUntil, o_.validUntil, v); }
    // "YYYYMMDD-HH:MM:SS"; sets txnTimeNumber too.
    OrderBuilder& txnTime(const std::string& v) {
        o_.setText(protocol::orderBit::txnTime, v);
        return *this;
    }

    protocol::zelvoOrder build() const { return o_; }
    operator protocol::zelvoOrder() const { return o_; }  // NOLINT: a builder stands where a record goes

private:
    template <typename T, typename V>
    OrderBuilder& set(std::uint32_t bit, T& field, V value) {
        field = T(value);
        o_.present |= bit;
        return *this;
    }
    protocol::zelvoOrder o_;
};

inline constexpr int kSampleDate = 20261214;
inline constexpr const char* kSampleAccount = "00-22-000001";

// An order record with no field present, as an answer of the trading application starts.
inline OrderBuilder bareOrder() { return {}; }

// A new order as the book makes one: local ID 1, a buy of 100 KGHM at 12.5 on the shares
// account, placed and traded on 2026-12-14 at 10:15:00 (present = orderBit::newOrder).
inline OrderBuilder sampleOrder() {
    return OrderBuilder{}
        .localId(1)
        .account(kSampleAccount)
        .ticker("KGHM")
        .side(1)
        .price(12.5)
        .stopPrice(0)
        .quantity(100)
        .orderDate(kSampleDate)
        .orderTime(101500)
        .tradeDate(kSampleDate);
}

// What a new order is made from, with the same defaults.
struct SampleFields {
    protocol::NewOrderFields fields{"KGHM", kSampleAccount, 1, 100, 12.5f, 0, kSampleDate, 101500, 0};
    SampleFields& ticker(const std::string& v) { fields.ticker = v; return *this; }
    SampleFields& account(const std::string& v) { fields.account = v; return *this; }
    SampleFields& side(int v) { fields.side = v; return *this; }
    SampleFields& quantity(int v) { fields.quantity = v; return *this; }
    SampleFields& price(double v) { fields.price = static_cast<float>(v); return *this; }
    SampleFields& stopPrice(double v) { fields.stopPrice = static_cast<float>(v); return *this; }
    SampleFields& orderDate(int v) { fields.orderDate = v; return *this; }
    SampleFields& orderTime(int v) { fields.orderTime = v; return *this; }
    SampleFields& validUntil(int v) { fields.validUntil = v; return *this; }
    operator protocol::NewOrderFields() const { return fields; }  // NOLINT
};
inline SampleFields sampleFields() { return {}; }

}  // namespace zelvo::test
