#pragma once
// The main window's instrument list in Qt's terms: a table model that shows the instrument rows
// (the caption with its box, the quantity right-aligned) and hands the user's clicks on a box to the
// trading mode's handlers, and a delegate that paints each row as the trading mode says.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include "panel/core/instrument_rows.h"
#include "panel/core/trading_mode.h"

namespace zelvo::panel {

inline constexpr char kInstrumentListHint[] = "Zaznacz pole obok nazwy aby włączyć autotrading";

class InstrumentListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Follows the rows through their listener from now on.
    InstrumentListModel(InstrumentRows& rows, TradingMode& trading, QObject* parent);
    ~InstrumentListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Rows can be ticked and selected only while the trading mode takes the user's changes.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A box clicked: the trading mode decides.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    const InstrumentRows& rows() const { return rows_; }
    int tradingMode() const { return trading_.tradingMode(); }

private:
    void rowsChanged(InstrumentRows::Change change, int row);

    InstrumentRows& rows_;
    TradingMode& trading_;
};

class InstrumentRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit InstrumentRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace zelvo::panel
