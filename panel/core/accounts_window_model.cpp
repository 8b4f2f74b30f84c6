/*
 * Fills the accounts window's rows from an ACC line's fields. The account's row is found letter
 * case aside, or inserted at its sorted place. It then takes the type text and both amounts,
 * stripped of their prefixes, and the listener is told the row's index with Inserted or Changed.
 */
#include "panel/core/accounts_window_model.h"

#include "panel/core/caption_rows.h"
#include "protocol/numbers.h"

namespace zelvo::panel {

namespace {

// The field without its first five characters when it holds the prefix anywhere, as the
// library's "CASH=", "FREE=" and "TYPE=" stand at the start.
std::string_view withoutPrefix(std::string_view field, std::string_view prefix) {
    if (field.find(prefix) == std::string_view::npos) return field;
    return field.substr(prefix.size());
}

}  // namespace

std::string accountTypeText(int accountType) {
    switch (accountType) {
    case 8: return "IKE";
    case 4: return "Derywaty";
    case 2: return "Akcje";
    default: return {};
    }
}

void AccountsWindowModel::fillAccounts(std::string_view account, std::string_view cash, std::string_view free,
                                       std::string_view type) {
    std::size_t row = 0;
    Change change = Change::Changed;
    // A row found keeps its place and reports Changed; a new row is inserted empty before its
    // texts are set.
    if (const std::optional<std::size_t> found = findCaption(rows_, account)) {
        row = *found;
    } else {
        row = sortedPlace(rows_, account);
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(row), Row{std::string(account), {}, {}, {}});
        change = Change::Inserted;
    }
    // The type must parse whole after its prefix. "TYPE=8" gives 8 and "IKE", while "TYPE=x" gives
    // -1 and an empty type text.
    const int accountType = protocol::parseIntStrict(withoutPrefix(type, "TYPE=")).value_or(-1);
    Row& r = rows_[row];
    r.type = accountTypeText(accountType);
    r.cash = withoutPrefix(cash, "CASH=");
    r.free = withoutPrefix(free, "FREE=");
    // The listener is told only after the texts are set, so it reads the new ones.
    tell(change, static_cast<int>(row));
}

}  // namespace zelvo::panel
