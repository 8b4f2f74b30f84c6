/*
 * Shows the order-details model as a fixed-size table of two columns and keeps it in step with the
 * model. The constructor creates every cell once, fills them, then registers follow as the model's
 * listener, which shows, hides or refills the grid on each change. showGrid only rewrites the
 * texts of existing items, so the cells must exist before its first call. A close by the user goes
 * through the model, and the destructor clears the listener so the model stops calling into this
 * window.
 */
#include "panel/ui/order_details_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "panel/ui/window_placement.h"

namespace zelvo::panel {

namespace {
// Two 150 px columns take 300 of the window's 305 px width.
constexpr int kColumnWidth = 150;
constexpr int kRowHeight = 20;
constexpr QSize kClientSize{305, 256};
}  // namespace

OrderDetailsWindow::OrderDetailsWindow(OrderDetailsModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("fmOrderInfo"));
    setWindowTitle(QString::fromUtf8(kOrderDetailsCaption));
    // a tool window that stays on top and keeps its size
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(kClientSize);

    // One row per label and value pair the model holds.
    grid = new QTableWidget(static_cast<int>(kOrderDetailsRows), 2, this);
    grid->setObjectName(QStringLiteral("sgOrder"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int column = 0; column < 2; ++column) grid->setColumnWidth(column, kColumnWidth);
    for (int row = 0; row < static_cast<int>(kOrderDetailsRows); ++row) {
        grid->setRowHeight(row, kRowHeight);
        for (int column = 0; column < 2; ++column) {
            auto* cell = new QTableWidgetItem;
            // the first column is the fixed one: labels, painted as the grid's headers are
            if (column == 0) {
                // Only enabled: the label cells can be neither selected nor edited.
                cell->setFlags(Qt::ItemIsEnabled);
                cell->setBackground(palette().button());
            }
            grid->setItem(row, column, cell);
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);

    showGrid();
    // Registered after the first fill, so any change that arrives finds a complete grid.
    model_.setListener([this](OrderDetailsModel::Change change) { follow(change); });
}

OrderDetailsWindow::~OrderDetailsWindow() { model_.setListener({}); }

void OrderDetailsWindow::follow(OrderDetailsModel::Change change) {
    switch (change) {
    case OrderDetailsModel::Change::Shown:
        showInFront(*this, placed_);
        break;
    case OrderDetailsModel::Change::Hidden:
        hide();
        break;
    case OrderDetailsModel::Change::Grid:
        showGrid();
        break;
    }
}

void OrderDetailsWindow::showGrid() {
    // labels() and values() are read up to kOrderDetailsRows, so each must hold at least that many
    // entries.
    for (std::size_t row = 0; row < kOrderDetailsRows; ++row) {
        const int r = static_cast<int>(row);
        grid->item(r, 0)->setText(QString::fromStdString(model_.labels()[row]));
        grid->item(r, 1)->setText(QString::fromStdString(model_.values()[row]));
    }
}

void OrderDetailsWindow::closeEvent(QCloseEvent* event) {
    // The model is told first, so a close by the user goes through the same state as a hide by the
    // program; the base handler then accepts the close.
    model_.hide();
    QWidget::closeEvent(event);
}

}  // namespace zelvo::panel
