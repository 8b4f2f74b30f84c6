// The accounts window's rows as ACC lines fill them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "panel/core/accounts_window_model.h"

using namespace zelvo;
using panel::AccountsWindowModel;
using Row = AccountsWindowModel::Row;

namespace {

// Each account number keeps one row, replaced on every statement. The listener gets Inserted with
// the new row's sorted index, or Changed with the existing row's index.
TEST(FillAccounts, OneRowPerAccountWithTheTypeTextAndTheAmountsAsWritten) {
    AccountsWindowModel accounts;
    std::vector<std::pair<AccountsWindowModel::Change, int>> told;
    accounts.setListener([&](AccountsWindowModel::Change change, int row) { told.emplace_back(change, row); });

    accounts.fillAccounts("12345", "CASH=1000.00", "FREE=250.50", "TYPE=2");
    EXPECT_EQ(accounts.rows(), (std::vector<Row>{{"12345", "Akcje", "1000.00", "250.50"}}));
    // a second statement updates the row in place
    accounts.fillAccounts("12345", "CASH=-12.5", "FREE=0", "TYPE=8");
    EXPECT_EQ(accounts.rows(), (std::vector<Row>{{"12345", "IKE", "-12.5", "0"}}));
    // sorted by number, letter case aside; one row for numbers that differ only in case
    accounts.fillAccounts("ab1", "CASH=1", "FREE=2", "TYPE=4");
    accounts.fillAccounts("00-22", "CASH=3", "FREE=4", "TYPE=0");
    accounts.fillAccounts("AB1", "CASH=5", "FREE=6", "TYPE=4");
    accounts.fillAccounts("Zz", "CASH=7", "FREE=8", "TYPE=2");
    // The "ab1" row keeps the number it was first written with, even though "AB1" supplied its
    // later amounts and type.
    EXPECT_EQ(accounts.rows(), (std::vector<Row>{{"00-22", "", "3", "4"},
                                                 {"12345", "IKE", "-12.5", "0"},
                                                 {"ab1", "Derywaty", "5", "6"},
                                                 {"Zz", "Akcje", "7", "8"}}));
    using C = AccountsWindowModel::Change;
    // Trace: "12345" is inserted at 0, then changed at 0. "ab1" is inserted at 1, and "00-22" is
    // inserted before all at 0. "AB1" matches "ab1", now at index 2, so it is Changed 2. "Zz"
    // lands last at 3.
    EXPECT_EQ(told, (std::vector<std::pair<C, int>>{
                        {C::Inserted, 0}, {C::Changed, 0}, {C::Inserted, 1}, {C::Inserted, 0}, {C::Changed, 2},
                        {C::Inserted, 3}}));
}

TEST(FillAccounts, TypesOtherThanTheThreeKnownOnesLeaveTheTypeEmpty) {
    // Only 2, 4 and 8 exactly give a name. A bare "2" still gives "Akcje", since the prefix is
    // removed only when present.
    const std::pair<const char*, const char*> cases[] = {
        {"TYPE=2", "Akcje"}, {"TYPE=4", "Derywaty"}, {"TYPE=8", "IKE"}, {"TYPE=6", ""}, {"TYPE=0", ""},
        {"TYPE=x", ""},      {"TYPE=", ""},          {"TYPE=2x", ""},   {"TYPE=-2", ""}, {"2", "Akcje"},
    };
    for (const auto& [field, text] : cases) {
        AccountsWindowModel accounts;
        accounts.fillAccounts("1", "CASH=1", "FREE=1", field);
        EXPECT_EQ(accounts.rows().at(0).type, text) << field;
    }
}

TEST(FillAccounts, APrefixIsTakenOffOnlyWhereTheFieldHoldsIt) {
    AccountsWindowModel accounts;
    // fields without their prefix are shown whole; a field holding it loses its first five bytes
    accounts.fillAccounts("1", "1000.00", "FREE=", "TYPE=2");
    EXPECT_EQ(accounts.rows().at(0), (Row{"1", "Akcje", "1000.00", ""}));
    // "CASH=" empties to "", while the lowercase "free=7" does not hold the prefix and is shown
    // whole.
    accounts.fillAccounts("1", "CASH=", "free=7", "TYPE=2");
    EXPECT_EQ(accounts.rows().at(0), (Row{"1", "Akcje", "", "free=7"}));
}

}  // namespace
