#include "panel/core/order_details_model.h"

#include "panel/core/user_numbers.h"
#include "protocol/numbers.h"

namespace zelvo::panel {

namespace {

constexpr std::size_t kActivationRow = 6;

const OrderDetailsModel::Column kLabels = {
    "Nazwa papieru", "Identyfikator zlecenia", "BUY/SELL", "Ilość",  "Zrealizowana ilość", "Limit",
    "Lim. akt.",     "Data",                   "Godzina",  "Status", "Ważność",            "Zlecenie PEG",
};

bool isPeg(const protocol::zelvoOrder& order) { return order.ordType == "E" || order.ordType == "G"; }

// Inserts `mark` before the character at 0-based `at`; past the end it goes at the end, before
// the start at the front.
void insertAt(std::string& text, long at, char mark) {
    const long size = static_cast<long>(text.size());
    if (at > size) at = size;
    if (at < 0) at = 0;
    text.insert(static_cast<std::size_t>(at), 1, mark);
}

// YYYYMMDD as YYYY-MM-DD: a hyphen before the 7th character, then before the 5th.
std::string dateText(int date) {
    std::string text = protocol::formatInt(date);
    insertAt(text, 6, '-');
    insertAt(text, 4, '-');
    return text;
}

// HHMMSS with a colon before its last two characters, then before its last five: 93000 is
// 9:30:00; "0" for no time.
std::string timeText(int time) {
    if (time <= 0) return "0";
    std::string text = protocol::formatInt(time);
    insertAt(text, static_cast<long>(text.size()) - 2, ':');
    insertAt(text, static_cast<long>(text.size()) - 5, ':');
    return text;
}

std::string statusText(int status) {
    switch (status) {
    case 1: return "Przyjęte do realizacji";
    case 2: return "Wykonane";
    case 4: return "Aktywne";
    case 8: return "Anulowane";
    case 16: return "Odrzucone";
    case 32: return "W trakcie anulowania";
    case 64: return "Archiwalne";
    case 128: return "Zmodyfikowane";
    case 256: return "W trakcie modyfikacji";
    case 512:
    case 1024: return "Nieznany";
    case 2048: return "Błędna data";
    default: return {};
    }
}

// "Do 9:30:0" for 93000: hours, minutes and seconds without leading zeros.
std::string validityText(int validUntil) {
    if (validUntil > 0) {
        return "Do " + protocol::formatInt(validUntil / 10000) + ":" + protocol::formatInt(validUntil / 100 % 100) +
               ":" + protocol::formatInt(validUntil % 100);
    }
    if (validUntil == -1) return "Na najbliższy fixing";
    return "Cały dzień";
}

std::string pegText(const std::string& ordType) {
    if (ordType == "E") return "Tak";
    if (ordType == "G") return "Tak, z limitem";
    return "Nie";
}

}  // namespace

OrderDetailsModel::OrderDetailsModel() : labels_(kLabels) {}

void OrderDetailsModel::show() {
    visible_ = true;
    tell(Change::Shown);
}

void OrderDetailsModel::hide() {
    if (!visible_) return;
    visible_ = false;
    tell(Change::Hidden);
}

void OrderDetailsModel::fill(const protocol::zelvoOrder* order) {
    labels_ = kLabels;
    if (order != nullptr) {
        const protocol::zelvoOrder& o = *order;
        if (isPeg(o)) labels_[kActivationRow] = "Limit PEG";
        values_ = {
            o.ticker,
            o.ordId,
            o.side == 1 ? "BUY" : "SELL",
            protocol::formatInt(o.quantity),
            protocol::formatInt(o.filled),
            formatUserNumber(o.price),
            formatUserNumber(o.stopPrice),
            dateText(o.orderDate),
            timeText(o.orderTime),
            statusText(o.status),
            validityText(o.validUntil),
            pegText(o.ordType),
        };
    }
    tell(Change::Grid);
}

}  // namespace zelvo::panel
