/*
 * Shows the accounts model's rows in a read-only, single-selection table filling a sizeable tool
 * window kept on top. A private table model adapts AccountsWindowModel to Qt, reading the rows
 * straight from the model on every query and keeping no copy of its own. The window sets one
 * listener on the model that sends Shown and Hidden to the window itself and every other change to
 * the table model's follow. The destructor clears that listener, so the model never calls into a
 * destroyed window, and a close by the user is passed to the model through hide().
 */
#include "panel/ui/accounts_window.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "panel/ui/text_fit.h"
#include "panel/ui/window_placement.h"

namespace zelvo::panel {

namespace {

constexpr QSize kClientSize{416, 91};

struct Column {
    const char* header;
    int width;  // the least; the last column takes the rest
    Qt::Alignment alignment;
};
// The order must match data(), which maps columns 0 to 3 onto the row's caption, type, cash and
// free texts.
const std::array<Column, 4> kColumns{{
    {"Nr rachunku", 90, Qt::AlignLeft | Qt::AlignVCenter},
    {"Typ", 80, Qt::AlignRight | Qt::AlignVCenter},
    {"Gotówka", 90, Qt::AlignRight | Qt::AlignVCenter},
    {"Należności/Wolny depozyt", 0, Qt::AlignRight | Qt::AlignVCenter},
}};

// The rows of the accounts model in Qt's terms; follows the model through its listener.
class AccountListModel final : public QAbstractTableModel {
public:
    AccountListModel(const AccountsWindowModel& accounts, QObject* parent)
        : QAbstractTableModel(parent), accounts_(accounts) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat table: any valid parent has no child rows.
        return parent.isValid() ? 0 : static_cast<int>(accounts_.rows().size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(kColumns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // A row at or past the model's current size yields an empty value instead of reading past
        // the end.
        if (!index.isValid() || index.row() >= rowCount()) return {};
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(kColumns[static_cast<std::size_t>(index.column())].alignment);
        if (role != Qt::DisplayRole) return {};
        const AccountsWindowModel::Row& row = accounts_.rows()[static_cast<std::size_t>(index.row())];
        const std::string* texts[] = {&row.caption, &row.type, &row.cash, &row.free};
        // index.column() is 0 to 3 here, because columnCount bounds the view's indexes to the four
        // columns.
        return QString::fromStdString(*texts[index.column()]);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Vertical headers, which are hidden anyway, and sections outside the four columns give
        // nothing.
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
        const Column& column = kColumns[static_cast<std::size_t>(section)];
        if (role == Qt::DisplayRole) return QString::fromUtf8(column.header);
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(column.alignment);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // The model's row change, told after the change was made.
    void follow(AccountsWindowModel::Change change, int row) {
        // Only Inserted and Changed are handled; any other change passed here is ignored.
        if (change == AccountsWindowModel::Change::Inserted) {
            // the model holds the row already: announce it, then take it
            beginInsertRows({}, row, row);
            endInsertRows();
        } else if (change == AccountsWindowModel::Change::Changed) {
            // Repaints the whole row, columns 0 to 3.
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        }
    }

private:
    // Held by reference, so the accounts model must outlive this table model, which dies with the
    // view it is parented to.
    const AccountsWindowModel& accounts_;
};

}  // namespace

AccountsWindow::AccountsWindow(AccountsWindowModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("fmAccounts"));
    setWindowTitle(QString::fromUtf8(kAccountsCaption));
    // a sizeable tool window on top of the panel's windows
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    accountList = new QTableView(this);
    accountList->setObjectName(QStringLiteral("lvKonta"));
    // Parented to the view, so it is destroyed with the table and never outlives the window's
    // listener.
    auto* rows = new AccountListModel(model_, accountList);
    accountList->setModel(rows);
    accountList->setShowGrid(true);
    accountList->setSelectionBehavior(QAbstractItemView::SelectRows);
    accountList->setSelectionMode(QAbstractItemView::SingleSelection);
    accountList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    accountList->verticalHeader()->hide();
    accountList->horizontalHeader()->setSectionsClickable(false);
    accountList->horizontalHeader()->setStretchLastSection(true);
    // as designed, or wider where the font needs it for a header; the rest for the last one, at
    // least what its header needs
    std::array<int, kColumns.size() - 1> widths{};
    // Only the first three columns get a width here; the last, with width 0, stretches to fill the
    // rest.
    for (std::size_t column = 0; column < widths.size(); ++column) widths[column] = kColumns[column].width;
    const int needed = listWidthFor(*accountList, fitColumnsToHeaders(*accountList, widths));
    // The height stays 91; the width is the designed 416 unless the fitted columns need more, for
    // example 450 when they need 450.
    resize(std::max(kClientSize.width(), needed), kClientSize.height());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(accountList);

    // The lambda captures this and rows; both stay valid until the destructor, which removes the
    // listener before they go.
    model_.setListener([this, rows](AccountsWindowModel::Change change, int row) {
        switch (change) {
        case AccountsWindowModel::Change::Shown:
            showInFront(*this, placed_);
            break;
        case AccountsWindowModel::Change::Hidden:
            hide();
            break;
        default:
            rows->follow(change, row);
            break;
        }
    });
}

// The listener is cleared first, so no later model change reaches this window.
AccountsWindow::~AccountsWindow() { model_.setListener({}); }

void AccountsWindow::closeEvent(QCloseEvent* event) {
    // A close by the user is reported to the model, so the model and the window agree the window
    // is hidden.
    model_.hide();
    QWidget::closeEvent(event);
}

}  // namespace zelvo::panel
