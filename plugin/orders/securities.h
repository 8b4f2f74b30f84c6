#pragma once
// The registered tickers with their trading flags and protections, and the order checks.
//
// Records live in the state (Plugin::stateMutex, lock 4, recursive) and never leave it: every
// function takes the lock itself and answers copies; changes go through the functions below.
// Positions (findSecurity, securityAt) stay valid until the list is emptied by clear().
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/fixml/instrument_list.h"
#include "plugin/orders/order_file_saver.h"

namespace zelvo {

class Accounts;
class ChartCalls;
class Log;
class LogEntries;
class ModuleState;

// Protection bits of SecurityInfo::security.
namespace protection {
constexpr int kCheckChartID = 1;
constexpr int kCheckInterval = 2;
constexpr int kCheckTime = 4;
constexpr int kCheckReverse = 8;
constexpr int kCheckDate = 16;  // also: orders take the bar's date and time
constexpr int kAll = 31;
}  // namespace protection

struct SecurityInfo {
    std::string name;              // the ticker as registered, 1 to 20 bytes
    std::int32_t trading = 0;      // above 0: trading allowed (-1 formula-controlled, not yet on)
    std::int32_t chartID = 0;      // 0: not bound
    std::int32_t interval = 0;     // seconds, or minus the ticks; 0: none declared
    std::int32_t side = 0;         // side of the last order
    std::int32_t time = 0;         // HHMMSS of the last order
    std::int32_t reverse = 0;      // reverse-only flag
    std::int32_t date = 0;         // YYYYMMDD of the last order
    std::int32_t sessionState = -1;
    std::int32_t security = protection::kAll;
};

class Securities : public InstrumentList {
public:
    // The order file (`orderFile`) holds the list as its ticker block and is saved on a change.
    Securities(ModuleState& state, Log& log, ChartCalls& chart, Accounts& accounts, OrderFileSaver& orderFile)
        : state_(state), log_(log), chart_(chart), accounts_(accounts), orderFile_(orderFile) {}

    // --- lookups and registration ---------------------------------------------------------
    // Position of the first record whose name equals `ticker` without regard to case, or -1.
    // An empty ticker logs "Błąd nazwy waloru" with `label` as detail when the label is not empty.
    int findSecurity(std::string_view ticker, std::string_view label = {}) const;
    // The ticker's record, registering it (defaults, log "Dodano walor ") when unknown; nothing
    // for an empty ticker or one validTicker refuses.
    std::optional<SecurityInfo> add(std::string_view ticker);
    // The ticker's record when it was known before this call; otherwise add() and nothing.
    std::optional<SecurityInfo> findOrAddSecurity(std::string_view ticker);
    // A copy of the ticker's record, registering nothing.
    std::optional<SecurityInfo> find(std::string_view ticker) const;
    std::optional<SecurityInfo> securityAt(int position) const;
    int count() const override;
    // Copies of every record in registration order (the order file's ticker block, the panel).
    std::vector<SecurityInfo> list() const;
    // The names of every record in registration order (the subscriptions).
    std::vector<std::string> tickers() const override;

    // --- getters and setters (an unknown ticker changes nothing; a getter then answers 0) ---
    std::int32_t getTime(std::string_view ticker) const;
    std::int32_t getTrading(std::string_view ticker) const;
    // These three always save the order file, also for an unknown ticker.
    void setTime(std::string_view ticker, std::int32_t value);
    void setDate(std::string_view ticker, std::int32_t value);
    void setSide(std::string_view ticker, std::int32_t value);
    // These two save the order file only when the value changed.
    void setReverse(std::string_view ticker, std::int32_t value);
    void setInterval(std::string_view ticker, std::int32_t value);
    // "_ALL" (exact case): value 2 changes nothing, any other value goes to every record.
    // Another ticker: that record only. Logged; no save.
    void setTrading(std::string_view ticker, std::int32_t value);
    // Clears every protection bit of a known ticker; logged either way; no save. Answers 0.
    int resetSecurity(std::string_view ticker);

    // --- changes by the other parts of the library ----------------------------------------
    // Runs `change` on the ticker's record under the state lock; false for an unknown ticker.
    // `change` must be quick: no host call, socket exchange, sleep or other lock taken. The
    // record's name stays as it is.
    bool update(std::string_view ticker, const std::function<void(SecurityInfo&)>& change);
    // The trading-session state the trading application reported (the FIXML session): a ticker
    // met for the first time is registered, its first state not kept.
    void applySessionState(std::string_view ticker, int state) override;
    // Change of day: logs "%s %d" with every ticker and its last order time, then sets the time
    // to 0 (no save: the caller saves after emptying the order list).
    void clearOrderTimes();
    // Empties the list (an order list created or destroyed).
    void clear();
    // A line of the order file's ticker block: registers the ticker (as add) and sets its last
    // order time, side, reverse flag, interval and last order date. false when refused.
    bool restore(std::string_view ticker, std::int32_t time, std::int32_t side, std::int32_t reverse,
                 std::int32_t interval, std::int32_t date);
    // The same, its entries written to `log` (the load's batch).
    bool restore(std::string_view ticker, std::int32_t time, std::int32_t side, std::int32_t reverse,
                 std::int32_t interval, std::int32_t date, LogEntries& log);

    // --- protections ------------------------------------------------------------------------
    // 0 when the order may go, else the code of the first check that fails (logged at level 1).
    // Calls the host (chart interval, chart ID): never call it holding the state lock.
    int validateOrder(std::string_view account, std::string_view ticker, std::int32_t quantity,
                      std::int32_t date, std::int32_t time, std::int32_t side);

    // Called after every order-file save the setters ask for (tests watch the saves with it).
    void setSaveObserver(std::function<void()> observer);

private:
    // Index of the ticker, -1 when unknown; the state lock is held by the caller.
    int indexLocked(std::string_view ticker) const;
    // add, its entries written to `log`.
    std::optional<SecurityInfo> addTo(std::string_view ticker, LogEntries& log);
    // indexLocked, logging an empty ticker with the caller's name as findSecurity does.
    int locateLocked(std::string_view ticker, std::string_view label) const;
    enum class SaveWhen { always, changed };
    void setField(std::string_view ticker, std::string_view label, std::int32_t SecurityInfo::*field,
                  std::int32_t value, SaveWhen when);
    void saveOrderFile();

    ModuleState& state_;
    Log& log_;
    ChartCalls& chart_;
    Accounts& accounts_;
    OrderFileSaver& orderFile_;
    // Guarded by state_.stateMutex.
    std::vector<SecurityInfo> list_;
    std::function<void()> saveObserver_;
};

}  // namespace zelvo
