// Readable gtest output for order records.
#include "order_print.h"

namespace zelvo::protocol {

// Prints every field of the order record, with the text fields in single quotes so that empty
// values and values holding blanks stay visible. gtest finds this overload by argument lookup and
// uses it when an equality check on two records fails.
void PrintTo(const zelvoOrder& o, std::ostream* os) {
    *os << "{present=" << o.present << " localId=" << o.localId << " ordId='" << o.ordId << "' ordId2='"
        << o.ordId2 << "' account='" << o.account << "' ticker='" << o.ticker << "' instrumentId='"
        << o.instrumentId << "' side=" << o.side << " price=" << o.price << " stopPrice=" << o.stopPrice
        << " quantity=" << o.quantity << " filled=" << o.filled << " status=" << o.status
        << " orderDate=" << o.orderDate << " orderTime=" << o.orderTime << " answerValid=" << o.answerValid
        << " txnTime='" << o.txnTime << "' ordType='" << o.ordType << "' tradeDate=" << o.tradeDate
        << " txnTimeNumber=" << o.txnTimeNumber << " validUntil=" << o.validUntil << "}";
}

// Prints a ticker entry in the same way: the ticker in quotes, then its five other fields
// separated by single blanks.
void PrintTo(const TickerEntry& t, std::ostream* os) {
    *os << "{'" << t.ticker << "' " << t.time << ' ' << t.side << ' ' << t.reverse << ' ' << t.interval << ' '
        << t.date << "}";
}

}  // namespace zelvo::protocol
