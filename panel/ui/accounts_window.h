#pragma once
// The accounts window "Rachunki": a list with one row per account the library reported (number,
// type, cash, free deposit). Created hidden; shown by "O &kontach..", closed by
// the user, never modal. It only shows: its rows change whether it shows or not.
#include <QWidget>

#include "panel/core/accounts_window_model.h"

class QTableView;

namespace zelvo::panel {

class AccountsWindow : public QWidget {
    Q_OBJECT
public:
    explicit AccountsWindow(AccountsWindowModel& model, QWidget* parent = nullptr);
    ~AccountsWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AccountsWindowModel& model_;
    QTableView* accountList = nullptr;
    bool placed_ = false;
};

}  // namespace zelvo::panel
