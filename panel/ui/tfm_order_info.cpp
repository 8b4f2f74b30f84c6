/*
 * Builds the order-details window as a fixed-size, always-on-top tool window holding a read-only
 * grid of kOrderInfoRows rows and two columns, with the model's labels in the first column and its
 * values in the second. The constructor registers follow as the model's listener, and the
 * destructor removes it. Model changes then show the window, hide it or refill the grid. A close
 * by the user is reported to the model through hide() before the widget itself closes.
 */
#include "panel/ui/tfm_order_info.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "panel/ui/window_placement.h"

namespace zelvo::panel {

namespace {
constexpr int kColumnWidth = 150;
constexpr int kRowHeight = 20;
constexpr QSize kClientSize{305, 256};
}  // namespace

TfmOrderInfo::TfmOrderInfo(OrderInfoModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("fmOrderInfo"));
    setWindowTitle(QString::fromUtf8(kOrderInfoCaption));
    // a tool window that stays on top and keeps its size
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(kClientSize);

    // The row count comes from kOrderInfoRows, and showGrid indexes labels() and values() up to
    // the same count, so both lists must hold at least that many entries.
    sgOrder = new QTableWidget(static_cast<int>(kOrderInfoRows), 2, this);
    sgOrder->setObjectName(QStringLiteral("sgOrder"));
    sgOrder->horizontalHeader()->hide();
    sgOrder->verticalHeader()->hide();
    sgOrder->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int column = 0; column < 2; ++column) sgOrder->setColumnWidth(column, kColumnWidth);
    for (int row = 0; row < static_cast<int>(kOrderInfoRows); ++row) {
        sgOrder->setRowHeight(row, kRowHeight);
        for (int column = 0; column < 2; ++column) {
            // Every cell is created here, once; showGrid only sets texts, so it relies on item(r,
            // c) existing for every row and both columns.
            auto* cell = new QTableWidgetItem;
            // the first column is the fixed one: labels, painted as the grid's headers are
            if (column == 0) {
                cell->setFlags(Qt::ItemIsEnabled);
                cell->setBackground(palette().button());
            }
            sgOrder->setItem(row, column, cell);
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sgOrder);

    showGrid();
    // Registered last, once the grid is filled, because follow may call showGrid at any time after
    // this.
    model_.setListener([this](OrderInfoModel::Change change) { follow(change); });
}

// Clears the listener so the model never calls a lambda that captures a destroyed window.
TfmOrderInfo::~TfmOrderInfo() { model_.setListener({}); }

void TfmOrderInfo::follow(OrderInfoModel::Change change) {
    switch (change) {
    case OrderInfoModel::Change::Shown:
        showInFront(*this, placed_);
        break;
    case OrderInfoModel::Change::Hidden:
        hide();
        break;
    case OrderInfoModel::Change::Grid:
        showGrid();
        break;
    }
}

void TfmOrderInfo::showGrid() {
    for (std::size_t row = 0; row < kOrderInfoRows; ++row) {
        const int r = static_cast<int>(row);
        sgOrder->item(r, 0)->setText(QString::fromStdString(model_.labels()[row]));
        sgOrder->item(r, 1)->setText(QString::fromStdString(model_.values()[row]));
    }
}

void TfmOrderInfo::closeEvent(QCloseEvent* event) {
    // The model is told first so its shown state agrees with the window; the base handler then
    // accepts the event.
    model_.hide();
    QWidget::closeEvent(event);
}

}  // namespace zelvo::panel
