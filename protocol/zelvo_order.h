#pragma once
// The order record that library and panel both hold, and its line in the order file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::protocol {

// Bits of zelvoOrder::present: which fields hold a value.
namespace orderBit {
inline constexpr std::uint32_t localId = 0x1;
inline constexpr std::uint32_t ordId = 0x2;
inline constexpr std::uint32_t ordId2 = 0x4;
inline constexpr std::uint32_t account = 0x8;
inline constexpr std::uint32_t ticker = 0x10;
inline constexpr std::uint32_t instrumentId = 0x20;
inline constexpr std::uint32_t side = 0x40;
inline constexpr std::uint32_t price = 0x80;
inline constexpr std::uint32_t stopPrice = 0x100;
inline constexpr std::uint32_t quantity = 0x200;
inline constexpr std::uint32_t status = 0x400;
inline constexpr std::uint32_t orderDate = 0x800;
inline constexpr std::uint32_t orderTime = 0x1000;
inline constexpr std::uint32_t ordType = 0x2000;
inline constexpr std::uint32_t tradeDate = 0x4000;
inline constexpr std::uint32_t txnTime = 0x8000;
inline constexpr std::uint32_t validUntil = 0x10000;
inline constexpr std::uint32_t filledFromAnswer = 0x40000;  // `filled` was taken from an answer

// A new order: localId, account, ticker, side, price, stopPrice, quantity, orderDate,
// orderTime, tradeDate (0x5BD9); validUntil is added when it is not 0.
inline constexpr std::uint32_t newOrder = localId | account | ticker | side | price | stopPrice |
                                          quantity | orderDate | orderTime | tradeDate;
}  // namespace orderBit

// Longest texts, in bytes.
namespace orderLimit {
inline constexpr std::size_t ordId = 11;
inline constexpr std::size_t ordId2 = 11;
inline constexpr std::size_t account = 20;
inline constexpr std::size_t ticker = 20;
inline constexpr std::size_t instrumentId = 20;
inline constexpr std::size_t txnTime = 19;
inline constexpr std::size_t ordType = 2;       // the library's record
inline constexpr std::size_t panelOrdType = 1;  // the panel keeps one character
}  // namespace orderLimit

// order status codes (orderStatus)
namespace orderStatus {
inline constexpr int accepted = 1;
inline constexpr int executed = 2;
inline constexpr int active = 4;
inline constexpr int cancelled = 8;
inline constexpr int rejected = 16;
inline constexpr int cancelPending = 32;
inline constexpr int archived = 64;
inline constexpr int modified = 128;
inline constexpr int modifyPending = 256;
inline constexpr int undetermined = 512;
inline constexpr int undetermined2 = 1024;
inline constexpr int badDate = 2048;
}  // namespace orderStatus

// A text can stand as one token of an order line (or one field of an ORDER line) only when it
// is not empty and holds no byte the line reader splits at (isTokenSeparator): otherwise every
// later token of the line would move. Any other byte, control bytes included, is kept as it is,
// so what the reader takes from a file is what the writer writes back. Texts that enter a
// record are checked with this.
bool isOrderToken(std::string_view text);

struct zelvoOrder {
    std::uint32_t present = 0;
    std::int32_t localId = 0;
    std::string ordId;
    std::string ordId2;
    std::string account;
    std::string ticker;
    std::string instrumentId;
    std::int32_t side = 0;
    double price = 0;
    double stopPrice = 0;
    std::int32_t quantity = 0;
    std::int32_t filled = 0;  // always present
    std::int32_t status = 0;
    std::int32_t orderDate = 0;
    std::int32_t orderTime = 0;
    bool answerValid = false;  // set by the answer parser; never in the file
    std::string txnTime;       // YYYYMMDD-HH:MM:SS
    std::string ordType;       // "E" PEG, "G" PEG with limit, else the trading application's code
    std::int32_t tradeDate = 0;
    std::int32_t txnTimeNumber = 0;  // HHMMSS of txnTime
    std::int32_t validUntil = 0;

    bool has(std::uint32_t bit) const { return (present & bit) != 0; }
    void clear() { *this = zelvoOrder{}; }

    // Stores a text field cut to its limit and sets its bit, when the text is an order token
    // and the cut leaves something of it; otherwise leaves the field and its bit alone and
    // answers false. `bit` names the field
    // (ordId, ordId2, account, ticker, instrumentId, txnTime or ordType); for txnTime the
    // number is set too.
    bool setText(std::uint32_t bit, std::string_view text);

    friend bool operator==(const zelvoOrder&, const zelvoOrder&) = default;
};

// What a new order is made from.
struct NewOrderFields {
    std::string ticker;
    std::string account;
    int side = 0;
    int quantity = 0;
    float price = 0;      // single precision, as the order functions hand it over
    float stopPrice = 0;
    int orderDate = 0;
    int orderTime = 0;
    int validUntil = 0;
};

// A cleared record filled as a new order: localId as given (the caller's next lastID),
// tradeDate = currentDate, present = orderBit::newOrder plus validUntil when not 0.
zelvoOrder makeNewOrder(const NewOrderFields& fields, int localId, int currentDate);

// HH*10000 + MM*100 + SS of "YYYYMMDD-HH:MM:SS"; parts that cannot be read count 0.
int txnTimeNumberOf(std::string_view txnTime);

// One order line of the order file, without its line end: `present`, then a token for every
// field whose bit is set (and `filled` always), each followed by one blank. A text field whose
// bit is set but which is no order token is not written and its bit is left out of the written
// `present`, so the later tokens keep their places.
std::string orderFileLine(const zelvoOrder& order);
void appendOrderFileLine(std::string& out, const zelvoOrder& order);

// Reads one order line (without its line end) into a cleared record: tokens at runs of blanks,
// at most 25 looked at; integers and prices as the numbers at the tokens' starts; texts cut to
// their limits (`ordTypeLimit`: 2 in the library, 1 in the panel), a text the cut leaves empty
// losing its bit; a missing token leaves its field empty or 0. Unknown bits (0x40000) stay in
// `present`.
zelvoOrder readOrderFileLine(std::string_view line, std::size_t ordTypeLimit = orderLimit::ordType);

// The ORDER command text (without the line's framing):
// "ORDER %s %s %s %s %d %d %d %.4f %.4f %d %d %d %d %d %s" with ordId, ordId2, ticker,
// instrumentId, side, quantity, filled, price, stopPrice, status, orderDate, orderTime, present,
// validUntil, ordType, exactly one blank between fields, whatever `present` says. An empty text
// stays empty; a text that is no order token is sent empty.
std::string orderCommandText(const zelvoOrder& order);

// An ID as the panel holds it once the order's ORDER line reached it: the line's token as the
// command channel carries it (a byte that is no part of a UTF-8 character as U+FFFD), cut to the
// field's limit. `bit` is orderBit::ordId or orderBit::ordId2. The panel names an order by this.
std::string idAsPanelHoldsIt(const zelvoOrder& order, std::uint32_t bit);

// The panel's reading of an ORDER line's parameters (P0..P14): a cleared record filled by
// position; needs at least 14 parameters (nothing otherwise, `ok` false). localId, account,
// instrumentId, tradeDate and txnTime stay empty whatever `present` says; ordType keeps one
// character. A text the cut leaves empty takes its bit out of `present`, so a refill never
// wipes a stored text with it.
struct OrderCommandFill {
    bool ok = false;
    zelvoOrder order;
};
OrderCommandFill fillFromOrderCommand(const std::vector<std::string>& params);

}  // namespace zelvo::protocol
