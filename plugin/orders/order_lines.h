#pragma once
// The texts the order functions report: ORD command texts for the panel and the order summaries
// for the host's trace output. Numbers are written without regard to the locale; texts that came
// from a formula or a peer lose CR, LF and NUL.
#include <cstdint>
#include <string>
#include <string_view>

namespace zelvo::orderline {

// Which order function speaks: the words of its lines.
enum class Kind { Buy, BuyPeg, Sell, SellPeg };

constexpr int kBuy = 1;
constexpr int kSell = 2;

// --- ORD texts (for queueCommand) ---------------------------------------------------------------
// "ORD [date time] BUY  ticker Ilość=q ID=id" (SELL: "SELL ")
std::string placed(int side, std::int32_t date, std::int32_t time, std::string_view ticker, std::int32_t quantity,
                   std::string_view ordId);
// "... ID=? - nie złożono!"
std::string notPlaced(int side, std::int32_t date, std::int32_t time, std::string_view ticker, std::int32_t quantity);
// "... ID=n" in test mode; a sell's line ends in "X"
std::string testPlaced(int side, std::int32_t date, std::int32_t time, std::string_view ticker, std::int32_t quantity,
                       int count);
// "ORD [date time] BUY PEG ticker Ilość=q <the code's text>" and the like: refused by a protection
std::string refused(Kind kind, std::int32_t date, std::int32_t time, std::string_view ticker, std::int32_t quantity,
                    int code);
// "ORD [date time] MOD  ticker Ilość=q ID=id" and "... - nie zmodyfikowano!"
std::string modified(std::int32_t date, std::int32_t time, std::string_view ticker, std::int32_t quantity,
                     std::string_view ordId);
std::string notModified(std::int32_t date, std::int32_t time, std::string_view ticker, std::int32_t quantity,
                        std::string_view ordId);
// "ORD [date time] MOD localId Ilość=q ID=n" in test mode
std::string testModified(std::int32_t date, std::int32_t time, std::int32_t localId, std::int32_t quantity, int count);
// "ORD [date time] CANCEL ID=id" and "... - nie anulowano!"
std::string cancelled(std::int32_t date, std::int32_t time, std::string_view id);
std::string notCancelled(std::int32_t date, std::int32_t time, std::string_view id);
// "ORD [date time] CANCEL id ID=n" in test mode
std::string testCancelled(std::int32_t date, std::int32_t time, std::string_view id, int count);

// --- trace texts ---------------------------------------------------------------------------------
// "Zlecenie BUY", "Zlecenie BUY PEG", "Zlecenie SELL", "Zlecenie SELL PEG"
std::string openingTrace(Kind kind);
// "[date time] BUY ticker Ilość=q Limit=%.4f LimAkt=%.4f WażneDo=v Konto=account"; the PEG kinds
// write no LimAkt: their `limit` is the PEG limit and `activation` is not used.
std::string orderTrace(Kind kind, std::int32_t date, std::int32_t time, std::string_view ticker,
                       std::int32_t quantity, double limit, double activation, std::int32_t validUntil,
                       std::string_view account);
// "[date time] MODIFY ticker ID=id Ilość=q Limit=%.4f WażneDo=v"
std::string modifyTrace(std::int32_t date, std::int32_t time, std::string_view ticker, std::string_view id,
                        std::int32_t quantity, double limit, std::int32_t validUntil);
// "[date time] CANCEL ID=id"
std::string cancelTrace(std::int32_t date, std::int32_t time, std::string_view id);

}  // namespace zelvo::orderline
