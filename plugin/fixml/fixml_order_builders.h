#pragma once
// The texts of the four order requests sent on the synchronous port: Order, OrdCxlReq,
// OrdStatReq and OrdCxlRplcReq, each inside <FIXML v="5.0" r="20080317" s="20080314">.
// Every attribute value is escaped, so an account or ticker can never break the message.
#include <string>

#include "platform/clock.h"
#include "protocol/zelvo_order.h"

namespace zelvo {

// A limit of -2 is a market order: 0. Other prices stay as they are.
double marketPrice(double price);

// The prices of an order as the builders read them: `price` > 0 a limit, 0 market ("PKC"),
// -1 "PCR"; -2 (a market order from a limit of -2) counts as 0. `stopPrice` > 0 an activation
// price or PEG limit, 0 none. Anything else cannot be sent: err::kBadParameter, else 0. A PEG
// order ("E" or "G") needs no check of its stopPrice: a non-positive one is simply not sent.
int orderPricesError(const protocol::zelvoOrder& order, bool newOrder);

// OrdTyp of a new order (PEG types as they stand) and of a modification (by the prices only).
std::string newOrderType(const protocol::zelvoOrder& order);
std::string replaceOrderType(const protocol::zelvoOrder& order);

// A new order; its ID is the order's localId. TrdDt and TxnTm come from `now`.
std::string buildOrder(const protocol::zelvoOrder& order, const platform::LocalTime& now);
// A cancel of the order (by its ordId2) with the request number `requestId`.
std::string buildCancel(const protocol::zelvoOrder& order, int requestId, const platform::LocalTime& now);
// A status question about the order (by its ordId; an order without one by its ordId2 too).
std::string buildStatusRequest(const protocol::zelvoOrder& order, int requestId);
// A modification of the order (by its ordId, or as the status question) to the values the
// record holds.
std::string buildReplace(const protocol::zelvoOrder& order, int requestId, const platform::LocalTime& now);

}  // namespace zelvo
