#pragma once
// The accounts window as a model: the rows of its account list, one per account the library
// reported, kept sorted by account number and never removed, and whether the window shows. Its
// window follows the changes it is told of.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::panel {

inline constexpr char kAccountsCaption[] = "Rachunki";

// The text of an account type: 8 "IKE", 4 "Derywaty", 2 "Akcje", any other value none.
std::string accountTypeText(int accountType);

class AccountsWindowModel {
public:
    struct Row {
        std::string caption;  // "Nr rachunku"
        std::string type;     // "Typ"
        std::string cash;     // "Gotówka"
        std::string free;     // "Należności/Wolny depozyt"

        friend bool operator==(const Row&, const Row&) = default;
    };

    // Inserted: a row was added at `row` (the later ones moved down); Changed: the row's texts;
    // Shown: the window is to show and come to the front (told on every request); Hidden: the
    // user closed it.
    enum class Change { Inserted, Changed, Shown, Hidden };
    using Listener = std::function<void(Change change, int row)>;

    // An ACC line's first four parameters: the account's row (added at its sorted place when no
    // row has its number, letter case aside) takes the type text and the two amounts as the
    // library wrote them, each without its "TYPE=", "CASH=" or "FREE=".
    void fillAccounts(std::string_view account, std::string_view cash, std::string_view free,
                      std::string_view type);

    const std::vector<Row>& rows() const { return rows_; }

    bool visible() const { return visible_; }
    void show() {
        visible_ = true;
        tell(Change::Shown, -1);
    }
    void hide() {
        if (!visible_) return;
        visible_ = false;
        tell(Change::Hidden, -1);
    }

    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    void tell(Change change, int row) const {
        if (listener_) listener_(change, row);
    }

    std::vector<Row> rows_;
    bool visible_ = false;
    Listener listener_;
};

}  // namespace zelvo::panel
