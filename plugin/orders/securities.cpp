/*
 * Keeps the registered instruments in a list guarded by the shared state mutex. The mutex is taken
 * again inside held sections: restore holds it while addTo locks, and findOrAddSecurity holds it
 * while add locks. Lookups compare names without regard to ASCII case and return copies. Setters
 * find the record, write one field through a member pointer and decide after releasing the lock
 * whether to save the order file. A save runs the order file saver and then the observer, which is
 * copied out under the lock and called outside it.
 */
#include "plugin/orders/securities.h"

#include <mutex>

#include "plugin/base/module_state.h"
#include "plugin/base/ticker.h"
#include "plugin/log/log.h"
#include "plugin/orders/order_file_saver.h"

namespace zelvo {

// A linear scan that returns the first match. An empty ticker answers -1 at once and logs nothing.
int Securities::indexLocked(std::string_view ticker) const {
    if (ticker.empty()) return -1;
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (equalsNoCase(list_[i].name, ticker)) return static_cast<int>(i);
    return -1;
}

int Securities::findSecurity(std::string_view ticker, std::string_view label) const {
    if (ticker.empty()) {
        // Logs only when a label is given; internal lookups pass none. The ticker is empty here,
        // so the message is just its prefix, with the label as detail.
        if (!label.empty()) log_.write("Błąd nazwy waloru " + std::string(ticker), label, loglevel::kUser);
        return -1;
    }
    std::lock_guard lock(state_.stateMutex);
    return indexLocked(ticker);
}

std::optional<SecurityInfo> Securities::add(std::string_view ticker) { return addTo(ticker, log_); }

std::optional<SecurityInfo> Securities::addTo(std::string_view ticker, LogEntries& log) {
    if (ticker.empty()) {
        findSecurity(ticker, "add");
        return std::nullopt;
    }
    // Checked before the lock is taken, so a refused name never touches the list.
    if (!validTicker(ticker) || ticker == kAllTickers) {
        // never kept: it would break the order file, the command lines and FIXML; "_ALL" stands
        // for every instrument, so a record of that name could never be switched on its own
        log.write("Błąd nazwy waloru " + std::string(ticker), "add", loglevel::kUser);
        return std::nullopt;
    }
    std::lock_guard lock(state_.stateMutex);
    const int i = indexLocked(ticker);
    // A known ticker returns its existing record without a log, so a second registration keeps the
    // first spelling and values.
    if (i >= 0) return list_[static_cast<std::size_t>(i)];
    SecurityInfo record;
    record.name = std::string(ticker);
    list_.push_back(record);
    log.write("Dodano walor ", ticker, loglevel::kUser);
    return record;
}

// Answers nothing even when add has just registered the ticker, so callers treat the first
// sighting as not yet known.
std::optional<SecurityInfo> Securities::findOrAddSecurity(std::string_view ticker) {
    std::lock_guard lock(state_.stateMutex);
    const int i = indexLocked(ticker);
    if (i >= 0) return list_[static_cast<std::size_t>(i)];
    add(ticker);
    return std::nullopt;
}

std::optional<SecurityInfo> Securities::find(std::string_view ticker) const {
    std::lock_guard lock(state_.stateMutex);
    const int i = indexLocked(ticker);
    if (i < 0) return std::nullopt;
    return list_[static_cast<std::size_t>(i)];
}

std::optional<SecurityInfo> Securities::securityAt(int position) const {
    std::lock_guard lock(state_.stateMutex);
    if (position < 0 || static_cast<std::size_t>(position) >= list_.size()) return std::nullopt;
    return list_[static_cast<std::size_t>(position)];
}

int Securities::count() const {
    std::lock_guard lock(state_.stateMutex);
    return static_cast<int>(list_.size());
}

std::vector<SecurityInfo> Securities::list() const {
    std::lock_guard lock(state_.stateMutex);
    return list_;
}

std::vector<std::string> Securities::tickers() const {
    std::vector<std::string> names;
    // list() returns a copy, so the names are gathered without holding the lock.
    for (const SecurityInfo& record : list()) names.push_back(record.name);
    return names;
}

void Securities::applySessionState(std::string_view ticker, int state) {
    // On first sight findOrAddSecurity answers nothing, so that report's state is dropped. Only
    // later reports reach update, which looks the ticker up again.
    if (findOrAddSecurity(ticker)) update(ticker, [state](SecurityInfo& s) { s.sessionState = state; });
}

int Securities::locateLocked(std::string_view ticker, std::string_view label) const {
    // findSecurity logs the empty ticker with the caller's label and takes the lock again while
    // the caller holds it.
    if (ticker.empty()) return findSecurity(ticker, label);
    return indexLocked(ticker);
}

std::int32_t Securities::getTime(std::string_view ticker) const {
    std::lock_guard lock(state_.stateMutex);
    const int i = locateLocked(ticker, "getTime");
    return i < 0 ? 0 : list_[static_cast<std::size_t>(i)].time;
}

std::int32_t Securities::getTrading(std::string_view ticker) const {
    std::lock_guard lock(state_.stateMutex);
    const int i = locateLocked(ticker, "getTrading");
    return i < 0 ? 0 : list_[static_cast<std::size_t>(i)].trading;
}

void Securities::setField(std::string_view ticker, std::string_view label, std::int32_t SecurityInfo::*field,
                          std::int32_t value, SaveWhen when) {
    bool changed = false;
    {
        std::lock_guard lock(state_.stateMutex);
        const int i = locateLocked(ticker, label);
        if (i >= 0) {
            // The member pointer selects the field. For example, setReverse with 1 on a record
            // whose reverse is already 1 leaves changed false and skips the save, while setTime
            // saves in every case.
            std::int32_t& stored = list_[static_cast<std::size_t>(i)].*field;
            changed = stored != value;
            stored = value;
        }
    }
    // the file is written outside the state lock; it holds this change or a later state
    if (when == SaveWhen::always || changed) saveOrderFile();
}

void Securities::setTime(std::string_view ticker, std::int32_t value) {
    setField(ticker, "setTime", &SecurityInfo::time, value, SaveWhen::always);
}

void Securities::setDate(std::string_view ticker, std::int32_t value) {
    setField(ticker, "setDate", &SecurityInfo::date, value, SaveWhen::always);
}

void Securities::setSide(std::string_view ticker, std::int32_t value) {
    setField(ticker, "setSide", &SecurityInfo::side, value, SaveWhen::always);
}

void Securities::setReverse(std::string_view ticker, std::int32_t value) {
    setField(ticker, "setReverse", &SecurityInfo::reverse, value, SaveWhen::changed);
}

void Securities::setInterval(std::string_view ticker, std::int32_t value) {
    setField(ticker, "setInterval", &SecurityInfo::interval, value, SaveWhen::changed);
}

void Securities::setTrading(std::string_view ticker, std::int32_t value) {
    // Compared in exact case, unlike the lookups, so "_all" is treated as an ordinary ticker.
    if (ticker == kAllTickers) {
        if (value == 2) {
            log_.write("Trading włączony dla wybranych walorów", std::string_view{}, loglevel::kUser);
            return;
        }
        {
            std::lock_guard lock(state_.stateMutex);
            // The value, including -1, goes to every record. Only 0, 1 and -1 produce a message.
            for (auto& record : list_) record.trading = value;
        }
        const char* text = nullptr;
        switch (value) {
            case 0: text = "Trading dla wszystkich walorów wyłączony"; break;
            case 1: text = "Trading dla wszystkich walorów włączony"; break;
            case -1: text = "Trading kontrolowany poprzez AFL"; break;
            default: break;  // no caller passes another value
        }
        if (text) log_.write(text, std::string_view{}, loglevel::kUser);
        return;
    }
    {
        std::lock_guard lock(state_.stateMutex);
        const int i = locateLocked(ticker, "setTrading");
        // A non-empty unknown ticker returns with no log. An empty one was already logged by
        // locateLocked.
        if (i < 0) return;
        list_[static_cast<std::size_t>(i)].trading = value;
    }
    // Anything below 1 reads as off, so -1 is logged as " wyłączony".
    log_.write("Trading " + std::string(ticker) + (value >= 1 ? " włączony" : " wyłączony"),
                      std::string_view{}, loglevel::kUser);
}

int Securities::resetSecurity(std::string_view ticker) {
    bool known = false;
    {
        std::lock_guard lock(state_.stateMutex);
        // Uses indexLocked directly, so an empty ticker is not logged as a name error and only
        // reaches the not-known message below.
        const int i = indexLocked(ticker);
        if (i >= 0) {
            list_[static_cast<std::size_t>(i)].security = 0;
            known = true;
        }
    }
    if (known)
        log_.write("Usunięto wszystkie zabezpiecznia dla", ticker, loglevel::kUser);
    else
        log_.write(ticker, "nie podlega autotradingowi", loglevel::kUser);
    // Answers 0 whether or not the ticker was known.
    return 0;
}

bool Securities::update(std::string_view ticker, const std::function<void(SecurityInfo&)>& change) {
    std::lock_guard lock(state_.stateMutex);
    const int i = indexLocked(ticker);
    if (i < 0) return false;
    auto& record = list_[static_cast<std::size_t>(i)];
    // The name is kept and written back after change, so a callback cannot rename the record and
    // break the case-insensitive lookups.
    const std::string name = record.name;
    change(record);
    record.name = name;
    return true;
}

void Securities::clearOrderTimes() {
    std::lock_guard lock(state_.stateMutex);
    for (auto& record : list_) {
        // Each time is logged before it is zeroed, all within one hold of the lock.
        log_.write(record.name + " " + std::to_string(record.time), std::nullopt, loglevel::kFile);
        record.time = 0;
    }
}

void Securities::clear() {
    std::lock_guard lock(state_.stateMutex);
    list_.clear();
}

bool Securities::restore(std::string_view ticker, std::int32_t time, std::int32_t side, std::int32_t reverse,
                         std::int32_t interval, std::int32_t date) {
    return restore(ticker, time, side, reverse, interval, date, log_);
}

bool Securities::restore(std::string_view ticker, std::int32_t time, std::int32_t side, std::int32_t reverse,
                         std::int32_t interval, std::int32_t date, LogEntries& log) {
    // The lock stays held across addTo and indexLocked, so the record found is the one addTo
    // answered for. After addTo succeeds, the ticker is in the list, so the index is never -1
    // here.
    std::lock_guard lock(state_.stateMutex);
    if (!addTo(ticker, log)) return false;
    auto& record = list_[static_cast<std::size_t>(indexLocked(ticker))];
    record.time = time;
    record.side = side;
    record.reverse = reverse;
    record.interval = interval;
    record.date = date;
    return true;
}

void Securities::setSaveObserver(std::function<void()> observer) {
    std::lock_guard lock(state_.stateMutex);
    saveObserver_ = std::move(observer);
}

// The file is saved outside the state lock. The observer is copied under the lock, so a concurrent
// setSaveObserver cannot replace the function while it runs.
void Securities::saveOrderFile() {
    orderFile_.save();
    std::function<void()> observer;
    {
        std::lock_guard lock(state_.stateMutex);
        observer = saveObserver_;
    }
    if (observer) observer();
}

}  // namespace zelvo
