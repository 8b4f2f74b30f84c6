#pragma once
// Placing and changing orders: the order record is built (or the stored one named), handed to
// the synchronous order requests, and the outcome reported to the panel as an ORD line. Used by
// the order functions of the formulas and by the panel's manual order.
//
// Test mode (bit 1 of testFlags): nothing is sent and no order changes; the action is counted in
// ModuleState::testOrderCount (one counter for every caller) and reported with that count as its ID.
//
// Every answer is the caller's own copy of the order's handle (its ordId, or its ordId2 when the
// trading application named it by that alone), taken from the copy the order book handed back: nothing here points into the book, which another thread may clear at any time.
// Never call these holding the state lock: they exchange with the trading application.
#include <cstdint>
#include <optional>
#include <string>

#include "plugin/orders/order_requests.h"
#include "protocol/zelvo_order.h"

namespace zelvo {

struct Parts;

// What placeBuy and placeSell are given.
struct OrderSpec {
    std::string ticker;
    std::string account;          // empty: the account chosen for the ticker (accountFor)
    std::int32_t quantity = 0;
    float price = 0;              // > 0 limit, 0 market, -1 PCR, -2 market (PEG when `peg`)
    float activation = 0;         // activation price; with `peg` the PEG limit
    std::int32_t date = 0;        // YYYYMMDD of the order
    std::int32_t time = 0;        // HHMMSS of the order
    std::int32_t validUntil = 0;  // 0 whole day, HHMMSS end time, -1 next fixing, -2 at the close
    bool peg = false;             // PEG order: type "G" with an activation above 0, else "E"
};

// A new buy (side 1) or sell (side 2). Answers the placed order's handle, or the empty text when
// nothing was placed. Outcomes, all reported with an ORD line:
//   test mode: counted, the test line, empty answer, nothing sent;
//   placed: the placed line;
//   not placed (the ticker or the account cannot be used, no account fits an empty one, or the
//   order request failed; lastError says why): "SND 1024", the not-placed line in the panel's log,
//   then the not-placed line.
std::string placeBuy(Parts& parts, const OrderSpec& spec);
std::string placeSell(Parts& parts, const OrderSpec& spec);

// A modification of a stored order (a copy from the book; nothing: empty answer, no line) to
// `fields`. Answers the order's handle when the trading application accepted it, else the empty
// text. Test mode: counted and reported with the order's localId; the order is left as it is,
// since the trading application never saw the change. A modification that fails logs
// "BŁĄD MODYFIKACJI 1", queues "SND 1024" and the not-modified line.
std::string placeModify(Parts& parts, const std::optional<protocol::zelvoOrder>& order,
                        const ModifyFields& fields);

// A cancel in test mode: counted and reported with the count as its ID ("ORD [date time]
// CANCEL id ID=n"); nothing is sent and the order stays as it is. False (nothing done) when test
// mode is off.
bool cancelInTestMode(Parts& parts, std::int32_t date, std::int32_t time, std::string_view id);

}  // namespace zelvo
