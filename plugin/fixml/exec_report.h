#pragma once
// Execution reports of the trading application (answers to order requests and notifications)
// read into a fresh order record, with the Stat codes turned into order status.
#include <optional>
#include <string>
#include <string_view>

#include "protocol/zelvo_order.h"

namespace zelvo {

class Log;

// The order status of an ExecRpt's Stat: by its first character ("0" accepted, "1" active,
// "2" executed, "4" cancelled, "6" cancel pending, "8" rejected, "C" archived, "E" modify
// pending); "80" is cancelled and "81" archived; anything else 0.
int statusFromStat(std::string_view stat);

// What one message says.
struct ExecRptReading {
    // The root's ExecRpt as a fresh record: each attribute that is there (and reads as its type)
    // sets its field and bit; answerValid when it names ordId or ordId2.
    std::optional<protocol::zelvoOrder> order;
    bool rejected = false;   // the ExecRpt has RejRsn
    std::string rejectText;  // its Txt
    // No ExecRpt, but a BizMsgRej with BizRejRsn: its Txt.
    std::optional<std::string> businessReject;
};
ExecRptReading readExecRpt(std::string_view text);

// readExecRpt, logging a rejection ("ERR <ticker> BUY |SELL <quantity>" with Txt, level 1) and a
// business reject (its Txt, level 1). Nothing for an empty text, a text that does not parse or
// one without ExecRpt. `rejected` (when given) tells whether the ExecRpt carried RejRsn.
std::optional<protocol::zelvoOrder> parseExecRpt(Log& log, std::string_view text, bool* rejected = nullptr);

// The order answered: a record that names the trading application's order.
inline bool validAnswer(const std::optional<protocol::zelvoOrder>& order) {
    return order && order->answerValid;
}

}  // namespace zelvo
