/*
 * Adapts InstrumentRows to a two-column Qt table: Nazwa with the row's tick box, and Ilosc with
 * its quantity. The constructor sets a listener on the rows and the destructor removes it, so row
 * changes reach the views only while this model lives. Reads go straight to rows_, while a click
 * on a box goes to trading_.userTick, and its result becomes setData's. The delegate reads each
 * row back through the model's rows() and tradingMode() and styles the row with rowLook.
 */
#include "panel/ui/instrument_list_model.h"

#include <QColor>

namespace zelvo::panel {

namespace {

// kColumns, which comes last, is the column count: 2.
enum Column { Nazwa, Ilosc, kColumns };

// QColor::fromRgb ignores the alpha byte of a QRgb, so every colour here is opaque.
QColor colourOf(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

}  // namespace

InstrumentListModel::InstrumentListModel(InstrumentRows& rows, TradingMode& trading, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), trading_(trading) {
    rows_.setListener([this](InstrumentRows::Change change, int row) { rowsChanged(change, row); });
}

InstrumentListModel::~InstrumentListModel() { rows_.setListener({}); }

int InstrumentListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.rows().size());
}

int InstrumentListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant InstrumentListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const InstrumentRows::Row& row = rows_.at(static_cast<std::size_t>(index.row()));
    switch (role) {
    case Qt::DisplayRole:
        // Any column other than Nazwa shows the quantity.
        return QString::fromStdString(index.column() == Nazwa ? row.caption : row.quantity);
    case Qt::CheckStateRole:
        if (index.column() == Nazwa) return row.tick ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Ilosc) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant InstrumentListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    // Any section other than Nazwa gets the quantity header.
    if (role == Qt::DisplayRole) return section == Nazwa ? QStringLiteral("Nazwa") : QStringLiteral("Ilość [szt.] (blokada)");
    if (role == Qt::TextAlignmentRole && section == Ilosc) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags InstrumentListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // While the trading mode refuses changes, rows are enabled but neither selectable nor
    // checkable, so the view offers no box to click.
    if (!trading_.userMayChangeRows()) return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == Nazwa) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool InstrumentListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != Nazwa || role != Qt::CheckStateRole) return false;
    // Only a check-state change on Nazwa reaches the trading mode; its answer is returned as is.
    return trading_.userTick(static_cast<std::size_t>(index.row()), value.toInt() == Qt::Checked);
}

void InstrumentListModel::rowsChanged(InstrumentRows::Change change, int row) {
    if (change == InstrumentRows::Change::Inserted) {
        // the store has already taken the row: the views learn of it in one step
        beginInsertRows({}, row, row);
        endInsertRows();
        return;
    }
    // A negative row means every row: with 5 rows, row -1 refreshes 0 to 4; with none, last is -1
    // and no signal is sent.
    const int first = row < 0 ? 0 : row;
    const int last = row < 0 ? rowCount() - 1 : row;
    if (last >= first) emit dataChanged(index(first, 0), index(last, kColumns - 1));
}

void InstrumentRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const auto* model = qobject_cast<const InstrumentListModel*>(index.model());
    // An index from another model, or a row past the end, keeps the default style.
    if (model == nullptr || index.row() >= model->rowCount()) return;
    const RowLook look = rowLook(model->rows().at(static_cast<std::size_t>(index.row())), model->tradingMode());
    option->font.setBold(look.bold);
    option->font.setItalic(look.italic);
    option->palette.setColor(QPalette::Text, colourOf(look.colour));
    option->backgroundBrush = colourOf(look.background);
}

}  // namespace zelvo::panel
