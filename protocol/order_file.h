#pragma once
// The order file "orders_list.txt": header, order lines, ticker block "Walory". Written by the
// library only, read by the library at its start and by the panel. This layer holds no state of
// either program: it turns text into contents and back.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/zelvo_order.h"

namespace zelvo::protocol {

inline constexpr std::string_view kOrderFileName = "orders_list.txt";
// Sent to the panel as a command line when the file ends before its ticker block.
inline constexpr std::string_view kNoTickerListText = "Brak listy walorów!";

// One line of the ticker block: what the library keeps of an instrument across a restart.
struct TickerEntry {
    std::string ticker;  // at most 20 bytes
    int time = 0;        // HHMMSS of the last order
    int side = 0;        // side of the last order
    int reverse = 0;     // reverse-only flag
    int interval = 0;    // declared bar interval
    int date = 0;        // YYYYMMDD of the last order

    friend bool operator==(const TickerEntry&, const TickerEntry&) = default;
};

struct OrderFileContents {
    int date = 0;          // YYYYMMDD of the save
    int countActions = 0;  // today's order operations
    std::vector<zelvoOrder> orders;
    std::vector<TickerEntry> tickers;
};

// Who reads: the library and the panel treat a file of another day and `ordType` differently.
enum class OrderFileReader {
    Library,  // another day: nothing is taken; ordType up to 2 characters
    Panel     // another day: count 0, but today's orders are taken all the same; ordType 1 character;
              // texts as the command channel carries them (asChannelCarriesIt)
};

enum class OrderFileStatus {
    Missing,   // the file could not be opened: nothing changes
    Empty,     // no header line
    OtherDay,  // the header's date is not today
    Read       // a file of today
};

struct OrderFileLoad {
    OrderFileStatus status = OrderFileStatus::Missing;
    // Orders kept (still today's: tradeDate >= today when it has one, else orderDate >= today),
    // the ticker block, and countActions (0 unless the file is of today).
    OrderFileContents contents;
    int headerCount = 0;               // order lines the header announced
    std::size_t droppedOrders = 0;     // order lines read but of an earlier day
    bool truncated = false;            // the file ended inside the order lines: no ticker block
    bool tickerBlockMissing = false;   // complete order lines, then the end of the file
    bool headerCountMismatch = false;  // the "Walory" line came after another number of lines

    // What the library's LoadFromFile answers: the number of orders kept, or 0 when the file
    // was missing, empty, of another day or ended before its ticker block.
    int loadedCount() const;
};

// Reads the file's text (CR LF or LF line ends). The order lines are the lines between the
// header and the "Walory" line; when the header's count disagrees with them, they are still
// all read and `headerCountMismatch` is set. Without a "Walory" line, the header's count decides:
// a shorter file is `truncated`, a file that ends right after its order lines lacks its ticker
// block (`tickerBlockMissing`: the library reports kNoTickerListText).
OrderFileLoad parseOrderFile(std::string_view text, int today, OrderFileReader reader = OrderFileReader::Library);
OrderFileLoad loadOrderFile(const std::filesystem::path& path, int today,
                            OrderFileReader reader = OrderFileReader::Library);

// The file's text: "count date countActions", one line per order, "Walory n", one line per ticker
// ("%s %d %d %d %d %d"); every line ends in CR LF. A ticker that is no order token (empty, or
// with a blank) is left out of the block, since it could not be read back.
std::string formatOrderFile(int date, int countActions, std::span<const zelvoOrder> orders,
                            std::span<const TickerEntry> tickers);
std::string formatOrderFile(const OrderFileContents& contents);
// The same from order lines already formatted, each with its CR LF (orderList::appendFileLines).
std::string formatOrderFile(int date, int countActions, std::size_t orderCount, std::string_view orderLines,
                            std::span<const TickerEntry> tickers);

struct OrderFileSave {
    bool ok = false;
    int ordersWritten = 0;  // what the library's SaveToFile answers (0 on failure)
    std::string error;      // why it failed; the old file is then whole and unchanged
};

// Replaces the file atomically (temporary file in the same folder, fsync, rename).
OrderFileSave saveOrderFile(const std::filesystem::path& path, const OrderFileContents& contents);
OrderFileSave saveOrderFile(const std::filesystem::path& path, int date, int countActions,
                            std::span<const zelvoOrder> orders, std::span<const TickerEntry> tickers);

// The library's log text after a load: "Wczytano %d aktualne zlecenie" (1), "... aktualne
// zlecenia" (0, 2 to 4), "... aktualnych zleceń" (5 or more).
std::string loadedOrdersText(int count);

}  // namespace zelvo::protocol
